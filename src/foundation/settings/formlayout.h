#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

class TIniFile;

// What a form's layout is made of, as plain data: a window adapter copies a form's state into
// these records, lets the routines below save or restore it, and applies the result back.

enum class TLayoutKind {
  Other,
  ComboBox,     // ItemIndex
  PageControl,  // ActivePage over PageCount pages
  StringGrid,   // ColWidths, kept only when ColumnLayout (the user may resize columns)
  ListView,     // ColWidths, kept only when ColumnLayout (report style)
  Splitter,
};

struct TLayoutControl {
  QString Name;
  TLayoutKind Kind = TLayoutKind::Other;
  bool Windowed = true;  // can hold children; only windowed controls are walked into
  bool Aligned = false;  // docked to an edge of its container or filling it
  int ItemIndex = -1;
  int ActivePage = -1;  // -1: no active page
  int PageCount = 0;
  bool ColumnLayout = false;
  QList<int> ColWidths;
  int Top = 0, Left = 0, Width = 0, Height = 0;
  std::vector<TLayoutControl> Children;
};

enum TFormWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

struct TLayoutForm : TLayoutControl {
  QString ClassName;  // names the form's section
  TFormWindowState WindowState = wsNormal;
};

// Option bits: which child layouts are kept. Every caller passes all of them.
enum : std::uint8_t {
  loItemIndex = 1,     // combo boxes
  loListViewCols = 2,  // report-style list views
  loGridCols = 4,      // string grids with resizable columns
  loSplitBounds = 8,   // aligned children of a container that holds a splitter
  loActivePage = 16,   // page controls
  loAll = 31,
};

// The layout file, FORMS.INI in the data folder.
QString FormsIniFileName();

// Rewrites the form's section of FORMS.INI: "State", the bounds when the state is normal,
// then the child layouts. Throws QuenbyError when the file cannot be written.
void SaveFormLayout(const TLayoutForm& form, std::uint8_t options);
// Restores what SaveFormLayout kept; a missing file or section changes nothing. A stored
// minimised state reopens as normal. Entries that do not fit the control (column widths
// that are no numbers, a page the control does not have) are ignored.
void LoadFormLayout(TLayoutForm& form, std::uint8_t options);

void SaveChildLayout(TIniFile& ini, const QString& section, const TLayoutControl& container,
                     std::uint8_t options);
void LoadChildLayout(const TIniFile& ini, const QString& section, TLayoutControl& container,
                     std::uint8_t options);

// Every column's width followed by ",": "80,120,45,".
QString ColWidthsToText(const QList<int>& widths);
// Sets the widths of the leading columns from such a text, stopping at the first empty item
// or when every column has its width. Returns false, changing nothing, when an item is not
// a number.
bool TextToColWidths(const QString& text, QList<int>& widths);
