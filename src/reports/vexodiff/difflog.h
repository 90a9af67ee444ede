#pragma once

#include <QLoggingCategory>

// The difference report's own diagnostic lines (the walk's counts and its duration, values
// that could not be read): "quenby.reports.vexodiff".
Q_DECLARE_LOGGING_CATEGORY(lcVexoDiff)
