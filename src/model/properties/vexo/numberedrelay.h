#pragma once

// Relay of repeated items that the owner addresses by the item's number instead of by the
// sender (NACs, system events, annunciators). QUENBY_NUMBERED_RELAY, in the class body,
// declares the item's number and its two numbered events under the names given, and
// overrides FireGetProperty and FireSetProperty to call them; the base events OnGetProperty
// and OnSetProperty are then never consulted. The text handed to the owner on a write is the
// class's relayText.
//
//   QUENBY_NUMBERED_RELAY(ZoneNum, OnGetNACZone, TGetNACZoneProperty,
//                         OnSetNACZone, TSetNACZoneProperty)
//
// A class whose ancestor already declares the number and relays through events of its own
// uses QUENBY_NUMBERED_RELAY_EVENTS, which declares the events and the overrides only.

#include "model/properties/propbase.h"

#define QUENBY_NUMBERED_RELAY(Number, OnGet, GetType, OnSet, SetType) \
  int Number = 0;                                                     \
  QUENBY_NUMBERED_RELAY_EVENTS(Number, OnGet, GetType, OnSet, SetType)

#define QUENBY_NUMBERED_RELAY_EVENTS(Number, OnGet, GetType, OnSet, SetType)         \
  GetType OnGet;                                                                     \
  SetType OnSet;                                                                     \
  /* Asks the owner when the event is assigned; the read then counts as answered. */ \
  bool FireGetProperty(const QString& propName, QString& value) override {           \
    if (!OnGet) return false;                                                        \
    value = OnGet(Number, propName);                                                 \
    return true;                                                                     \
  }                                                                                  \
  /* Hands the property's text to the owner; the owner's answer is not used. */      \
  void FireSetProperty(const QString& propName) override {                           \
    if (OnSet) OnSet(Number, propName, relayText(propName));                         \
  }
