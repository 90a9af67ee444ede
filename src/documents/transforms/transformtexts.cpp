/*
 * Defines a function for each built-in transformation text; every one of them passes a fixed file
 * name to transformResource() and returns the text it gets. Nothing is stored here, so each call
 * asks for the text anew. The list pairs function names with file names, and where two functions
 * name the same file they share its text.
 */
#include "documents/transforms/transformtexts.h"

#include "documents/xml/templatetext.h"

// Expands to a whole function definition, which is why the uses below end without a semicolon.
// QStringLiteral needs File to be a string literal, not a variable.
#define QUENBY_TRANSFORM(Function, File) \
  QString Function() { return transformResource(QStringLiteral(File)); }
// The function names must match the header's declarations, or callers fail to link. The file names
// are passed on exactly as written, with extensions in both upper and lower case.
QUENBY_TRANSFORM(DeviceStateBitsLookupFromXMLTransformDocument,
                 "DeviceStateBits_Lookup_FromXML.XTR")
QUENBY_TRANSFORM(InternalSensorTroubleBitsLookupFromXMLTransformDocument,
                 "InternalSensorTroubleBits_Lookup_FromXML.XTR")
QUENBY_TRANSFORM(InternalModuleTroubleBitsLookupFromXMLTransformDocument,
                 "InternalModuleTroubleBits_Lookup_FromXML.XTR")
QUENBY_TRANSFORM(LoopStatusLookupFromXMLTransformDocument, "LoopStatus_Lookup_FromXML.XTR")
QUENBY_TRANSFORM(MappingErrorsLookupFromXMLTransformDocument, "MappingErrors_Lookup_FromXML.XTR")
QUENBY_TRANSFORM(MessageCountersLookupFromXMLTransformDocument,
                 "MessageCounters_Lookup_FromXML.XTR")
QUENBY_TRANSFORM(SystemStatusLookupFromXMLTransformDocument, "SystemStatus_Lookup_FromXML.XTR")
QUENBY_TRANSFORM(DeviceStatusFromXMLTransformDocument, "DeviceStatus_FromXML.XTR")
QUENBY_TRANSFORM(DeviceStatusToXMLTransformDocument, "DeviceStatus_ToXML.XTR")
QUENBY_TRANSFORM(LoopStatusHistoryFromXMLTransformDocument, "LoopStatus_History_FromXML.XTR")
QUENBY_TRANSFORM(LoopStatusHistoryToXMLTransformDocument, "LoopStatus_History_ToXML.XTR")
QUENBY_TRANSFORM(ProjectTransformDocument, "Project.xtr")
QUENBY_TRANSFORM(UserTransformDocument, "User.xtr")
QUENBY_TRANSFORM(ActivityTransformDocument, "Activity.xtr")
QUENBY_TRANSFORM(ConvPanelTransformDocument, "ConvPanel.xtr")
QUENBY_TRANSFORM(KorrPanelTransformDocument, "KorrPanel.xtr")
QUENBY_TRANSFORM(HistoryTransformDocument, "History.xtr")
QUENBY_TRANSFORM(StatusTransformDocument, "PanelStatus.xtr")
QUENBY_TRANSFORM(WalkTestTransformDocument, "WalkTest.xtr")
QUENBY_TRANSFORM(VexoPanelTransformDocument, "VexoPanel.xtr")
QUENBY_TRANSFORM(DeviceTransformDocument, "Device.xtr")
QUENBY_TRANSFORM(CorrelationsTransformDocument, "Correlations.xtr")
QUENBY_TRANSFORM(UserKeysTransformDocument, "UserKeys.xtr")
QUENBY_TRANSFORM(VexoHistoryTransformDocument, "HistoryVexo.xtr")
QUENBY_TRANSFORM(VexoWalkTestTransformDocument, "HistoryVexo.xtr")
QUENBY_TRANSFORM(VexoDeviceStatusTransformDocument, "DeviceStatusVexo.xtr")
QUENBY_TRANSFORM(VexoSensitivityTransformDocument, "SensitivityVexo.xtr")
QUENBY_TRANSFORM(VexoProjectValidationTransformDocument, "ProjectValidationVexo.xtr")
#undef QUENBY_TRANSFORM
