/*
 * Listens to a port's signals and keeps two bounded records in memory, one of the bytes with their
 * direction and one of time-stamped events. Each record fills only while its own switch is on.
 * Nothing reaches a file until SetTracing or SetLogging is called with the dump or append state,
 * which turns the record into text, writes it and then empties the record.
 */
#include "wire/trace/porttrace.h"

#include <QDateTime>
#include <QFile>
#include <utility>

#include "foundation/files/savefile.h"
#include "wire/port/linkport.h"

PortTrace::PortTrace(ILinkPort* port, QString traceFileName, QString logFileName,
                     QObject* parent)
    : QObject(parent),
      port_(port),
      traceFile_(std::move(traceFileName)),
      logFile_(std::move(logFileName)) {
  // Without a port the connections stay default-constructed, and disconnecting those in the
  // destructor does nothing.
  if (!port_) return;
  connections_[0] = connect(port_, &ILinkPort::written, this, [this](const QByteArray& bytes) {
    traceBytes(true, bytes);
    logEvent(QStringLiteral("Wrote %1 bytes").arg(bytes.size()));
  });
  connections_[1] = connect(port_, &ILinkPort::received, this, [this](const QByteArray& bytes) {
    traceBytes(false, bytes);
    logEvent(QStringLiteral("Received %1 bytes").arg(bytes.size()));
  });
  connections_[2] = connect(port_, &ILinkPort::opened, this, [this] {
    logEvent(QStringLiteral("Opened %1").arg(port_->settings().device));
  });
  connections_[3] = connect(port_, &ILinkPort::openFailed, this, [this](const QString& why) {
    logEvent(QStringLiteral("Open failed: %1").arg(why));
  });
}

PortTrace::~PortTrace() {
  // The handlers use the records, and those members are destroyed before the QObject base would
  // drop the connections itself.
  for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

void PortTrace::traceBytes(bool written, const QByteArray& bytes) {
  if (tracing_ != TTraceLogState::tlOn) return;
  // The direction is stored with every byte, so the oldest bytes can be dropped one at a time and
  // the rest still get the right label.
  for (const char byte : bytes) trace_.push_back({written, byte});
  while (static_cast<int>(trace_.size()) > TraceSize) trace_.pop_front();
}

void PortTrace::logEvent(const QString& text) {
  if (logging_ != TTraceLogState::tlOn) return;
  log_.push_back(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) + text);
  while (static_cast<int>(log_.size()) > LogSize) log_.pop_front();
}

QByteArray PortTrace::traceText() const {
  QByteArray text;
  bool written = false;
  int inLine = 0;
  for (size_t i = 0; i < trace_.size(); ++i) {
    const TraceEntry& entry = trace_[i];
    // A line ends when the direction changes or after 16 bytes: 20 bytes received and then one
    // written give lines of 16, 4 and 1. The test for the first byte makes the initial value of
    // `written` irrelevant.
    if (i == 0 || entry.written != written || inLine == 16) {
      if (i > 0) text += "\r\n";
      // Both labels are six characters long, which keeps the hex columns aligned.
      text += entry.written ? "Write:" : "Read: ";
      written = entry.written;
      inLine = 0;
    }
    text += ' ' + QByteArray(1, entry.byte).toHex().toUpper();
    ++inLine;
  }
  if (!trace_.empty()) text += "\r\n";
  return text;
}

void PortTrace::writeOut(const QString& fileName, const QByteArray& text, bool append) {
  QByteArray content;
  // Appending reads the old content and saves the whole file again with the new text behind it; a
  // file that does not exist yet counts as empty.
  if (append) {
    QFile old(fileName);
    if (old.exists() && old.open(QIODevice::ReadOnly)) content = old.readAll();
  }
  content += text;
  if (const QString reason = SaveFileReplacing(fileName, content); !reason.isEmpty()) {
    lastError_ = QStringLiteral("%1: %2").arg(fileName, reason);
    qWarning("The port trace was not written to %s", qPrintable(lastError_));
  }
}

namespace {

// Dump and append write what a record holds (when it was on), and every state but on leaves
// it off and empty.
template <class Write, class Clear>
void switchRecord(TTraceLogState state, TTraceLogState& current, Write write, Clear clear) {
  const bool writes = state == TTraceLogState::tlDump || state == TTraceLogState::tlAppend;
  // `current` still holds the state before the switch here, so a dump of a record that was off
  // writes nothing and leaves the file as it is.
  if (writes && current == TTraceLogState::tlOn) write(state == TTraceLogState::tlAppend);
  // Runs for every state, so switching on a record that is already on starts it again from empty.
  clear();
  current = state == TTraceLogState::tlOn ? TTraceLogState::tlOn : TTraceLogState::tlOff;
}

}  // namespace

void PortTrace::SetTracing(TTraceLogState state) {
  switchRecord(
      state, tracing_, [this](bool append) { writeOut(traceFile_, traceText(), append); },
      [this] { trace_.clear(); });
}

void PortTrace::SetLogging(TTraceLogState state) {
  switchRecord(
      state, logging_,
      [this](bool append) {
        QByteArray text;
        for (const QString& line : log_) text += line.toLatin1() + "\r\n";
        writeOut(logFile_, text, append);
      },
      [this] { log_.clear(); });
}
