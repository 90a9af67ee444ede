#pragma once

// Process-wide values that many layers share, and the product channel of the program's name.
// Plain variables: everything that uses them runs on the user-interface thread.

#include <QString>

#include "foundation/types.h"

// The program folder (here: the data folder) with its closing "/"; set by the main window at
// start-up, empty before.
extern QString AppFolder;
// What "/" writes in the dates the program formats (the process-wide date separator): the
// separator of the user's short date format while null; the main window makes it "/" at
// start-up, so stored dates read month/day/year with slashes whatever the user's locale.
extern QChar DateSeparator;
// The help-topic folder of the panel family shown ("Brell_CONV/", "Brell_PLUS/", "Vexo/");
// cleared by the main window at start-up.
extern QString HelpTopicFolder;
// Name of the open project, handed to reports as the project name.
extern QString CurrentProjectName;
// Product channel of the running program, set once at start-up.
extern TChannel CurrentChannel;
// The Sefti-series sensor catalogue is in use.
extern bool SeftiSensors;
// A transmission test frequency that was held in days could not be converted to hours and was
// set to 6 hours (a dialer record read, or the upgrade of a panel file); whoever tells the user
// clears it.
extern bool TestFrequencyDefaulted;
// The selected panel model has four loops (see SetFourLoopPanel).
extern bool FourLoopPanel;

// The channel a program started under this file name belongs to: the file-name part, with
// or without ".EXE", compared ignoring letter case and reading "_" as "-". Any other name is
// `Harnel`.
TChannel ExeNameToChannel(const QString& fileName);

// FourLoopPanel = the panel type has four loops (Tarn1000, Pelm1000, Olvar4).
void SetFourLoopPanel(TPanelType panelType);
// Whether the model has four loops (the others of its family have two, or one).
bool IsFourLoopModel(TPanelType panelType);

// The short name of a device type as the current channel shows it: the Yorl channel calls
// its carbon-monoxide types "...COD" instead of "...COS". Compared exactly.
QString DeviceTypeNameForChannel(const QString& name);

// The short name shown for a device model: the first "Drosk_", then the first "Drosk2_", then
// the first "Tarn_" removed from the model's value name (letter case ignored), then shown as
// the current channel names it (DeviceTypeNameForChannel).
QString ModelDisplayName(const QString& modelName);

// The program's version as "major.minor.patch", at most five characters; it names the
// single-instance lock.
QString GetExeFileVersion();
