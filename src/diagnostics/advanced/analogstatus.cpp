/*
 * Decodes a 10-byte power-supply reply into a sample at the front of the bound document. The
 * change stays in memory until the document is saved.
 */
#include "diagnostics/advanced/analogstatus.h"

#include "documents/builtin/smalltemplates.h"
#include "foundation/bits/byteorder.h"

namespace {
constexpr int kReplySize = 10;
}  // namespace

TAnalogStatus::TAnalogStatus()
    : fFile(analogstatusdoc::LoadAnalogStatus, NewAnalogStatusDocument, "analog-status") {}

void TAnalogStatus::FromStream(const QByteArray& aStream) {
  RequireReplySize(aStream, kReplySize);
  const auto& document = fFile.Bound();
  // Read once, so the sample and LastUpdate carry the same time.
  const QString now = DiagnosticNowText();
  const int count = document.Count();
  // Samples stand newest first, so the last index is the oldest. One goes per reply, so an
  // overlong file does not shrink.
  if (count > kMostSamplesKept) document.Delete(count - 1);
  const auto sample = document.Insert(0);
  sample.Set_DateTime(now);
  sample.Set_AC(byteorder::getBE16(aStream, 0));
  sample.Set_BV(byteorder::getBE16(aStream, 2));
  sample.Set_CC(byteorder::getBE16(aStream, 4));
  // Stored as received: readings from 2^31 up are written negative.
  sample.Set_GI(static_cast<qint32>(byteorder::getBE32(aStream, 6)));
  document.Set_LastUpdate(now);
}
