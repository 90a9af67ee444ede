/*
 * Carries out macro commands on the widgets of the page shown, through callbacks that
 * InstallHandlers hangs on the engine. Commands run one after another on the GUI thread: a pointer
 * move spins a nested event loop until its timer stops, while a delay blocks the thread outright.
 * Because widgets can disappear while events are processed, controls and LEDs are held in QPointer
 * and tested again before use. SetTheStage records and darkens the LEDs before the lessons, and
 * ClearTheStage undoes it afterwards.
 */
#include "ui/shell/training/trainingstage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include "model/properties/training.h"
#include "ui/shell/training/narratorform.h"
#include "ui/shell/training/pointerform.h"
#include "ui/shell/training/pointerpath.h"
#include "ui/shell/training/soundplayer.h"
#include "ui/widgets/aled.h"

namespace {

constexpr int kPressShownMs = 500;

// A panel of a front page: a frame or a plain container widget that holds other controls.
bool isPanel(const QWidget* widget) {
  // QLabel derives from QFrame, so labels must be excluded explicitly or each would be searched as
  // a container.
  return qobject_cast<const QFrame*>(widget) && !qobject_cast<const QLabel*>(widget);
}

}  // namespace

// One glide of the pointer: it lives from the start of MovePointerTo to its end, and
// TimerMoveTimer advances its path.
struct TTrainingStage::Move {
  explicit Move(TPointerPath p) : path(p) {}
  TPointerPath path;
};

// An LED of the training page as training found it.
struct TTrainingStage::LedLook {
  QPointer<TALed> led;
  bool blink;
  QColor trueColor;
};

// The step and the sound player are kept by reference, so both must outlive the stage. A step
// changed by the owner takes effect at the next move.
TTrainingStage::TTrainingStage(QWidget* host, const int& inc, TSoundPlayer& sounds,
                               const QString& appFolder)
    : fHost(host), fInc(inc), fSounds(sounds), fAppFolder(appFolder),
      TimerMove(std::make_unique<QTimer>()) {
  TimerMove->setInterval(1);
  // The stage is not a QObject, so the timer itself is the context: the connection ends when the
  // timer is destroyed.
  QObject::connect(TimerMove.get(), &QTimer::timeout, TimerMove.get(), [this] { TimerMoveTimer(); });
}

// Defined here because the unique_ptr and vector members need the complete types of Move, LedLook
// and TFormPointer to destroy them.
TTrainingStage::~TTrainingStage() = default;

// The handlers capture this stage by plain pointer, so it must stay alive as long as the engine
// may call them.
void TTrainingStage::InstallHandlers(TTraining& training) {
  training.OnInitMacro = [this](TTraining&) { OnTrainingInitMacro(); };
  training.OnExitMacro = [this](TTraining&) { OnTrainingExitMacro(); };
  training.OnStopMacro = [this](TTraining&) { fSounds.Stop(); };
  training.OnBlinkCommand = [this](const QString& name, TLedShow show) { DoBlink(name, show); };
  training.OnDelayCommand = [this](int ms) { DoDelay(ms); };
  training.OnDisplayLineCommand = [this](int n, const QString& text) { DoDisplayLine(n, text); };
  training.OnPressButtonCommand = [this](const QString& name) { DoPressButton(name); };
  training.OnPlaySoundFileCommand = [this](const QString& file, bool wait) {
    DoPlaySoundFile(file, wait);
  };
  training.OnNarrateCommand = [this](const QString& text, bool sync) { DoNarrate(text, sync); };
}

// Creates a new pointer at the centre of the host window, in screen coordinates. DoPressButton
// calls it too when a press comes without a running macro.
void TTrainingStage::OnTrainingInitMacro() {
  fPointer = std::make_unique<TFormPointer>(fHost);
  if (fHost) fPointer->move(fHost->mapToGlobal(fHost->rect().center()));
}

// Stopping the timer also ends a wait in MovePointerTo, should the run finish while the pointer is
// gliding.
void TTrainingStage::OnTrainingExitMacro() {
  TimerMove->stop();
  fPointer.reset();
}

// Tests all direct children before entering any nested panel, so a control directly in this panel
// wins over one of the same name deeper down.
QWidget* TTrainingStage::FindControlInPanel(QWidget* panel, const QString& name) {
  const auto children = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* child : children)
    if (child->objectName().compare(name, Qt::CaseInsensitive) == 0) return child;
  for (QWidget* child : children)
    if (isPanel(child))
      if (QWidget* found = FindControlInPanel(child, name)) return found;
  return nullptr;
}

QWidget* TTrainingStage::FindControlByName(const QString& name) const {
  QTabWidget* page = ShownPage ? ShownPage() : nullptr;
  // An empty name is refused here because widgets without an object name would match it.
  if (!page || name.isEmpty()) return nullptr;
  for (int tab = 0; tab < page->count(); ++tab) {
    QWidget* sheet = page->widget(tab);
    // The outer panels are only entered, not compared: neither they nor a control lying directly
    // on the tab can be the result.
    for (QWidget* child : sheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (isPanel(child))
        if (QWidget* found = FindControlInPanel(child, name)) return found;
  }
  return nullptr;
}

void TTrainingStage::DoPressButton(const QString& controlName) {
  QCoreApplication::processEvents();
  // Held in a QPointer because the move and the event processing below may let the control be
  // deleted.
  QPointer<QWidget> control = FindControlByName(controlName);
  if (!control) return;
  if (!fPointer) OnTrainingInitMacro();
  if (fPointer->isHidden()) fPointer->show();
  // The pointer aims at the middle of the top edge: for a control 80 pixels wide that is its own
  // point (40, 0), mapped to the screen.
  const QPoint target = control->mapToGlobal(QPoint(control->width() / 2, 0));
  MovePointerTo(target.x(), target.y());
  if (!control) return;
  const QPalette colour = control->palette();
  const bool filled = control->autoFillBackground();
  QPalette red = colour;
  // Both roles are set because a button paints with Button and a plain widget with Window; the
  // latter shows only with the background filled.
  red.setColor(QPalette::Button, Qt::red);
  red.setColor(QPalette::Window, Qt::red);
  control->setAutoFillBackground(true);
  control->setPalette(red);
  // The red must be painted now: DoDelay blocks the event loop, and a repaint still pending would
  // wait until after it.
  QCoreApplication::processEvents();
  DoPlaySoundFile(QDir(fAppFolder).filePath(QStringLiteral("Sound/Clicker.wav")), true);
  DoDelay(kPressShownMs);
  if (!control) return;
  control->setPalette(colour);
  control->setAutoFillBackground(filled);
}

// Looks synchronous to the caller while events go on being handled: the loop sleeps until an event
// arrives, and the timer's ticks move the pointer until TimerMoveTimer stops the timer.
void TTrainingStage::MovePointerTo(int x, int y) {
  if (!fPointer) return;
  fMove = std::make_unique<Move>(TPointerPath(fPointer->pos(), QPoint(x, y), fInc));
  TimerMove->start();
  while (TimerMove->isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  fMove.reset();
}

void TTrainingStage::TimerMoveTimer() {
  QCoreApplication::processEvents();
  // An empty result means the path has ended, or that the move or the pointer is gone; in each
  // case the timer stops and MovePointerTo returns.
  const std::optional<QPoint> next = fMove && fPointer ? fMove->path.Tick() : std::nullopt;
  if (next)
    fPointer->move(*next);
  else
    TimerMove->stop();
  QCoreApplication::processEvents();
}

void TTrainingStage::DoBlink(const QString& controlName, TLedShow show) {
  // A control of that name that is no LED gives nullptr here and is ignored like a missing one.
  auto* led = dynamic_cast<TALed*>(FindControlByName(controlName));
  if (!led) return;
  if (show == TLedShow::Off) {
    led->setValue(false);
    return;
  }
  // An LED without a valid signal colour keeps the colour it has.
  if (led->SignalColor().isValid()) led->setTrueColor(led->SignalColor());
  led->setBlink(show == TLedShow::Blinking);
  led->setValue(true);
}

void TTrainingStage::SetTheStage() {
  // Restores an earlier stage first; otherwise LEDs already changed by a lesson would be recorded
  // as the look to return to.
  ClearTheStage();
  fStage = ShownPage ? ShownPage() : nullptr;
  if (!fStage) return;
  // The LED class has no meta-object of its own: every widget is checked by its type.
  for (QWidget* widget : fStage->findChildren<QWidget*>())
    if (auto* led = dynamic_cast<TALed*>(widget)) {
      // Blinking and colour are recorded before any lesson command can change them.
      fLooks.push_back({led, led->Blink(), led->TrueColor()});
      led->setValue(false);
    }
}

void TTrainingStage::ClearTheStage() {
  // Out, and blinking and coloured as before training, for the panel statuses to come.
  for (const LedLook& look : fLooks)
    if (look.led) {
      look.led->setValue(false);
      look.led->setBlink(look.blink);
      look.led->setTrueColor(look.trueColor);
    }
  fLooks.clear();
  fStage = nullptr;
}

// Zero or less returns at once; a negative number cast to unsigned would become an enormous wait.
void TTrainingStage::DoDelay(int milliseconds) {
  // The window is held still, as a panel that does nothing for a while.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void TTrainingStage::DoDisplayLine(int lineNum, const QString& text) {
  if (QLabel* line = DisplayLine ? DisplayLine(lineNum) : nullptr) line->setText(text);
  // Paints the text now, since a delay command that follows would hold back the repaint.
  QCoreApplication::processEvents();
}

void TTrainingStage::DoPlaySoundFile(const QString& fileName, bool wait) {
  if (QFileInfo(fileName).isFile()) fSounds.Play(fileName, wait);
}

void TTrainingStage::DoNarrate(const QString& text, bool sync) {
  if (TFormNarrator* narrator = Narrator ? Narrator() : nullptr) narrator->Narrate(text, sync);
}

void TTrainingStage::LEDAlarmTimer(TALed* led) {
  // Played without waiting, so the ding does not hold up the macro or the window.
  if (led && led->IsBlinking())
    DoPlaySoundFile(QDir(fAppFolder).filePath(QStringLiteral("Sound/Ding.wav")), false);
}
