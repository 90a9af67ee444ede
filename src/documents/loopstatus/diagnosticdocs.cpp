/*
 * Opens the five diagnostic documents of an addressable panel. Each function hands the file name
 * and the root tag it expects to loadDocument and returns the root as its own typed handle,
 * through which the items are then reached. The functions keep no state of their own, so they can
 * be called in any order.
 */
#include "documents/loopstatus/analogstatus.h"
#include "documents/loopstatus/devicestatushistory.h"
#include "documents/loopstatus/loopprogress.h"
#include "documents/loopstatus/mappingerrors.h"
#include "documents/loopstatus/messagecounters.h"

namespace loopprogressdoc {
TXMLLoopProgressType LoadLoopProgress(const QString& fileName) {
  return loadDocument<TXMLLoopProgressType>(fileName, "LoopProgress");
}
}  // namespace loopprogressdoc

namespace mappingerrorsdoc {
TXMLMappingErrorsType LoadMappingErrors(const QString& fileName) {
  return loadDocument<TXMLMappingErrorsType>(fileName, "MappingErrors");
}
}  // namespace mappingerrorsdoc

namespace messagecountersdoc {
TXMLMessageCountersType LoadMessageCounters(const QString& fileName) {
  return loadDocument<TXMLMessageCountersType>(fileName, "MessageCounters");
}
}  // namespace messagecountersdoc

namespace analogstatusdoc {
TXMLAnalogStatusType LoadAnalogStatus(const QString& fileName) {
  return loadDocument<TXMLAnalogStatusType>(fileName, "AnalogStatus");
}
}  // namespace analogstatusdoc

namespace devicestatushistorydoc {
TXMLDeviceStatusHistoryType LoadDeviceStatusHistory(const QString& fileName) {
  // The tag names the root, not the DeviceStatus entries below it.
  return loadDocument<TXMLDeviceStatusHistoryType>(fileName, "DeviceStatusHistory");
}
}  // namespace devicestatushistorydoc
