/*
 * Edits the macro held by Training through a list whose rows stand for its commands by index.
 * Adding, deleting and moving change Training first and then bring the list in line, and selectRow
 * refills the parameter editors through ShowParams. The command's word decides which editors
 * appear, while SelectedRow decides which command an edit reaches, -1 meaning none. Changes of the
 * macro run inside guarded, which turns an exception into a message. Playback moves the same
 * selection through a callback that is set only for the length of the run.
 */
#include "ui/shell/training/recordmacroform.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/training.h"
#include "ui/shell/dialogparts.h"
#include "ui/shell/training/filepickerform.h"
#include "ui/shell/training/macrocommandform.h"
#include "ui/shell/training/narratorform.h"

namespace {

// Case does not matter, and anything else, including an empty text, counts as false.
bool isTrue(const QString& text) { return text.toUpper() == QLatin1String("TRUE"); }

QString trueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// A group of choices, the first with id 0.
QGroupBox* radioGroup(QWidget* parent, const char* name,
                      std::initializer_list<const char*> captions, QButtonGroup*& buttons) {
  auto* group = new QGroupBox(parent);
  group->setObjectName(QLatin1String(name));
  auto* layout = new QHBoxLayout(group);
  // The button group belongs to the box, so the pointer handed out through `buttons` is valid only
  // while the box exists.
  buttons = new QButtonGroup(group);
  // Ids follow the order of the captions, which callers rely on when they cast an id to TLedShow
  // or compare it with 0; reordering the captions changes what gets stored.
  int id = 0;
  for (const char* caption : captions) {
    auto* radio = new QRadioButton(TranslateString(QLatin1String(caption)), group);
    radio->setObjectName(QLatin1String(caption));
    buttons->addButton(radio, id++);
    layout->addWidget(radio);
  }
  // Needs at least one caption, as button(0) is null in an empty group.
  buttons->button(0)->setChecked(true);
  return group;
}

QToolButton* speedButton(QWidget* parent, const char* name, const char* hint,
                         QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(TranslateString(QLatin1String(hint)));
  button->setIcon(parent->style()->standardIcon(icon));
  return button;
}

}  // namespace

TMacroCommandList::TMacroCommandList(QWidget* parent) : QListWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

// Only the list's own rows are taken: anything else dropped here (a file, another program's
// text) would otherwise move the selected command and rewrite the macro.
void TMacroCommandList::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == this)
    event->acceptProposedAction();
  else
    event->ignore();
}

// Repeats the test of dragEnterEvent, because Qt asks again while the drag moves and the latest
// answer decides whether a drop is possible.
void TMacroCommandList::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() == this)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TMacroCommandList::dropEvent(QDropEvent* event) {
  // The source is null for a drag from another program, so that is refused here too.
  if (event->source() != this) {
    event->ignore();
    return;
  }
  // The list's own rows are never moved here: the macro is reordered and listed again.
  event->setDropAction(Qt::IgnoreAction);
  // The event is accepted while its action is IgnoreAction: if the drag ended as a move, the item
  // view would remove the dragged row by itself, on top of the relisting done by the handler.
  event->accept();
  // The position is in the viewport's coordinates, which is what itemAt expects in
  // lbCommandDragDrop.
  if (OnDropAt) OnDropAt(event->position().toPoint());
}

TFormRecordMacro::TFormRecordMacro(TTraining* training, TFormNarrator* narrator, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      Training(training),
      Narrator(narrator) {
  setObjectName(QStringLiteral("FormRecordMacro"));
  // Closing deletes the form, so code that may still run afterwards has to hold a QPointer to it,
  // as the callback in sbPlayClick does.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(this);

  lbCommand = new TMacroCommandList(this);
  lbCommand->setObjectName(QStringLiteral("lbCommand"));
  lbCommand->OnDropAt = [this](QPoint at) { lbCommandDragDrop(at); };
  // Covers presses by the user; rows selected from code get their editors through selectRow, since
  // setCurrentRow does not emit itemPressed.
  connect(lbCommand, &QListWidget::itemPressed, this, [this] { lbCommandMouseDown(); });
  layout->addWidget(lbCommand);

  auto* player = new QHBoxLayout;
  sbPlay = speedButton(this, "sbPlay", "Play", QStyle::SP_MediaPlay);
  sbStop = speedButton(this, "sbStop", "Stop", QStyle::SP_MediaStop);
  sbBegin = speedButton(this, "sbBegin", "Begin", QStyle::SP_MediaSkipBackward);
  sbLast = speedButton(this, "sbLast", "Last", QStyle::SP_MediaSeekBackward);
  sbNext = speedButton(this, "sbNext", "Next", QStyle::SP_MediaSeekForward);
  sbEnd = speedButton(this, "sbEnd", "End", QStyle::SP_MediaSkipForward);
  for (QToolButton* button : {sbPlay, sbStop, sbBegin, sbLast, sbNext, sbEnd})
    player->addWidget(button);
  layout->addLayout(player);
  connect(sbPlay, &QToolButton::clicked, this, [this] { sbPlayClick(); });
  connect(sbStop, &QToolButton::clicked, this, [this] { sbStopClick(); });
  connect(sbBegin, &QToolButton::clicked, this, [this] { sbBeginClick(); });
  connect(sbLast, &QToolButton::clicked, this, [this] { sbLastClick(); });
  connect(sbNext, &QToolButton::clicked, this, [this] { sbNextClick(); });
  connect(sbEnd, &QToolButton::clicked, this, [this] { sbEndClick(); });

  lblParam1 = new QLabel(this);
  lblParam1->setObjectName(QStringLiteral("lblParam1"));
  layout->addWidget(lblParam1);
  auto* fileRow = new QHBoxLayout;
  edParam = new QLineEdit(this);
  edParam->setObjectName(QStringLiteral("edParam"));
  fileRow->addWidget(edParam);
  sbFileName = new QToolButton(this);
  sbFileName->setObjectName(QStringLiteral("sbFileName"));
  sbFileName->setText(QStringLiteral(". . ."));
  fileRow->addWidget(sbFileName);
  layout->addLayout(fileRow);
  edIntParam = new QLineEdit(this);
  edIntParam->setObjectName(QStringLiteral("edIntParam"));
  // Digits only: a key that is no digit types nothing.
  edIntParam->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edIntParam));
  layout->addWidget(edIntParam);
  // The ids are the LED's looks, in the order of TLedShow.
  rgBlink = radioGroup(this, "rgBlink", {"Blink", "Steady", "Off"}, fBlinkButtons);
  layout->addWidget(rgBlink);
  rgWait = radioGroup(this, "rgWait", {"Synchronous", "Asynchronous"}, fWaitButtons);
  layout->addWidget(rgWait);
  // textEdited and idClicked report the user's input only, not setText or setChecked, so filling
  // the editors does not write the values back to the macro.
  connect(edParam, &QLineEdit::textEdited, this, [this] { edParamChange(); });
  connect(edIntParam, &QLineEdit::textEdited, this, [this] { edIntParamChange(); });
  connect(fBlinkButtons, &QButtonGroup::idClicked, this,
          [this](int id) { rgBlinkClick(static_cast<TLedShow>(id)); });
  connect(fWaitButtons, &QButtonGroup::idClicked, this, [this](int id) { rgWaitClick(id == 0); });
  connect(sbFileName, &QToolButton::clicked, this, [this] { sbFileNameClick(); });

  auto* commands = new QHBoxLayout;
  btnAddCommand = DialogButton(this, "btnAddCommand", "&Add Command");
  btnDeleteCommand = DialogButton(this, "btnDeleteCommand", "&Delete Command");
  btnExit = DialogButton(this, "btnExit", "E&xit");
  for (QPushButton* button : {btnAddCommand, btnDeleteCommand, btnExit})
    commands->addWidget(button);
  layout->addLayout(commands);
  connect(btnAddCommand, &QPushButton::clicked, this, [this] { btnAddCommandClick(); });
  connect(btnDeleteCommand, &QPushButton::clicked, this, [this] { btnDeleteCommandClick(); });
  connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });

  hideEditors();
  if (Narrator) Narrator->Memo()->clear();
  // The window follows the layout's size hint, so it grows and shrinks as ShowParams shows and
  // hides editors.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// With row 2 selected the result is 3; with no selection -1 + 1 gives 0, the start of the macro.
int TFormRecordMacro::CommandNum() const { return SelectedRow() + 1; }

// An item can be current without being selected, so both are tested before its row counts.
int TFormRecordMacro::SelectedRow() const {
  const QListWidgetItem* item = lbCommand->currentItem();
  return item && item->isSelected() ? lbCommand->row(item) : -1;
}

void TFormRecordMacro::hideEditors() {
  for (QWidget* editor : {static_cast<QWidget*>(edParam), static_cast<QWidget*>(edIntParam),
                          static_cast<QWidget*>(rgBlink), static_cast<QWidget*>(sbFileName),
                          static_cast<QWidget*>(rgWait)})
    editor->hide();
}

// A row outside the list, such as -1, clears the selection; ShowParams then gets the same number
// and leaves the editors hidden.
void TFormRecordMacro::selectRow(int row) {
  if (row >= 0 && row < lbCommand->count()) {
    lbCommand->setCurrentRow(row);
  } else {
    lbCommand->setCurrentRow(-1);
    lbCommand->clearSelection();
  }
  ShowParams(row);
}

void TFormRecordMacro::ShowParams(int commandNum) {
  hideEditors();
  lblParam1->clear();
  // Checked after the editors are hidden and the label is cleared, so that an invalid row leaves
  // nothing of the previous command on show.
  if (!Training || commandNum < 0 || commandNum >= lbCommand->count()) return;
  fShowing = true;
  guarded([&] {
    const int params = Training->ParamCount(commandNum);
    // A parameter the command lacks reads as empty instead of being asked of Training, so a sound
    // with a single parameter shows as Asynchronous.
    const auto param = [&](int n) {
      return n < params ? Training->ParamValue(commandNum, n) : QString();
    };
    lblParam1->setText(params > 0 ? Training->ParamName(commandNum, 0) : QString());
    const QString word = Training->Command(commandNum);
    if (word == QLatin1String("Blink")) {
      // The look's number serves as the button id, so it has to be one of 0 to 2; button() returns
      // null for other ids.
      fBlinkButtons->button(static_cast<int>(BlinkParamShow(param(0))))->setChecked(true);
      rgBlink->show();
    } else if (word == QLatin1String("Delay")) {
      edIntParam->setText(param(0));
      edIntParam->show();
    } else if (word == QLatin1String("DisplayLine1") || word == QLatin1String("DisplayLine2")) {
      edParam->setText(param(0));
      edParam->setEnabled(true);
      edParam->show();
    } else if (word == QLatin1String("PlaySoundFile")) {
      edParam->setText(param(0));
      fWaitButtons->button(isTrue(param(1)) ? 0 : 1)->setChecked(true);
      // The path is only displayed here; it changes through sbFileName, which checks and saves the
      // choice as a whole.
      edParam->setEnabled(false);
      edParam->show();
      sbFileName->show();
      rgWait->show();
    } else if (word == QLatin1String("PressButton")) {
      edParam->setText(param(0));
      edParam->setEnabled(false);
      edParam->show();
    } else if (word == QLatin1String("Narrate")) {
      edParam->setText(param(0));
      // The narrator's memo shows the full narration, while the disabled edit line just repeats
      // it.
      if (Narrator) Narrator->Memo()->setPlainText(param(0));
      edParam->setEnabled(false);
      edParam->show();
    }
  });
  // Reached after a failed read too, because guarded catches the error; otherwise the edit
  // handlers would go on ignoring the user's typing.
  fShowing = false;
}

void TFormRecordMacro::AddCommand(int commandNum) {
  // The command must already be in Training at this index, with its parameters, because the row's
  // text and the editors are read from there.
  lbCommand->insertItem(commandNum, Training->Command(commandNum));
  selectRow(commandNum);
}

void TFormRecordMacro::LoadMacro() {
  lbCommand->clear();
  guarded([&] {
    for (int i = 0; i < Training->CommandCount(); ++i) lbCommand->addItem(Training->Command(i));
  });
  // Stands outside the guarded block, so after a failed read the rows listed so far still get a
  // selection.
  selectRow(lbCommand->count() > 0 ? 0 : -1);
}

void TFormRecordMacro::lbCommandMouseDown() { ShowParams(SelectedRow()); }

void TFormRecordMacro::guarded(const std::function<void()>& change) {
  try {
    // An exception skips the rest of the change but undoes nothing already done, so the order of
    // the steps inside a change matters. Exceptions of types other than the two caught below pass
    // on to the caller.
    change();
  } catch (const QuenbyError& error) {
    prompt().error(error.text());
  } catch (const std::exception& error) {
    prompt().error(QString::fromLocal8Bit(error.what()));
  }
}

void TFormRecordMacro::save() {
  guarded([this] { Training->SaveMacro(); });
}

void TFormRecordMacro::edParamChange() {
  const int row = SelectedRow();
  if (fShowing || row < 0) return;
  guarded([&] { Training->SetParamValue(row, 0, edParam->text()); });
}

void TFormRecordMacro::edIntParamChange() {
  const int row = SelectedRow();
  if (fShowing || row < 0) return;
  // An emptied field is stored as "0", so that the delay keeps a number while the user is retyping
  // it.
  const QString text = edIntParam->text().isEmpty() ? QStringLiteral("0") : edIntParam->text();
  guarded([&] { Training->SetParamValue(row, 0, text); });
}

void TFormRecordMacro::rgBlinkClick(TLedShow show) {
  const int row = SelectedRow();
  if (row >= 0) guarded([&] { Training->SetParamValue(row, 0, BlinkParamText(show)); });
}

void TFormRecordMacro::rgWaitClick(bool synchronous) {
  const int row = SelectedRow();
  // Index 1 is the "Wait" parameter, which btnAddCommandClick adds after the file name.
  if (row >= 0) guarded([&] { Training->SetParamValue(row, 1, trueFalse(synchronous)); });
}

bool TFormRecordMacro::synchronous() const { return fWaitButtons->checkedId() == 0; }

QString TFormRecordMacro::chooseSoundFile(const QString& folder, const QString& current) {
  TFormFilePicker picker(this);
  picker.setWindowTitle(TranslateString(QStringLiteral("Sound File")));
  picker.SetFileMask(QStringLiteral("*.*"));
  if (!folder.isEmpty()) picker.SetInitalDir(folder);
  // A file that is no longer there leaves the dialog in its folder.
  if (!current.isEmpty()) picker.SetFileName(current);
  if (picker.exec() != QDialog::Accepted) return {};
  return picker.FileName();
}

void TFormRecordMacro::sbFileNameClick() {
  const int row = SelectedRow();
  if (row < 0) return;
  QString current;
  // If this read fails, `current` stays empty and the dialog opens without a preselected file.
  guarded([&] { current = Training->ParamValue(row, 0); });
  const QString chosen = chooseSoundFile({}, current);
  if (chosen.isEmpty()) return;
  guarded([&] {
    Training->SetParamValue(row, 0, chosen);
    Training->SaveMacro();
  });
  edParam->setText(chosen);
}

void TFormRecordMacro::btnAddCommandClick() {
  TFormMacroCommand dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString command = dialog.Command();
  // Taken before anything is inserted, since AddCommand moves the selection. With row 2 selected
  // the new command becomes row 3.
  const int N = CommandNum();
  if (command == QLatin1String("Delay")) {
    guarded([&] {
      Training->AddCommand(N, command, {});
      Training->AddParam(N, QStringLiteral("Delay (ms)"), QStringLiteral("1000"));
      // Comes after AddParam, because it shows the new command's parameters at once and would find
      // none earlier.
      AddCommand(N);
      Training->SaveMacro();
    });
  } else if (command == QLatin1String("PlaySoundFile")) {
    // The file is asked for before the macro is touched, so cancelling leaves no half-built
    // command.
    const QString chosen = chooseSoundFile(SoundFolder, {});
    if (chosen.isEmpty()) return;
    guarded([&] {
      Training->AddCommand(N, command, {});
      Training->AddParam(N, QStringLiteral("File Name"), chosen);
      // The radio buttons keep their state while hidden, so a new sound takes the choice last
      // shown, or Synchronous if none was.
      Training->AddParam(N, QStringLiteral("Wait"), trueFalse(synchronous()));
      AddCommand(N);
      Training->SaveMacro();
    });
  } else if (command == QLatin1String("Narrate")) {
    guarded([&] {
      Training->AddCommand(N, command, {});
      Training->AddParam(N, QStringLiteral("Message"), {});
      Training->AddParam(N, QStringLiteral("Sync"), QStringLiteral("True"));
      AddCommand(N);
      Training->SaveMacro();
    });
    // The message was added empty, so the memo is opened for writing its text.
    if (Narrator) Narrator->Memo()->setReadOnly(false);
  }
}

void TFormRecordMacro::btnDeleteCommandClick() {
  const int row = SelectedRow();
  if (row < 0 || lbCommand->count() == 0) return;
  guarded([&] {
    // Training goes first: if it throws, the row stays and the list still matches the macro.
    Training->DeleteCommand(row);
    // takeItem gives up ownership of the item, so it is deleted here.
    delete lbCommand->takeItem(row);
    // Selects the command before the deleted one. Deleting row 0 passes -1, which selects nothing,
    // so the next command added goes to the start.
    selectRow(row - 1);
    Training->SaveMacro();
  });
}

void TFormRecordMacro::lbCommandDragDrop(QPoint at) {
  const int from = SelectedRow();
  if (from < 0 || lbCommand->count() == 0) return;
  const QListWidgetItem* target = lbCommand->itemAt(at);
  // A drop on the empty area below the rows counts as a drop on the last one.
  const int T = target ? lbCommand->row(target) : lbCommand->count() - 1;
  guarded([&] {
    Training->MoveCommand(from, T + 1);
    Training->SaveMacro();
  });
  // Rebuilds the rows from Training, also when the move failed. It selects the first row, so the
  // wanted selection has to follow it.
  LoadMacro();
  // In a list of 5, a drop on row 4 gives T + 1 = 5, which is past the end, so row 4 is selected.
  selectRow(T + 1 < lbCommand->count() ? T + 1 : lbCommand->count() - 1);
}

void TFormRecordMacro::sbPlayClick() {
  if (!Training || lbCommand->count() == 0) return;
  // Without a selection, -1 becomes 0 and the macro plays from its first command.
  const int start = std::max(SelectedRow(), 0);
  QPointer<TFormRecordMacro> self(this);
  Training->OnNextCommand = [self](int commandNum) {
    if (!self) return;
    self->selectRow(commandNum);
    // Lets the list repaint and the Stop button work while ExecuteMacro is running. It can also
    // let the form be closed and deleted, hence the QPointer test above.
    QCoreApplication::processEvents();
  };
  // A local copy, so that clearing the callback after the run does not read a member of a form
  // that may be gone.
  TTraining* training = Training;
  guarded([&] { training->ExecuteMacro(training->MacroFileName(), start); });
  training->OnNextCommand = nullptr;
}

void TFormRecordMacro::sbStopClick() {
  if (Training) Training->StopMacro();
}

void TFormRecordMacro::sbBeginClick() {
  // Playback is stopped before the selection moves, because a running macro sets the selection
  // itself through OnNextCommand; the other three jump buttons do the same.
  sbStopClick();
  if (lbCommand->count() > 0) selectRow(0);
}

void TFormRecordMacro::sbLastClick() {
  sbStopClick();
  const int row = SelectedRow();
  // On the first row, or with nothing selected, the selection stays as it is.
  if (row > 0) selectRow(row - 1);
}

void TFormRecordMacro::sbNextClick() {
  sbStopClick();
  const int row = SelectedRow();
  if (row >= 0 && row < lbCommand->count() - 1) selectRow(row + 1);
}

void TFormRecordMacro::sbEndClick() {
  sbStopClick();
  if (lbCommand->count() > 0) selectRow(lbCommand->count() - 1);
}

void TFormRecordMacro::btnExitClick() {
  if (!Training) {
    close();
    return;
  }
  // Playback is stopped before its macro is closed. Unlike the branch without Training, this one
  // does not call close() itself.
  Training->StopMacro();
  Training->CloseMacro();
}
