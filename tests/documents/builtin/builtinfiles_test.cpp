// The table of built-in files and the writing at start-up: what is written in which
// channel, stamped with the program's time, and what is kept.
#include "documents/builtin/builtinfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <set>

#include "common/errortext.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "documents/vexotestfiles.h"
#include "documents/xml/xmldocument.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"

namespace {

// The program time handed to the writers: 1 March 2024, 09:00 local time, packed into 32 bits.
// Stamped files get it as their modification time, so a file's stamp compared with it tells older,
// current and later edited files apart.
const uint32_t kProgram =
    DateTimeToFileStamp(QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::LocalTime));

QStringList fileNamesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The data-folder files that a start-up in the channel writes now.
QStringList startupFiles(bool addressable) {
  // The order counts: the written list is compared with this one unsorted. These 17 names go with
  // rows 1 to 17 of the table, and the two XML files at the end are the ones that carry no program
  // time.
  QStringList names{"ConvPanel.xtr",       "KorrPanel.xtr",    "History.xtr",
                    "PanelStatus.xtr",     "Project.xtr",      "User.xtr",
                    "WalkTest.xtr",        "Activity.xtr",     "Device.xtr",
                    "HistoryVexo.xtr",     "WalkTestVexo.xtr", "DeviceStatusVexo.xtr",
                    "SensitivityVexo.xtr", "VexoPanel.xtr",    "ProjectValidationVexo.xtr",
                    "Activity.XML",        "Users.XML"};
  // These 32 names go with rows 18 to 49, so an addressable channel starts with 17 + 32 = 49
  // files.
  if (addressable)
    names << "tblModels.XML"
          << "tblModelsSefti.XML"
          << "tblDeviceTypes.XML"
          << "tblDeviceTypeLists.XML"
          << "tblModelAddress.XML"
          << "tblModelProperties.XML"
          << "tblPropertyLists.XML"
          << "tblPropertyTypes.XML"
          << "tblPropertyValues.XML"
          << "DeviceStateBits_Lookup.XML"
          << "DeviceStateBits_4Loop_Lookup.XML"
          << "InternalSensorTroubleBits_Lookup.XML"
          << "InternalModuleTroubleBits_Lookup.XML"
          << "LoopStatus_Lookup.XML"
          << "LoopStatus_4Loop_Lookup.XML"
          << "MappingErrors_Lookup.XML"
          << "MessageCounters_Lookup.XML"
          << "SystemStatus_Lookup.XML"
          << "InternatlPoints.XML"
          << "DeviceStateBits_Lookup_FromXML.XTR"
          << "DeviceStateBits_4Loop_Lookup_FromXML.XTR"
          << "InternalSensorTroubleBits_Lookup_FromXML.XTR"
          << "InternalModuleTroubleBits_Lookup_FromXML.XTR"
          << "DeviceStatus_FromXML.XTR"
          << "DeviceStatus_ToXML.XTR"
          << "LoopStatus_History_FromXML.XTR"
          << "LoopStatus_History_ToXML.XTR"
          << "LoopStatus_Lookup_FromXML.XTR"
          << "LoopStatus_4Loop_Lookup_FromXML.XTR"
          << "MappingErrors_Lookup_FromXML.XTR"
          << "MessageCounters_Lookup_FromXML.XTR"
          << "SystemStatus_Lookup_FromXML.XTR";
  return names;
}

QStringList baseNames(const QStringList& paths) {
  QStringList names;
  for (const QString& p : paths) names << QFileInfo(p).fileName();
  return names;
}

// An open project version "Lab/01_00_00" in a fresh data folder.
class BuiltinPanelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(folder));
    VexoFiles().SetPropProject(&version);
  }
  // VexoFiles() outlives the test, but version is destroyed with the fixture. Without this reset
  // the shared object would keep a pointer to a dead member.
  void TearDown() override { VexoFiles().SetPropProject(nullptr); }

  TempHome home;
  // Members are built in the order declared: home gives the path for folder, and folder the one
  // for version, so the three lines must stay in this order. The closing slash lets the tests
  // append a file name directly.
  const QString folder = home.file("Projects/Lab/01_00_00/");
  FixedFolder version{folder};
};

}  // namespace

TEST(BuiltinFiles, TableRows) {
  const auto files = BuiltinFiles();
  ASSERT_EQ(files.size(), 74u);
  TempHome home;
  std::set<QString> names;
  for (const TBuiltinFile& f : files) {
    const int row = f.row;
    // Compares addresses, not contents: the lookup by number has to return the very element of the
    // table. So files must be a view of the table, since the elements of a copy would have
    // addresses of their own.
    EXPECT_EQ(&BuiltinFile(row), &f);
    // Rows 16 and 17 are the gap in the start-up rows: they are written without the program's time
    // and are not replaced when older. Rows 50 and 51 are stamped too, but belong to neither
    // start-up group, as the two checks on f.when below show.
    const bool stamped = (row >= 1 && row <= 15) || (row >= 18 && row <= 51);
    EXPECT_EQ(f.rule == TBuiltinRule::IfOlder, stamped) << row;
    EXPECT_EQ(f.when == TBuiltinWhen::Startup, row <= 17) << row;
    EXPECT_EQ(f.when == TBuiltinWhen::StartupAddressable, row >= 18 && row <= 49) << row;
    // Up to row 51 a file name needs no arguments, so empty ones will do. The later rows take a
    // project, panel or macro name.
    if (row > 51) continue;
    // The data-folder files: one name each, none twice, and every text is a well-formed
    // document.
    const QStringList fileNames = f.fileNames({});
    ASSERT_EQ(fileNames.size(), 1) << row;
    EXPECT_TRUE(fileNames[0].startsWith(VexoFiles().AppPath())) << row;
    EXPECT_TRUE(names.insert(fileNames[0]).second) << fileNames[0].toStdString();
    ASSERT_TRUE(f.text) << row;
    EXPECT_NO_THROW(XmlDocument::parse(f.text({}).toLatin1())) << row;
  }
  EXPECT_EQ(errorText([] { BuiltinFile(75); }), "No built-in file 75");
  EXPECT_EQ(errorText([] { BuiltinFile(0); }), "No built-in file 0");
}

TEST(BuiltinFiles, FirstStartWritesTheChannelsFilesAndASecondNothing) {
  for (TChannel channel : {TChannel::Harnel, TChannel::Mavro, TChannel::Tarn, TChannel::Vexo_Tarn,
                           TChannel::Vexo_Mavro, TChannel::Vexo_Yorl, TChannel::Vexo_Fennic}) {
    // Relies on the order of the enum: the Vexo_ channels come after Harnel, Mavro and Tarn.
    const bool addressable = channel >= TChannel::Vexo_Tarn;
    TempHome home;
    const QStringList written = WriteStartupFiles(channel, kProgram);
    EXPECT_EQ(baseNames(written), startupFiles(addressable)) << enumToStr(channel).toStdString();
    QStringList expected = startupFiles(addressable);
    // The folder listing comes sorted by name, the written list in table order, so the expected
    // names are sorted only for this second comparison.
    expected.sort();
    EXPECT_EQ(fileNamesIn(home.path()), expected);
    for (const QString& name : written) {
      const bool stamped = !name.endsWith("Activity.XML") && !name.endsWith("Users.XML");
      EXPECT_EQ(FileStamp(name) == kProgram, stamped) << name.toStdString();
    }
    // The second start finds each stamped file equal to the program's time, thus not older, and
    // the two unstamped ones present, so nothing is due.
    EXPECT_EQ(WriteStartupFiles(channel, kProgram), QStringList());
  }
}

TEST(BuiltinFiles, AFileEditedAfterInstallingIsKeptAnOlderOneReplaced) {
  TempHome home;
  WriteStartupFiles(TChannel::Vexo_Tarn, kProgram);
  const QString edited = VexoFiles().LoopStatus_LookupFile();
  const QString older = VexoFiles().MappingErrors_LookupFile();
  const QString users = VexoFiles().UserFileName();
  for (const QString& name : {edited, older, users}) WriteTextFile(name, QStringLiteral("mine"));
  QFile file(older);
  // setFileTime needs an open file. Read-only is enough and keeps the text "mine", which opening
  // for writing alone would cut to nothing.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::LocalTime),
                               QFileDevice::FileModificationTime));
  file.close();

  // Three files hold "mine", and one comes back. The edited one carries the time of this run,
  // later than the program's; the users file is kept because it exists, whatever its time; only
  // the one set back to 2023 is older and is replaced.
  EXPECT_EQ(WriteStartupFiles(TChannel::Vexo_Tarn, kProgram), QStringList{older});
  EXPECT_EQ(readFile(edited), "mine");
  EXPECT_EQ(readFile(users), "mine");
  EXPECT_TRUE(readFile(older).startsWith("<?xml"));
  EXPECT_EQ(FileStamp(older), kProgram);

  // A newer program replaces every stamped file once, and stamps it anew.
  const uint32_t newer = kProgram + (1u << 25);  // a year later
  const QStringList refreshed = WriteStartupFiles(TChannel::Vexo_Tarn, newer);
  // 49 files less the two unstamped ones and the edited one makes 46. The count includes the file
  // refreshed just above, which now bears the earlier program time.
  EXPECT_EQ(refreshed.size(), startupFiles(true).size() - 2 - 1);  // not the logs, not `edited`
  EXPECT_EQ(FileStamp(older), newer);
}

// Whether a start-up row may write agrees with what writing it then does, with its files
// current, missing, older than the program or edited after it: a row told current writes
// nothing, and a stamped row told it may write writes.
TEST(BuiltinFiles, AStartupRowMayWriteExactlyWhenWritingItWrites) {
  TempHome home;
  WriteStartupFiles(TChannel::Vexo_Tarn, kProgram);
  ASSERT_TRUE(QFile::remove(VexoFiles().MappingErrors_LookupFile()));
  QFile older(VexoFiles().ModelsFile());
  ASSERT_TRUE(older.open(QIODevice::ReadOnly));
  ASSERT_TRUE(older.setFileTime(QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::LocalTime),
                                QFileDevice::FileModificationTime));
  older.close();
  WriteTextFile(VexoFiles().LoopStatus_LookupFile(), QStringLiteral("mine"));
  int mayWrite = 0;
  for (const TBuiltinFile& file : BuiltinFiles()) {
    if (file.when == TBuiltinWhen::OnDemand) continue;
    // Has to be asked before the write, which makes the file current and so changes the answer.
    const bool may = BuiltinFileMayWrite(file, {}, kProgram);
    const bool wrote = !WriteBuiltinFile(file, {}, kProgram).isEmpty();
    // For stamped rows the answer must match in both directions. The other start-up rows are held
    // to one direction only: a "no" must mean that nothing is written, while a "yes" may still end
    // without a write.
    if (file.rule == TBuiltinRule::IfOlder) {
      EXPECT_EQ(may, wrote) << file.row;
    } else if (!may) {
      EXPECT_FALSE(wrote) << file.row;
    }
    mayWrite += may && file.rule == TBuiltinRule::IfOlder;
  }
  EXPECT_EQ(mayWrite, 2);  // the missing and the older file
  EXPECT_EQ(readFile(VexoFiles().LoopStatus_LookupFile()), "mine");
}

TEST(BuiltinFiles, MissingFilesAreWrittenWhenTheProgramTimeIsUnknown) {
  TempHome home;
  // With 0 as the program's time the missing files still appear, all 49 of them. Stamps are
  // unsigned, so none is below 0 and an existing file cannot count as older on the second start.
  EXPECT_EQ(baseNames(WriteStartupFiles(TChannel::Vexo_Fennic, 0)), startupFiles(true));
  EXPECT_EQ(WriteStartupFiles(TChannel::Vexo_Fennic, 0), QStringList());
}

TEST(BuiltinFiles, AFolderThatCannotBeWrittenFails) {
  TempHome home;
  // Points the data folder at a directory that does not exist. The start-up does not create it, so
  // the first file of the list, ConvPanel.xtr, is the one named in the error.
  qputenv("QUENBY_HOME", QFile::encodeName(home.file("missing")));
  EXPECT_EQ(errorText([] { WriteStartupFiles(TChannel::Harnel, kProgram); }),
            QStringLiteral("Cannot create file \"%1\"").arg(home.file("missing/ConvPanel.xtr")));
}

TEST_F(BuiltinPanelFiles, ByPanelType) {
  struct Case {
    int row;
    TPanelType type;
    QStringList written;  // extensions
    const char* contains;
  } cases[] = {
      {53, TPanelType::Korr502, {".XML"}, R"(Model="Korr502")"},
      {53, TPanelType::Tarn3, {".XML"}, R"(Model="Tarn3")"},
      {53, TPanelType::Olvar2, {".XML"}, R"(Model="Olvar2")"},
      {53, TPanelType::Brell302, {".XML"}, R"(<Panel Model="Brell302")"},
      {54, TPanelType::Tarn64, {".ACT", ".AMP", ".DIA"}, R"(<VexoPanel PanelName="P 1")"},
      {54, TPanelType::Korr302, {}, ""},
      {55, TPanelType::Quarn250, {".EXT"}, "<VexoPanelExtension>"},
      {57, TPanelType::Brell1004, {}, ""},
      {58, TPanelType::Korr302, {".STA"}, "<StatusSystem "},
      {59, TPanelType::Brell502, {".HST"}, "<EventHistories>"},
      {65, TPanelType::Pelm64, {".DME"}, "<MappingErrors LastUpdate"},
      {72, TPanelType::Pelm64, {".AUK", ".EUK"}, "<UserKeys>"},
      {73, TPanelType::Pelm64, {".ADV", ".EDV"}, "<Loops>"},
  };
  for (const Case& c : cases) {
    // Rows that keep an existing file would write nothing if an earlier case had left one behind,
    // so each case starts with an empty folder.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // The arguments are, in order, project name, panel name, panel type and macro name; a panel
    // row needs the middle two. Row 54 with Tarn64 must give "P 1.ACT", "P 1.AMP" and "P 1.DIA" in
    // that order, and with Korr302 an empty list.
    const QStringList written =
        WriteBuiltinFile(BuiltinFile(c.row), {{}, QStringLiteral("P 1"), c.type, {}}, kProgram);
    QStringList expected;
    for (const QString& extension : c.written) expected << folder + "P 1" + extension;
    EXPECT_EQ(written, expected) << c.row << " " << enumToStr(c.type).toStdString();
    for (const QString& name : written)
      EXPECT_TRUE(readFile(name).contains(c.contains)) << name.toStdString();
  }
}

TEST_F(BuiltinPanelFiles, Rules) {
  const TBuiltinFileArgs panel{{}, QStringLiteral("P"), TPanelType::Pelm500, {}};

  struct Case {
    int row;
    const char* extension;
    bool replaced;  // an existing file is written again
  } cases[] = {{53, ".XML", true}, {56, ".AMP", false}, {58, ".STA", false}, {71, ".COR", true},
               {72, ".AUK", true}, {73, ".ADV", true},  {70, ".DSH", false}, {64, ".VAL", false}};
  // The old text "kept" tells the two rules apart: if it is still there after the write, the row
  // leaves existing files alone. Only the named extension is looked at, even for a row such as 72
  // that can write two files.
  for (const Case& c : cases) {
    const QString name = folder + "P" + c.extension;
    WriteTextFile(name, QStringLiteral("kept"));
    WriteBuiltinFile(BuiltinFile(c.row), panel, kProgram);
    EXPECT_EQ(readFile(name) != "kept", c.replaced) << c.row;
  }

  // A new project's document, and a training macro.
  const QStringList project =
      WriteBuiltinFile(BuiltinFile(52), {QStringLiteral("Lab"), {}, {}, {}}, kProgram);
  EXPECT_EQ(project, QStringList{VexoFiles().ProjFileName("Lab", "01_00_00")});
  EXPECT_TRUE(readFile(project.value(0)).contains(R"(<Project Name="Lab" Version="01_00_00")"));
  QDir().mkpath(VexoFiles().TrainingDir());
  EXPECT_EQ(WriteBuiltinFile(BuiltinFile(74), {{}, {}, {}, QStringLiteral("Tour")}, kProgram),
            QStringList{VexoFiles().TrainingDir() + "Tour.MAC"});
}
