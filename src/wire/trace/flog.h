#pragma once

// The communication trace: time-stamped, indented lines of UTF-16 text appended to one file,
// written only while a trace file is named.

#include <QString>

// Full path of the trace file; empty means that tracing is off.
extern QString TraceFileName;
// Current indentation, spaces only.
extern QString TraceIndent;

// Writes one line "<tick count> <indentation> <text>" and changes the indentation: N > 0
// indents the following lines by N more spaces, N < 0 this and the following lines by -N
// fewer, N = 99 starts the file afresh with this line. Throws QuenbyError when the file
// cannot be written.
void LogTrace(const QString& Text, int N);

// Appends Text and CR LF to the file as UTF-16 little-endian code units without a byte-order
// mark; Recreate replaces an existing file. The file is closed again after the line.
void WriteLineToFile(const QString& FileName, const QString& Text, bool Recreate);

// The trace file's path: VexoComTrace.txt in the data folder.
QString VexoTraceFilePath();

// Names the trace file and starts it afresh with an empty line (done at every connection
// attempt while tracing is switched on).
void StartVexoTrace();

// Milliseconds since the system started, as a signed 32-bit number that wraps.
qint32 TraceTickCount();
// The tick count as the trace writes it: at least ten digits, leading zeros, a sign when
// negative.
QString FormatTraceTick(qint32 tick);
