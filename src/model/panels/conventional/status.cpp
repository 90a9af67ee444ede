/*
 * Owns the parts that present a panel's reported status and hands them the document to work on.
 * The constructor creates all parts once; SetXMLStatus later swaps the document under them, so
 * pointers to parts stay valid across panels.
 */
#include "model/panels/conventional/status.h"

#include "foundation/quenbyerror.h"
#include "model/properties/conv/propstatus.h"

namespace {

template <class Part>
Part* partAt(const std::vector<Part*>& parts, int zoneNum) {
  // Zone numbers start at 1 but the message gives the index from 0: zone 11 of ten reports 10,
  // zone 0 reports -1.
  if (zoneNum < 1 || zoneNum > static_cast<int>(parts.size()))
    throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(zoneNum - 1));
  return parts[static_cast<size_t>(zoneNum - 1)];
}

}  // namespace

TStatus::TStatus(QObject* owner) : QObject(owner) {
  fStatusPanel = new TPropStatusPanel(this);
  fStatusSystem = new TPropStatusSystem(this);
  for (int n = 1; n <= kIDCParts; ++n) {
    auto* part = new TPropStatusIDC(this);
    // The number must equal the list position plus one, because partAt finds a part by position
    // alone.
    part->ZoneNum = n;
    fStatusIDCs.push_back(part);
  }
  for (int n = 1; n <= kNACParts; ++n) {
    auto* part = new TPropStatusNAC(this);
    part->ZoneNum = n;
    fStatusNACs.push_back(part);
  }
}

// The parts are children of the status model and go with it.
TStatus::~TStatus() = default;

// Each part keeps its own reference, so a newly added part has to be bound here as well.
void TStatus::SetXMLStatus(const convstatusdoc::IXMLStatus& status) {
  fXMLStatus = status;
  fStatusPanel->XMLStatus = status;
  fStatusSystem->XMLStatus = status;
  for (TPropStatusNAC* part : fStatusNACs) part->XMLStatus = status;
  for (TPropStatusIDC* part : fStatusIDCs) part->XMLStatus = status;
}

TPropStatusIDC* TStatus::GetStatusIDC(int ZoneNum) const { return partAt(fStatusIDCs, ZoneNum); }
TPropStatusNAC* TStatus::GetStatusNAC(int ZoneNum) const { return partAt(fStatusNACs, ZoneNum); }
