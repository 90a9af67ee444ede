#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Template": the panel templates of the template folder, to create a panel from one
// (poCreate), to name one the selected panel is saved as (poSave), or to delete one (poDelete,
// which the dialog does itself). A template is named by its files' names up to the first ".".
class TFormPanel : public QDialog {
 public:
  enum TOperation { poCreate, poSave, poDelete };

  explicit TFormPanel(QWidget* parent = nullptr);

  TOperation Operation() const { return fOperation; }
  void setOperation(TOperation operation);

  // The template names of the template folder: each once, ascending ignoring letter case.
  static QStringList TemplateNames();
  // The template of the selected row; empty when none is selected.
  QString SelectedTemplate() const;

  QTreeWidget* lvPanel = nullptr;
  QLabel* lblTemplateName = nullptr;
  QLineEdit* EditPanelName = nullptr;
  QPushButton* BitBtnCreate = nullptr;
  QPushButton* BitBtnSaveAs = nullptr;
  QPushButton* BitBtnDelete = nullptr;
  QPushButton* BitBtnClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillTemplateList();
  void SaveClick();
  void DeleteClick();

  TOperation fOperation = poCreate;
};
