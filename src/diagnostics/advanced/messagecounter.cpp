/*
 * Splits a message-counter reply into four entries for one loop and appends them to the bound
 * document, beside those of earlier replies. Create must run before Instance, because it also
 * loads the lookup of message kinds.
 */
#include "diagnostics/advanced/messagecounter.h"

#include "documents/builtin/smalltemplates.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/bits/byteorder.h"

namespace {
constexpr int kReplySize = 55;
constexpr int kEntries = 4;
constexpr int kEntrySize = 8;
}  // namespace

TMessageCounter::TMessageCounter()
    : fFile(messagecountersdoc::LoadMessageCounters, NewMessageCountersDocument,
            "message-counter") {}

TMessageCounter& TMessageCounter::Create() {
  TMessageCounter& instance = made();
  // Tested apart from the instance: if loading the table raised, the instance already exists and
  // the next Create tries the table again.
  if (!instance.fLookup)
    instance.fLookup = std::make_unique<Dataset>(OpenLookupTable("MessageCounters_Lookup"));
  return instance;
}

TMessageCounter& TMessageCounter::Instance() {
  if (!existing())
    throw QuenbyError(QStringLiteral("Call Create() to instantiate TMessageCounter"));
  return *existing();
}

void TMessageCounter::FromStream(const QByteArray& aStream) {
  RequireReplySize(aStream, kReplySize);
  const auto& document = fFile.Bound();
  const int loop = byteorder::get8(aStream, 0);
  for (int k = 0; k < kEntries; ++k) {
    // Entries start at bytes 7, 15, 23 and 31: two bytes of number, four of count, two of errors.
    const int at = 7 + kEntrySize * k;
    const auto entry = document.Add();
    entry.Set_ID(byteorder::getBE16(aStream, at));
    entry.Set_Loop(loop);
    // The panel's count is unsigned; the document keeps it as a signed 32-bit number.
    entry.Set_Count(static_cast<qint32>(byteorder::getBE32(aStream, at + 2)));
    entry.Set_Error(byteorder::getBE16(aStream, at + 6));
  }
  document.Set_LastUpdate(DiagnosticNowText());
}
