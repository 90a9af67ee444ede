#pragma once

// The header of the reports of the program's own documents (project, users, activity): the
// title centred, then "Date:" with the date and time, in a new band of that type (a page
// header, or a title band on the first page only).

#include <QString>

#include "reports/frame/reportband.h"

class ReportEngine;

ReportBand& AddAdminHeader(ReportEngine& engine, BandType type, const QString& title);
