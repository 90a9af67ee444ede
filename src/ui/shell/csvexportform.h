#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TdmExport;

// "Export Dialer Events (CSV file)": the IP accounts whose events are exported, chosen with
// eight buttons or typed as digits, the target folder and a file name that follows the
// accounts chosen ("<project>_<panel>_13.CSV" for accounts 1 and 3). Export writes the file
// through the data module and closes the dialog; every refusal leaves it open.
class TFormCSVExport : public QDialog {
 public:
  // `exporter` writes the file (not owned); its panel and panel file are set by the caller.
  explicit TFormCSVExport(TdmExport& exporter, QWidget* parent = nullptr);

  // Before the dialog is shown: the name stem ("<project>_<panel>"); afterwards: the file
  // name, also shown below the path.
  void SetExpCSVFileName(const QString& AValue);
  const QString& ExpCSVFileName() const { return FExpCSVFileName; }

  QString PanelName;        // the stem every file name starts with
  QString FExpCSVFilePath;  // the target folder, with a trailing "/" once exported
  QString FIPAccounts;      // the accounts text of the last export

  QLineEdit* edFilePath = nullptr;
  QToolButton* SelectFileBtn = nullptr;
  QLabel* lblExportFileName = nullptr;
  QLineEdit* edIPaccounts = nullptr;
  // The account buttons "  1  " to "  8  ", Tags 1 to 8.
  std::array<QToolButton*, 8> tbtn{};
  QProgressBar* ProgressBar = nullptr;
  QPushButton* BitBtnExport = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormShow();
  void SelectFileBtnClick();
  // Any account button, and every key released in the accounts edit: the edit and the file
  // name follow the buttons pressed.
  void tbtn1Click();
  // False rejects the key.
  bool edIPaccountsKeyPress(const QString& key, bool backspace);
  void edIPaccountsKeyUp(bool deleting);
  // The export, any failure shown; true when the file was written.
  bool BitBtnExportClick();
  bool Export();

  TdmExport& fExport;
  QString FExpCSVFileName;
  bool fShown = false;
};
