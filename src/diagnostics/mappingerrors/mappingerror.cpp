/*
 * Turns a loop's mapping-error reply into entries of the bound document and explains their codes
 * from a lookup table. Create must run before Instance, since it makes the shared object and loads
 * the lookup; FromStream then only adds to the document in memory, and Save or ClearXML writes it
 * out.
 */
#include "diagnostics/mappingerrors/mappingerror.h"

#include "documents/builtin/smalltemplates.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/bits/byteorder.h"

namespace {
constexpr int kReplySize = 30;
constexpr int kEntries = 8;
}  // namespace

TMappingError::TMappingError()
    : fFile(mappingerrorsdoc::LoadMappingErrors, NewMappingErrorsDocument, "mapping-error") {}

TMappingError& TMappingError::Create() {
  TMappingError& instance = made();
  if (!instance.fLookup)
    instance.fLookup = std::make_unique<Dataset>(OpenLookupTable("MappingErrors_Lookup"));
  return instance;
}

TMappingError& TMappingError::Instance() {
  if (!existing()) throw QuenbyError(QStringLiteral("Call Create() to instantiate TMappingError"));
  return *existing();
}

void TMappingError::FromStream(const QByteArray& aStream) {
  // The size check and Bound both come before the first Add, so a refused reply leaves no partial
  // entries.
  RequireReplySize(aStream, kReplySize);
  const auto& document = fFile.Bound();
  const QString now = DiagnosticNowText();
  const int loop = byteorder::get8(aStream, 0);
  // Entry k takes bytes 6+3k to 8+3k: the first 6 to 8, the last (k = 7) 27 to 29, which just fits
  // the 30 bytes.
  for (int k = 0; k < kEntries; ++k) {
    const auto entry = document.Add();
    entry.Set_DateTime(now);
    entry.Set_Loop(loop);
    entry.Set_Error(byteorder::get8(aStream, 6 + 3 * k));
    entry.Set_Data1(byteorder::get8(aStream, 7 + 3 * k));
    entry.Set_Data2(byteorder::get8(aStream, 8 + 3 * k));
  }
  document.Set_LastUpdate(now);
}

QString TMappingError::GetMappingErrorDescription(
    const mappingerrorsdoc::TXMLMappingErrorType& aItem) const {
  // findKey must succeed first: it selects the row that text then reads.
  if (aItem.isNull() || !fLookup || !fLookup->findKey(aItem.Get_Error())) return {};
  return fLookup->text(QStringLiteral("Description"));
}
