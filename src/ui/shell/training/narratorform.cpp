#include "ui/shell/training/narratorform.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextToSpeech>
#include <QTimer>

#include "model/properties/training.h"
#include "ui/shell/training/recordmacroform.h"

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 170;
// A voice that has not started this long after being asked to speak is taken as silent, so
// that a missing audio output cannot hold a macro for ever.
constexpr int kStartTimeoutMs = 5000;

TFormNarrator::VoiceFactory& voiceFactory() {
  static TFormNarrator::VoiceFactory factory;
  return factory;
}

// The bubble: a rounded box with its tail at the bottom left.
QPainterPath bubbleOutline() {
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 32), 24, 24);
  QPainterPath tail;
  tail.moveTo(40, kHeight - 40);
  tail.lineTo(20, kHeight - 1);
  tail.lineTo(80, kHeight - 40);
  tail.closeSubpath();
  return bubble.united(tail);
}

}  // namespace

TSpeechVoice::TSpeechVoice() {
  const QStringList engines = QTextToSpeech::availableEngines();
  SpVoice = engines.contains(QStringLiteral("flite"))
                ? std::make_unique<QTextToSpeech>(QStringLiteral("flite"))
                : std::make_unique<QTextToSpeech>();
  QObject::connect(SpVoice.get(), &QTextToSpeech::stateChanged, SpVoice.get(),
                   [this](QTextToSpeech::State state) {
                     if (state == QTextToSpeech::Speaking) {
                       fStarted = true;
                     } else if (state == QTextToSpeech::Error ||
                                (state == QTextToSpeech::Ready && fStarted)) {
                       finish();
                     }
                   });
  QObject::connect(SpVoice.get(), &QTextToSpeech::errorOccurred, SpVoice.get(),
                   [this](QTextToSpeech::ErrorReason, const QString& text) {
                     qWarning().noquote() << "The narrator cannot speak:" << text;
                     finish();
                   });
}

TSpeechVoice::~TSpeechVoice() = default;

void TSpeechVoice::Speak(const QString& text) {
  if (SpVoice->state() == QTextToSpeech::Error) {
    qWarning().noquote() << "The narrator cannot speak:" << SpVoice->errorString();
    return;
  }
  fSpeaking = true;
  fStarted = false;
  SpVoice->say(text);
  QTimer::singleShot(kStartTimeoutMs, SpVoice.get(), [this] {
    if (fSpeaking && !fStarted) {
      qWarning() << "The narrator's voice did not start";
      finish();
    }
  });
}

void TSpeechVoice::finish() {
  const bool wasSpeaking = fSpeaking;
  fSpeaking = false;
  fStarted = false;
  if (wasSpeaking && OnFinished) OnFinished();
}

void TFormNarrator::SetVoiceFactory(VoiceFactory factory) { voiceFactory() = std::move(factory); }

TFormNarrator::TFormNarrator(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FormNarrator"));
  setFixedSize(kWidth, kHeight);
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
  fMemo->installEventFilter(this);
}

TFormNarrator::~TFormNarrator() = default;

TNarratorVoice& TFormNarrator::Voice() {
  if (!SpVoice)
    SpVoice = voiceFactory() ? voiceFactory()() : std::make_unique<TSpeechVoice>();
  return *SpVoice;
}

void TFormNarrator::Narrate(const QString& message, bool sync) {
  fMemo->setPlainText(message);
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
  if (voice.Speaking()) loop.exec();
  voice.OnFinished = nullptr;
}

void TFormNarrator::MemoKeyUp() {
  if (!Recorder || !Training) return;
  const int row = Recorder->SelectedRow();
  if (row < 0 || Training->Command(row).toUpper() != QLatin1String("NARRATE")) return;
  Training->SetParamValue(row, 0, fMemo->toPlainText());
}

bool TFormNarrator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fMemo && event->type() == QEvent::KeyRelease) MemoKeyUp();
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
  fDragOffset = event->globalPosition().toPoint() - pos();
}

void TFormNarrator::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) move(event->globalPosition().toPoint() - fDragOffset);
}
