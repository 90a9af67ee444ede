// The training mode on the real main window: the Help menu's training items, New and
// Existing Macro, recording clicks on the Brell302 page, the recorder's edits, the narrator's
// text, Show-Me Help playing a macro that presses a front-panel button, and what training
// leaves untouched.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QInputDialog>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QListWidget>
#include <QMimeData>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <cstdio>
#include <map>

#include "../projectfixture.h"
#include "documents/project/project.h"
#include "foundation/settings/reginiobj.h"
#include "trainingfakes.h"
#include "ui/shell/training/filepickerform.h"
#include "ui/shell/training/macrocommandform.h"
#include "ui/shell/training/pointerform.h"
#include "ui/shell/training/recordmacroform.h"
#include "ui/shell/training/showmehelpform.h"
#include "ui/shell/training/showmehelppage.h"
#include "ui/shell/training/trainingspeedform.h"
#include "ui/shell/training/trainingstage.h"
#include "ui/widgets/aled.h"

namespace {

void press(QWidget* widget, QPoint at = {4, 4}) {
  ASSERT_TRUE(widget);
  QMouseEvent down(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                 Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &up);
}

ModalScript::Answer typeAnswer(const QString& text) {
  return [text](QDialog* dialog) {
    auto* input = qobject_cast<QInputDialog*>(dialog);
    ASSERT_TRUE(input);
    input->setTextValue(text);
    input->accept();
  };
}

ModalScript::Answer cancel() {
  return [](QDialog* dialog) { dialog->reject(); };
}

// Every file under the folder with its bytes.
std::map<QString, QByteArray> filesUnder(const QString& folder) {
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    files[path] = file.readAll();
  }
  return files;
}

// A logged-on window (the training items shown or not) whose training folder holds a
// project with one Brell302 panel.
struct Trainer {
  explicit Trainer(bool shown = true)
      : shell(TChannel::Harnel, TAuthority::Administrator,
              [shown] { RegIniObj().SetTraining(shown); }) {
    const QString dir = VexoFiles().TrainingDir();
    // The lessons the program ships give way to this test's own.
    EXPECT_TRUE(QDir(dir).removeRecursively());
    EXPECT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(SaveStringToFile(
        dir + "Project.xml",
        projectdoc::NewProjectDocument("Training", ShellProject::kVersion).toLatin1()));
    TPropProject& project = shell.project();
    EXPECT_TRUE(project.OpenProject(dir + "Project.xml"));
    project.setFolder(dir);
    EXPECT_TRUE(project.NewPanel(TPanelType::Brell302, "Trainer"));
    EXPECT_TRUE(project.AddPanelAsRegion(project.NumRegion(), "Trainer", TPanelType::Brell302));
    EXPECT_TRUE(project.SaveProject());
    shell.show();
  }

  TFormZorvik& form() { return shell.window(); }
  void trigger(const char* item) {
    QAction* action = form().Item(QLatin1String(item));
    ASSERT_TRUE(action) << item;
    ASSERT_TRUE(action->isEnabled()) << item;
    action->trigger();
  }
  template <typename T = QWidget>
  T* element(const QString& name) {
    return form().findChild<T*>(name);
  }
  QString macro(const QString& name) { return VexoFiles().MacroFileName(name); }
  QStringList rowsOfRecorder() {
    QStringList texts;
    for (int i = 0; i < recorder()->lbCommand->count(); ++i)
      texts << recorder()->lbCommand->item(i)->text();
    return texts;
  }
  TFormRecordMacro* recorder() { return form().RecordMacro(); }
  // Starts recording a new macro of the name.
  void newMacro(const QString& name) {
    ModalScript script({typeAnswer(name)});
    trigger("mnuNewMacro");
    ASSERT_TRUE(script.finished());
    ASSERT_TRUE(recorder());
  }

  ShellProject shell;
};

TEST(TrainingMode, TheSettingShowsTheHelpMenusTrainingItems) {
  const char* items[] = {"mnuTrainingSpeed", "mnuRecordMacro", "mnuShowMeHelp", "mnuStopMacro"};
  {
    Trainer off(false);
    for (const char* item : items) EXPECT_FALSE(off.form().Item(item)->isVisible()) << item;
    EXPECT_FALSE(off.form().Item("mnuTrainingDemo")->isVisible());
  }
  Trainer on(true);
  for (const char* item : items) {
    EXPECT_TRUE(on.form().Item(item)->isVisible()) << item;
    EXPECT_TRUE(on.form().Item(item)->isEnabled()) << item;
  }
  // Training Demo has nothing to do.
  EXPECT_FALSE(on.form().Item("mnuTrainingDemo")->isVisible());
}

TEST(TrainingMode, TheSpeedDialogSetsThePointersStepOnlyWithClose) {
  Trainer t;
  EXPECT_EQ(t.form().TrainingSpeed(), 3);
  const auto setSpeed = [](int speed, const char* button) {
    return [speed, button](QDialog* dialog) {
      auto* speedDialog = dynamic_cast<TFormTrainingSpeed*>(dialog);
      ASSERT_TRUE(speedDialog);
      EXPECT_EQ(speedDialog->TrackBar1->minimum(), 1);
      EXPECT_EQ(speedDialog->TrackBar1->maximum(), 10);
      speedDialog->SetSpeed(speed);
      click(dialog, button);
    };
  };
  ModalScript script({setSpeed(10, "btnCancel"), setSpeed(8, "btnClose")});
  t.trigger("mnuTrainingSpeed");
  EXPECT_EQ(t.form().TrainingSpeed(), 3);
  t.trigger("mnuTrainingSpeed");
  EXPECT_EQ(t.form().TrainingSpeed(), 8);
}

TEST(TrainingMode, TheNarratorPictureStandsInTheClientAreaUntilAProjectIsOpened) {
  Trainer t;
  QLabel* picture = t.form().NarratorPicture();
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->isVisible());
  t.newMacro("Intro");
  EXPECT_TRUE(picture->isVisible());
  EXPECT_FALSE(picture->pixmap().isNull());
  const QWidget* client = picture->parentWidget();
  EXPECT_TRUE(client->rect().contains(picture->geometry())) << client->objectName().toStdString();
  {
    ModalScript script({cancel()});
    t.trigger("mnuOpenProject");
    EXPECT_TRUE(script.finished());
  }
  EXPECT_FALSE(picture->isVisible());
}

TEST(TrainingMode, NewMacroWithoutAUsableNameCreatesNothing) {
  Trainer t;
  const QString dir = VexoFiles().TrainingDir();
  ASSERT_TRUE(SaveStringToFile(t.macro("Kept"), "<Training/>"));
  const struct {
    const char* name;
    ModalScript::Answer answer;
    const char* message;
  } cases[] = {
      {"cancelled", cancel(), nullptr},
      {"empty", typeAnswer(""), nullptr},
      {"up a folder", typeAnswer("../x"), "Invalid macro name: ../x"},
      {"into a folder", typeAnswer("sub/x"), "Invalid macro name: sub/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.shell.messages.shown.clear();
    ModalScript script({c.answer});
    t.trigger("mnuNewMacro");
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(t.shell.messages.shown, c.message ? QStringList{c.message} : QStringList{});
    EXPECT_EQ(QDir(dir).entryList({"*.MAC"}, QDir::Files), QStringList{"Kept.MAC"});
    EXPECT_FALSE(QFileInfo::exists(VexoFiles().AppPath() + "x.MAC"));
    EXPECT_FALSE(t.recorder());
    EXPECT_FALSE(t.form().Recording());
  }
  // Declining to overwrite keeps the file as it was and opens no recorder.
  t.shell.messages.answer = Prompt::No;
  t.shell.messages.shown.clear();
  ModalScript script({typeAnswer("Kept")});
  t.trigger("mnuNewMacro");
  EXPECT_EQ(t.shell.messages.shown, QStringList{"Are you sure to erase existing file?"});
  EXPECT_EQ(filesUnder(dir)[t.macro("Kept")], "<Training/>");
  EXPECT_FALSE(t.recorder());
}

TEST(TrainingMode, ClicksOnTheBrellPageAreRecordedAtTheSelectedRow) {
  Trainer t;
  t.newMacro("Fire");
  EXPECT_TRUE(QFileInfo::exists(t.macro("Fire")));
  ASSERT_EQ(t.form().ShownPage(), t.element<QTabWidget>("pcBrell302"));
  EXPECT_TRUE(t.form().Narrator() && t.form().Narrator()->isVisible());
  EXPECT_FALSE(t.form().Narrator()->Memo()->isReadOnly());

  auto* alarm = t.element<TALed>("LEDBrell302Alarm");
  auto* trouble = t.element<TALed>("LEDBrell302Trouble");
  ASSERT_TRUE(alarm && trouble);
  alarm->setValue(false);
  trouble->setValue(true);
  trouble->setBlink(true);
  press(alarm);
  press(trouble);
  press(t.element("btnBrell302Reset"));
  {
    ModalScript script({typeAnswer("FIRE ZONE 1")});
    press(t.element("fcLabelBrell302Display1"));
  }
  press(t.element("btnBrell302IDC1Disable"));
  // Elements that are neither LEDs, buttons nor display lines record nothing.
  for (const char* element : {"pnlBrell302IDC2", "pnlBrell302Zones", "pnlBrell302RedPanel"})
    press(t.element(element));
  EXPECT_EQ(t.rowsOfRecorder(),
            (QStringList{"Blink", "Blink", "PressButton", "DisplayLine1", "PressButton"}));
  // The LEDs are not changed by the recording.
  EXPECT_FALSE(alarm->Blink() && alarm->Value());
  EXPECT_TRUE(trouble->IsBlinking());

  // With the third row selected a Delay becomes the fourth command, then an LED click the
  // fifth.
  t.recorder()->lbCommand->setCurrentRow(2);
  {
    ModalScript script({[](QDialog* dialog) {
      auto* command = dynamic_cast<TFormMacroCommand*>(dialog);
      ASSERT_TRUE(command);
      EXPECT_EQ(command->Command(), "Delay");
      dialog->accept();
    }});
    click(t.recorder(), "btnAddCommand");
  }
  EXPECT_EQ(t.recorder()->SelectedRow(), 3);
  press(alarm);
  EXPECT_EQ(t.rowsOfRecorder(), (QStringList{"Blink", "Blink", "PressButton", "Delay", "Blink",
                                             "DisplayLine1", "PressButton"}));
  EXPECT_EQ(t.recorder()->SelectedRow(), 4);

  // What was saved, command by command.
  TTraining saved;
  saved.OpenMacro(t.macro("Fire"));
  const struct {
    const char* word;
    const char* control;
    const char* param;
    const char* value;
  } expected[] = {
      {"Blink", "LEDBrell302Alarm", "LEDBrell302Alarm", "True"},
      {"Blink", "LEDBrell302Trouble", "LEDBrell302Trouble", "False"},
      {"PressButton", "btnBrell302Reset", "Caption", "Reset"},
      {"Delay", "", "Delay (ms)", "1000"},
      {"Blink", "LEDBrell302Alarm", "LEDBrell302Alarm", "True"},
      {"DisplayLine1", "fcLabelBrell302Display1", "Message", "FIRE ZONE 1"},
      {"PressButton", "btnBrell302IDC1Disable", "Caption", "Disable"},
  };
  ASSERT_EQ(saved.CommandCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(saved.Command(i), expected[i].word);
    EXPECT_EQ(saved.ControlName(i), expected[i].control);
    EXPECT_EQ(saved.ParamName(i, 0), expected[i].param);
    EXPECT_EQ(saved.ParamValue(i, 0), expected[i].value);
  }

  // Exit ends the recording and the training view.
  click(t.recorder(), "btnExit");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(t.form().Recording());
  EXPECT_FALSE(t.recorder());
  EXPECT_FALSE(t.form().Narrator());
  EXPECT_FALSE(t.form().ShownPage()->isVisible());
  // Clicks record nothing any more.
  press(alarm);
  saved.OpenMacro(t.macro("Fire"));
  EXPECT_EQ(saved.CommandCount(), 7);
}

TEST(TrainingMode, ExistingMacroListsItsCommandsForEditing) {
  Trainer t;
  writeMacro(t.macro("Drill"), {{"DisplayLine1", "", {"A"}},
                                {"Delay", "", {"200"}},
                                {"Narrate", "", {"Hello", "True"}},
                                {"Blink", "LEDBrell302Alarm", {"True"}},
                                {"DisplayLine2", "", {"E"}}});
  {
    ModalScript script({[&t](QDialog* dialog) {
      auto* picker = dynamic_cast<TFormFilePicker*>(dialog);
      ASSERT_TRUE(picker);
      EXPECT_EQ(picker->FileMask(), "*.MAC");
      ASSERT_TRUE(picker->SetFileName(t.macro("Drill")));
      dialog->accept();
    }});
    t.trigger("mnuExistingMacro");
  }
  ASSERT_TRUE(t.recorder());
  TFormRecordMacro& r = *t.recorder();
  EXPECT_EQ(t.rowsOfRecorder(),
            (QStringList{"DisplayLine1", "Delay", "Narrate", "Blink", "DisplayLine2"}));
  EXPECT_EQ(r.SelectedRow(), 0);
  EXPECT_FALSE(r.edParam->isHidden());
  EXPECT_TRUE(r.edParam->isEnabled());

  // The Delay field takes digits only; cleared it stores "0".
  r.lbCommand->setCurrentRow(1);
  r.lbCommandMouseDown();
  ASSERT_FALSE(r.edIntParam->isHidden());
  EXPECT_EQ(r.edIntParam->text(), "200");
  QTest::keyClicks(r.edIntParam, "x5y");
  EXPECT_EQ(r.edIntParam->text(), "2005");
  EXPECT_EQ(t.form().Training()->ParamValue(1, 0), "2005");
  r.edIntParam->selectAll();
  QTest::keyClick(r.edIntParam, Qt::Key_Backspace);
  EXPECT_EQ(t.form().Training()->ParamValue(1, 0), "0");

  // Typing in the bubble stores the text of a selected narration only.
  QPlainTextEdit* memo = t.form().Narrator()->Memo();
  QTest::keyClicks(memo, "x");
  EXPECT_EQ(t.form().Training()->ParamValue(1, 0), "0");
  r.lbCommand->setCurrentRow(2);
  r.lbCommandMouseDown();
  EXPECT_EQ(memo->toPlainText(), "Hello");
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, " there");
  EXPECT_EQ(t.form().Training()->ParamValue(2, 0), "Hello there");

  // The Blink choice of a command.
  r.lbCommand->setCurrentRow(3);
  r.lbCommandMouseDown();
  ASSERT_FALSE(r.rgBlink->isHidden());
  EXPECT_TRUE(r.rgBlink->findChild<QAbstractButton*>("Blink")->isChecked());
  r.rgBlink->findChild<QAbstractButton*>("Steady")->click();
  EXPECT_EQ(t.form().Training()->ParamValue(3, 0), "False");
  r.rgBlink->findChild<QAbstractButton*>("Off")->click();
  EXPECT_EQ(t.form().Training()->ParamValue(3, 0), "Off");
  r.lbCommand->setCurrentRow(2);
  r.lbCommandMouseDown();
  r.lbCommand->setCurrentRow(3);
  r.lbCommandMouseDown();
  EXPECT_TRUE(r.rgBlink->findChild<QAbstractButton*>("Off")->isChecked());

  // Dragging the first row onto the third moves it behind the third command; a drop below
  // the rows moves the selected one to the end.
  const auto drop = [&r](QPoint at) { r.lbCommandDragDrop(at); };
  r.lbCommand->setCurrentRow(0);
  drop(r.lbCommand->visualItemRect(r.lbCommand->item(2)).center());
  EXPECT_EQ(t.rowsOfRecorder(),
            (QStringList{"Delay", "Narrate", "DisplayLine1", "Blink", "DisplayLine2"}));
  EXPECT_EQ(r.SelectedRow(), 3);
  r.lbCommand->setCurrentRow(0);
  drop(QPoint(5, r.lbCommand->viewport()->height() - 2));
  EXPECT_EQ(t.rowsOfRecorder(),
            (QStringList{"Narrate", "DisplayLine1", "Blink", "DisplayLine2", "Delay"}));
  TTraining saved;
  saved.OpenMacro(t.macro("Drill"));
  EXPECT_EQ(saved.Command(4), "Delay");
  // Another program's data dropped on the list (no drag of its own rows) moves nothing.
  r.lbCommand->setCurrentRow(0);
  QMimeData foreign;
  foreign.setText("Delay");
  const QPoint onThird = r.lbCommand->visualItemRect(r.lbCommand->item(2)).center();
  QDragEnterEvent enter(onThird, Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(r.lbCommand->viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent dropped(QPointF(onThird), Qt::MoveAction, &foreign, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(r.lbCommand->viewport(), &dropped);
  EXPECT_EQ(t.rowsOfRecorder(),
            (QStringList{"Narrate", "DisplayLine1", "Blink", "DisplayLine2", "Delay"}));

  // Play on the fourth row starts there; the selection follows the command played.
  auto* line1 = t.element<QLabel>("fcLabelBrell302Display1");
  auto* line2 = t.element<QLabel>("fcLabelBrell302Display2");
  line1->setText("before");
  r.lbCommand->setCurrentRow(3);
  r.sbPlayClick();
  EXPECT_EQ(line1->text(), "before");
  EXPECT_EQ(line2->text(), "E");
  EXPECT_EQ(r.SelectedRow(), 4);

  // Delete takes the selected command away and selects the one before.
  r.btnDeleteCommandClick();
  EXPECT_EQ(t.rowsOfRecorder(), (QStringList{"Narrate", "DisplayLine1", "Blink", "DisplayLine2"}));
  EXPECT_EQ(r.SelectedRow(), 3);
  saved.OpenMacro(t.macro("Drill"));
  EXPECT_EQ(saved.CommandCount(), 4);
}

TEST(TrainingMode, ShowMeHelpPageListsTheUpperCaseMacros) {
  TempHome home;
  const QString dir = home.path() + "/Training/";
  ASSERT_TRUE(QDir().mkpath(dir));
  // No macro: no page.
  ASSERT_TRUE(WriteShowMeHelpPage(dir));
  EXPECT_FALSE(QFileInfo::exists(ShowMeHelpPageFile(dir)));
  for (const char* name : {"Fire.MAC", "Test.Old.MAC", "lower.mac", "a\"b.MAC"})
    ASSERT_TRUE(SaveStringToFile(dir + name, "<Training/>"));
  ASSERT_TRUE(WriteShowMeHelpPage(dir));
  const QByteArray page = filesUnder(dir)[ShowMeHelpPageFile(dir)];
  const QByteArray folder = QDir(dir).absolutePath().toLatin1() + "/";
  QList<QByteArray> lines = page.split('\n');
  ASSERT_EQ(lines.takeLast(), "");
  for (const QByteArray& line : lines) EXPECT_TRUE(line.endsWith('\r')) << line.constData();
  QList<QByteArray> expected{"<HTML>\r", "<Body>\r"};
  QList<QByteArray> links{
      "<a HREF=\"" + folder + "Fire.MAC\">Fire</a><br><br>\r",
      "<a HREF=\"" + folder + "Test.Old.MAC\">Test</a><br><br>\r",
      "<a HREF=\"" + folder + "a&quot;b.MAC\">a&quot;b</a><br><br>\r",
  };
  // The folder's order decides the order of the links.
  QList<QByteArray> body = lines.mid(2, lines.size() - 4);
  std::sort(body.begin(), body.end());
  std::sort(links.begin(), links.end());
  EXPECT_EQ(lines.mid(0, 2), expected);
  EXPECT_EQ(body, links);
  EXPECT_EQ(lines.mid(lines.size() - 2), (QList<QByteArray>{"</Body>\r", "</HTML>\r"}));
  // Without macros the older page stays.
  for (const char* name : {"Fire.MAC", "Test.Old.MAC", "lower.mac", "a\"b.MAC"})
    ASSERT_TRUE(QFile::remove(dir + name));
  ASSERT_TRUE(WriteShowMeHelpPage(dir));
  EXPECT_EQ(filesUnder(dir)[ShowMeHelpPageFile(dir)], page);
  // A followed link names its file in either form.
  EXPECT_EQ(LinkedFileName(QUrl::fromLocalFile("/t/a b#c.MAC")), "/t/a b#c.MAC");
  EXPECT_EQ(LinkedFileName(QUrl("/t/Fire.MAC")), "/t/Fire.MAC");
  EXPECT_EQ(LinkedFileName(QUrl("/t/a b#c.MAC")), "/t/a b#c.MAC");
}

// Follows the link showing `text` on the Show-Me Help page, clicking it.
ModalScript::Answer followLink(const QString& text, bool* pageIntact = nullptr) {
  return [text, pageIntact](QDialog* dialog) {
    auto* browser = dialog->findChild<QTextBrowser*>("WebBrowser");
    ASSERT_TRUE(browser);
    ASSERT_TRUE(QTest::qWaitFor([browser] { return !browser->toPlainText().isEmpty(); }, 2000));
    if (pageIntact) *pageIntact = browser->toPlainText().contains("Fire");
    QTextCursor found = browser->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(found);
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  };
}

TEST(TrainingMode, ShowMeHelpPlaysTheChosenMacroPressingABrellButton) {
  Trainer t;
  writeMacro(t.macro("Fire"), {{"DisplayLine1", "", {"ALARM ZONE 1"}},
                               {"PressButton", "btnBrell302Reset", {"Reset"}},
                               {"Blink", "LEDBrell302Trouble", {"False"}}});
  writeMacro(t.macro("a\"b"), {});
  auto* reset = t.element<QLabel>("btnBrell302Reset");
  ASSERT_TRUE(reset);
  // When the button shows its press, the window and the pointer above it are photographed.
  struct Watch : QObject {
    Trainer* t;
    QLabel* button;
    QString png;
    std::vector<QPoint> path;
    bool eventFilter(QObject* watched, QEvent* event) override {
      TFormPointer* pointer = t->form().TrainingStage()->Pointer();
      if (watched == pointer && event->type() == QEvent::Move)
        path.push_back(pointer->pos());
      if (watched == button && event->type() == QEvent::PaletteChange && png.isEmpty() &&
          button->palette().color(QPalette::Window) == QColor(Qt::red) && pointer) {
        QImage shot = t->form().grab().toImage();
        QPainter painter(&shot);
        painter.drawPixmap(pointer->pos() - t->form().mapToGlobal(QPoint(0, 0)), pointer->grab());
        painter.end();
        png = QDir::temp().filePath("quenby_training_press.png");
        shot.save(png);
      }
      return false;
    }
  } watch;
  watch.t = &t;
  watch.button = reset;
  qApp->installEventFilter(&watch);
  bool pageIntact = false;
  ModalScript script({followLink("Fire", &pageIntact)});
  t.trigger("mnuShowMeHelp");
  qApp->removeEventFilter(&watch);
  EXPECT_TRUE(script.finished());
  EXPECT_TRUE(pageIntact);
  EXPECT_TRUE(t.shell.messages.shown.isEmpty()) << t.shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(t.element<QLabel>("fcLabelBrell302Display1")->text(), "ALARM ZONE 1");
  ASSERT_FALSE(watch.png.isEmpty());
  ASSERT_GE(watch.path.size(), 2u);
  const QPoint target = reset->mapToGlobal(QPoint(reset->width() / 2, 0));
  EXPECT_LE((watch.path.back() - target).manhattanLength(), 2 * t.form().TrainingSpeed());
  std::printf("Pointer path (%zu steps):", watch.path.size());
  for (const QPoint& p : watch.path) std::printf(" (%d,%d)", p.x(), p.y());
  std::printf("\ntarget (%d,%d); screenshot: %s\n", target.x(), target.y(),
              qPrintable(watch.png));
  // The run ends with the training view closed.
  EXPECT_FALSE(t.form().ShownPage()->isVisible());
  EXPECT_EQ(t.form().TrainingStage()->Pointer(), nullptr);
}

TEST(TrainingMode, ShowMeHelpWithoutMacrosOrWithABrokenOneShowsWhy) {
  Trainer t;
  {
    // The window closes itself.
    ModalScript script({[](QDialog*) {}});
    t.trigger("mnuShowMeHelp");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(t.shell.messages.shown, QStringList{"No Macro File found!"});
  }
  t.shell.messages.shown.clear();
  ASSERT_TRUE(SaveStringToFile(t.macro("Broken"), "this is no macro"));
  ModalScript script({followLink("Broken")});
  t.trigger("mnuShowMeHelp");
  EXPECT_TRUE(script.finished());
  ASSERT_EQ(t.shell.messages.shown.size(), 1);
  EXPECT_FALSE(t.shell.messages.shown.first().isEmpty());
  EXPECT_FALSE(t.form().ShownPage() && t.form().ShownPage()->isVisible());
}

TEST(TrainingMode, TrainingNeverWritesIntoTheProjectOpenBefore) {
  Trainer t;
  t.shell.newProject("Site");
  t.shell.addPanel("Office", TPanelType::Brell302);
  t.shell.tree().setCurrentItem(t.shell.node("Office"));
  ASSERT_EQ(t.form().ShownPage(), t.element<QTabWidget>("pcBrell302"));
  const QString site = VexoFiles().ProjectPath("Site");
  // Entering the training mode saves the project left, as Close saves it; nothing after that
  // is written into it.
  t.newMacro("Walk");
  const auto before = filesUnder(site);
  ASSERT_FALSE(before.empty());
  press(t.element("btnBrell302WalkTest"));
  click(t.recorder(), "btnExit");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(filesUnder(site), before);
  EXPECT_EQ(t.form().PropProject()->Folder(), VexoFiles().TrainingDir());
}

// The training project stays as shipped: its panel, region or site is not deleted (no file
// of the training folder goes, none is aimed at in the projects folder), and the user is told.
TEST(TrainingMode, NothingOfTheTrainingProjectCanBeDeleted) {
  Trainer t;
  t.newMacro("Walk");
  const auto before = filesUnder(VexoFiles().TrainingDir());
  t.shell.messages.answer = Prompt::Yes;
  t.shell.root()->setExpanded(true);
  t.shell.tree().setCurrentItem(t.shell.node("Trainer"));
  t.shell.messages.shown.clear();
  t.trigger("mnuDelete");
  EXPECT_EQ(t.shell.messages.shown,
            QStringList("The training project stays as shipped: nothing of it can be deleted"));
  EXPECT_TRUE(t.shell.node("Trainer"));
  EXPECT_EQ(filesUnder(VexoFiles().TrainingDir()), before);
  EXPECT_FALSE(QFileInfo::exists(VexoFiles().ProjectsDir() + "Training"));
}

// Nor is anything added to it: Save As, Add Panel and Create From Template are refused with the
// same words, before any window of theirs, and no file of the training folder changes.
TEST(TrainingMode, NothingIsAddedToTheTrainingProject) {
  Trainer t;
  t.newMacro("Walk");
  const auto before = filesUnder(VexoFiles().TrainingDir());
  t.shell.messages.answer = Prompt::Yes;
  t.shell.root()->setExpanded(true);
  const struct {
    const char* item;
    const char* said;
  } commands[] = {
      {"mnuSaveAs", "it cannot be saved as a version"},
      {"mnuAddBrell302", "no panel can be added to it"},
      {"PopupBrell302", "no panel can be added to it"},
      {"PopUpCreateFromTemplate", "no panel can be added to it"},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.item);
    t.shell.tree().setCurrentItem(t.shell.root());
    t.shell.messages.shown.clear();
    ModalScript windows({});
    t.form().Item(QLatin1String(command.item))->trigger();
    EXPECT_EQ(windows.shown(), QStringList());
    EXPECT_EQ(t.shell.messages.shown,
              QStringList(QStringLiteral("The training project stays as shipped: ") +
                          command.said));
    EXPECT_EQ(filesUnder(VexoFiles().TrainingDir()), before);
  }
  EXPECT_FALSE(QFileInfo::exists(VexoFiles().ProjectsDir() + "Training"));
}

}  // namespace

namespace {

// What an LED of the training page shows: "out", or "steady" or "blinking" with its colour.
QString looks(TFormZorvik& form, const char* name) {
  // (The LED declares no meta-object of its own: it is found by name and checked by type.)
  auto* led = dynamic_cast<TALed*>(form.findChild<QWidget*>(QLatin1String(name)));
  if (!led) return QStringLiteral("missing");
  if (!led->Value()) return QStringLiteral("out");
  return QStringLiteral("%1 %2").arg(led->IsBlinking() ? "blinking" : "steady",
                                     led->TrueColor().name());
}

// The LEDs the shipped lessons light.
constexpr const char* kLessonLeds[] = {"LEDBrell302Alarm", "LEDBrell302IDC1Alarm",
                                       "LEDBrell302AlarmSilence", "LEDBrell302Power"};

// One LED look per lesson LED, in the order of kLessonLeds.
QStringList lessonLeds(TFormZorvik& form) {
  QStringList shown;
  for (const char* name : kLessonLeds) shown << looks(form, name);
  return shown;
}

// Plays a shipped lesson through Help > Show-Me Help of the real main window, noting at each
// narration, as it is spoken, the text the bubble shows and how the lesson's LEDs look.
struct LessonPlayer {
  explicit LessonPlayer(ShellProject& shell) : form(shell.window()) {}

  // Lists the lessons on the Show-Me Help page and plays the one named; `atNarration` runs
  // as each narration is spoken (numbered from 0).
  void play(const QString& lesson, std::function<void(int)> atNarration = {}) {
    struct Voice : TimedVoice {
      Voice(LessonPlayer* player, std::function<void(int)> at)
          : TimedVoice(20), player_(player), at_(std::move(at)) {}
      void Speak(const QString& text) override {
        player_->spoken << text;
        // (The narrator declares no meta-object of its own: it is found by its type.)
        for (QWidget* widget : player_->form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
          if (auto* bubble = dynamic_cast<TFormNarrator*>(widget))
            player_->shown << bubble->Memo()->toPlainText();
        player_->leds.push_back(lessonLeds(player_->form));
        if (at_) at_(int(player_->spoken.size()) - 1);
        TimedVoice::Speak(text);
      }
      LessonPlayer* player_;
      std::function<void(int)> at_;
    };
    TFormNarrator::SetVoiceFactory([this, atNarration] {
      return std::unique_ptr<TNarratorVoice>(new Voice(this, atNarration));
    });
    // The pointer's moves while the lesson plays.
    struct Watch : QObject {
      TFormZorvik* form;
      int pointerMoves = 0;
      bool eventFilter(QObject* watched, QEvent* event) override {
        TFormPointer* pointer = form->TrainingStage()->Pointer();
        if (pointer && watched == pointer && event->type() == QEvent::Move) ++pointerMoves;
        return false;
      }
    } watch;
    watch.form = &form;
    qApp->installEventFilter(&watch);
    ModalScript script({[this, lesson](QDialog* dialog) {
      auto* browser = dialog->findChild<QTextBrowser*>("WebBrowser");
      ASSERT_TRUE(browser);
      ASSERT_TRUE(QTest::qWaitFor([browser] { return !browser->toPlainText().isEmpty(); }, 2000));
      listed = browser->toPlainText().split('\n', Qt::SkipEmptyParts);
      listed.sort();
      followLink(lesson)(dialog);
    }});
    form.Item("mnuShowMeHelp")->trigger();
    qApp->removeEventFilter(&watch);
    TFormNarrator::SetVoiceFactory({});
    EXPECT_TRUE(script.finished());
    pointerMoves = watch.pointerMoves;
  }

  TFormZorvik& form;
  QStringList listed;
  QStringList spoken, shown;
  std::vector<QStringList> leds;
  int pointerMoves = 0;
};

const QString kRed = QColor(Qt::red).name();
const QString kYellow = QColor(Qt::yellow).name();
const QString kLime = QColor(0x00, 0xFF, 0x00).name();

}  // namespace

// The shipped lessons, from the real main window of a fresh data folder: an administrator
// turns Training on in the Help menu, Show-Me Help lists the lessons, and one plays to its end
// with the pointer moving, each narration shown as it is spoken and the LEDs showing the alarm
// as the narration tells it.
TEST(TrainingMode, TheShippedLessonsPlayFromTheHelpMenu) {
  ShellProject shell(TChannel::Harnel);
  shell.show();
  TFormZorvik& form = shell.window();

  QAction* training = form.Item("mnuTraining");
  ASSERT_TRUE(training);
  EXPECT_TRUE(training->isVisible());
  EXPECT_TRUE(training->isEnabled());
  EXPECT_FALSE(training->isChecked());
  EXPECT_FALSE(form.Item("mnuShowMeHelp")->isVisible());
  training->trigger();
  EXPECT_TRUE(RegIniObj().Training());
  ASSERT_TRUE(form.Item("mnuShowMeHelp")->isVisible());

  // The first narration's step is photographed: the window, the bubble and the pointer.
  QString png;
  LessonPlayer lesson(shell);
  lesson.play("Acknowledge and silence an alarm", [&](int narration) {
    if (narration != 0) return;
    QImage shot = form.grab().toImage();
    QPainter painter(&shot);
    for (QWidget* widget : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (widget->isWindow() && widget->isVisible())
        painter.drawPixmap(widget->pos() - form.mapToGlobal(QPoint(0, 0)), widget->grab());
    painter.end();
    png = QDir::temp().filePath("quenby_training_alarm.png");
    shot.save(png);
  });
  std::printf("Alarm step screenshot: %s\n", qPrintable(png));

  EXPECT_EQ(lesson.listed, (QStringList{"Acknowledge and silence an alarm",
                                        "Read the event history", "Reset the panel"}));
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
  EXPECT_GT(lesson.pointerMoves, 2);
  // Every narration was shown while it was spoken, the last one too: the lesson played to
  // its end.
  ASSERT_EQ(lesson.spoken.size(), 5);
  EXPECT_EQ(lesson.shown, lesson.spoken);
  EXPECT_TRUE(lesson.spoken.last().startsWith("The Alarm Silence light"))
      << lesson.spoken.last().toStdString();
  EXPECT_EQ(form.findChild<QLabel*>("fcLabelBrell302Display2")->text(), "SIGNALS SILENCED");
  // The LEDs as each narration tells it (Alarm, zone 1 alarm, Alarm Silence, Power): the
  // alarm blinks until Panel Silence acknowledges it, then stays lit; Signal Silence lights
  // the Alarm Silence LED.
  const QString blinkingRed = "blinking " + kRed, steadyRed = "steady " + kRed;
  const QString power = "steady " + kLime;
  const std::vector<QStringList> expected{
      {blinkingRed, blinkingRed, "out", power},
      {blinkingRed, blinkingRed, "out", power},
      {steadyRed, steadyRed, "out", power},
      {steadyRed, steadyRed, "out", power},
      {steadyRed, steadyRed, "steady " + kYellow, power},
  };
  EXPECT_EQ(lesson.leds, expected);
  // Leaving training puts out what the lesson lit: nothing goes on blinking and dinging.
  EXPECT_EQ(lessonLeds(form), (QStringList{"out", "out", "out", "out"}));
}

// The reset lesson, played after an alarm that a panel status lit on the same page: the lesson
// starts from a panel at rest, shows the silenced alarm steady and puts its lights out.
TEST(TrainingMode, TheResetLessonPutsTheAlarmLightsOut) {
  ShellProject shell(TChannel::Harnel, TAuthority::Administrator,
                     [] { RegIniObj().SetTraining(true); });
  shell.show();
  TFormZorvik& form = shell.window();
  // What a panel read earlier left on the Brell302 page: a blinking trouble LED.
  auto* trouble = dynamic_cast<TALed*>(form.findChild<QWidget*>("LEDBrell302Trouble"));
  ASSERT_TRUE(trouble);
  trouble->setBlink(true);
  trouble->setValue(true);

  LessonPlayer lesson(shell);
  QString troubleAtStart;
  lesson.play("Reset the panel", [&](int narration) {
    if (narration == 0) troubleAtStart = looks(form, "LEDBrell302Trouble");
  });
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(troubleAtStart, "out");
  const QString steadyRed = "steady " + kRed, power = "steady " + kLime;
  const std::vector<QStringList> expected{
      {steadyRed, steadyRed, "steady " + kYellow, power},
      {"out", "out", "out", power},
  };
  EXPECT_EQ(lesson.leds, expected);
  EXPECT_EQ(form.findChild<QLabel*>("fcLabelBrell302Display1")->text(), "SYSTEM NORMAL");
  EXPECT_GT(lesson.pointerMoves, 2);
}

// A shipped lesson with the system's own voice and no audio device, as on the test machines:
// each narration stays on the bubble long enough to be read (about 60 ms a character, scaled
// by the training's speed, at least 3 s), the bubble says once that speech is not available,
// and a click on the bubble goes on at once.
TEST(TrainingMode, ALessonWithoutAVoiceStaysUntilEachNarrationIsRead) {
  ShellProject shell(TChannel::Harnel, TAuthority::Administrator,
                     [] { RegIniObj().SetTraining(true); });
  shell.show();
  TFormZorvik& form = shell.window();
  // A training a little faster than the usual (3): the narrations read faster too.
  constexpr int kSpeed = 5;
  {
    ModalScript speed({[](QDialog* dialog) {
      auto* speedDialog = dynamic_cast<TFormTrainingSpeed*>(dialog);
      ASSERT_TRUE(speedDialog);
      speedDialog->SetSpeed(kSpeed);
      click(dialog, "btnClose");
    }});
    form.Item("mnuTrainingSpeed")->trigger();
    ASSERT_TRUE(speed.finished());
  }

  // Each narration as the bubble shows it: its text, when it showed, and whether the note on
  // speech showed with it; when the note went again.
  struct Shown {
    QString text;
    qint64 at = 0;
    bool note = false;
  };
  std::vector<Shown> shown;
  qint64 noteGone = -1;
  bool voiceFailed = false;
  QElapsedTimer clock;
  clock.start();
  struct Watch : QObject {
    std::function<void(QObject*, QEvent*)> seen;
    bool eventFilter(QObject* watched, QEvent* event) override {
      seen(watched, event);
      return false;
    }
  } watch;
  QPointer<TFormNarrator> narrator;
  watch.seen = [&](QObject* watched, QEvent* event) {
    // The bubble shown (one that training closed may still wait to be deleted).
    if (!narrator || !narrator->isVisible()) {
      TFormNarrator* visible = nullptr;
      for (QWidget* widget : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* bubble = dynamic_cast<TFormNarrator*>(widget); bubble && bubble->isVisible())
          visible = bubble;
      if (!visible || visible == narrator) return;
      narrator = visible;
      QObject::connect(narrator->Memo(), &QPlainTextEdit::textChanged, narrator, [&] {
        const QString text = narrator->Memo()->toPlainText();
        if (text.isEmpty()) return;
        shown.push_back({text, clock.elapsed(), false});
        // The second narration is clicked away after a moment.
        if (shown.size() == 2)
          QTimer::singleShot(300, narrator, [&] {
            QTest::mouseClick(narrator->Memo()->viewport(), Qt::LeftButton);
          });
      });
    }
    if (!narrator || watched != narrator->NoVoiceNote()) return;
    if (event->type() == QEvent::Show && !shown.empty()) {
      shown.back().note = true;
      voiceFailed = narrator->Voice().Failed();
    }
    if (event->type() == QEvent::Hide && noteGone < 0 && !shown.empty()) noteGone = clock.elapsed();
  };
  qApp->installEventFilter(&watch);
  ModalScript script({followLink("Reset the panel")});
  form.Item("mnuShowMeHelp")->trigger();
  const qint64 lessonEnd = clock.elapsed();
  qApp->removeEventFilter(&watch);
  ASSERT_TRUE(script.finished());

  ASSERT_EQ(shown.size(), size_t(2));
  ASSERT_TRUE(voiceFailed) << "no note that speech is not available";
  EXPECT_TRUE(shown[0].note);
  EXPECT_FALSE(shown[1].note) << "the note is said once";
  // The first narration stays its whole reading time, and not much more. The text is seen here
  // when the event loop comes round to it, which on a busy machine is well after the wait began:
  // a second of slack either way still tells a narration that stays from one that runs past.
  const qint64 reading = qMax<qint64>(3000, shown[0].text.size() * 60 * 3 / kSpeed);
  EXPECT_GT(reading, 3000);
  EXPECT_GE(noteGone - shown[0].at, reading - 1000);
  EXPECT_LT(noteGone - shown[0].at, reading + 10000);
  // The click on the bubble ended the last narration before its reading time: the lesson ends.
  EXPECT_GE(lessonEnd - shown[1].at, 300);
  EXPECT_LT(lessonEnd - shown[1].at, 3000);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('|').toStdString();
}

// Exit while a lesson plays: the program saves nothing of the training project, whose panel,
// project and lesson files stay as shipped for the next lesson.
TEST(TrainingMode, ExitDuringALessonLeavesTheTrainingProjectAsShipped) {
  ShellProject shell(TChannel::Harnel, TAuthority::Administrator,
                     [] { RegIniObj().SetTraining(true); });
  shell.show();
  TFormZorvik& form = shell.window();
  const auto shipped = filesUnder(VexoFiles().TrainingDir());
  ASSERT_FALSE(shipped.empty());
  LessonPlayer lesson(shell);
  lesson.play("Acknowledge and silence an alarm", [&](int narration) {
    if (narration == 2) form.Item("mnuExit")->trigger();
  });
  EXPECT_FALSE(form.isVisible());
  shell.form.reset();
  const auto after = filesUnder(VexoFiles().TrainingDir());
  for (const auto& [path, bytes] : shipped) {
    const auto found = after.find(path);
    ASSERT_NE(found, after.end()) << path.toStdString();
    EXPECT_EQ(found->second, bytes) << path.toStdString();
  }
}
