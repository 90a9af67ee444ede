/*
 * Checks how a panel's correlation groups become the .COR file and the rows read back from it. A
 * typical test sets members on the panel in memory, saves it, reads the saved file through
 * panelRows() and passes both to BuildCorrelationsDocument; entries() then flattens the nested
 * result to one string per member. Edits to the saved file have to fall between save() and
 * panelRows(), or they are overwritten or not seen. The correlation strings are hexadecimal masks
 * in which bit n-1 stands for group n: "14" is binary 10100, groups 3 and 5.
 */
#include <QFile>

#include "common/errortext.h"
#include "documents/reports/correlationsdoc.h"
#include "reports/vexo/correlationsdocument.h"
#include "reports/vexo/devicetypetext.h"
#include "vexoreportfixture.h"

namespace {

class CorrelationsDocument : public VexoReportTest {
 protected:
  // Saves first, so it suits only tests that leave the saved file alone; the others call
  // panelRows() themselves after their edits.
  std::unique_ptr<Dataset> build() {
    save();
    Dataset rows = panelRows();
    return BuildCorrelationsDocument(rows, panel);
  }
  QString corFile() const { return folder.path(QStringLiteral("Panel1.COR")); }

  // Every member entry of the read-back rows: "group member-type kind loop/address model" or
  // "group member-type kind number" for zones, NAC zones and system events.
  static QStringList entries(Dataset& groups) {
    // The loops fix the order: group, member list, detectors, modules, zones, NAC zones, system
    // events. An expected list has to follow it, whatever order the test added its members in.
    QStringList out;
    for (groups.first(); !groups.eof(); groups.next()) {
      const QString group = groups.text("Number");
      Dataset& lists = groups.nested("Members");
      for (lists.first(); !lists.eof(); lists.next()) {
        const QString head = group + " " + lists.text("MemberType");
        for (const char* kind : {"Detector", "Module"}) {
          Dataset& devices = lists.nested(kind);
          for (devices.first(); !devices.eof(); devices.next())
            out << QStringLiteral("%1 %2 %3/%4 %5")
                       .arg(head, kind, devices.text("Loop"), devices.text("Address"),
                            devices.text("Model"));
        }
        // System events are known by their ID, the two zone kinds by their Number.
        for (const auto& [kind, field] : {std::pair{"Zone", "Number"}, {"NACZone", "Number"},
                                          {"SystemEvent", "ID"}}) {
          Dataset& others = lists.nested(kind);
          for (others.first(); !others.eof(); others.next())
            out << QStringLiteral("%1 %2 %3").arg(head, kind, others.text(field));
        }
      }
    }
    return out;
  }
};

TEST_F(CorrelationsDocument, WritesEveryGroupButListsOnlyThoseWithMembers) {
  addDevice(1, 1, TDeviceModel::Drosk_PS);
  addDevice(1, 2, TDeviceModel::Drosk_PS);
  device(1, 1)->setCorrelation_IN1("2");  // group 2
  device(1, 2)->setCorrelation_IN1("2");
  // The index counts from 0, here and in the document read back: index 1 is group 2, whose two
  // detectors bring the count of 5 down to 2, while index 2 is group 3, which has no input and
  // keeps its 5.
  panel.GetCorrelation(1)->setActivation_Count(5);  // 2 inputs
  panel.GetCorrelation(2)->setActivation_Count(5);  // no input
  systemEvent("3003")->setCorrelation_IN1("100");   // group 9 by both inputs
  systemEvent("3003")->setCorrelation_IN2("100");

  std::unique_ptr<Dataset> groups = build();

  // Reads the file build() has just written, because groups without members are in it but not in
  // the returned rows.
  auto document = correlationsdoc::LoadCorrelations(corFile());
  ASSERT_EQ(document.Count(), 199);  // the latched outputs' group 200 is not a user's group
  EXPECT_EQ(document.Get_Correlation(1).Get_ActivationCount(), "2");
  EXPECT_EQ(document.Get_Correlation(2).Get_ActivationCount(), "5");
  // A group without members keeps its two empty member lists in the file.
  correlationsdoc::TXMLCorrelationType empty = document.Get_Correlation(2);
  ASSERT_EQ(empty.Count(), 2);
  EXPECT_EQ(empty.Get_Members(0).Get_MemberType(), "Input");
  EXPECT_EQ(empty.Get_Members(1).Get_MemberType(), "Output");
  EXPECT_TRUE(empty.Get_Members(0).node().first_child().empty());

  EXPECT_EQ(entries(*groups),
            QStringList({"2 Input Detector 1/1 Drosk_PS", "2 Input Detector 1/2 Drosk_PS",
                         "9 Input SystemEvent 3003"}));
  groups->first();
  EXPECT_EQ(groups->text("ActivationCount"), "2");
  EXPECT_EQ(groups->nested("Members").recordCount(), 1);  // the empty output list is gone
}

TEST_F(CorrelationsDocument, NamesEachEntryByTheSensorThatMakesItAMember) {
  addDevice(1, 4, TDeviceModel::Drosk_PHS);
  device(1, 4)->setCorrelation_IN1("8");  // group 4 by both inputs
  device(1, 4)->setCorrelation_IN2("8");
  addDevice(1, 5, TDeviceModel::Drosk_PHS);
  device(1, 5)->setCorrelation_IN1("8");  // group 4, a smoke-only device type
  addDevice(1, 7, TDeviceModel::Drosk_PHS);
  device(1, 7)->setCorrelation_IN2("40");  // group 7 by its second input, and its output
  device(1, 7)->setCorrelation_OUT("40");
  addDevice(1, 10, TDeviceModel::Drosk2_TCDR, 2);
  device(1, 10)->setCorrelation_IN1("1000");  // group 13
  device(1, 11)->setCorrelation_IN1("1000");
  save();
  editSaved("//Detector[number(@Address)=4]", "Model", "Tarn_PHD");
  editSaved("//Detector[number(@Address)=4]", "DeviceType", "Heat_Supv_Smoke_Latching");
  editSaved("//Detector[number(@Address)=5]", "DeviceType", "Smoke_Alarm");
  editSaved("//Detector[number(@Address)=7]", "Model", "Drosk2_HCOS");
  // Both modules carry the same input mask and differ in their parent: 10, with parent 0, is
  // expected as TCDR-Fire, and 11, whose parent is 10, as TCDR-CO.
  editSaved("//Module[number(@Address)=10]", "ParentAddress", "0");
  editSaved("//Module[number(@Address)=11]", "ParentAddress", "10");

  Dataset rows = panelRows();
  std::unique_ptr<Dataset> groups = BuildCorrelationsDocument(rows, panel);

  // An input entry names the sensor behind it, so detector 4, in group 4 by both inputs, appears
  // twice, as heat and as smoke. An output has no sensor to name: detector 7 is HCOS-CO as an
  // input but keeps its whole model name as an output.
  EXPECT_EQ(entries(*groups), QStringList({
                                  "4 Input Detector 1/4 PHD-HEAT",
                                  "4 Input Detector 1/4 PHD-SMOKE",
                                  "4 Input Detector 1/5 PHS",
                                  "7 Input Detector 1/7 HCOS-CO",
                                  "7 Output Detector 1/7 Drosk2_HCOS",
                                  "13 Input Module 1/10 TCDR-Fire",
                                  "13 Input Module 1/11 TCDR-CO",
                              }));
}

TEST_F(CorrelationsDocument, FilesMembersUnderTheGroupTheirNumberNames) {
  addDevice(1, 1, TDeviceModel::Drosk_PS);
  device(1, 1)->setCorrelation_IN1("14");  // groups 3 and 5
  addDevice(2, 1, TDeviceModel::Drosk_MM1);
  device(2, 1)->setCorrelation_OUT("10");  // group 5
  save();
  // A document whose group 3 is missing: group 5 is its fourth element.
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(opened.file.toLocal8Bit().constData()));
  pugi::xml_node third =
      document.select_node("//Correlations/Correlation[@Number='3']").node();
  ASSERT_TRUE(third);
  third.parent().remove_child(third);
  ASSERT_TRUE(document.save_file(opened.file.toLocal8Bit().constData(), "  ",
                                 pugi::format_default, pugi::encoding_latin1));

  // With group 3 gone, the detector's bit for it yields no entry. Taking groups by position
  // instead of by Number would go wrong here, since the fifth element is now group 6.
  Dataset rows = panelRows();
  std::unique_ptr<Dataset> groups = BuildCorrelationsDocument(rows, panel);
  EXPECT_EQ(entries(*groups), QStringList({"5 Input Detector 1/1 Drosk_PS",
                                           "5 Output Module 2/1 Drosk_MM1"}));
}

TEST_F(CorrelationsDocument, AFolderThatCannotBeWrittenFailsNamingTheFile) {
  save();
  Dataset rows = panelRows();
  QFile::remove(VexoFiles().CorrelationsTransformFile());
  // mkpath makes Panel1.COR itself a folder, so no file of that name can be opened for writing and
  // the build has to throw.
  ASSERT_TRUE(QDir().mkpath(corFile() + "/blocked"));  // a folder where the file goes
  const QString error = errorText([&] { BuildCorrelationsDocument(rows, panel); });
  EXPECT_TRUE(error.contains("Panel1.COR")) << error.toStdString();
}

TEST_F(CorrelationsDocument, DeviceTypeIsThePanelsDisplayTextOrNothing) {
  addDevice(1, 3, TDeviceModel::Drosk_PS);
  const QString shown = GetDevicetype(&panel, "1", "3");
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_FALSE(shown.contains('_'));
  // In turn: an address with no device, a loop that is not a number, an empty address and a loop
  // with no such device. Each has to give an empty text rather than an error.
  for (const auto& [loop, address] : {std::pair{"1", "4"}, {"x", "3"}, {"1", ""}, {"9", "3"}})
    EXPECT_EQ(GetDevicetype(&panel, loop, address), "") << loop << "/" << address;
  EXPECT_EQ(GetDevicetype(nullptr, "1", "3"), "");
}

}  // namespace
