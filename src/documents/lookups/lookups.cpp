/*
 * Supplies the built-in lookup tables and picks the loop-status and device-state lookup by the
 * panel's database version. Both name functions rest on one version test, so they switch to the
 * 4Loop tables together.
 */
#include "documents/lookups/lookups.h"

#include "documents/xml/templatetext.h"

// File must be a string literal, as QStringLiteral takes nothing else.
#define QUENBY_LOOKUP(Function, File) \
  QString Function() { return lookupResource(QStringLiteral(File)); }
QUENBY_LOOKUP(DefaultDeviceStateBitsLookupDocument, "DeviceStateBits_Lookup.XML")
QUENBY_LOOKUP(DefaultDeviceStateBits4LoopLookupDocument, "DeviceStateBits_4Loop_Lookup.XML")
QUENBY_LOOKUP(DefaultInternalSensorTroubleBitsLookupDocument,
              "InternalSensorTroubleBits_Lookup.XML")
QUENBY_LOOKUP(DefaultInternalModuleTroubleBitsLookupDocument,
              "InternalModuleTroubleBits_Lookup.XML")
QUENBY_LOOKUP(DefaultLoopStatusLookupDocument, "LoopStatus_Lookup.XML")
QUENBY_LOOKUP(DefaultLoopStatus4LoopLookupDocument, "LoopStatus_4Loop_Lookup.XML")
QUENBY_LOOKUP(DefaultMappingErrorsLookupDocument, "MappingErrors_Lookup.XML")
QUENBY_LOOKUP(DefaultMessageCountersLookupDocument, "MessageCounters_Lookup.XML")
QUENBY_LOOKUP(DefaultSystemStatusLookupDocument, "SystemStatus_Lookup.XML")
#undef QUENBY_LOOKUP

bool UsesFourLoopLookups(const QString& databaseVersion) {
  bool ok = false;
  const int version = databaseVersion.trimmed().toInt(&ok);
  // "18" and " 19 " give true and "17" false. Text that is not a whole number, such as "" or
  // "18.1", fails the conversion and also gives false, so an unreadable version falls back to the
  // tables without 4Loop.
  return ok && version >= 18;
}

QString LoopStatusLookupName(const QString& databaseVersion) {
  return UsesFourLoopLookups(databaseVersion) ? QStringLiteral("LoopStatus_4Loop_Lookup")
                                              : QStringLiteral("LoopStatus_Lookup");
}

QString DeviceStateBitsLookupName(const QString& databaseVersion) {
  return UsesFourLoopLookups(databaseVersion) ? QStringLiteral("DeviceStateBits_4Loop_Lookup")
                                              : QStringLiteral("DeviceStateBits_Lookup");
}
