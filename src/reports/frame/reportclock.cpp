/*
 * Keeps one replaceable clock, built on first use, which ReportNow() asks anew at each call.
 */
#include "reports/frame/reportclock.h"

namespace {
ReportClock& installed() {
  static ReportClock clock;
  return clock;
}
}  // namespace

QDateTime ReportNow() {
  const ReportClock& clock = installed();
  return clock ? clock() : QDateTime::currentDateTime();
}

void SetReportClock(ReportClock clock) { installed() = std::move(clock); }
