#pragma once

#include <QListWidget>
#include <QPointer>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFormNarrator;
class TTraining;
enum class TLedShow;

// The list of a macro's commands; dropping one of its own dragged rows hands the drop point
// on, and nothing else is taken.
class TMacroCommandList : public QListWidget {
 public:
  explicit TMacroCommandList(QWidget* parent);
  std::function<void(QPoint)> OnDropAt;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// The macro recorder: lists the commands of the macro being recorded, edits the parameters
// of the selected one, adds delays, narrations and sounds, deletes and reorders commands and
// plays the macro from the selected command. Every change is saved at once. It stays on top
// and is left only through Exit, which ends the recording and the training mode.
class TFormRecordMacro : public QWidget {
 public:
  // Empties the narrator's text, which shows the selected narration from now on.
  TFormRecordMacro(TTraining* training, TFormNarrator* narrator, QWidget* parent = nullptr);

  // Where the next recorded command goes: right after the selected one, else at the start.
  int CommandNum() const;
  int SelectedRow() const;
  // Shows the command inserted at `commandNum` as a new row there, selected.
  void AddCommand(int commandNum);
  // Lists every command of the macro, the first selected.
  void LoadMacro();
  // The editors of the command's parameters.
  void ShowParams(int commandNum);

  void lbCommandMouseDown();
  void lbCommandDragDrop(QPoint at);
  void btnAddCommandClick();
  void btnDeleteCommandClick();
  void sbFileNameClick();
  void sbPlayClick();
  void sbStopClick();
  void sbBeginClick();
  void sbLastClick();
  void sbNextClick();
  void sbEndClick();
  void btnExitClick();

  TTraining* Training = nullptr;
  QPointer<TFormNarrator> Narrator;
  // The folder that Add Command's sound dialog opens in.
  QString SoundFolder;

  TMacroCommandList* lbCommand = nullptr;
  QLabel* lblParam1 = nullptr;
  QLineEdit* edParam = nullptr;
  QLineEdit* edIntParam = nullptr;
  QGroupBox* rgBlink = nullptr;
  QGroupBox* rgWait = nullptr;
  QToolButton* sbFileName = nullptr;
  QPushButton* btnAddCommand = nullptr;
  QPushButton* btnDeleteCommand = nullptr;
  QPushButton* btnExit = nullptr;
  QToolButton* sbPlay = nullptr;
  QToolButton* sbStop = nullptr;
  QToolButton* sbBegin = nullptr;
  QToolButton* sbLast = nullptr;
  QToolButton* sbNext = nullptr;
  QToolButton* sbEnd = nullptr;

 private:
  void hideEditors();
  void selectRow(int row);
  // Saves the macro; a failure is shown.
  void save();
  // Runs a change of the macro; its failure is shown.
  void guarded(const std::function<void()>& change);
  // Asks for a sound file in the folder, preselecting `current`; empty when cancelled.
  QString chooseSoundFile(const QString& folder, const QString& current);
  void edParamChange();
  void edIntParamChange();
  void rgBlinkClick(TLedShow show);
  void rgWaitClick(bool synchronous);
  bool synchronous() const;

  QButtonGroup* fBlinkButtons = nullptr;
  QButtonGroup* fWaitButtons = nullptr;
  bool fShowing = false;  // the editors are being filled: their change events store nothing
};
