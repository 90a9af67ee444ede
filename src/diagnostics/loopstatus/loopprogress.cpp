#include "diagnostics/loopstatus/loopprogress.h"

#include "documents/builtin/smalltemplates.h"
#include "foundation/bits/byteorder.h"

namespace {
constexpr int kReplySize = 28;
}  // namespace

TLoopProgress::TLoopProgress()
    : fFile(loopprogressdoc::LoadLoopProgress, NewLoopProgressDocument, "loop-progress") {}

void TLoopProgress::FromStream(const QByteArray& aStream) {
  RequireReplySize(aStream, kReplySize);
  const auto& document = fFile.Bound();
  // A panel asked about a loop it has but its configuration leaves out answers with an empty
  // record that names no loop: there is no progress to keep. Taken as loop 0 it would reach
  // the item before the first and fail every refresh.
  const int loop = byteorder::get8(aStream, 0);
  if (loop == 0) return;
  const auto item = document.Get_LoopProgressItem(loop - 1);
  const QString now = DiagnosticNowText();
  item.Set_DateTime(now);
  item.Set_ActDevices(byteorder::get8(aStream, 5));
  item.Set_ActSerial(byteorder::get8(aStream, 6));
  item.Set_actMapping(byteorder::get8(aStream, 7));
  item.Set_ActEOL(byteorder::get8(aStream, 8));
  item.Set_expDevices(byteorder::get8(aStream, 9));
  item.Set_expMapping(byteorder::get8(aStream, 10));
  item.Set_expEOL(byteorder::get8(aStream, 11));
  document.Set_LastUpdate(now);
}
