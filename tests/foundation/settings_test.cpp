/*
 * Checks how the program keeps its users' state on disk: an INI file edited line by line, a
 * settings object read through typed accessors, and window layouts saved in the INI file. The
 * tests work under a temporary home folder. They put raw bytes in a file or store values through
 * the classes, then compare the bytes left on disk or read the values back, often through a second
 * object so that memory cannot stand in for the file. The layout tests build the same form twice:
 * one copy is changed and saved, and the other is loaded and must take over the changes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <algorithm>

#include "common/temphome.h"
#include "common/ordinaryuser.h"
#include "foundation/quenbyerror.h"
#include "foundation/settings/formlayout.h"
#include "foundation/settings/inifile.h"
#include "foundation/settings/reginiobj.h"

namespace {

// A file that cannot be opened reads as empty, so a comparison with expected content fails instead
// of stopping the test.
QByteArray readAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates, so the content replaces the whole file. The file is closed on
// return, which flushes it before the caller reads. A failed ASSERT here leaves this helper but
// not the calling test.
void writeAll(const QString& fileName, const QByteArray& content) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

// Googletest makes a new fixture object for each test, so a test cannot lean on what another one
// stored.
class Settings : public ::testing::Test {
 protected:
  TempHome home;
};

// Sections and keys are found whatever their case, and blanks around a key and its value are
// dropped on reading but stay in the file.
TEST_F(Settings, IniFileChangesOnlyWhatItWrites) {
  const QString name = home.file("FORMS.INI");
  writeAll(name,
           "; kept\r\n"
           "[TFormCorrelation]\r\n"
           "State=2\r\n"
           "lvMembers.ColWidths=80,120,45,\r\n"
           "\r\n"
           "[TFormZone]\r\n"
           "state=0\r\n"
           "  Weird Key = spaced value \r\n");
  TIniFile ini(name);
  EXPECT_EQ(ini.ReadString("tformcorrelation", "LVMEMBERS.colwidths", "-"), "80,120,45,");
  EXPECT_EQ(ini.ReadInteger("TFormZone", "State", -1), 0);
  EXPECT_EQ(ini.ReadString("TFormZone", "weird key", "-"), "spaced value");
  EXPECT_EQ(ini.ReadInteger("TFormZone", "Weird Key", -1), -1);  // not a number
  EXPECT_FALSE(ini.ValueExists("TFormZone", "Top"));
  EXPECT_FALSE(ini.ValueExists("TFormUserKeys", "State"));

  // Three kinds of write: a key that exists has its value replaced and keeps its stored spelling
  // ("state", not "STATE"); a new key goes after the last entry of its section, before the blank
  // line; a new section goes at the end.
  ini.WriteInteger("TFORMZONE", "STATE", 2);
  ini.WriteInteger("TFormCorrelation", "Top", 10);
  ini.WriteString("TFormUserKeys", "cbKey.ItemIndex", "3");
  ini.UpdateFile();

  // The comparison is byte for byte, so the comment, the blank line and the padded key have to
  // survive the save too.
  EXPECT_EQ(readAll(name),
            "; kept\r\n"
            "[TFormCorrelation]\r\n"
            "State=2\r\n"
            "lvMembers.ColWidths=80,120,45,\r\n"
            "Top=10\r\n"
            "\r\n"
            "[TFormZone]\r\n"
            "state=2\r\n"
            "  Weird Key = spaced value \r\n"
            "[TFormUserKeys]\r\n"
            "cbKey.ItemIndex=3\r\n");

  ini.EraseSection("tformzone");
  ini.UpdateFile();
  // Read through a new object, so the answers come from the file and not from what the first
  // object holds.
  const TIniFile again(name);
  EXPECT_FALSE(again.ValueExists("TFormZone", "State"));
  EXPECT_EQ(again.ReadInteger("TFormCorrelation", "Top", -1), 10);
  EXPECT_EQ(again.ReadString("TFormUserKeys", "cbKey.ItemIndex", "-"), "3");
}

// A form-layout file that is there but cannot be read is never replaced by one holding only
// the sections written since: the other windows' layouts would be lost.
TEST_F(Settings, IniFileKeepsEachLineBreakAsRead) {
  // Lines keep their own breaks, and stray carriage returns stay where they were, so a save
  // changes no line it did not write and a second save changes nothing.
  const QString name = home.file("Mixed.INI");
  // A last line without a line feed gets one before anything is added. With no break to follow, as
  // in the first case, added lines end in "\n". In the third the breaks are mixed, and the added
  // lines take "\r\n" like the line before them, not "\n" like the first.
  const struct {
    const char* stored;
    const char* saved;
  } cases[] = {
      {"\r\r", "\r\r\n[S]\nK=v\n"},
      {"; a\r\n[S]\nK=1\r\n\r", "; a\r\n[S]\nK=v\r\n\r\r\n"},
      {"[T]\nx=1\r\r\ny=2", "[T]\nx=1\r\r\ny=2\r\n[S]\r\nK=v\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    writeAll(name, c.stored);
    TIniFile ini(name);
    ini.WriteString("S", "K", "v");
    ini.UpdateFile();
    EXPECT_EQ(readAll(name), c.saved);
    // Loading and saving with nothing set must leave the bytes alone.
    TIniFile(name).UpdateFile();
    EXPECT_EQ(readAll(name), c.saved);
  }
}

TEST_F(Settings, IniFileThatCannotBeReadIsNotOverwritten) {
  const QString name = home.file("FORMS.INI");
  writeAll(name, "[TFormZone]\r\nState=2\r\n");
  QFile::setPermissions(name, QFile::WriteOwner);  // cannot be read
  // Root reads files whatever their permissions, so the attempt runs as an ordinary user. The file
  // may still be written, so a refusal has to come from the failed read and not from a failed
  // write.
  const int refused = asOrdinaryUser(home.path(), [&] {
    TIniFile ini(name);
    ini.WriteInteger("TFormCorrelation", "Top", 10);
    try {
      ini.UpdateFile();
    } catch (const QuenbyError&) {
      return 1;
    }
    return 0;
  });
  if (refused == kNoOrdinaryUser) GTEST_SKIP() << "root cannot become an ordinary user here";
  EXPECT_EQ(refused, 1);
  // Reading is allowed again first, since readAll would otherwise return nothing to an ordinary
  // user.
  QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(readAll(name), "[TFormZone]\r\nState=2\r\n");
}

TEST_F(Settings, DefaultsBeforeAnythingIsStored) {
  TRegIniObj reg;
  EXPECT_TRUE(reg.FileName().startsWith(home.path())) << reg.FileName().toStdString();
  EXPECT_EQ(FormsIniFileName(), home.path() + "/FORMS.INI");
  EXPECT_EQ(reg.LastUser(), "");
  EXPECT_EQ(reg.FirmwarePath(), home.path() + "/Firmware");
  EXPECT_FALSE(reg.Debug());
  EXPECT_FALSE(reg.HelpLinks());
  EXPECT_EQ(reg.LastSelZone(), 0);
}

// A flag is true for a whole number other than zero, -1 included. Text that is not a whole number
// gives false and 0: "1.5" is not cut down to 1, and "yes" is not true.
TEST_F(Settings, ValuesAreReadAsTheyAreStored) {
  TRegIniObj reg;
  const struct {
    const char* stored;
    bool flag;
    int number;
  } cases[] = {
      {"2", true, 2},    {"1", true, 1}, {"0", false, 0},   {"-1", true, -1},
      {"yes", false, 0}, {"", false, 0}, {"1.5", false, 0},
  };
  for (auto c : cases) {
    {
      // The inner scope matters: QSettings writes its pending changes at the latest when it is
      // destroyed, so the file is up to date before reg reads it.
      QSettings raw(reg.FileName(), QSettings::IniFormat);
      raw.setValue("Settings/Debug", c.stored);
      raw.setValue("Settings/LastSelCorr", c.stored);
    }
    EXPECT_EQ(reg.Debug(), c.flag) << c.stored;
    EXPECT_EQ(reg.LastSelCorr(), c.number) << c.stored;
  }
}

// What an object has read does not hide a later change: a value another object writes, or
// one edited by hand in the file (rewritten in place) or the file removed, is read at the
// next read.
TEST_F(Settings, AValueChangedElsewhereIsReadAtOnce) {
  TRegIniObj reg;
  TRegIniObj other;
  EXPECT_FALSE(reg.Debug());
  other.SetDebug(true);
  EXPECT_TRUE(reg.Debug());
  const struct {
    const char* content;
    bool debug;
    int zone;
  } edits[] = {
      {"[Settings]\nDebug=00\n", false, 0},
      {"[Settings]\nDebug=1\nDisplayPacket=1\n", true, 0},
      {"[Settings]\nDebug=0\nDisplayPacket=1\nLastSelZone=3\n", false, 3},
      {"[Settings]\nDebug=1\nDisplayPacket=1\nLastSelZone=12\n", true, 12},
  };
  // The file is rewritten four times in quick succession, at 20, 35, 49 and 50 bytes, so a reader
  // that went by the time stamp alone could miss a change.
  for (const auto& edit : edits) {
    writeAll(reg.FileName(), edit.content);
    EXPECT_EQ(reg.Debug(), edit.debug) << edit.content;
    EXPECT_EQ(reg.LastSelZone(), edit.zone) << edit.content;
  }
  // The last edit had Debug=1, so false here shows that the default returns once the file is gone.
  ASSERT_TRUE(QFile::remove(reg.FileName()));
  EXPECT_FALSE(reg.Debug());
  EXPECT_FALSE(other.DisplayPacket());
}

TEST_F(Settings, WrittenValuesComeBack) {
  TRegIniObj reg;
  reg.SetLastUser("Smith, J\u00e9r\u00f4me");
  reg.SetFirmwarePath("/srv/firmware images");
  reg.SetDiagnostics(true);
  reg.SetDisplayPacket(false);
  reg.SetLastSelUserKey(2);
  reg.SetLastSelZone(17);

  TRegIniObj other;  // nothing is cached: a second object sees the same store
  EXPECT_EQ(other.LastUser(), "Smith, J\u00e9r\u00f4me");
  EXPECT_EQ(other.FirmwarePath(), "/srv/firmware images");
  EXPECT_TRUE(other.Diagnostics());
  EXPECT_FALSE(other.DisplayPacket());
  EXPECT_EQ(other.LastSelUserKey(), 2);
  EXPECT_EQ(other.LastSelZone(), 17);

  // Flags are stored as "1" and "0", not as the "true" and "false" QSettings writes for a bool.
  QSettings raw(reg.FileName(), QSettings::IniFormat);
  EXPECT_EQ(raw.value("Settings/Diagnostics").toString(), "1");
  EXPECT_EQ(raw.value("Settings/DisplayPacket").toString(), "0");
}

// A zone editor: a combo box, a page control, a resizable grid and a report list view, and a
// command panel beside a splitter.
TLayoutForm zoneEditor() {
  TLayoutForm form;
  form.ClassName = "TFormZone";
  form.Top = 100, form.Left = 50, form.Width = 600, form.Height = 400;

  auto control = [](const char* name, TLayoutKind kind) {
    TLayoutControl c;
    c.Name = name;
    c.Kind = kind;
    return c;
  };
  TLayoutControl combo = control("cbZone", TLayoutKind::ComboBox);
  combo.ItemIndex = 0;
  TLayoutControl pages = control("pcZone", TLayoutKind::PageControl);
  pages.ActivePage = 0;
  // Three pages make 0 to 2 the valid page numbers; HandEditedEntries tries values on both sides
  // of that range.
  pages.PageCount = 3;
  TLayoutControl grid = control("sgMembers", TLayoutKind::StringGrid);
  grid.ColumnLayout = true;
  grid.ColWidths = {64, 64, 64};
  TLayoutControl list = control("lvEvents", TLayoutKind::ListView);
  list.ColumnLayout = true;
  list.ColWidths = {50, 50};
  TLayoutControl splitter = control("Splitter1", TLayoutKind::Splitter);
  splitter.Windowed = false;
  TLayoutControl command = control("pnlCommand", TLayoutKind::Other);
  command.Aligned = true;
  // The body takes 0 to 297 and the command panel 300 to 400, the bottom of the form. The tests
  // below count on these numbers.
  command.Top = 300, command.Width = 600, command.Height = 100;
  TLayoutControl body = control("pnlBody", TLayoutKind::Other);
  body.Aligned = true;
  body.Width = 600, body.Height = 297;
  // The lists hold copies, so a control must be complete before it is put in one; later changes go
  // through child().
  body.Children = {combo, pages, grid, list};
  form.Children = {body, splitter, command};
  return form;
}

// Walks down from the form one name at a time, so "pnlBody/cbZone" is the combo box inside the
// body panel. Names match exactly, case included, and each must exist at its level. The reference
// points into the form and lasts no longer than its lists do.
TLayoutControl& child(TLayoutForm& form, const QString& path) {
  TLayoutControl* c = &form;
  for (const QString& name : path.split('/'))
    c = &*std::find_if(c->Children.begin(), c->Children.end(),
                       [&](const TLayoutControl& x) { return x.Name == name; });
  return *c;
}

// The values set here differ from those zoneEditor() gives, so one that was not stored or not
// loaded shows up as its default.
TEST_F(Settings, FormLayoutRoundTrips) {
  TLayoutForm form = zoneEditor();
  form.Top = 20, form.Height = 500;
  child(form, "pnlBody/cbZone").ItemIndex = 4;
  child(form, "pnlBody/pcZone").ActivePage = 2;
  child(form, "pnlBody/sgMembers").ColWidths = {80, 120, 45};
  child(form, "pnlBody/lvEvents").ColWidths = {30, 200};
  child(form, "pnlCommand").Top = 250;
  child(form, "pnlCommand").Height = 150;
  SaveFormLayout(form, loAll);

  const QByteArray stored = readAll(FormsIniFileName());
  EXPECT_TRUE(stored.contains("sgMembers.ColWidths=80,120,45,\n")) << stored.constData();
  EXPECT_FALSE(stored.contains("Splitter1"));

  TLayoutForm reopened = zoneEditor();
  LoadFormLayout(reopened, loAll);
  EXPECT_EQ(reopened.Top, 20);
  EXPECT_EQ(reopened.Height, 500);
  EXPECT_EQ(child(reopened, "pnlBody/cbZone").ItemIndex, 4);
  EXPECT_EQ(child(reopened, "pnlBody/pcZone").ActivePage, 2);
  EXPECT_EQ(child(reopened, "pnlBody/sgMembers").ColWidths, QList<int>({80, 120, 45}));
  EXPECT_EQ(child(reopened, "pnlBody/lvEvents").ColWidths, QList<int>({30, 200}));
  // Stored away from its first place, the command panel comes back exactly.
  EXPECT_EQ(child(reopened, "pnlCommand").Top, 250);
  EXPECT_EQ(child(reopened, "pnlCommand").Height, 150);
  // Only aligned children beside a splitter keep their bounds.
  EXPECT_FALSE(stored.contains("cbZone.Top"));

  // Without the option bits no child entry is written or read.
  SaveFormLayout(zoneEditor(), 0);
  // The first save stored an ItemIndex, so its absence shows that a save also drops the form's
  // earlier entries instead of merging with them.
  EXPECT_FALSE(readAll(FormsIniFileName()).contains("ItemIndex"));
}

TEST_F(Settings, CommandPanelGrowsUpwardsUntilItsPlaceIsStored) {
  TLayoutForm form = zoneEditor();
  LoadFormLayout(form, loAll);  // nothing stored yet
  // The panel gains 80 in height and moves up by 80, from 300 and 100 to 220 and 180, so its
  // bottom edge stays at 400.
  EXPECT_EQ(child(form, "pnlCommand").Top, 220);
  EXPECT_EQ(child(form, "pnlCommand").Height, 180);
  EXPECT_EQ(child(form, "pnlBody").Height, 297);  // other panels keep their place

  SaveFormLayout(form, loAll);
  TLayoutForm reopened = zoneEditor();
  LoadFormLayout(reopened, loAll);
  // A stored place is taken as it is. Growing the panel once more would give 140 and 260.
  EXPECT_EQ(child(reopened, "pnlCommand").Top, 220);
  EXPECT_EQ(child(reopened, "pnlCommand").Height, 180);

  // The rule belongs to the zone editor only.
  TLayoutForm other = zoneEditor();
  // The class name decides whether the rule applies; the controls are the same, and nothing is
  // stored for this class either.
  other.ClassName = "TFormCorrelation";
  LoadFormLayout(other, loAll);
  EXPECT_EQ(child(other, "pnlCommand").Top, 300);
}

// A maximised window stores its state but not its bounds, so the Top of 5 is lost and the reopened
// form keeps its own 100. The entries of its child controls are stored all the same.
TEST_F(Settings, WindowStates) {
  TLayoutForm maximised = zoneEditor();
  maximised.WindowState = wsMaximized;
  maximised.Top = 5;
  child(maximised, "pnlBody/cbZone").ItemIndex = 2;
  SaveFormLayout(maximised, loAll);
  const TIniFile ini(FormsIniFileName());
  EXPECT_EQ(ini.ReadInteger("TFormZone", "State", -1), 2);
  EXPECT_FALSE(ini.ValueExists("TFormZone", "Top"));
  TLayoutForm reopened = zoneEditor();
  LoadFormLayout(reopened, loAll);
  EXPECT_EQ(reopened.WindowState, wsMaximized);
  EXPECT_EQ(reopened.Top, 100);
  EXPECT_EQ(child(reopened, "pnlBody/cbZone").ItemIndex, 2);

  // A stored state of 1 opens as a normal window, even over a form that was maximised. With no
  // bounds in the file the form keeps its own.
  writeAll(FormsIniFileName(), "[TFormZone]\nState=1\n");
  TLayoutForm minimised = zoneEditor();
  minimised.WindowState = wsMaximized;
  LoadFormLayout(minimised, loAll);
  EXPECT_EQ(minimised.WindowState, wsNormal);
  EXPECT_EQ(minimised.Top, 100);
  EXPECT_EQ(minimised.Height, 400);
}

TEST_F(Settings, HandEditedEntries) {
  // A width counts only once a comma ends it: "80,120" sets the first column and leaves the second
  // at 64. An empty width ends the list, widths beyond the last column are ignored, and one that
  // is not a number voids the whole entry, so "80,wide,45," does not even set 80.
  const struct {
    const char* entries;
    QList<int> grid;
    int page;
  } cases[] = {
      {"sgMembers.ColWidths=80,,45,\n", {80, 64, 64}, 0},
      {"sgMembers.ColWidths=80,120,45,70,90,\n", {80, 120, 45}, 0},
      {"sgMembers.ColWidths=80,120\n", {80, 64, 64}, 0},
      {"sgMembers.ColWidths=80,wide,45,\n", {64, 64, 64}, 0},
      {"sgMembers.ColWidths=\n", {64, 64, 64}, 0},
      {"pcZone.ActivePage=1\n", {64, 64, 64}, 1},
      {"pcZone.ActivePage=3\n", {64, 64, 64}, 0},
      {"pcZone.ActivePage=-2\n", {64, 64, 64}, 0},
      {"pcZone.ActivePage=first\n", {64, 64, 64}, 0},
  };
  for (const auto& c : cases) {
    writeAll(FormsIniFileName(), QByteArray("[TFormZone]\nState=0\n") + c.entries);
    TLayoutForm form = zoneEditor();
    // A bad entry must not keep the window from opening, so loading falls back to the form's own
    // values without throwing.
    EXPECT_NO_THROW(LoadFormLayout(form, loAll)) << c.entries;
    EXPECT_EQ(child(form, "pnlBody/sgMembers").ColWidths, c.grid) << c.entries;
    EXPECT_EQ(child(form, "pnlBody/pcZone").ActivePage, c.page) << c.entries;
  }
}

}  // namespace
