// The conventional link against the simulator with real panel objects and the status model:
// what a status read and a history read store in the panel's files.
#include "comm/conventional/convpanellink.h"

#include <gtest/gtest.h>

#include "wire/port/seriallinkport.h"
#include "wire/linkfakes.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "convfakes.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/settings/inifile.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/conventional/brellmodels.h"
#include "model/panels/conventional/korrmodels.h"
#include "model/panels/conventional/status.h"
#include "model/properties/history/prophistory.h"
#include "sim/convsimulator.h"

namespace {

// One row per panel. type decides which document is created, make builds the object that opens it,
// and code is the model code given to the simulator, so the three must describe the same panel.
struct Model {
  TPanelType type;
  quint8 code;
  std::unique_ptr<TPanelBase> (*make)();
};

// Being a template, it gives each panel class a plain function whose address fits the pointer in
// Model.
template <class Panel>
std::unique_ptr<TPanelBase> make() {
  return std::make_unique<Panel>();
}

TEST(ConvPanelLink, StatusAndHistoryReachThePanelFiles) {
  const Model models[] = {
      {TPanelType::Brell502, 5, &make<TPanelBrell502>},
      {TPanelType::Korr1004, 11, &make<TPanelKorr1004>},
  };
  for (const Model& model : models) {
    SCOPED_TRACE(enumToStr(model.type).toStdString());
    TempHome home;
    FixedFolder folder{home.path() + '/'};
    // This and the status model set below are global pointers to locals of this pass, which is why
    // both are cleared at its end.
    VexoFiles().SetPropProject(&folder);
    TStatus status;
    setPanelStatusModel(&status);
    ConvSimulator simulator;
    const QString path = simulator.openPty();
    ASSERT_FALSE(path.isEmpty());
    UseDirectPort(home.file("Zorvik.INI"), path);
    ASSERT_TRUE(SaveStringToFile(home.file("P1.XML"),
                                 NewPanelDocumentText(model.type, "P1").toLatin1()));
    std::unique_ptr<TPanelBase> panel = model.make();
    ASSERT_TRUE(panel->OpenPanel(home.file("P1.XML"))) << panel->GetLastError().toStdString();
    panel->Initialize();
    panel->SetPanelName("P1");

    ConvPanelLink linkPanel(panel.get());
    ConvStatusLink linkStatus(&status);
    ASSERT_NE(linkPanel.PropPanel(), nullptr);
    linkPanel.PropPanel()->SetPropValue("Old_Passcode", "2468");
    // The same passcode as in Old_Passcode above; change the two together.
    simulator.panel.setPasscode("2468");
    simulator.panel.modelCode = model.code;
    // The simulator counts zones from 0, so this is IDC 2. The status model asks for it as 2, the
    // status document as index 1.
    simulator.panel.idc[1] = 0x01;
    simulator.panel.history = {ConvSimPanel::historyRecord(6, 1, 24, 8, 30, true, 22, 4, 1, 1)};

    SerialLinkPort port;
    TCommunication link(&port, nullptr, 0);
    // The panel and status targets are attached before the first Dial, so that the reads have
    // somewhere to store their results.
    link.Panel = &linkPanel;
    link.Status = &linkStatus;
    ConvRecorder recorder(link);
    for (const quint8 operation : {ConvOperation::ReadStatus, ConvOperation::ReadHistory}) {
      link.SetCommand(operation);
      link.Dial();
      ASSERT_TRUE(waitUntil([&] { return recorder.events.contains("upload"); }))
          << recorder.events.join('|').toStdString();
      // Without this the upload event of the status read would end the wait for the history read
      // at once.
      recorder.events.clear();
    }
    EXPECT_TRUE(recorder.errors().isEmpty()) << recorder.errors().join('|').toStdString();

    // The status went into the status model and its file, the versions into the panel.
    EXPECT_EQ(status.GetStatusIDC(2)->Alarm(), "Yes");
    EXPECT_EQ(status.Panel()->Version(), "01.0A.23");
    // Loads the status from disk again, so values held in the model alone would not pass.
    const auto doc = convstatusdoc::LoadStatus(home.file("P1.STA"));
    EXPECT_EQ(doc.Get_StatusIDCs().Get_StatusIDC(1).Get_Alarm(), "Yes");
    EXPECT_EQ(doc.Get_StatusPanel().Get_Version(), "01.0A.23");
    EXPECT_EQ(linkPanel.PropPanel()->GetPropValue("Version"), "01.0A.23");

    TPropHistory history;
    history.setPanelName("P1");
    ASSERT_EQ(history.NumHistory(), 1);
    // Selects the record that Date() and ID() report; the first one is number 1.
    history.HistoryID = 1;
    EXPECT_EQ(history.Date(), "06/01/2025");
    EXPECT_EQ(history.ID(), "4");
    // Both pointers must be cleared before status and folder are destroyed at the end of the pass.
    setPanelStatusModel(nullptr);
    VexoFiles().SetPropProject(nullptr);
  }
}

}  // namespace
