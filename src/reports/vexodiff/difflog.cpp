/*
 * Defines the report's logging category, which lets warnings through by default.
 */
#include "reports/vexodiff/difflog.h"

Q_LOGGING_CATEGORY(lcVexoDiff, "quenby.reports.vexodiff", QtWarningMsg)
