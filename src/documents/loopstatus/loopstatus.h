#pragma once

#include "documents/xml/xmlelement.h"

// The loop-status history of an addressable panel (".DLS"): every distinct loop status the
// panel reported, newest first, each as its status bytes B1 to B21 in decimal. Items written
// for a panel of two loops carry only B1 to B8. The last item of a new document is an
// all-zero baseline that the first real status is compared with.
namespace loopstatusdoc {

// One status, with the moment it was first received (a day count since 30 December 1899 with
// a decimal point, or "N/A"). A status byte that is missing or empty reads as 0.
class TXMLLoopStatusItemType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(DateTime, Ansi, Text)
  QUENBY_XML_ATTR(B1, Int, Guarded)
  QUENBY_XML_ATTR(B2, Int, Guarded)
  QUENBY_XML_ATTR(B3, Int, Guarded)
  QUENBY_XML_ATTR(B4, Int, Guarded)
  QUENBY_XML_ATTR(B5, Int, Guarded)
  QUENBY_XML_ATTR(B6, Int, Guarded)
  QUENBY_XML_ATTR(B7, Int, Guarded)
  QUENBY_XML_ATTR(B8, Int, Guarded)
  QUENBY_XML_ATTR(B9, Int, Guarded)
  QUENBY_XML_ATTR(B10, Int, Guarded)
  QUENBY_XML_ATTR(B11, Int, Guarded)
  QUENBY_XML_ATTR(B12, Int, Guarded)
  QUENBY_XML_ATTR(B13, Int, Guarded)
  QUENBY_XML_ATTR(B14, Int, Guarded)
  QUENBY_XML_ATTR(B15, Int, Guarded)
  QUENBY_XML_ATTR(B16, Int, Guarded)
  QUENBY_XML_ATTR(B17, Int, Guarded)
  QUENBY_XML_ATTR(B18, Int, Guarded)
  QUENBY_XML_ATTR(B19, Int, Guarded)
  QUENBY_XML_ATTR(B20, Int, Guarded)
  QUENBY_XML_ATTR(B21, Int, Guarded)

  // Status byte n (1 to 21) by number; raises the list index error outside.
  int Get_B(int n) const;
  void Set_B(int n, int value) const;
};

// The root <LoopStatus>: the moment of the last decoded reply and the panel's identity
// numbers, then the items (item 0 the newest).
class TXMLLoopStatusType : public XmlElement {
 public:
  using XmlElement::XmlElement;
  QUENBY_XML_ATTR(LastUpdate, Ansi, Text)
  QUENBY_XML_ATTR(PanelType, Int, Guarded)
  QUENBY_XML_ATTR(PanelDBRev, Int, Guarded)
  QUENBY_XML_ATTR(DACTDBRev, Int, Guarded)
  QUENBY_XML_ATTR(OHReceiverRev, Int, Guarded)
  QUENBY_XML_ATTR(OPNotifierRev, Int, Guarded)
  QUENBY_XML_ATTR(LoopDeviceRev, Int, Guarded)
  QUENBY_XML_ATTR(PseudoDeviceRev, Int, Guarded)
  QUENBY_XML_ATTR(Unattended, Int, Guarded)
  QUENBY_XML_ATTR(PanelBrand, Int, Guarded)
  QUENBY_XML_ATTR(PanelOptions, Int, Guarded)
  QUENBY_XML_ITEMS(LoopStatusItem, TXMLLoopStatusItemType)
};

// The number of status bytes an item of the four-loop layout carries.
inline constexpr int kLoopStatusBytes = 21;

// Opens a loop-status history; a missing or unreadable file, or a root other than
// LoopStatus, raises.
TXMLLoopStatusType LoadLoopStatus(const QString& fileName);

}  // namespace loopstatusdoc
