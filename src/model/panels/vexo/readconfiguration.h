#pragma once

// What becomes of a configuration read from an addressable panel once the user accepts it as
// the project's: the read configuration replaces the project's panel file, keeping what
// belongs to the project rather than the panel, and the devices are brought into line with
// the catalogue and with the rules of newer database versions.

class TVexoPanel;

// Makes the configuration read (`ActualPanel`, the panel's ".ACT") the project's panel
// (`Panel`, its ".XML"):
// - the project panel's name, password, connection type and model are kept;
// - two-address devices of both panels are paired;
// - the read panel takes the project's contact and its modem, COM-port and TCP/IP settings;
// - the read panel is saved as the ".ACT" file, which then replaces the panel file, and
//   `Panel` opens the panel file again, the four kept values written back into it.
// Throws QuenbyError, with the project's panel file left as it was, when the ".ACT" file
// cannot be saved or cannot replace the panel file; when the replaced file cannot be opened
// again, the error names it.
void OverwritePanelWithRead(TVexoPanel& Panel, TVexoPanel& ActualPanel);

// What belongs to the project rather than the panel, copied from the project's panel into the
// panel as read: its contact and its modem, COM-port and TCP/IP settings.
void CopyProjectSettingsIntoRead(TVexoPanel& Panel, TVexoPanel& ActualPanel);

// Applies the device catalogue to every device of `Panel` again after a read. Below database
// version 20, supervisory smoke detectors lose their pre-alarm, and photo-heat detectors
// configured as smoke-verified (which newer panels refuse) become their model's smoke-heat
// type with its defaults, keeping the base and follow settings of the detector read at that
// address in `ActualPanel` (may be null). The UL 864 notice is shown once when a device was
// changed so. Does nothing without a panel or without the device catalogue.
void ApplyDefaultsAfterRead(TVexoPanel* Panel, TVexoPanel* ActualPanel);
