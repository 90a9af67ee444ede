#pragma once

#include "documents/xml/xmlelement.h"

// Writes the document of a bound element to `fileName` (empty: the file it belongs to);
// false when nothing is bound or writing fails, the document staying in memory, and then the
// reason, the file named, in `reason` when given.
bool SaveBoundDocument(const XmlElement& root, const QString& fileName = {},
                       QString* reason = nullptr);
