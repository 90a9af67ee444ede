// Single converter steps on small documents.

#include "foundation/quenbyerror.h"
#include "model/panels/upgrade/datacompatibility.h"
#include "model/panels/upgrade/upgradefixture.h"
#include "model/panels/upgrade/vexoconverters.h"

namespace {

// A version-1 panel: the root attributes and body given, and the 47 system events every panel
// of that version has.
QByteArray versionOnePanel(const QString& rootAttributes, const QString& body) {
  QString events;
  // The IDs run from 3001 to 3047.
  for (int i = 1; i <= 47; ++i) events += QStringLiteral("<SystemEvent ID=\"%1\"/>").arg(3000 + i);
  // The three texts go in through one arg call, so a percent sign inside the body is not taken for
  // a placeholder. The root carries no CUDBVersion; tests of the second step add it by replacing
  // the start of the root tag. The bytes are Latin-1 to match the encoding declared in the first
  // line.
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                        "<VexoPanel Model=\"Tarn254\" NumberOfLoop=\"1\" %1>%2"
                        "<SystemEvents>%3</SystemEvents></VexoPanel>")
      .arg(rootAttributes, body, events)
      .toLatin1();
}

using Converters = PanelFiles;

// Each row builds a panel with a single element, runs just the first step on it and checks the
// saved file. Key 3 assigns the element to both user keys, and the function then decides for each:
// 0 disables with both, 3 activates with both, 1 activates with key 1 and disables with key 2.
TEST_F(Converters, UserKeysBecomeCorrelationBitsAndFunctionCodes) {
  struct Case {
    const char* enabled;  // UserKey1Enabled, UserKey2Enabled
    const char* element;  // "Zone" (an input) or "NACZone" (an output)
    const char* key;
    const char* function;
    // Afterwards: the element's key and function, its set holding the key bits, key 1's and
    // key 2's function and device set, and the panel's two enabled flags.
    const char* newKey;
    // Except for the 3 that is carried over unchanged, the code is sixteen times key 1's part plus
    // key 2's, with 1 for None, 2 for Activate and 3 for Disable. Activate with key 1 and Disable
    // with key 2 give 2 * 16 + 3 = 35; None for both gives 17.
    const char* newFunction;
    // Only the leading hex digit varies: an input gets 1 for key 1 and 4 for key 2, an output 2
    // and 8. With key 3 a Zone therefore holds 1 + 4 = 5 and a NACZone 2 + 8 = A.
    const char* bits;
    // The function and the device set, joined by a space. Each key's set has only its own share of
    // the element's bits, so 500000000 splits into 100000000 here and 400000000 for key 2; an
    // empty set reads 0.
    const char* key1;
    const char* key2;
    // A flag stays Yes only where it was Yes before and the key's device set is not 0. A key that
    // was on but has no element is switched off.
    const char* enabledAfter;
  } const cases[] = {
      {"Yes Yes", "Zone", "3", "0", "3", "51", "500000000", "Disable 100000000",
       "Disable 400000000", "Yes Yes"},
      {"Yes Yes", "Zone", "3", "3", "3", "34", "500000000", "Activate 100000000",
       "Activate 400000000", "Yes Yes"},
      {"Yes Yes", "NACZone", "3", "1", "3", "35", "A00000000", "Activate 200000000",
       "Disable 800000000", "Yes Yes"},
      {"Yes No", "Zone", "1", "0", "1", "49", "100000000", "Disable 100000000", "None 0",
       "Yes No"},
      {"No Yes", "NACZone", "2", "0", "2", "19", "800000000", "None 0", "Disable 800000000",
       "No Yes"},
      {"Yes No", "Zone", "1", "1", "1", "33", "100000000", "Activate 100000000", "None 0",
       "Yes No"},
      {"No Yes", "Zone", "2", "2", "2", "18", "400000000", "None 0", "Activate 400000000",
       "No Yes"},
      // Key 2 is off: the element is cleared, but its bits stay.
      {"Yes No", "Zone", "2", "0", "0", "17", "400000000", "None 0", "None 400000000",
       "No No"},
      {"Yes No", "Zone", "1", "3", "1", "3", "100000000", "None 100000000", "None 0",
       "Yes No"},
      // Neither key on, a function out of range, no key: cleared without bits.
      {"No No", "Zone", "1", "1", "0", "17", "", "None 0", "None 0", "No No"},
      {"Yes Yes", "Zone", "3", "7", "0", "17", "", "None 0", "None 0", "No No"},
      {"Yes Yes", "NACZone", "0", "1", "0", "17", "", "None 0", "None 0", "No No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 key %3 function %4")
                     .arg(c.enabled, c.element, c.key, c.function)
                     .toStdString());
    const QStringList enabled = QString(c.enabled).split(' ');
    const QString element =
        QStringLiteral("<%1s><%1 UserKey=\"%2\" UserKeyFunction=\"%3\"/></%1s>")
            .arg(c.element, c.key, c.function);
    place(versionOnePanel(QStringLiteral("UserKey1Enabled=\"%1\" UserKey2Enabled=\"%2\"")
                              .arg(enabled[0], enabled[1]),
                          element),
          {".XML"});
    {
      TDataCompatibility driver(dir(), "Panel1");
      driver.Execute(std::make_unique<TVexo1ToVexo2>());
    }
    const auto panel = vexodoc::LoadVexoPanel(file(".XML"));
    const pugi::xml_node root = panel.node();
    const bool output = QByteArray(c.element) == "NACZone";
    // pugixml returns null nodes and empty values for what is missing, so a lost element fails the
    // comparisons below instead of crashing.
    const pugi::xml_node converted = root.child(output ? "NACZones" : "Zones").first_child();
    EXPECT_STREQ(converted.attribute("UserKey").value(), c.newKey);
    EXPECT_STREQ(converted.attribute("UserKeyFunction").value(), c.newFunction);
    // An expected empty text is also met by an absent attribute.
    EXPECT_STREQ(converted.attribute(output ? "CorrelationOUT" : "CorrelationIN1").value(),
                 c.bits);
    // The input has no UserKeys; the step adds them, and the keys are told apart by position
    // alone.
    const pugi::xml_node key1 = root.child("UserKeys").first_child();
    const pugi::xml_node key2 = key1.next_sibling();
    EXPECT_EQ(QStringLiteral("%1 %2").arg(key1.attribute("UserKeyFunction").value(),
                                          key1.attribute("CorrelationDevices").value()),
              c.key1);
    EXPECT_EQ(QStringLiteral("%1 %2").arg(key2.attribute("UserKeyFunction").value(),
                                          key2.attribute("CorrelationDevices").value()),
              c.key2);
    EXPECT_EQ(QStringLiteral("%1 %2").arg(root.attribute("UserKey1Enabled").value(),
                                          root.attribute("UserKey2Enabled").value()),
              c.enabledAfter);
  }
}

// A parent address that is lower than the device's own wins, then a lower child address, otherwise
// the own address stays. For 7 with parent 9 and child 6 the start is 6; with parent 6 and child 5
// it is 6 too, as the parent comes first. Zero means no such address, or it would be the lowest.
TEST_F(Converters, StartAddressesComeFromTheLowerHalfOfATwoAddressDevice) {
  struct Case {
    const char* address;
    const char* parent;
    const char* child;
    const char* start;
  } const cases[] = {
      {"7", "0", "0", "7"}, {"8", "7", "0", "7"}, {"7", "0", "8", "7"}, {"7", "9", "6", "6"},
      {"7", "6", "5", "6"}, {"7", "0", "9", "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.address, c.parent, c.child).toStdString());
    place(versionOnePanel({}, QStringLiteral("<Devices><Loops><Loop><Detectors><Detector "
                                             "Address=\"%1\" ParentAddress=\"%2\" "
                                             "ChildAddress=\"%3\"/></Detectors></Loop></Loops>"
                                             "</Devices>")
                                  .arg(c.address, c.parent, c.child))
              .replace("<VexoPanel ", "<VexoPanel CUDBVersion=\"2\" "),
          {".XML"});
    {
      TDataCompatibility driver(dir(), "Panel1");
      driver.Execute(std::make_unique<TVexo2ToVexo3>());
    }
    const auto detector = vexodoc::LoadVexoPanel(file(".XML"))
                              .Get_Devices().Get_Loops().Get_Loop(0).Get_Detectors()
                              .Get_Detector(0);
    EXPECT_STREQ(detector.node().attribute("StartAddress").value(), c.start);
  }

  // An address that is no number fails the step and leaves the file as it was.
  const QByteArray broken =
      versionOnePanel({}, "<Devices><Loops><Loop><Detectors><Detector Address=\"7\" "
                          "ChildAddress=\"0\"/></Detectors></Loop></Loops></Devices>")
          .replace("<VexoPanel ", "<VexoPanel CUDBVersion=\"2\" ");
  // The detector has no ParentAddress at all, which reads as empty text and so is no number.
  place(broken, {".XML"});
  TDataCompatibility driver(dir(), "Panel1");
  EXPECT_THROW(driver.Execute(std::make_unique<TVexo2ToVexo3>()), QuenbyError);
  EXPECT_EQ(read(".XML"), broken);
}

TEST_F(Converters, ModelsWithoutANetworkCardGetEightDefaultReportingPaths) {
  place(versionOnePanel({}, "<IPDialer ReceiverType=\"Receiver\"/>")
            .replace("Tarn254", "Olvar2")
            .replace("<VexoPanel ", "<VexoPanel CUDBVersion=\"2\" "),
        {".XML"});
  TDataCompatibility driver(dir(), "Panel1");
  driver.Execute(std::make_unique<TVexo2ToVexo3>());
  const auto panel = vexodoc::LoadVexoPanel(file(".XML"));
  EXPECT_FALSE(panel.node().child("IPDialer"));
  const auto settings = panel.Get_IPSettings();
  // An assertion that ends the test, so that the loop does not ask for settings that are not
  // there.
  ASSERT_EQ(settings.Count(), 8);
  for (int i = 0; i < 8; ++i) {
    // The old dialer's type, "Receiver", is not carried over to any path.
    EXPECT_EQ(settings.Get_IPSetting(i).Get_IPDialer().Get_ReceiverType(), "Inactive");
    // The digit is the index plus 2, so the ports go from 2222 for the first path to 9999 for the
    // eighth.
    EXPECT_EQ(settings.Get_IPSetting(i).Get_IPAccount().Get_TCPIPPort(),
              QString::number(i + 2).repeated(4));
  }
}

}  // namespace
