#pragma once

#include <QString>

// The folder of the user's projects, built-in files and settings files: $QUENBY_HOME when
// set, else ~/.local/share/Quenby. No trailing separator.
QString QuenbyDataFolder();
