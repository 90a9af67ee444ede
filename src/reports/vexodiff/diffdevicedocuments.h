#pragma once

// The per-loop device documents of the addressable difference report: one Device per loop
// address for both panels, so that the two sides line up address by address, also where only
// one side has a device. The loop count and the address count come from the actual panel for
// both sides. Every value is the display text of one published property of the panel's
// objects in memory.

#include <QString>

#include "documents/reports/loopsdoc.h"

class TPropBase;
class TPropDevice;
class TVexoPanel;

// The display text of a property of the object: its value as text, then the object's
// display text of that value. A property the object does not have, and any failure to read
// or convert it, give the empty text (a failure is logged). With `textsOf`, the value reads
// in that property's display texts.
QString DiffDisplayValue(TPropBase* object, const QString& propName,
                         const QString& textsOf = {});

// Fills one Device element from a device: its kind ("Detector" or "Module"), its values (the
// detector settings for detectors only) and its event notifications (a module leaves out its
// last notification, which is no event of its own).
void FillDiffDevice(TPropDevice* device, const loopsdoc::TXMLDeviceType& element);

// Writes loops 1 to the actual panel's loop count into both documents, each with one Device
// per address up to the actual panel's MaxDevicePerLoop; an address without a device holds
// only its Address and Kind "None". Nothing is saved here.
void BuildDiffDeviceDocuments(TVexoPanel& actual, TVexoPanel& expected,
                              const loopsdoc::TXMLLoopsType& actualDocument,
                              const loopsdoc::TXMLLoopsType& expectedDocument);
