#pragma once

// The prepared pages as an RTF document, for word processors. Every page of the report is a
// page of the document, cut into strips down the page, each a table row of its exact height:
// a strip per printed line, its texts in cells at their places with their font, size, weight
// and colours, and a strip for each stretch between lines where the page's fills and frames
// change. Fills are the cells' own shading and frames their borders, never drawing objects,
// so every reader draws them behind the text. The document reads in the order the page does.

#include <QByteArray>

#include "reports/frame/reportpage.h"

QByteArray PreparedReportRtf(const PreparedReport& report);
