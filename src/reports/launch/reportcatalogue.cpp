#include "reports/launch/reportregistry.h"

// One line per report of the program: its kind and its maker.
void RegisterReports(ReportRegistry&) {}
