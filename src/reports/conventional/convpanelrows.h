#pragma once

// What the conventional panels' reports read of a panel dataset (one row for the panel
// document's root, with its zones, accounts and events as nested sets): which dialer the
// panel carries, and the print texts they share.

#include <QString>

#include "reports/frame/reportband.h"

class Dataset;

// The panel row's `Dialer_Model`, upper-cased and not trimmed, against the model's name
// upper-cased: a model with a leading blank, or empty, is neither dialer. False without a row.
bool IsBrellDACT(const Dataset* panel);
bool IsKorrDACT(const Dataset* panel);

// An account format: "42" prints "4/2", any other value unchanged.
QString FormatText(const QString& format);
PrintHandler OnFormatText();

// The panel row's field: the row under the cursor, or the first row once a walk has passed
// the end (a page header printed before the panel band). Empty without a row.
QString PanelText(const Dataset* panel, const QString& field);
