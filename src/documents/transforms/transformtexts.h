#pragma once

#include <QString>

// The built-in transformation files, each the whole text of one file as the start-up writer
// and the reports write it (8-bit text, CR LF line ends). Where two files share a text, one
// function serves both names.

// Look-up and diagnostic transforms.
QString DeviceStateBitsLookupFromXMLTransformDocument();  // both device-state tables
QString InternalSensorTroubleBitsLookupFromXMLTransformDocument();
QString InternalModuleTroubleBitsLookupFromXMLTransformDocument();
QString LoopStatusLookupFromXMLTransformDocument();  // both loop-status tables
QString MappingErrorsLookupFromXMLTransformDocument();
QString MessageCountersLookupFromXMLTransformDocument();
QString SystemStatusLookupFromXMLTransformDocument();
QString DeviceStatusFromXMLTransformDocument();
QString DeviceStatusToXMLTransformDocument();
QString LoopStatusHistoryFromXMLTransformDocument();
QString LoopStatusHistoryToXMLTransformDocument();

// Report transforms.
QString ProjectTransformDocument();
QString UserTransformDocument();
QString ActivityTransformDocument();
QString ConvPanelTransformDocument();
QString KorrPanelTransformDocument();
QString HistoryTransformDocument();
QString StatusTransformDocument();
QString WalkTestTransformDocument();
QString VexoPanelTransformDocument();
QString DeviceTransformDocument();
QString CorrelationsTransformDocument();
QString UserKeysTransformDocument();
QString VexoHistoryTransformDocument();
QString VexoWalkTestTransformDocument();  // the same text as the history's
QString VexoDeviceStatusTransformDocument();
QString VexoSensitivityTransformDocument();
QString VexoProjectValidationTransformDocument();
