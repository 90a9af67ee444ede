// The release-circuit check run before a configuration is written to the panel.

#include <memory>

#include "foundation/bits/bitarrayhelper.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/proprelation.h"
#include "model/properties/vexo/propvexoevent.h"

namespace {

// The pre-release circuit of a releasing module sits this far above its start address.
constexpr int kPreReleaseOffset = 4;

// The system event whose restore groups end a release: the panel's Reset.
const QString kResetEventID = QStringLiteral("3003");

// The message with its two %d filled in order; the text comes from the translations, so it
// is never used as a printf format.
QString loopAddressMessage(const char* text, int aLoop, int aAddress) {
  QString message = TranslateString(QString::fromLatin1(text));
  for (const int value : {aLoop, aAddress}) {
    const qsizetype at = message.indexOf(QLatin1String("%d"));
    if (at < 0) break;
    message.replace(at, 2, QString::number(value));
  }
  return message;
}

void addFinding(std::vector<std::unique_ptr<TRELError>>& list, const char* text, int aLoop,
                int aAddress) {
  auto finding = std::make_unique<TRELError>();
  finding->m_nloop = aLoop;
  finding->m_nAddress = aAddress;
  finding->m_strErrorMsg = loopAddressMessage(text, aLoop, aAddress);
  list.push_back(std::move(finding));
}

}  // namespace

bool TVexoPanel::Check_REL_Configuration(TRELErrors& errorsREL) {
  return HasRELModules() ? CheckRELModules(errorsREL) : true;
}

bool TVexoPanel::HasRELModules() {
  const int loops = GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : LoopDevices(loop))
      if (device->Model() == TDeviceModel::Drosk_REL) return true;
  }
  return false;
}

bool TVexoPanel::CheckRELModules(TRELErrors& errorsREL) {
  bool result = true;
  const int loops = GetNumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (const auto& [address, device] : LoopDevices(loop)) {
      if (device->Model() != TDeviceModel::Drosk_REL) continue;
      if (device->Device_Address() != device->Start_Address() + kPreReleaseOffset) continue;
      if (!CheckPreRelease(device->Correlation_OUT(), loop, device->Device_Address(), errorsREL))
        result = false;
    }
  }
  return result;
}

bool TVexoPanel::CheckPreRelease(const QString& CorrelationOUT, int aLoop, int aAddress,
                                 TRELErrors& errorsREL) {
  if (!HasAnyCorrelation(CorrelationOUT)) {
    addFinding(errorsREL.m_listNoCoorelation,
               "REL pre-release with Loop Number: %d, and Address: %d is NOT in any "
               "correlations.\r\n",
               aLoop, aAddress);
    return true;
  }
  const TBitArrayHelper groups(CorrelationOUT, kCorrelationInputBits);
  const QString restore = TranslateString(QStringLiteral("Restore"));
  for (int i = 0; i < kCorrelationInputBits; ++i) {
    if (groups.GetBit(i) && ResetCorrelationKind(i) == restore) return true;
  }
  addFinding(errorsREL.m_listCoorelationWrong,
             "REL pre-release with Loop Number: %d, and Address: %d is not \r\nin any "
             "Correlation Group with Reset-Restore setting.\r\n",
             aLoop, aAddress);
  return false;
}

bool TVexoPanel::HasAnyCorrelation(const QString& aCorrelation) {
  const TBitArrayHelper groups(aCorrelation, kCorrelationInputBits);
  for (int i = 0; i < kCorrelationInputBits; ++i)
    if (groups.GetBit(i)) return true;
  return false;
}

QString TVexoPanel::ResetCorrelationKind(int aIndex) {
  // Found by its ID rather than by its place in the event list, which older files and the
  // upgrade steps do not all keep.
  for (TPropVexoEvent* event : PropEvents()) {
    if (event->ID() != kResetEventID) continue;
    if (TBitArrayHelper(event->Correlation_IN1(), kCorrelationInputBits).GetBit(aIndex))
      return TranslateString(QStringLiteral("Activate"));
    if (TBitArrayHelper(event->Correlation_IN2(), kCorrelationInputBits).GetBit(aIndex))
      return TranslateString(QStringLiteral("Restore"));
    break;
  }
  return TranslateString(QStringLiteral("None"));
}
