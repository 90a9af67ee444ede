#pragma once

// What the option interlocks of both conventional families share: zones and NACs are wired
// in pairs (1 with 2, 3 with 4, ...), a pair's even zone can be a read-only copy of its odd
// zone, and copies move a fixed set of properties from one zone to its partner by name.

#include <QString>
#include <functional>
#include <initializer_list>
#include <vector>

#include "model/properties/propbase.h"

namespace zonepairs {

// The partner of zone n: n + 1 for an odd n, n - 1 for an even one.
inline int Partner(int n) { return n % 2 ? n + 1 : n - 1; }
// The even zone of n's pair.
inline int EvenZone(int n) { return n % 2 ? n + 1 : n; }

// The even zone of a class-A or cross-zone pair mirrors its partner: only its description
// stays editable.
void MarkEvenZone(TPropBase& zone);

// Takes an object's update handler away for the life of the guard and gives it back after, so
// that writes made to the object meanwhile start no interlock of their own.
class DetachedUpdate {
 public:
  explicit DetachedUpdate(TPropBase* object);
  ~DetachedUpdate();
  DetachedUpdate(const DetachedUpdate&) = delete;
  DetachedUpdate& operator=(const DetachedUpdate&) = delete;

 private:
  TPropBase* object_;
  TOnUpdateProperty handler_;
};

// A copy from one zone to its partner: the properties copied in order, then (when `fixed` is
// set) one property of the target set to a fixed value.
struct ZoneCopy {
  std::vector<const char*> properties;
  const char* fixed = nullptr;
  const char* fixedValue = nullptr;
};

// Copies the properties of `copy` from source to target with the target's update handler
// detached.
void CopyZone(const ZoneCopy& copy, TPropBase& source, TPropBase& target);

// The copies of each family and model.
extern const ZoneCopy kCopyBrellNACZone;
extern const ZoneCopy kCopyBrell502IDCZone;
extern const ZoneCopy kCopyBrell1004IDCZone;
extern const ZoneCopy kCopyKorrNACZone;
extern const ZoneCopy kCopyKorr502IDCZone;  // also the Korr302's
extern const ZoneCopy kCopyKorr1004IDCZone;

// "NAC_Zone_" + n, the row of an IDC zone that maps it to NAC n.
QString NACMapping(int n);

}  // namespace zonepairs
