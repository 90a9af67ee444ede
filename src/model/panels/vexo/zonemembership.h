#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "foundation/common/prompt.h"
#include "model/properties/deviceenums.h"
#include "model/properties/propenums.h"

class TPropDevice;
class TPropVexoZone;
class TVexoPanel;

// The zones of an addressable panel's input devices as the zone editor moves them: which
// element of a device an entry of the available list stands for, which property (`Zone` or
// `SecZone`) holds that element's zone, and the rules of an addition (one zone per element,
// the releasing-module stop, the refused remote-control types). Windows show the lists and
// answer the questions through the handlers; every membership change is made here.

// Zone masks are 64-bit numbers, bit N-1 standing for zone N (at most 32 zones). Files of the
// earlier program stored zone 32 as a negative 32-bit number; it reads as zone 32.
qint64 ReadZoneMask(qint64 stored);
// The lowest zone of a mask (1 ... 32), 0 when none is set.
int LowestZoneOf(qint64 mask);
// The mask of one zone (1 ... 32); 0 outside.
qint64 ZoneBit(int zone);

// The element of a device that one list entry stands for.
struct TZoneElement {
  bool secondary = false;  // its zone is in `SecZone` (else `Zone`)
  QString memberText;      // the member entry's text; empty for a single-element device
};

// The element of `device` named by the available list's description of the entry.
TZoneElement ZoneElementOf(const TPropDevice& device, const QString& description);
// The member entries of a device whose first and/or second element is in a relation: one text
// per element (model name and suffix), an empty text standing for a device that takes part as
// a whole (which has a first element only).
QStringList ElementEntriesOf(const TPropDevice& device, bool inFirst, bool inSecond);
// The member entries a device has in zone `zone`: one text per element in that zone, an empty
// text standing for the device itself.
QStringList ZoneMemberEntriesOf(const TPropDevice& device, int zone);

// The lowest correlation group that zone `zone` is an input of and that a user key acts on;
// 0 when none. Releasing modules cannot be put into such a zone.
int UserKeyCorrelationOfZone(TVexoPanel& panel, int zone);
// Remote-control device types: they never belong to a zone.
bool IsZoneRefusedType(const TPropDevice& device);

// The entries of the available inputs a detector is offered as: its two element texts for the
// heat/smoke device types and the two-element CO models, none (one entry, the device itself)
// for every other device.
QStringList AvailableElementsOf(const TPropDevice& device);
// The heat/smoke device types, whose detectors are offered as a "-HEAT" and a "-SMOKE" entry.
bool IsHeatSmokeType(TDeviceTypes type);
// The detectors with a CO element: the two-element CO models and the CO-only ones.
bool IsCOElementModel(TDeviceModel model);
// Modules without a device type that can only be outputs until one is chosen.
bool IsUnassignedModule(const TPropDevice& device);
// Gives the zone its type and resets its first event notification to that type's defaults.
void ApplyZoneType(TPropVexoZone& zone, TVexoZoneType type);

// One selected entry of the available list.
struct TZoneCandidate {
  TPropDevice* device = nullptr;
  QString description;
};

// Puts the selected entries into one zone, in list order.
class TZoneAddition {
 public:
  TZoneAddition(TVexoPanel& panel, int zone, int zoneCount);

  // ---- What the window does (all optional) ----
  // The one-zone question; `several` offers No to All and Yes to All besides Yes and No.
  // Without a handler every question is answered No.
  std::function<Prompt::Button(const QString& text, bool several)> OnAsk;
  // A refusal or the releasing-module stop.
  std::function<void(const QString& text)> OnMessage;
  // Shows the element among the zone's members; false when it is there already (then the
  // element is left as it is). Without a handler an element already in the zone counts as
  // shown.
  std::function<bool(TPropDevice* device, const QString& memberText)> OnAddMember;
  // The element left zone `fromZone` for this one.
  std::function<void(TPropDevice* device, int fromZone)> OnMovedFrom;
  // The entry was dealt with (added or already there); the window deselects it.
  std::function<void(const TZoneCandidate& item)> OnDone;

  // Runs the addition. Returns the number of elements that joined the zone.
  int Add(const std::vector<TZoneCandidate>& items);

  // The one-zone question for a device whose element is in zone `fromZone`.
  static QString QuestionText(const TPropDevice& device, int fromZone);

 private:
  TVexoPanel& panel_;
  int zone_;
  int zoneCount_;
};
