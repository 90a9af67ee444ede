// INI files and the form layouts kept in FORMS.INI: any file reads; a value written is read
// back after saving; a saved file saves again unchanged; a restored layout, saved and
// restored again, is the same layout.

#include <QFile>

#include "foundation/quenbyerror.h"
#include "foundation/settings/formlayout.h"
#include "foundation/settings/inifile.h"
#include "fuzzcheck.h"

namespace {

QByteArray contentOf(const QString& path) {
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::ReadOnly), "a saved file reads");
  return file.readAll();
}

// A form with a control of every kind that keeps a layout.
TLayoutControl control(const char* name, TLayoutKind kind) {
  TLayoutControl c;
  c.Name = name;
  c.Kind = kind;
  return c;
}

TLayoutForm sampleForm() {
  TLayoutForm form;
  form.ClassName = "TFormSample";
  form.Top = 10, form.Left = 20, form.Width = 300, form.Height = 200;
  TLayoutControl combo = control("cbo", TLayoutKind::ComboBox);
  TLayoutControl pages = control("pgc", TLayoutKind::PageControl);
  pages.PageCount = 3;
  pages.ActivePage = 0;
  TLayoutControl grid = control("grd", TLayoutKind::StringGrid);
  grid.ColumnLayout = true;
  grid.ColWidths = {64, 64, 64};
  TLayoutControl list = control("lvw", TLayoutKind::ListView);
  list.ColumnLayout = true;
  list.ColWidths = {50, 50};
  TLayoutControl panel = control("pnl", TLayoutKind::Other);
  panel.Aligned = true;
  panel.Top = 1, panel.Left = 2, panel.Width = 3, panel.Height = 4;
  panel.Children = {combo, grid};
  form.Children = {pages, list, panel, control("spl", TLayoutKind::Splitter)};
  return form;
}

bool sameLayout(const TLayoutControl& a, const TLayoutControl& b) {
  if (a.ItemIndex != b.ItemIndex || a.ActivePage != b.ActivePage || a.ColWidths != b.ColWidths ||
      a.Top != b.Top || a.Left != b.Left || a.Width != b.Width || a.Height != b.Height ||
      a.Children.size() != b.Children.size())
    return false;
  for (size_t i = 0; i < a.Children.size(); ++i)
    if (!sameLayout(a.Children[i], b.Children[i])) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = fuzzBytes(data, size);
  const QString path = fuzzFile("Fuzz.INI", bytes);
  {
    TIniFile ini(path);
    ini.ReadString("Fuzz", "Key", "");
    ini.ReadInteger("TFormSample", "State", -1);
    ini.WriteString("Fuzz", "Key", "80,120,45,");
    ini.EraseSection("Other");
    ini.UpdateFile();
  }
  const QByteArray first = contentOf(path);
  {
    TIniFile ini(path);
    FUZZ_CHECK(ini.ReadString("Fuzz", "Key", "") == "80,120,45,", "a written value reads back");
    ini.UpdateFile();
  }
  FUZZ_CHECK(contentOf(path) == first, "a saved file saves again unchanged");

  // The same bytes as the layout file of the data folder.
  fuzzFile("FORMS.INI", bytes);
  TLayoutForm restored = sampleForm();
  LoadFormLayout(restored, loAll);
  SaveFormLayout(restored, loAll);
  TLayoutForm again = sampleForm();
  LoadFormLayout(again, loAll);
  FUZZ_CHECK(again.WindowState == restored.WindowState && sameLayout(again, restored),
             "a restored layout, saved and restored, stays the same");
  return 0;
}
