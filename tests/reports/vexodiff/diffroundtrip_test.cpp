// Every addressable model, given every device model its program's catalogue offers, written to
// the simulated panel and read back through the session: the difference report of the two
// says "No differences found" in every section it prints.

#include <QDir>
#include <QRegularExpression>

#include "comm/session/configurationfixture.h"
#include "comm/session/vexopanelrecordcodec.h"
#include "foundation/enumtype.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "reports/testreport.h"
#include "reports/vexo/vexoreportfixture.h"
#include "reports/vexodiff/diffreport.h"

namespace {

// One test parameter: the type picks the panel to build and simulate, the channel picks the
// catalogue its devices come from.
struct Model {
  TChannel channel;
  TPanelType type;
};

// The programs' addressable panels, each in the edition that sells it.
const Model kModels[] = {
    {TChannel::Vexo_Tarn, TPanelType::Tarn64},     {TChannel::Vexo_Tarn, TPanelType::Tarn254},
    {TChannel::Vexo_Tarn, TPanelType::Tarn1000},   {TChannel::Vexo_Mavro, TPanelType::Pelm64},
    {TChannel::Vexo_Mavro, TPanelType::Pelm500},   {TChannel::Vexo_Mavro, TPanelType::Pelm1000},
    {TChannel::Vexo_Yorl, TPanelType::Olvar1},     {TChannel::Vexo_Yorl, TPanelType::Olvar2},
    {TChannel::Vexo_Yorl, TPanelType::Olvar4},     {TChannel::Vexo_Fennic, TPanelType::Quarn64},
    {TChannel::Vexo_Fennic, TPanelType::Quarn250},
};

// Both lists are sorted, so only their content counts, and a duplicate on one side fails too. A
// model added to the simulator but not to kModels is caught here instead of silently going without
// a round trip.
TEST(DiffRoundTripModels, EveryModelTheSimulatorPlaysIsWrittenAndReadBack) {
  QStringList listed;
  for (const Model& model : kModels) listed << enumToStr(model.type);
  QStringList played = VexoSimPanel::modelNames();
  listed.sort();
  played.sort();
  EXPECT_EQ(listed, played);
}

// Runs one session per entry of kModels. For the length of a test the global DefaultDevices points
// at the fixture's own catalogue, loaded for the model's channel, so code that looks devices up
// through the global sees the same models that addEveryDeviceModel puts on the panel.
class DiffRoundTrip : public ConfigurationSession, public ::testing::WithParamInterface<Model> {
 protected:
  DiffRoundTrip() : ConfigurationSession(GetParam().type, GetParam().channel) {}

  void SetUp() override {
    WriteReportTransforms();
    ConfigurationSession::SetUp();
    ASSERT_TRUE(simulator.panel.setModel(enumToStr(GetParam().type)));
    manager.SetRecordCodec(&VexoPanelRecordCodec::Instance());
    // The catalogue of the model's own program.
    catalogue_.SetChannel(GetParam().channel);
    catalogue_.Initialize();
    // The previous pointer is kept for TearDown to put back. catalogue_ dies with the fixture, so
    // a global still pointing at it would dangle in the next test.
    processCatalogue_ = DefaultDevices;
    DefaultDevices = &catalogue_;
  }
  void TearDown() override {
    DefaultDevices = processCatalogue_;
    ConfigurationSession::TearDown();
  }

  // Every device model of the catalogue on the project's panel, loop after loop as long as
  // the loops have room; the models added.
  int addEveryDeviceModel() {
    TVexoPanel& project = *panels.expected();
    project.DeleteAllDevices();
    std::vector<TDefaultDevices::ListedDevice> listed;
    catalogue_.GetAllDetectors(listed);
    catalogue_.GetAllModules(listed);
    int loop = 1, address = 1, added = 0;
    const int last = project.MaxDevicePerLoop();
    for (const TDefaultDevices::ListedDevice& entry : listed) {
      // loop and address live outside both loops, so each model carries on where the last one
      // ended. Moving to another loop restarts at address 1; once the last loop is passed, the
      // remaining models are not tried at all.
      for (; loop <= project.GetNumOfLoop(); ++loop, address = 1) {
        TDeviceAddressing adding(project, loop, 1, last);
        QString refused;
        adding.OnMessage = [&](const QString& text) { refused = text; };
        // The address is checked first, so a full loop is never offered a device. refused then
        // stays empty, the break below is not taken, and the same model is tried on the next loop.
        if (address <= last && adding.AddDevices(loop, address, entry.device->Model())) {
          ++added;
          for (const auto& [at, device] : project.LoopDevices(loop)) {
            // The next free address is one past the highest in use on this loop: a device at 7
            // moves it to at least 8, however many addresses the last call filled.
            address = std::max(address, at + 1);
            device->setCard_Address(loop);
          }
          break;
        }
        // A model the panel takes nowhere is left; one that found no room goes on.
        if (!refused.isEmpty() && !refused.contains("address")) break;
      }
    }
    return added;
  }

  // Must stay declared before catalogue_, which is constructed from it; members are initialised in
  // the order of declaration.
  TPropDeviceFactory factory_;
  TDefaultDevices catalogue_{nullptr, factory_};
  TDefaultDevices* processCatalogue_ = nullptr;
};

TEST_P(DiffRoundTrip, AWriteReadBackSaysNoDifferencesFoundInEverySection) {
  const int loops = FourLoopPanel ? 4 : 2;
  for (TVexoPanel* panel : {panels.expected(), panels.actual()})
    panel->PropPanel()->setNumber_of_Loops(loops == 4 ? TNumLoop::nl4 : TNumLoop::nl2);
  simulator.panel.setLoops(loops);
  simulator.panel.foundDevices.clear();
  const int added = addEveryDeviceModel();
  // Two empty panels would also show no differences, so a minimum of added devices keeps the test
  // from passing on nothing.
  EXPECT_GE(added, 10);
  // A database version whose firmware takes every device model the catalogues offer.
  ASSERT_TRUE(connectAt(20)) << window.lines.join('|').toStdString() << prompts.shown.join('|').toStdString();
  atVersion(20);
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  ASSERT_TRUE(read()) << window.lines.join('|').toStdString();
  ASSERT_TRUE(chainEnded());
  int devices = 0;
  for (int loop = 1; loop <= loops; ++loop) devices += int(panels.actual()->LoopDevices(loop).size());
  EXPECT_EQ(devices, [&] {
    int n = 0;
    for (int loop = 1; loop <= loops; ++loop) n += int(panels.expected()->LoopDevices(loop).size());
    return n;
  }());

  panels.expected()->SavePanel();
  panels.actual()->SavePanel();
  TFormDiffReportVexoPanel report(panels.expected());
  report.SetProjectName("Round");
  report.SetActualPanel(panels.actual());
  report.SetPanelName("Panel1");
  const QString pdf = QDir(home.file(".")).filePath("difference.pdf");
  report.SavePdf(pdf);
  const QString text = RunPoppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
  QStringList lines;
  // Blank lines go and runs of spaces shrink to one, so a title matches whatever the page layout
  // and the line after it in the list is the next printed one.
  for (const QString& line : text.split('\n'))
    if (!line.simplified().isEmpty()) lines << line.simplified();
  ASSERT_TRUE(lines.contains("Panel Difference Report")) << text.toStdString();
  // Each section's title, then its one line.
  int sections = 0;
  for (const char* title : {"Panel Configuration", "NAC Zone Configuration", "Zone Configuration",
                            "Telco Dialer", "System Events", "Annunciators", "Loop",
                            "Correlation Configuration", "User Key Configuration",
                            "IP Dialer Configuration", "IP Account Configuration"}) {
    // The whole line has to match, so "Zone Configuration" does not stop at "NAC Zone
    // Configuration".
    const qsizetype at = lines.indexOf(QLatin1String(title));
    if (at < 0) continue;
    ++sections;
    EXPECT_EQ(lines.value(at + 1), "No differences found") << title << "\n" << text.toStdString();
  }
  // A title that is not printed is skipped above, so this floor demands at least 8 of the 11. Loop
  // gets a check of its own below because 8 could be reached without it.
  EXPECT_GE(sections, 8) << text.toStdString();
  EXPECT_TRUE(lines.contains("Loop")) << "no Loop section\n" << text.toStdString();
  EXPECT_FALSE(text.contains("Attribute")) << text.toStdString();
  EXPECT_FALSE(text.contains("Loop Number")) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Models, DiffRoundTrip, ::testing::ValuesIn(kModels),
                         [](const ::testing::TestParamInfo<Model>& info) {
                           // The type's name becomes the test's suffix. GoogleTest wants suffixes
                           // that are unique and made of letters, digits and underscores, so a
                           // type may appear just once in kModels.
                           return enumToStr(info.param.type).toStdString();
                         });

}  // namespace
