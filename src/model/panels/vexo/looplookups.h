#pragma once

// What moving and deleting devices look up in one loop of an addressable panel: which devices
// name each address as their next, and which device elements of the document read as each
// address. Each is kept with what it was read from (the document's revision or touch log, the
// panel's count of device list changes and of Next_Address writes) and read again once any of
// them changed (the elements: caught up with the elements the log names where it can), so that
// what it answers is what reading every device or element would answer.

#include <QHash>
#include <QList>
#include <map>
#include <pugixml.hpp>

#include "documents/xml/xmldocument.h"

class TPropDevice;

struct TLoopLookups {
  struct NextAddresses {
    bool built = false;
    unsigned long long revision = 0;
    unsigned long long deviceListChanges = 0;
    unsigned long long nextAddressWrites = 0;
    // By the address named as next: the devices naming it, by their own address.
    std::map<int, std::map<int, TPropDevice*>> devices;
    QHash<TPropDevice*, int> nextOf;
  };
  struct Elements {
    bool built = false;
    XmlDocument::TouchMark mark;  // the document's touch log when last brought up to date
    // By the address an element's Address reads as: those elements, in document order.
    QHash<int, QList<pugi::xml_node>> nodes;
    // The address each element of `nodes` is kept under.
    QHash<const void*, int> addressOf;
  };

  NextAddresses next;
  Elements detectors;
  Elements modules;
};
