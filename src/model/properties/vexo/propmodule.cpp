/*
 * Carries a module's group membership across a type change: the old type's catalogue roles are
 * compared with the current input and output flags, and where they differ the union of both sets
 * goes to the role now held. Both overrides run the base class first, then add the module's part.
 */
#include "model/properties/vexo/propmodule.h"

#include "model/properties/propmeta.h"
#include "model/properties/vexo/defaultdevices.h"

QUENBY_PROPERTY_META(TPropModule, meta) {}

TPropModule::TPropModule(QObject* owner) : TPropDevice(owner) {}

void TPropModule::DeviceTypeChanged(TDeviceTypes OldType, TDeviceTypes NewType) {
  TPropDevice::DeviceTypeChanged(OldType, NewType);
  if (!DefaultDevices) return;
  // The old type's role, looked up once for both.
  const TDefaultDevices::ModelPropertyRow* row =
      DefaultDevices->FindModelProperty(PanelModelID(), static_cast<int>(OldType));
  // An old type without a catalogue row counts as neither input nor output.
  const bool catalogueInput = row && row->isInput();
  const bool catalogueOutput = row && row->isOutput();
  // The groups the module takes part in: its first input set with its output set.
  const auto membership = [this] {
    return Correlation(TLogicOperation::logOR, kCorrelationInputBits, false);
  };
  if (catalogueInput != IsInput()) {
    if (GetIsOutput()) {
      // Must come before the input set is cleared, since membership() still reads it: IN1 "5" and
      // OUT "0" give OUT "5", then IN1 "0".
      setCorrelation_OUT(membership());
      setZone(0);
    }
    if (!IsInput()) setCorrelation_IN1(QStringLiteral("0"));
  }
  if (catalogueOutput != GetIsOutput()) {
    if (IsInput()) setCorrelation_IN1(membership());
    if (!GetIsOutput()) setCorrelation_OUT(QStringLiteral("0"));
  }
}

void TPropModule::AcceptActual(TPropDevice* Expected) {
  TPropDevice::AcceptActual(Expected);
  auto* e = dynamic_cast<TPropModule*>(Expected);
  if (!e) return;
  e->setVerification(Verification());
  e->setAlt_Verification(Alt_Verification());
}
