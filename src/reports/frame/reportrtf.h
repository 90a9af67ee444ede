#pragma once

// The prepared pages as an RTF document, for word processors. Every page of the report is a
// page of the document: its texts stand on lines at their height on the page, each text at a
// tab stop where it starts (or ends, or is centred) with its font, size, weight and colours;
// fills and frames are drawing shapes placed on the page behind the texts. Texts that share a
// printed line are one paragraph, so the document reads in the order the page does.

#include <QByteArray>

#include "reports/frame/reportpage.h"

QByteArray PreparedReportRtf(const PreparedReport& report);
