/*
 * Carries out the mirroring of one zone of a pair onto the other. CopyZone moves a named list of
 * properties while a DetachedUpdate guard keeps the target's handler away, and MarkEvenZone locks
 * the mirrored zone. The constants at the end say what each family and model copies.
 */
#include "model/panels/conventional/interlocks/zonepairs.h"

#include <utility>

namespace zonepairs {

// The order matters: DisableAll would take the description's editing away again if it ran last.
void MarkEvenZone(TPropBase& zone) {
  zone.DisableAll();
  zone.Enable(QStringLiteral("Description"));
}

// A null object is accepted and makes the guard do nothing. Guards on one object may nest: the
// inner one takes and returns an empty handler, the outer one the real handler.
DetachedUpdate::DetachedUpdate(TPropBase* object) : object_(object) {
  if (object_) handler_ = std::exchange(object_->OnUpdate, nullptr);
}

// Overwrites any handler assigned meanwhile; the object must outlive the guard.
DetachedUpdate::~DetachedUpdate() {
  if (object_) object_->OnUpdate = std::move(handler_);
}

void CopyZone(const ZoneCopy& copy, TPropBase& source, TPropBase& target) {
  const DetachedUpdate detached(&target);
  for (const char* name : copy.properties) {
    const QString property = QLatin1String(name);
    target.SetPropValue(property, source.GetPropValue(property));
  }
  // Written last, but still under the guard, so it wins over a copied value.
  if (copy.fixed) target.SetPropValue(QLatin1String(copy.fixed), QLatin1String(copy.fixedValue));
}

// clang-format off
const ZoneCopy kCopyBrellNACZone{
    {"Output_Type", "Silenceable", "Trbl_Reporting"}, "NAC_Class", "A"};
// IDC_Class is not in the list because it is fixed to A; the Korr copies carry the source's class
// instead.
const ZoneCopy kCopyBrell502IDCZone{
    {"Zone_Type", "Act_Reporting", "Trbl_Reporting", "NAC_Zone_1", "NAC_Zone_2"},
    "IDC_Class", "A"};
const ZoneCopy kCopyBrell1004IDCZone{
    {"Zone_Type", "Act_Reporting", "Trbl_Reporting", "NAC_Zone_1", "NAC_Zone_2", "NAC_Zone_3",
     "NAC_Zone_4"},
    "IDC_Class", "A"};
const ZoneCopy kCopyKorrNACZone{{"Output_Type", "Silenceable", "NAC_Class", "Trbl_Reporting"}};
const ZoneCopy kCopyKorr502IDCZone{
    {"Zone_Type", "IDC_Class", "Act_Reporting", "Trbl_Reporting", "NAC_Zone_1", "NAC_Zone_2",
     "Service_Detector_Enable", "Matrix_RRM_Relay", "Non_Latching", "Coder1", "Coder2", "Coder3",
     "Coder4"}};
const ZoneCopy kCopyKorr1004IDCZone{
    {"Zone_Type", "IDC_Class", "Act_Reporting", "Trbl_Reporting", "NAC_Zone_1", "NAC_Zone_2",
     "NAC_Zone_3", "NAC_Zone_4", "Service_Detector_Enable", "Matrix_RRM_Relay", "Non_Latching",
     "Coder1", "Coder2", "Coder3", "Coder4"}};
// clang-format on

QString NACMapping(int n) { return QStringLiteral("NAC_Zone_%1").arg(n); }

}  // namespace zonepairs
