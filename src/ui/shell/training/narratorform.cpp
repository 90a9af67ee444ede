/*
 * Shows a narration in a bubble-shaped window, has it spoken, and can hold the caller until it has
 * been heard or read. Narrate sets the text and starts the voice; a synchronous call then runs a
 * local event loop that OnFinished ends. When the voice reports a failure, waitToBeRead runs a
 * second loop, ended by a timer or a click. During recording the text flows the other way: key
 * releases in the memo write it into the selected narration.
 */
#include "ui/shell/training/narratorform.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTimer>

#include "foundation/translation/resstrings.h"
#include "model/properties/training.h"
#include "ui/shell/training/recordmacroform.h"
#include "ui/shell/training/systemaudio.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 170;
// The reading time of a narration that is not heard, at the training's usual speed.
constexpr int kUsualSpeed = 3;
constexpr int kReadingMsPerCharacter = 60;
constexpr int kLeastReadingMs = 3000;
// An empty factory stands for the system's voice, see Voice.
TFormNarrator::VoiceFactory& voiceFactory() {
  static TFormNarrator::VoiceFactory factory;
  return factory;
}

// The bubble: a rounded box with its tail at the bottom left.
QPainterPath bubbleOutline() {
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 32), 24, 24);
  QPainterPath tail;
  // The tail starts at y 130 while the box ends at 139, so the two shapes overlap and unite into
  // one outline with no line between them.
  tail.moveTo(40, kHeight - 40);
  tail.lineTo(20, kHeight - 1);
  tail.lineTo(80, kHeight - 40);
  tail.closeSubpath();
  return bubble.united(tail);
}

}  // namespace

void TFormNarrator::SetVoiceFactory(VoiceFactory factory) { voiceFactory() = std::move(factory); }

TFormNarrator::TFormNarrator(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormNarrator"));
  setFixedSize(kWidth, kHeight);
  // The mask cuts the window to the bubble. It is drawn with the same 2-pixel pen as the painted
  // outline, so the border lies inside it.
  QBitmap mask(size());
  mask.fill(Qt::color0);
  QPainter painter(&mask);
  painter.setPen(QPen(Qt::color1, 2));
  painter.setBrush(Qt::color1);
  painter.drawPath(bubbleOutline());
  painter.end();
  setMask(mask);

  fMemo = new QPlainTextEdit(this);
  fMemo->setObjectName(QStringLiteral("Memo"));
  fMemo->setFrameShape(QFrame::NoFrame);
  fMemo->setGeometry(24, 16, kWidth - 48, kHeight - 60);
  fMemo->setReadOnly(true);
  // Key events reach the edit itself but mouse presses reach its viewport, so both are filtered.
  fMemo->installEventFilter(this);
  fMemo->viewport()->installEventFilter(this);

  auto* note = new QLabel(TranslateString(QStringLiteral(
                              "Speech is not available: read the text, then click the bubble.")),
                          this);
  note->setObjectName(QStringLiteral("lblNoVoice"));
  note->setWordWrap(true);
  QFont small = note->font();
  small.setItalic(true);
  note->setFont(small);
  note->setGeometry(24, kHeight - 74, kWidth - 48, 40);
  note->hide();
  fNoVoice = note;
}

TFormNarrator::~TFormNarrator() = default;

// The voice is made once and kept; a factory set later does not change it.
TNarratorVoice& TFormNarrator::Voice() {
  if (!SpVoice)
    SpVoice = voiceFactory() ? voiceFactory()() : MakeSystemVoice();
  return *SpVoice;
}

void TFormNarrator::Narrate(const QString& message, bool sync) {
  fMemo->setPlainText(message);
  // Gets the new text painted before the voice is made or started.
  QCoreApplication::processEvents();
  TNarratorVoice& voice = Voice();
  if (!sync) {
    voice.OnFinished = nullptr;
    voice.Speak(message);
    return;
  }
  QEventLoop loop;
  voice.OnFinished = [&loop] { loop.quit(); };
  voice.Speak(message);
  // A voice that ends or fails within Speak has already called quit, which does nothing to a loop
  // not yet running; entering the loop then would wait for an end that has passed.
  if (voice.Speaking()) loop.exec();
  // The callback refers to the local loop and must not outlive it.
  voice.OnFinished = nullptr;
  // Without a voice the lesson would run past unread.
  if (voice.Failed()) waitToBeRead(message);
}

// At speed 3, 100 characters take 100 * 60 * 3 / 3 = 6000 ms; at speed 10 the result is 1800 ms,
// raised to 3000. Limiting the speed to 1..10 also rules out a division by zero.
int TFormNarrator::ReadingTimeMs(const QString& message, int trainingSpeed) {
  const int speed = qBound(1, trainingSpeed, 10);
  const qint64 reading =
      qint64(message.size()) * kReadingMsPerCharacter * kUsualSpeed / speed;
  return int(qMax<qint64>(kLeastReadingMs, reading));
}

void TFormNarrator::waitToBeRead(const QString& message) {
  // Said once, with the first narration that is not heard; the text makes room for it.
  const bool sayNoVoice = !fNoVoiceSaid;
  fNoVoiceSaid = true;
  if (sayNoVoice) {
    // The note begins at y 96 and the text at y 16, so the text shrinks from 110 to 80 pixels
    // while the note shows.
    fMemo->setFixedHeight(fNoVoice->y() - fMemo->y());
    fNoVoice->show();
  }
  QEventLoop reading;
  QTimer::singleShot(ReadingTimeMs(message, TrainingSpeed ? TrainingSpeed() : kUsualSpeed),
                     &reading, &QEventLoop::quit);
  // Set only while this local loop runs: the click handlers take a non-null pointer as a wait they
  // may end.
  fReading = &reading;
  reading.exec();
  fReading = nullptr;
  if (sayNoVoice) {
    fNoVoice->hide();
    fMemo->setFixedHeight(kHeight - 60);
  }
}

// Stores the text only while recording and with a narration row selected; on any other row the
// typing changes nothing in the macro.
void TFormNarrator::MemoKeyUp() {
  if (!Recorder || !Training) return;
  const int row = Recorder->SelectedRow();
  if (row < 0 || Training->Command(row).toUpper() != QLatin1String("NARRATE")) return;
  Training->SetParamValue(row, 0, fMemo->toPlainText());
}

bool TFormNarrator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fMemo && event->type() == QEvent::KeyRelease) MemoKeyUp();
  // A click on the text ends the wait of a narration read instead of heard.
  if (watched == fMemo->viewport() && event->type() == QEvent::MouseButtonPress && fReading)
    fReading->quit();
  return QWidget::eventFilter(watched, event);
}

void TFormNarrator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(64, 64, 64), 2));
  painter.setBrush(QColor(255, 255, 225));
  painter.drawPath(bubbleOutline());
}

void TFormNarrator::mousePressEvent(QMouseEvent* event) {
  // Global coordinates are used because the window moves under the cursor. A press at (500, 300)
  // on a window at (450, 280) keeps (50, 20), and a move to (510, 300) then places the window at
  // (460, 280).
  fDragOffset = event->globalPosition().toPoint() - pos();
  if (fReading) fReading->quit();
}

void TFormNarrator::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - fDragOffset);
}
