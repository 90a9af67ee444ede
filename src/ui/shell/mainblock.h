#pragma once

#include <QString>

// The program's run after the application object exists: one instance per data folder, the
// channel from the name the program was started under, the main window and the message loop.
// Returns the program's exit status. A second start shows why it ends and changes nothing.
int RunMainBlock(const QString& exeName);

// The text and caption shown when another instance runs.
inline constexpr const char* kAlreadyRunningText =
    "Application is already running - you cannot start another instance!";
inline constexpr const char* kAlreadyRunningCaption = "Configuration Utility: Error";
// The text shown when the lock cannot be made: the data folder (its path in "%1") takes no file.
inline constexpr const char* kDataFolderNotWritableText =
    "The data folder \"%1\" cannot be written - the program cannot start.";
