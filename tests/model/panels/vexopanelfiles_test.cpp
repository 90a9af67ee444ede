#include <gtest/gtest.h>

#include "model/panels/vexodevicefixture.h"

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

}  // namespace
