#pragma once

// What the firmware server window shows for each event of a transfer: the status line, the
// system sound played, whether the line falls back to "Listening..." after a while, and
// whether a transfer is then under way.

#include <QString>

enum class TftpTransferState { Listening, Transferring, FileMissing, Error, Done, Failed };

struct TftpTransferStateRow {
  TftpTransferState state;
  const char* text;   // "%1" stands for the file name
  const char* sound;  // a system sound alias; empty: silent
  bool refresh;       // the line gives way to "Listening..." after the refresh time
  bool inProgress;
};

const TftpTransferStateRow& TftpTransferStateInfo(TftpTransferState state);
// The status line of `state`, with `fileName` in place of "%1".
QString TftpTransferStateText(TftpTransferState state, const QString& fileName = {});
