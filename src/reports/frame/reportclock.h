#pragma once

#include <QDateTime>
#include <functional>

// The clock that the reports' "Date:" headers read: the system clock unless a test (or a
// caller that prints for a fixed moment) installs another.
using ReportClock = std::function<QDateTime()>;

QDateTime ReportNow();
// Installs a clock; an empty one goes back to the system clock.
void SetReportClock(ReportClock clock);
