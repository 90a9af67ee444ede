// The training mode of the main window: macros played on the training project's front page,
// their recording and editing, the narrator and the Show-Me Help page. The commands are
// reached through Help menu items that the "Training" setting shows.
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/propproject.h"
#include "model/properties/training.h"
#include "ui/shell/training/filepickerform.h"
#include "ui/shell/training/narratorform.h"
#include "ui/shell/training/recordmacroform.h"
#include "ui/shell/training/showmehelpform.h"
#include "ui/shell/training/soundplayer.h"
#include "ui/shell/training/trainingspeedform.h"
#include "ui/shell/training/trainingstage.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/rights.h"

namespace {

// Hands presses on the front-page elements it watches to the recorder while a macro is
// recorded; otherwise the press goes on to the page as usual.
class MacroRecordingFilter : public QObject {
 public:
  using Record = std::function<bool(QWidget*)>;
  MacroRecordingFilter(QObject* parent, Record record) : QObject(parent), record_(std::move(record)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
      if (auto* widget = qobject_cast<QWidget*>(watched))
        if (record_(widget)) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  Record record_;
};

// A one-line text asked of the user; false when cancelled.
bool inputBox(QWidget* parent, const QString& caption, const QString& label, QString& text) {
  QInputDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("InputBox"));
  dialog.setWindowTitle(caption);
  dialog.setLabelText(label);
  dialog.setTextValue(text);
  if (dialog.exec() != QDialog::Accepted) return false;
  text = dialog.textValue();
  return true;
}

// A macro is a file of the training folder: its name may not lead out of it.
bool isValidMacroName(const QString& name) {
  return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
         !name.contains(QLatin1String("..")) && name.trimmed() == name;
}

void showError(const std::exception& error) { prompt().error(ExceptionText(error)); }

// The blink half-period of the panels' Alarm LEDs.
constexpr int kAlarmBlinkMs = 500;

}  // namespace

void TFormZorvik::SetUpTraining() {
  fSoundPlayer = MakeSystemSoundPlayer();
  fTrainingStage =
      std::make_unique<TTrainingStage>(this, fInc, *fSoundPlayer, VexoFiles().AppPath());
  fTrainingStage->ShownPage = [this] { return pcPanel && pcPanel->isVisible() ? pcPanel : nullptr; };
  fTrainingStage->DisplayLine = [this](int lineNum) -> QLabel* {
    return lineNum == 1 || lineNum == 2 ? fLCDs[size_t(lineNum - 1)].data() : nullptr;
  };
  fTrainingStage->Narrator = [this] { return narrator(); };
  // The setting is switched by a checkable item that administrators see (UpdateTrainingMenu).
  QAction* training = Item(QStringLiteral("mnuTraining"));
  training->setCheckable(true);
  training->setChecked(RegIniObj().Training());
  Handle(QStringLiteral("mnuTraining"), [this, training] {
    RegIniObj().SetTraining(training->isChecked());
    ShowTrainingItems(training->isChecked());
  });
  ShowTrainingItems(RegIniObj().Training());
  Handle(QStringLiteral("mnuTrainingSpeed"), [this] { mnuTrainingSpeedClick(); });
  Handle(QStringLiteral("mnuNewMacro"), [this] { mnuNewMacroClick(); });
  Handle(QStringLiteral("mnuExistingMacro"), [this] { mnuExistingMacroClick(); });
  Handle(QStringLiteral("mnuShowMeHelp"), [this] { mnuShowMeHelpClick(); });
  Handle(QStringLiteral("mnuStopMacro"), [this] { mnuStopMacroClick(); });
}

void TFormZorvik::ShowTrainingItems(bool shown) {
  // Training Demo has nothing to do and stays hidden; the others show with the setting.
  // A hidden item reads disabled when the gate takes it: it is wanted once shown.
  for (const char* name : {"mnuTrainingSpeed", "mnuRecordMacro", "mnuShowMeHelp", "mnuStopMacro"}) {
    setItemVisible(name, shown);
    fGate.SetWanted(QLatin1String(name), shown);
  }
}

void TFormZorvik::UpdateTrainingMenu() {
  const bool offered = HasRight(CurrentAuthority(), TRight::ManageUsersAndProjects);
  setItemVisible("mnuTraining", offered);
  fGate.SetWanted(QStringLiteral("mnuTraining"), offered);
}

namespace {

// The narrator: a head in profile that speaks, the sound going out in three arcs.
QPixmap narratorPicture() {
  QPixmap picture(96, 96);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 2));
  painter.setBrush(QColor(70, 110, 170));
  // Shoulders, then the head on them.
  painter.drawRoundedRect(QRectF(8, 66, 56, 28), 12, 12);
  painter.setBrush(QColor(255, 224, 189));
  painter.drawEllipse(QRectF(14, 18, 44, 48));
  // The open mouth, facing right.
  painter.setBrush(QColor(150, 40, 40));
  painter.drawEllipse(QRectF(46, 46, 9, 6));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(230, 140, 0), 3, Qt::SolidLine, Qt::RoundCap));
  for (int arc = 0; arc < 3; ++arc) {
    const qreal r = 8 + arc * 8;
    painter.drawArc(QRectF(58 - r, 49 - r, 2 * r, 2 * r), -40 * 16, 80 * 16);
  }
  return picture;
}

}  // namespace

void TFormZorvik::buildNarratorPicture(QWidget* pnlClient) {
  imgNarrator = new QLabel(pnlClient);
  imgNarrator->setObjectName(QStringLiteral("imgNarrator"));
  imgNarrator->setPixmap(narratorPicture());
  imgNarrator->setFixedSize(96, 96);
  imgNarrator->setAttribute(Qt::WA_TranslucentBackground);
  imgNarrator->hide();
}

TFormNarrator* TFormZorvik::narrator() {
  if (!fNarrator) {
    fNarrator = new TFormNarrator(this);
    fNarrator->Training = fTraining.get();
    fNarrator->Recorder = fRecordMacro;
    fNarrator->TrainingSpeed = [this] { return fInc; };
  }
  return fNarrator;
}

void TFormZorvik::closeTrainingWindows() {
  fTrainingStage->ClearTheStage();
  if (fRecordMacro) fRecordMacro->close();
  if (fNarrator) fNarrator->deleteLater();
  fNarrator = nullptr;
}

QWidget* TFormZorvik::FindControlByName(const QString& Name) const {
  return fTrainingStage->FindControlByName(Name);
}

bool TFormZorvik::EnterTrainingMode() {
  if (RefusedWhileOperation()) return false;
  const QString folder = VexoFiles().TrainingDir();
  CurrentProjectName = folder;
  // The project left keeps what its panels hold, as Close keeps it (the training project's
  // own panels are never written).
  SavePanels(true);
  CloseProjectView();
  try {
    if (!fPropProject->OpenProject(folder + QStringLiteral("Project.xml")))
      throw QuenbyError(TranslateString(QStringLiteral("Cannot open the training project: ")) +
                        fPropProject->OpenError());
  } catch (const std::exception& error) {
    showError(error);
    return false;
  }
  // The training project's panels are its own: nothing is read from or written into the
  // project that was open before. The lessons play on it as shipped: the program never saves
  // it, so every lesson starts from the same panel.
  fPropProject->setFolder(folder);
  fPropProject->setKeptAsShipped(true);
  BuildProjectTree(QStringLiteral("Training"));
  ShowProjectView();
  if (QTreeWidgetItem* root = fcTVProject->currentItem())
    if (QTreeWidgetItem* first = root->child(0)) {
      fcTVProject->setCurrentItem(first);
      fcTVProjectClick(first);
    }
  if (fObjectInspectorDock) fObjectInspectorDock->hide();
  if (imgModem) imgModem->hide();
  // Every lesson starts from a panel at rest, whatever a panel read before left lit.
  fTrainingStage->SetTheStage();
  fTraining = std::make_unique<TTraining>();
  fTrainingStage->InstallHandlers(*fTraining);
  fTraining->OnCloseMacro = [this](TTraining&) {
    CloseProjectView();
    fRecording = false;
  };
  TFormNarrator* bubble = narrator();
  bubble->Training = fTraining.get();
  bubble->move(mapToGlobal(QPoint(width() - bubble->width() - 20, 40)));
  bubble->show();
  // The narrator's picture stands at the bottom right of the client area.
  QWidget* client = imgNarrator->parentWidget();
  imgNarrator->move(client->width() - imgNarrator->width() - 8,
                    client->height() - imgNarrator->height() - 8);
  imgNarrator->show();
  imgNarrator->raise();
  return true;
}

void TFormZorvik::mnuTrainingSpeedClick() {
  TFormTrainingSpeed dialog(this);
  dialog.SetSpeed(fInc);
  if (dialog.exec() == QDialog::Accepted) fInc = dialog.Speed();
}

void TFormZorvik::mnuStopMacroClick() {
  if (fTraining) fTraining->StopMacro();
}

void TFormZorvik::mnuNewMacroClick() {
  const bool wasRecording = fRecording;
  fRecording = true;
  QString name;
  // Cancel, an empty name or a name leading out of the training folder starts nothing.
  if (!inputBox(this, TranslateString(QStringLiteral("New Macro")),
                TranslateString(QStringLiteral("Please enter macro name")), name) ||
      name.isEmpty()) {
    fRecording = wasRecording;
    return;
  }
  if (!isValidMacroName(name)) {
    fRecording = wasRecording;
    prompt().error(TranslateString(QStringLiteral("Invalid macro name: ")) + name);
    return;
  }
  const QString file = VexoFiles().MacroFileName(name);
  if (QFileInfo::exists(file)) {
    if (!prompt().confirm(TranslateString(QStringLiteral("Are you sure to erase existing file?"))))
      return;
    if (!QFile::remove(file)) {
      prompt().error(TranslateString(QStringLiteral("Cannot delete file: ")) + file);
      return;
    }
  }
  if (!EnterTrainingMode()) return;
  try {
    fTraining->CreateMacro(file);
  } catch (const std::exception& error) {
    showError(error);
    fTraining->CloseMacro();
    return;
  }
  ShowMacroRecorder();
}

void TFormZorvik::mnuExistingMacroClick() {
  fRecording = true;
  TFormFilePicker picker(this);
  picker.SetFileMask(QStringLiteral("*.MAC"));
  picker.SetInitalDir(VexoFiles().TrainingDir());
  if (picker.exec() != QDialog::Accepted || !QFileInfo(picker.FileName()).isFile()) return;
  if (!EnterTrainingMode()) return;
  try {
    fTraining->OpenMacro(picker.FileName());
  } catch (const std::exception& error) {
    showError(error);
    fTraining->CloseMacro();
    return;
  }
  ShowMacroRecorder();
  fRecordMacro->LoadMacro();
}

void TFormZorvik::ShowMacroRecorder() {
  auto* recorder = new TFormRecordMacro(fTraining.get(), fNarrator, this);
  recorder->SoundFolder = VexoFiles().SoundFolder();
  fRecordMacro = recorder;
  QWidget* client = findChild<QWidget*>(QStringLiteral("pnlClient"));
  const int left = (client ? client->mapToGlobal(QPoint(0, 0)).x() : x()) +
                   (pcPanel ? pcPanel->width() : 0);
  const int top = pcPanel ? pcPanel->mapToGlobal(QPoint(0, 0)).y() : y();
  recorder->move(left, top);
  recorder->show();
  TFormNarrator* bubble = narrator();
  bubble->Training = fTraining.get();
  bubble->Recorder = recorder;
  bubble->move(recorder->x() + 20, bubble->y());
  bubble->Memo()->setReadOnly(false);
}

void TFormZorvik::mnuShowMeHelpClick() {
  TFormShowMeHelp window(VexoFiles().TrainingDir(), this);
  window.Training = fTraining.get();
  window.exec();
  const QString macro = window.MacroFileName;
  if (macro.isEmpty() || !QFileInfo(macro).isFile()) return;
  if (!EnterTrainingMode()) return;
  try {
    fTraining->ExecuteMacro(macro, 0);
  } catch (const std::exception& error) {
    showError(error);
  }
  CloseProjectView();
}

// ---- Recording ----

void TFormZorvik::InstallMacroRecording(TPanelType type) {
  const QString name = enumToStr(type);
  auto* page = findChild<QTabWidget*>(QStringLiteral("pc") + name);
  if (!page) return;
  if (!fMacroRecording)
    fMacroRecording = new MacroRecordingFilter(this, [this](QWidget* widget) {
      if (!fRecording || !fRecordMacro || !fTraining) return false;
      if (auto* led = dynamic_cast<TALed*>(widget))
        OnMacroLEDClick(led);
      else if (widget->objectName().startsWith(QLatin1String("fcLabel")))
        fcLabelDisplayClick(static_cast<QLabel*>(widget));
      else
        onMacroPressButtonClick(widget);
      return true;
    });
  const bool brell = type == TPanelType::Brell302 || type == TPanelType::Brell502 ||
                     type == TPanelType::Brell1004;
  // The LED class has no meta-object of its own: asked for by class, every widget of the page
  // would answer, and a click on a frame would be recorded as a button press.
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    auto* led = dynamic_cast<TALed*>(widget);
    if (!led) continue;
    led->installEventFilter(fMacroRecording);
    if (led->objectName() == QStringLiteral("LED%1Alarm").arg(name)) {
      // A blinking alarm LED dings twice a second.
      led->setInterval(kAlarmBlinkMs);
      led->OnTimer = [this](QObject* sender) {
        fTrainingStage->LEDAlarmTimer(static_cast<TALed*>(sender));
      };
    }
  }
  if (!brell) return;
  // The front-panel buttons and the zone and NAC disable buttons, and the display lines.
  for (QLabel* label : page->findChildren<QLabel*>()) {
    const QString labelName = label->objectName();
    if (labelName.startsWith(QStringLiteral("btn") + name) ||
        labelName.startsWith(QStringLiteral("fcLabel%1Display").arg(name)))
      label->installEventFilter(fMacroRecording);
  }
}

void TFormZorvik::recordCommand(const QString& Command, const QString& ControlName,
                                const QString& ParamName, const QString& ParamValue) {
  const int N = fRecordMacro->CommandNum();
  try {
    fTraining->AddCommand(N, Command, ControlName);
    fTraining->AddParam(N, ParamName, ParamValue);
    fRecordMacro->AddCommand(N);
    fTraining->SaveMacro();
  } catch (const std::exception& error) {
    showError(error);
  }
}

void TFormZorvik::onMacroPressButtonClick(QWidget* Button) {
  const auto* label = qobject_cast<QLabel*>(Button);
  recordCommand(QStringLiteral("PressButton"), Button->objectName(), QStringLiteral("Caption"),
                label ? label->text() : QString());
}

void TFormZorvik::OnMacroLEDClick(TALed* LED) {
  recordCommand(QStringLiteral("Blink"), LED->objectName(), LED->objectName(),
                LED->IsBlinking() ? QStringLiteral("False") : QStringLiteral("True"));
}

void TFormZorvik::fcLabelDisplayClick(QLabel* Label) {
  const int line = Label->property("tag").toInt();
  QString message;
  inputBox(this, {}, TranslateString(QStringLiteral("Please enter a message")), message);
  recordCommand(line == 2 ? QStringLiteral("DisplayLine2") : QStringLiteral("DisplayLine1"),
                Label->objectName(), QStringLiteral("Message"), message);
}
