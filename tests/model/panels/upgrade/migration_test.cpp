// A two-loop panel moved to the four-loop model of its family.

#include <cerrno>
#include <unistd.h>

#include "common/recordingprompt.h"
#include "foundation/files/savefile.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// The tests compare this text whole with the recorded prompt, so its \r breaks and its spacing are
// part of what is expected.
const QString kPlanWarning =
    "Tarn254 to Tarn1000 migration will limit the Devices/Modules addresses from 1-125/201-325.\r"
    "Module addresses from 1 to 125 will be reassigned to new addresses 201 to 325 in Tarn1000 "
    "project.\r"
    "New module address in Tarn1000 project = old module address in Tarn254 project + 200.\r"
    "Ex: If old module address in Tarn254 project 105,then new module address = 105 + 200 = 305.";

// The caller passes the finished device list, loop names and joining words included. The sentence
// goes on right after it, so a list that ends in a full stop keeps it before " are deleted".
QString deletedWarning(const QString& deleted) {
  return "Tarn254 to Tarn1000 migration will limit the Devices/Modules addresses from "
         "1-125/201-325.\r"
         "Due to migration Devices/Modules at addresses 126 && 127 will be deleted and need to be "
         "reconfigured.\r" +
         deleted + " are deleted.Please reconfigure from panel again.";
}

// Builds a Tarn254 panel in its own folder and gives the tests two views of it: devices are added
// through the panel, while results are read from its XML document.
class TarnMigration : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the panel reference is already bound. Two
  // loops are set because the tests put devices on loops 1 and 2.
  TarnMigration() { panel.PropPanel()->setNumber_of_Loops(TNumLoop::nl2); }

  // A catalogue device at the address; `attributes` then written into its element.
  void add(int loop, int address, TDeviceModel model,
           std::initializer_list<std::pair<const char*, int>> attributes = {}) {
    TPropDevice* device = panel.AddDevice(loop, address, model, true, 1);
    // A failed ASSERT leaves only add(), not the test that called it. It also needs a function
    // that returns void, which is why element() below uses EXPECT.
    ASSERT_NE(device, nullptr) << address;
    // Written to the XML element directly, which lets a test set up address links such as
    // ParentAddress 124 on the device at 125.
    for (const auto& [name, value] : attributes)
      element(loop, address, device->IsDetector()).attribute(name).set_value(value);
  }
  // Loops are numbered from 1 here but from 0 in the document. An address is not a position in the
  // list either, so the panel is asked for the index first.
  pugi::xml_node element(int loop, int address, bool detector) {
    int index = -1;
    const auto loopElement = panel.XMLVexoPanel().Get_Devices().Get_Loops().Get_Loop(loop - 1);
    if (detector) {
      EXPECT_TRUE(panel.FindStorageDetectorIndex(loop, address, index)) << address;
      return loopElement.Get_Detectors().Get_Detector(index).node();
    }
    EXPECT_TRUE(panel.FindStorageModuleIndex(loop, address, index)) << address;
    return loopElement.Get_Modules().Get_Module(index).node();
  }
  // Each device element of the loop as "address/start/parent/child", in document order.
  QStringList devices(int loop, const char* list, const char* item) {
    QStringList result;
    const pugi::xml_node loopNode =
        panel.XMLVexoPanel().Get_Devices().Get_Loops().Get_Loop(loop - 1).node();
    // Walks the raw nodes, so a device left behind or out of order shows up. An attribute that is
    // not there reads as an empty text, not as 0.
    for (pugi::xml_node d = loopNode.child(list).child(item); d; d = d.next_sibling(item)) {
      result << QStringLiteral("%1/%2/%3/%4")
                    .arg(d.attribute("Address").value(), d.attribute("StartAddress").value(),
                         d.attribute("ParentAddress").value(), d.attribute("ChildAddress").value());
    }
    return result;
  }

  // The order of these members matters: opened is built from folder, and panel refers to an object
  // that opened holds.
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened{folder, TPanelType::Tarn254};
  TVexoPanel& panel = *opened.panel;
  PromptRecorder prompts;
};

TEST_F(TarnMigration, ModulesMoveUpBy200AndWhatDoesNotFitIsDeletedAndListed) {
  // Added out of address order: the expected warning still names the detector at 127 ahead of the
  // module at 126.
  add(1, 127, TDeviceModel::Drosk_PS);
  add(1, 10, TDeviceModel::Drosk_MM1);
  add(1, 126, TDeviceModel::Drosk_MM1);
  add(1, 5, TDeviceModel::Drosk_PS);
  // A module of two addresses ending at 125 still fits.
  add(2, 124, TDeviceModel::Drosk_MM1, {{"ChildAddress", 125}});
  // The second half of the module at 124. Its links must move with it: 125/124/124/0 becomes
  // 325/324/324/0, where the 0 that means no link stays 0.
  add(2, 125, TDeviceModel::Drosk_MM1, {{"ParentAddress", 124}, {"StartAddress", 124}});

  panel.Migrate_TarnModuleAddress();

  // Only modules move. The detector keeps address 5, while the module at 10 goes to 210.
  EXPECT_EQ(devices(1, "Detectors", "Detector"), QStringList({"5/5/0/0"}));
  EXPECT_EQ(devices(1, "Modules", "Module"), QStringList({"210/210/0/0"}));
  EXPECT_EQ(devices(2, "Modules", "Module"), QStringList({"324/324/0/325", "325/324/324/0"}));
  // The plan comes first and the list of deletions second, each as a prompt of its own.
  EXPECT_EQ(prompts.shown,
            QStringList({kPlanWarning,
                         deletedWarning("PS (address 127) , MM1 (Address 126) of Loop 1")}));
  EXPECT_EQ(prompts.kinds, std::vector<Prompt::Kind>(2, Prompt::Kind::Warning));
  // The device must be gone from the panel's own lookup too, not just from the document.
  EXPECT_EQ(panel.GetDeviceByAddr(1, 127), nullptr);
}

TEST_F(TarnMigration, TwoAddressModulesAndRZIModulesGoWithEveryAddressTheyTake) {
  // Address 125 alone would fit, but the module also takes 126, so both of its elements go and the
  // warning names it once, by 125.
  add(1, 125, TDeviceModel::Drosk_MM1, {{"ChildAddress", 126}});
  add(1, 126, TDeviceModel::Drosk_MM1, {{"ParentAddress", 125}, {"StartAddress", 125}});
  add(1, 100, TDeviceModel::Drosk_RZI_IPT);
  // 109 is one too high for this module: the next test keeps one at 108. The devices at 115 and
  // 120 on this loop disappear as well, although the warning does not name them.
  add(2, 109, TDeviceModel::Drosk_RZI_IPT);
  add(2, 115, TDeviceModel::Drosk_PS);
  add(2, 120, TDeviceModel::Drosk_MM1);
  // The second address of a device is listed after the first, not in its place.
  add(2, 126, TDeviceModel::Drosk_PS);
  add(2, 127, TDeviceModel::Drosk_PS, {{"ParentAddress", 126}});

  panel.Migrate_TarnModuleAddress();

  // The module at 100 on loop 1 fits and moves to 300, so deletions on one loop do not stop moves
  // on it.
  EXPECT_EQ(devices(1, "Modules", "Module"), QStringList({"300/300/0/0"}));
  EXPECT_TRUE(devices(2, "Detectors", "Detector").isEmpty());
  EXPECT_TRUE(devices(2, "Modules", "Module").isEmpty());
  ASSERT_EQ(prompts.shown.size(), 2);
  EXPECT_EQ(prompts.shown[1],
            deletedWarning("MM1 (Address 125) of Loop 1 and PS (Address 126) , PS (Address 127) "
                           ", RZI (Address 109) of Loop 2."));
  EXPECT_EQ(panel.GetNumDevices(2), 0);
}

TEST_F(TarnMigration, APanelThatFitsGetsOnlyThePlanAndANewModelSavedInItsFile) {
  // Both devices sit at the highest address that is kept, 125 for the detector and 108 for the
  // module, so no second warning may appear.
  add(1, 125, TDeviceModel::Drosk_PS);
  add(2, 108, TDeviceModel::Drosk_RZI_IPT);
  panel.Migrate_TarnModuleAddress();
  EXPECT_EQ(prompts.shown, QStringList({kPlanWarning}));
  EXPECT_EQ(devices(2, "Modules", "Module"), QStringList({"308/308/0/0"}));

  // Moving the addresses and changing the model are two calls. The file is read back to show that
  // this one saves both results: the new model and the module at 308 on loop 2.
  ASSERT_TRUE(panel.MigrateToNewPaneltype("Tarn1000"));
  const auto saved = vexodoc::LoadVexoPanel(opened.file);
  EXPECT_EQ(saved.Get_Model(), "Tarn1000");
  EXPECT_EQ(saved.Get_Devices().Get_Loops().Get_Loop(1).Get_Modules().Get_Module(0)
                .Get_Address(),
            "308");
}

// Stands in for the system's write and fails as a full disk does, with -1 and errno set.
ssize_t failingWrite(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

TEST_F(TarnMigration, AFailedSaveIsReportedAndTheDocumentKeepsItsModel) {
  const QByteArray before = folder.read("Panel1.XML");
  // The calls are shared state, so they are copied first and put back straight after the
  // migration, before the checks. Otherwise later saves would fail too.
  const SaveFileCalls saved = saveFileCalls();
  saveFileCalls() = {failingWrite, ::fsync};
  const bool migrated = panel.MigrateToNewPaneltype("Tarn1000");
  saveFileCalls() = saved;

  EXPECT_FALSE(migrated);
  EXPECT_FALSE(panel.GetLastError().isEmpty());
  // Neither the document in memory nor the file may be left half changed: the model is still the
  // old one and the bytes are the same as before.
  EXPECT_EQ(panel.XMLVexoPanel().Get_Model(), "Tarn254");
  EXPECT_EQ(folder.read("Panel1.XML"), before);
}

}  // namespace
