#pragma once

// Copies a window's remembered layout (its bounds and state, the choices of its combo boxes,
// the pages of its tab widgets, the column widths of its lists and the parts of its splitters)
// into the layout records kept in FORMS.INI, and back. Only named controls take part.

#include <QString>

#include "foundation/settings/formlayout.h"

class QWidget;

// The window's layout as records, under the section `className`.
TLayoutForm CaptureFormLayout(QWidget* form, const QString& className);
// Gives the window the layout of the records (controls missing from the window are skipped).
void ApplyFormLayout(QWidget* form, const TLayoutForm& layout);

// Reads the window's section of FORMS.INI and applies it; an unreadable or missing section
// leaves the window as it is.
void LoadWindowLayout(QWidget* form, const QString& className);
// Writes the window's layout to its section of FORMS.INI; a failure is shown to the user.
void SaveWindowLayout(QWidget* form, const QString& className);
