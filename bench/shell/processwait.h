#pragma once

// The child mode of bench_shell: the program started again with this flag and a project name
// opens the largest panel of that project in a window of its own and reports the times.
#include <QString>

inline constexpr char kOpenChildFlag[] = "--open-child";
int RunOpenChild(const QString& projectName);
