#pragma once

#include <QString>

// The folder that holds projects, templates, built-in files and settings files:
// $QUENBY_HOME when set, else ~/.local/share/Quenby. Read anew on every call, without a
// closing "/"; it is not created here.
QString DataFolder();
