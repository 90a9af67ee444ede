#pragma once

// The child mode of bench_shell: the program started again with this flag, a project name and
// the number of later opens opens the largest panel of that project in a window of its own and
// reports the times.
#include <QString>
#include <string>
#include <vector>

inline constexpr char kOpenChildFlag[] = "--open-child";
int RunOpenChild(const QString& projectName, int laterOpens);
// Writes the project that the child opens into a data folder that stays (QUENBY_HOME of a
// child run by hand).
inline constexpr char kWriteOpenFolderFlag[] = "--write-open-folder";
int WriteOpenFolder(const QString& target);
// The floor of the open: bare pugixml parsing the panel files `repeats` times in a fresh
// process.
inline constexpr char kParseChildFlag[] = "--parse-child";
int RunParseChild(int repeats, const std::vector<std::string>& files);
