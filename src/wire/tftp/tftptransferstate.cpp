/*
 * Keeps one row per transfer state and finds it by using the state's value as the index. The row
 * holds untranslated text; translation and the file name are applied at each call.
 */
#include "wire/tftp/tftptransferstate.h"

#include <QCoreApplication>
#include <array>

namespace {

// The macro only marks a text for the translation tools, so its context must match the "TFTP" used
// in TftpTransferStateText.
constexpr std::array<TftpTransferStateRow, 6> kRows{{
    {TftpTransferState::Listening, QT_TRANSLATE_NOOP("TFTP", "Listening..."), "", false, false},
    {TftpTransferState::Transferring, QT_TRANSLATE_NOOP("TFTP", "Transferring: %1"),
     "DeviceConnect", false, true},
    {TftpTransferState::FileMissing,
     QT_TRANSLATE_NOOP("TFTP", "The file \"%1\" cannot be found at the specified location."),
     "SystemExclamation", true, false},
    {TftpTransferState::Error, QT_TRANSLATE_NOOP("TFTP", "Unexpected error!"), "SystemHand", true,
     false},
    {TftpTransferState::Done, QT_TRANSLATE_NOOP("TFTP", "Transfer completed successfully"),
     "SystemAsterisk", true, false},
    {TftpTransferState::Failed, QT_TRANSLATE_NOOP("TFTP", "Transfer failed!!"), "DeviceFail", true,
     false},
}};

// Swapping two rows stops the build here instead of showing the wrong text at run time.
static_assert([] {
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<std::size_t>(kRows[i].state) != i) return false;
  return true;
}(), "the state rows must follow the order of the states");

}  // namespace

const TftpTransferStateRow& TftpTransferStateInfo(TftpTransferState state) {
  return kRows[static_cast<std::size_t>(state)];
}

QString TftpTransferStateText(TftpTransferState state, const QString& fileName) {
  const QString text = QCoreApplication::translate("TFTP", TftpTransferStateInfo(state).text);
  // Calling arg() on a text without a place marker would make Qt print a warning.
  return text.contains(QLatin1String("%1")) ? text.arg(fileName) : text;
}
