#pragma once

// Relay events of repeated items that the owner addresses by the item's number instead of by
// the sender (NACs, system events, annunciators). A class using them overrides
// FireGetProperty and FireSetProperty with the two helpers below; the base events
// OnGetProperty and OnSetProperty are then never consulted.

#include "model/properties/propbase.h"

// Asks the owner when the event is assigned; the read then counts as answered.
inline bool FireNumberedGet(const TGetNumberedProperty& event, int number, const QString& propName,
                            QString& value) {
  if (!event) return false;
  value = event(number, propName);
  return true;
}

// Hands the property's current value as text to the owner; the owner's answer is not used.
inline void FireNumberedSet(TPropBase& object, const TSetNumberedProperty& event, int number,
                            const QString& propName) {
  if (event) event(number, propName, object.GetPropValue(propName));
}
