/*
 * Copies window layouts between plain records and FORMS.INI, one section per form class. Saving
 * clears the form's section, writes the window state, bounds and child entries in memory, then
 * updates the file; loading reads the same keys and keeps the record's present value where an
 * entry is missing or is no number. Both directions walk the children recursively with the same
 * tests, so a change to one walk needs the same change in the other. Keys hold only a control's
 * own name, so nested controls of all levels share one flat set.
 */
#include "foundation/settings/formlayout.h"

#include <algorithm>

#include "foundation/settings/datafolder.h"
#include "foundation/settings/inifile.h"

namespace {

bool hasSplitter(const TLayoutControl& container) {
  return std::any_of(container.Children.begin(), container.Children.end(),
                     [](const TLayoutControl& c) { return c.Kind == TLayoutKind::Splitter; });
}

// The option bit has to match the kind: a string grid is not kept when only loListViewCols is set.
bool keepsColumns(const TLayoutControl& c, std::uint8_t options) {
  return c.ColumnLayout && ((c.Kind == TLayoutKind::StringGrid && (options & loGridCols)) ||
                            (c.Kind == TLayoutKind::ListView && (options & loListViewCols)));
}

struct BoundsKey {
  const char* suffix;
  int TLayoutControl::*field;
};
constexpr BoundsKey kBounds[] = {{".Top", &TLayoutControl::Top},
                                 {".Left", &TLayoutControl::Left},
                                 {".Width", &TLayoutControl::Width},
                                 {".Height", &TLayoutControl::Height}};

void saveControlBounds(TIniFile& ini, const QString& section, const TLayoutControl& c) {
  for (const BoundsKey& b : kBounds)
    ini.WriteInteger(section, c.Name + QLatin1String(b.suffix), c.*b.field);
}

void loadControlBounds(const TIniFile& ini, const QString& section, TLayoutControl& c) {
  // The zone editor's command panel grows 80 pixels upwards whenever its stored place is the
  // one it already has, the first opening included; once saved it comes back exactly.
  const bool commandPanel =
      section == QLatin1String("TFormZone") && c.Name == QLatin1String("pnlCommand");
  for (const BoundsKey& b : kBounds) {
    int& current = c.*b.field;
    int stored = ini.ReadInteger(section, c.Name + QLatin1String(b.suffix), current);
    // ReadInteger returns the current value when nothing is stored, which is how a first opening
    // gets here. A current Top of 300 and Height of 100 become 220 and 180, so the bottom edge
    // stays at 400. Once 220 and 180 are saved, they differ from a fresh 300 and 100 and are taken
    // as they are.
    if (commandPanel && stored == current) {
      if (b.field == &TLayoutControl::Top) stored -= 80;
      if (b.field == &TLayoutControl::Height) stored += 80;
    }
    current = stored;
  }
}

}  // namespace

QString FormsIniFileName() { return QuenbyDataFolder() + QStringLiteral("/FORMS.INI"); }

QString ColWidthsToText(const QList<int>& widths) {
  QString text;
  for (int w : widths) text += QString::number(w) + ',';
  return text;
}

bool TextToColWidths(const QString& text, QList<int>& widths) {
  // The work is done on a copy, so a bad item after good ones leaves widths untouched.
  QList<int> result = widths;
  QString rest = text;
  for (qsizetype column = 0; column < result.size(); ++column) {
    const qsizetype comma = rest.indexOf(',');
    // 0 means an empty item, -1 that no comma is left. With three columns, "80,,45," sets the
    // first to 80 and keeps the other two; a last number without its comma is not read.
    if (comma <= 0) break;
    bool ok = false;
    const int width = rest.left(comma).trimmed().toInt(&ok);
    if (!ok) return false;
    result[column] = width;
    rest.remove(0, comma + 1);
  }
  widths = result;
  return true;
}

void SaveChildLayout(TIniFile& ini, const QString& section, const TLayoutControl& container,
                     std::uint8_t options) {
  const bool splitter = hasSplitter(container);
  for (const TLayoutControl& child : container.Children) {
    // A page control with no active page (-1) is stored as page 0.
    if (child.Kind == TLayoutKind::ComboBox && (options & loItemIndex))
      ini.WriteInteger(section, child.Name + QStringLiteral(".ItemIndex"), child.ItemIndex);
    else if (child.Kind == TLayoutKind::PageControl && (options & loActivePage))
      ini.WriteInteger(section, child.Name + QStringLiteral(".ActivePage"),
                       std::max(child.ActivePage, 0));
    else if (keepsColumns(child, options))
      ini.WriteString(section, child.Name + QStringLiteral(".ColWidths"),
                      ColWidthsToText(child.ColWidths));
    // Not part of the chain above: a page control can have its own entry and also bounds and
    // children. The splitter must be a direct child of the same container; one deeper down does
    // not count.
    if (child.Windowed) {
      if (child.Aligned && splitter && (options & loSplitBounds))
        saveControlBounds(ini, section, child);
      SaveChildLayout(ini, section, child, options);
    }
  }
}

void LoadChildLayout(const TIniFile& ini, const QString& section, TLayoutControl& container,
                     std::uint8_t options) {
  const bool splitter = hasSplitter(container);
  for (TLayoutControl& child : container.Children) {
    if (child.Kind == TLayoutKind::ComboBox && (options & loItemIndex)) {
      child.ItemIndex =
          ini.ReadInteger(section, child.Name + QStringLiteral(".ItemIndex"), child.ItemIndex);
    } else if (child.Kind == TLayoutKind::PageControl && (options & loActivePage)) {
      const int page =
          ini.ReadInteger(section, child.Name + QStringLiteral(".ActivePage"), child.ActivePage);
      // With three pages, 0 to 2 pass, while a stored 3 leaves the present page as it is.
      if (page >= 0 && page < child.PageCount) child.ActivePage = page;
    } else if (keepsColumns(child, options)) {
      const QString text = ini.ReadString(section, child.Name + QStringLiteral(".ColWidths"), {});
      if (!text.isEmpty()) TextToColWidths(text, child.ColWidths);
    }
    if (child.Windowed) {
      if (child.Aligned && splitter && (options & loSplitBounds))
        loadControlBounds(ini, section, child);
      LoadChildLayout(ini, section, child, options);
    }
  }
}

void SaveFormLayout(const TLayoutForm& form, std::uint8_t options) {
  TIniFile ini(FormsIniFileName());
  const QString& section = form.ClassName;
  // Without this, bounds from an earlier normal state would stay beside a maximised one, as would
  // the entries of controls that no longer exist.
  ini.EraseSection(section);
  ini.WriteInteger(section, QStringLiteral("State"), form.WindowState);
  if (form.WindowState == wsNormal) {
    ini.WriteInteger(section, QStringLiteral("Top"), form.Top);
    ini.WriteInteger(section, QStringLiteral("Left"), form.Left);
    ini.WriteInteger(section, QStringLiteral("Height"), form.Height);
    ini.WriteInteger(section, QStringLiteral("Width"), form.Width);
  }
  if (options != 0) SaveChildLayout(ini, section, form, options);
  ini.UpdateFile();
}

void LoadFormLayout(TLayoutForm& form, std::uint8_t options) {
  const TIniFile ini(FormsIniFileName());
  const QString& section = form.ClassName;
  // -1 matches no state, so a form that was never saved keeps its window state and bounds.
  const int state = ini.ReadInteger(section, QStringLiteral("State"), -1);
  if (state == wsNormal || state == wsMinimized) {
    form.WindowState = wsNormal;
    // Height stands for all four bounds. A form saved minimised has none, so it reopens as normal
    // with the bounds the record already holds.
    if (ini.ValueExists(section, QStringLiteral("Height"))) {
      form.Height = ini.ReadInteger(section, QStringLiteral("Height"), form.Height);
      form.Width = ini.ReadInteger(section, QStringLiteral("Width"), form.Width);
      form.Top = ini.ReadInteger(section, QStringLiteral("Top"), form.Top);
      form.Left = ini.ReadInteger(section, QStringLiteral("Left"), form.Left);
    }
  } else if (state == wsMaximized) {
    form.WindowState = wsMaximized;
  }
  if (options != 0) LoadChildLayout(ini, section, form, options);
}
