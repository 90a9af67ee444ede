/*
 * Builds each trace line from the tick count, the current indentation and the text, and opens and
 * closes the file for every line. The file name and the indentation are globals shared by all
 * callers; while the name is empty, LogTrace returns without touching the indentation.
 */
#include "wire/trace/flog.h"

#include <chrono>

#include <QFile>

#include "foundation/quenbyerror.h"
#include "foundation/settings/datafolder.h"

QString TraceFileName;
QString TraceIndent;

qint32 TraceTickCount() {
  // The steady clock counts from the system's start on Linux.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  // Only the low 32 bits are kept, so 2147483648 ms comes out as -2147483648.
  return static_cast<qint32>(static_cast<quint32>(ms));
}

QString FormatTraceTick(qint32 tick) {
  // Widened first, because the lowest qint32 has no positive counterpart in 32 bits.
  const qint64 value = tick;
  const QString digits = QString::number(value < 0 ? -value : value).rightJustified(10, u'0');
  return value < 0 ? u'-' + digits : digits;
}

void WriteLineToFile(const QString& FileName, const QString& Text, bool Recreate) {
  QFile file(FileName);
  const QIODevice::OpenMode mode =
      QIODevice::WriteOnly | (Recreate ? QIODevice::Truncate : QIODevice::Append);
  if (!file.open(mode)) throw QuenbyError(file.errorString());
  const QString line = Text + QStringLiteral("\r\n");
  QByteArray bytes;
  bytes.reserve(line.size() * 2);
  for (const QChar c : line) {
    // Low byte first: U+20AC is written as AC 20.
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  if (file.write(bytes) != bytes.size()) throw QuenbyError(file.errorString());
  file.close();
}

void LogTrace(const QString& Text, int N) {
  if (TraceFileName.isEmpty()) return;
  // Done before the line is built, and capped: with two spaces left, N = -5 removes two.
  if (N < 0) TraceIndent.remove(0, std::min<qsizetype>(-static_cast<qsizetype>(N), TraceIndent.size()));
  const QString line = FormatTraceTick(TraceTickCount()) + u' ' + TraceIndent + u' ' + Text;
  WriteLineToFile(TraceFileName, line, N == 99);
  // Done after the write, so the line itself keeps the old indentation and a write that throws
  // leaves it unchanged.
  if (N != 99 && N >= 1) TraceIndent += QString(N, u' ');
}

QString VexoTraceFilePath() { return QuenbyDataFolder() + QStringLiteral("/VexoComTrace.txt"); }

void StartVexoTrace() {
  TraceFileName = VexoTraceFilePath();
  LogTrace(QString(), 99);
}
