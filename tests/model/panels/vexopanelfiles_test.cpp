#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QRegularExpression>
#include <map>

#include "model/panels/vexodevicefixture.h"
#include "model/properties/project/propproject.h"

namespace {

class VexoRename : public VexoDevicePanel {};

// Renaming moves the panel's own files only, drops an extension it does not have, and leaves
// the panel working on the renamed file: a device edited afterwards is saved there.
TEST_F(VexoRename, AnEditAfterTheRenameReachesTheRenamedFile) {
  ASSERT_NE(panel.AddDevice(1, 5, TDeviceModel::Drosk_PS, true, 1), nullptr);
  folder.writePanel(TPanelType::Olvar4, "Panel1.ACT");
  folder.writePanel(TPanelType::Olvar4, "Panel1.B.XML", "Panel1.B");
  folder.write("Panel1.B.EXT", vexoextdoc::NewVexoPanelExtensionDocument().toLatin1());

  ASSERT_TRUE(panel.RenamePanel("Panel1", "Lobby"));
  EXPECT_EQ(folder.files(),
            QStringList({"Lobby.ACT", "Lobby.XML", "Panel1.B.EXT", "Panel1.B.XML"}));
  EXPECT_TRUE(panel.XMLVexoPanelExt().isNull());
  EXPECT_EQ(panel.GetPanelName(), "Lobby");

  TPropDevice* device = panel.GetDeviceByAddr(1, 5);
  ASSERT_NE(device, nullptr);
  device->setMessage_Line_1(QStringLiteral("Stairs"));
  ASSERT_TRUE(panel.SavePanel());

  const auto saved = vexodoc::LoadVexoPanel(folder.path("Lobby.XML"));
  EXPECT_EQ(saved.Get_PanelName(), "Lobby");
  const auto detectors = saved.Get_Devices().Get_Loops().Get_Loop(0).Get_Detectors();
  ASSERT_EQ(detectors.Count(), 1);
  EXPECT_EQ(TVexoPanel::GetXMLDetector(detectors.Get_Detector(0), "Message_Line_1"), "Stairs");
  // The other panel's document is untouched.
  EXPECT_EQ(vexodoc::LoadVexoPanel(folder.path("Panel1.B.XML")).Get_PanelName(), "Panel1.B");
}

// The files of a panel folder: bytes (the save time left out), and the file itself (a save
// replaces it) with its modification time.
struct NewPanelFile {
  QByteArray bytes;
  unsigned long long inode = 0;
  long long modifiedNs = 0;
};
std::map<QString, NewPanelFile> newPanelFiles(const ProjectFolder& folder) {
  static const QRegularExpression saveTime(QStringLiteral("LastModified=\"[^\"]*\""));
  std::map<QString, NewPanelFile> files;
  for (const QString& name : folder.files()) {
    NewPanelFile& file = files[name];
    file.bytes = QString::fromLatin1(folder.read(name)).remove(saveTime).toLatin1();
    struct stat status {};
    if (::stat(QFile::encodeName(folder.path(name)).constData(), &status) == 0) {
      file.inode = status.st_ino;
      file.modifiedNs = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    }
  }
  return files;
}

// The panel's four files opened as the window opens them.
void openNewPanelFiles(TPanelType type) {
  const TVexoFiles& files = VexoFiles();
  FourLoopScope fourLoop(type);
  for (const QString& file :
       {files.PanelFileName("ONE"), files.ActualPanelFileName("ONE"),
        files.ActualMapPanelFileName("ONE"), files.DiagnosticPanelFileName("ONE")}) {
    const std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(type);
    ASSERT_TRUE(panel->OpenPanel(file, true)) << file.toStdString();
    panel->Initialize();
  }
}

// A panel just made gets its files completed at once: they hold what its first open would have
// written, and opening it then writes nothing.
TEST(NewVexoPanel, ItsFilesAreCompletedAtOnceSoThatItsFirstOpenWritesNothing) {
  ProcessCatalogue catalogue;
  for (TPanelType type : {TPanelType::Tarn1000, TPanelType::Pelm64, TPanelType::Olvar2,
                          TPanelType::Quarn250}) {
    SCOPED_TRACE(enumToStr(type).toStdString());
    // The files as made (their dates and enciphered passwords differ from one making to the
    // next), and what the first open of those makes of them.
    std::map<QString, QByteArray> made;
    std::map<QString, NewPanelFile> firstOpened;
    {
      ProjectFolder folder;
      TPropProject project;
      ASSERT_TRUE(project.NewPanel(type, "ONE"));
      for (const QString& name : folder.files()) made[name] = folder.read(name);
      const auto before = newPanelFiles(folder);
      openNewPanelFiles(type);
      firstOpened = newPanelFiles(folder);
      // Without the completion the first open writes: what this test is about.
      ASSERT_NE(firstOpened.at("ONE.XML").inode, before.at("ONE.XML").inode);
    }
    ProjectFolder folder;
    for (const auto& [name, bytes] : made) folder.write(name, bytes);
    CompleteNewVexoPanel(type, "ONE");
    const auto completed = newPanelFiles(folder);
    ASSERT_EQ(completed.size(), firstOpened.size());
    for (const auto& [name, file] : completed)
      EXPECT_EQ(file.bytes, firstOpened.at(name).bytes) << name.toStdString();
    openNewPanelFiles(type);
    const auto opened = newPanelFiles(folder);
    for (const auto& [name, file] : completed) {
      EXPECT_EQ(opened.at(name).bytes, file.bytes) << name.toStdString();
      EXPECT_EQ(opened.at(name).inode, file.inode) << name.toStdString();
      EXPECT_EQ(opened.at(name).modifiedNs, file.modifiedNs) << name.toStdString();
    }
  }
}

}  // namespace
