#pragma once

// The trace and the log a port keeps of its line, for diagnosing a link after the fact. While
// tracing is on, every byte written to and received from the port is kept in order with its
// direction; while logging is on, the port's events are kept with their time (opened, failed
// to open, bytes written, bytes received). Nothing touches a file until a record is switched
// to dump (its file is replaced) or to append (added to the end of its file): what it holds is
// then written out and the record is off again. Each record keeps at most its size in entries
// (bytes for the trace, events for the log), the oldest going first.

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <deque>

class ILinkPort;

enum class TTraceLogState { tlOff, tlOn, tlDump, tlAppend };

class PortTrace : public QObject {
  Q_OBJECT

 public:
  static constexpr int kDefaultSize = 655360;

  // The port is watched, not owned; it must outlive this object.
  PortTrace(ILinkPort* port, QString traceFileName, QString logFileName,
            QObject* parent = nullptr);
  ~PortTrace() override;

  int TraceSize = kDefaultSize;
  int LogSize = kDefaultSize;
  const QString& TraceFileName() const { return traceFile_; }
  const QString& LogFileName() const { return logFile_; }

  TTraceLogState Tracing() const { return tracing_; }
  TTraceLogState Logging() const { return logging_; }
  // tlOn starts keeping (what was kept before is dropped), tlOff stops and drops, tlDump and
  // tlAppend write what is kept and stop. A file that cannot be written is logged as a
  // warning and named by LastError; the link goes on.
  void SetTracing(TTraceLogState state);
  void SetLogging(TTraceLogState state);
  QString LastError() const { return lastError_; }

 private:
  struct TraceEntry {
    bool written;
    char byte;
  };
  void traceBytes(bool written, const QByteArray& bytes);
  void logEvent(const QString& text);
  // The trace as text: a line per run of bytes in one direction, 16 bytes a line, in
  // hexadecimal.
  QByteArray traceText() const;
  void writeOut(const QString& fileName, const QByteArray& text, bool append);

  ILinkPort* port_;
  QString traceFile_;
  QString logFile_;
  TTraceLogState tracing_ = TTraceLogState::tlOff;
  TTraceLogState logging_ = TTraceLogState::tlOff;
  std::deque<TraceEntry> trace_;
  std::deque<QString> log_;
  QString lastError_;
  QMetaObject::Connection connections_[4];
};
