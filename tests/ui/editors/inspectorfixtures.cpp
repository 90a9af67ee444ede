/*
 * Gives the test property class its row settings: the range of Count, and for the other rows an
 * editor kind, in places with a caption or a greatest length. The second class gets an empty
 * block, so it adds no settings of its own.
 */
#include "ui/editors/inspectorfixtures.h"

// clang-format off
QUENBY_PROPERTY_META(TInspectorTestItem, meta) {
  using enum TBaseType;
  meta.Rows({
      {.name = "Count", .minValue = 1, .maxValue = 50, .rangeMessage = "Count must be between %d and %d"},
      {.name = "Notes", .editor = btMemo},
      {.name = "Phone", .editor = btPhone},
      {.name = "Dial", .editor = btModemPhone},
      {.name = "Code", .editor = btHex, .maxLength = 4},
      {.name = "Installed", .editor = btDate},
      {.name = "Start_Time", .editor = btTime},
      {.name = "Coder1", .caption = "Coder", .editor = btCoder},
      {.name = "IP1", .caption = "IP Address", .editor = btIP},
      {.name = "Mask1", .caption = "Subnet Mask", .editor = btSubnetMask},
      {.name = "Groups", .editor = btCorrelationZone},
      {.name = "Area", .editor = btZone, .maxLength = 2},
      {.name = "CID", .editor = btCID},
      {.name = "Banner", .editor = btCenter, .maxLength = 20},
      {.name = "DST", .editor = btDaylightSaving},
      {.name = "Armed", .editor = btCheckBox},
      {.name = "Item_Name", .editor = btName, .maxLength = 12},
      {.name = "Serial_Number", .editor = btSerialNumber},
      {.name = "Address", .editor = btIPAddress},
  });
  // The first row of a group stands for its four values: with 192, 168, 1 and 20 in IP1 to IP4,
  // the IP1 cell reads 192.168.1.20.
  meta.Hide({"Coder2", "Coder3", "Coder4", "IP2", "IP3", "IP4", "Mask2", "Mask3", "Mask4"});
}

QUENBY_PROPERTY_META(TInspectorOtherItem, meta) {}
// clang-format on
