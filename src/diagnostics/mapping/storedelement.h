#pragma once

// The elements of its panel's document that a device reads its stored properties from.

#include <map>
#include <pugixml.hpp>
#include <vector>

#include "documents/xml/xmlsweepahead.h"

class TPropDevice;
class XmlElement;

// The binding of the element the device reads its properties from, where it reads them from
// its panel's document; nullptr otherwise.
const XmlElement* StoredBinding(TPropDevice& device);
// Its element, only for reading through the tree; a null node where there is none.
pugi::xml_node StoredElement(TPropDevice& device);

// The stored elements of the devices (null ones passed over), for a sweep that reads them in
// this order.
XmlSweepAhead StoredElementsAhead(const std::vector<TPropDevice*>& devices);
// The same for the devices of a loop, in its order (by address).
XmlSweepAhead StoredElementsAhead(const std::map<int, TPropDevice*>& loop);
