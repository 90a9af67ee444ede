/*
 * Checks that detectors and modules keep their attributes through a save and reload, and how reads
 * behave when an attribute or a list is absent; user keys are tested in the same way. store and
 * expectStored walk the same table and compute the same sample values, so no list of expected
 * texts is needed. Several getters write to the document as they read, so the state of a node is
 * inspected after the read where that effect is tested, and before it where the stored form is.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "common/temphome.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexodeviceattributes.h"
#include "documents/vexotestfiles.h"
#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"

using namespace vexodoc;

namespace {

// Bound during static initialisation, which works because each table is built when its function is
// first called.
const auto& kDetector = detectorAttributes();
const auto& kModule = moduleAttributes();

QStringList attributeNames(pugi::xml_node node) {
  QStringList names;
  for (pugi::xml_attribute a : node.attributes()) names << QString::fromUtf8(a.name());
  return names;
}

template <class Device>
QStringList tableNames(const std::vector<DeviceAttribute<Device>>& table) {
  QStringList names;
  for (const auto& a : table) names << a.name;
  return names;
}

// A distinct value per attribute, with Latin-1 and markup characters in the texts.
template <class Device>
QString sample(const DeviceAttribute<Device>& a, int position) {
  // This attribute gets a day count instead of free text: noon on 1 January 2000 gives "36526.5",
  // the half being the twelve hours.
  if (QLatin1String(a.name) == QLatin1String("ProductionDate"))
    return FloatToStrUS(DateTimeToDayCount(QDateTime(QDate(2000, 1, 1), QTime(12, 0))));
  // The first row gives "Address <0> & é". With the name and position in the text, a getter that
  // reads the wrong attribute cannot match.
  return QString("%1 <%2> & \u00e9").arg(a.name).arg(position);
}

template <class Device>
void store(const Device& device, const std::vector<DeviceAttribute<Device>>& table) {
  // Sets the attributes in table order, the order that expectStored later asks for.
  for (size_t i = 0; i < table.size(); ++i) (device.*table[i].set)(sample(table[i], int(i)));
  auto event = device.Get_Events().Add();
  event.Set_Name("Alarm");
  event.Set_CID("110");
}

template <class Device>
void expectStored(const Device& device, const std::vector<DeviceAttribute<Device>>& table) {
  // Compares the whole list, so an extra, missing or misplaced attribute fails. It comes before
  // the getters, since a getter may add an attribute.
  EXPECT_EQ(attributeNames(device.node()), tableNames(table));
  for (size_t i = 0; i < table.size(); ++i)
    EXPECT_EQ((device.*table[i].get)(), sample(table[i], int(i))) << table[i].name;
  ASSERT_EQ(device.Get_Events().Count(), 1);
  EXPECT_EQ(device.Get_Events().Get_Event(0).Get_CID(), "110");
}

QString newPanelFile(const TempHome& home) {
  return writeFile(home, "Panel.XML", NewVexoPanelDocument("Devices", "Tarn1000").toLatin1());
}

}  // namespace

TEST(VexoPanelDevices, StoredDevicesReadBack) {
  // The tables serve for both writing and checking, so an entry dropped from a list would
  // otherwise go unnoticed; the fixed sizes catch it.
  ASSERT_EQ(kDetector.size(), 77u);
  ASSERT_EQ(kModule.size(), 69u);
  TempHome home;
  auto loop = LoadVexoPanel(newPanelFile(home)).Get_Devices().Get_Loops().Get_Loop(2);
  store(loop.Get_Detectors().Add(), kDetector);
  store(loop.Get_Modules().Add(), kModule);

  // saved(loop) still works on the old loop; only then does the variable take the one from the
  // reloaded document. The same position, 2, has to be used on both sides.
  loop = LoadVexoPanel(saved(loop)).Get_Devices().Get_Loops().Get_Loop(2);
  expectStored(loop.Get_Detectors().Get_Detector(0), kDetector);
  expectStored(loop.Get_Modules().Get_Module(0), kModule);
  // A literal, so the date is checked without the conversion routines that sample() uses.
  EXPECT_EQ(loop.Get_Detectors().Get_Detector(0).Get_ProductionDate(), "36526.5");
}

// Reads whose outcome differs from a plain value read, on a detector and a module stored
// with their addresses only.
TEST(VexoPanelDevices, ReadModes) {
  TempHome home;
  const auto loop =
      LoadVexoPanel(
          writeFile(
              home, "Panel.XML",
              R"(<VexoPanel><Devices><Loops><Loop Num="1"><Detectors>)"
              R"(<Detector Address="1" CorrelationIN1="" Latched="Yes"/></Detectors><Modules>)"
              R"(<Module Address="2" CorrelationIN1=""/></Modules></Loop></Loops></Devices></VexoPanel>)"))
          .Get_Devices()
          .Get_Loops()
          .Get_Loop(0);
  const auto detector = loop.Get_Detectors().Get_Detector(0);
  const auto module = loop.Get_Modules().Get_Module(0);

  struct Case {
    const char* what;
    std::function<QString()> read;
    pugi::xml_node node;
    const char* name;
    const char* result;  // nullptr: the read fails
    const char* stored;  // the attribute afterwards
  };
  // The same attribute can behave differently by device: an empty or missing CorrelationIN1 or
  // CorrelationOUT reads as "0" on a detector, while the module reads fail. The defaults
  // "Follow_Head" and "No" are also stored by the read, whereas the "0" is not. Each case has an
  // attribute of its own, so none depends on an earlier one.
  const Case cases[] = {
      {"detector: empty set", [&] { return detector.Get_CorrelationIN1(); }, detector.node(),
       "CorrelationIN1", "0", ""},
      {"detector: missing set", [&] { return detector.Get_CorrelationOUT(); }, detector.node(),
       "CorrelationOUT", "0", ""},
      {"module: empty set", [&] { return module.Get_CorrelationIN1(); }, module.node(),
       "CorrelationIN1", nullptr, ""},
      {"module: missing set", [&] { return module.Get_CorrelationIN2(); }, module.node(),
       "CorrelationIN2", nullptr, ""},
      {"follow option default", [&] { return detector.Get_FollowOption(); }, detector.node(),
       "FollowOption", "Follow_Head", "Follow_Head"},
      {"latched as stored", [&] { return detector.Get_Latched(); }, detector.node(), "Latched",
       "Yes", "Yes"},
      {"CO follow default", [&] { return detector.Get_Follow_CO(); }, detector.node(), "Follow_CO",
       "No", "No"},
      {"detector byte pool", [&] { return detector.Get_BytePool(); }, detector.node(), "BytePool",
       "", ""},
      {"module byte pool", [&] { return module.Get_BytePool(); }, module.node(), "BytePool", "",
       ""},
      {"group is never written", [&] { return detector.Get_Group(); }, detector.node(), "Group",
       nullptr, ""},
      {"detector output flag", [&] { return detector.Get_IsOutput(); }, detector.node(), "IsOutput",
       "", ""},
  };
  for (const Case& c : cases) {
    if (c.result)
      EXPECT_EQ(c.read(), c.result) << c.what;
    else
      EXPECT_THROW(c.read(), QuenbyError) << c.what;
    // A missing attribute also gives "" as its value in pugixml, so presence has to be established
    // before the text is compared.
    ASSERT_TRUE(c.node.attribute(c.name)) << c.what;
    EXPECT_STREQ(c.node.attribute(c.name).value(), c.stored) << c.what;
  }
}

TEST(VexoPanelDevices, LoopWithoutModules) {
  TempHome home;
  const auto loop = LoadVexoPanel(writeFile(home, "Panel.XML",
                                            R"(<VexoPanel><Devices><Loops><Loop Num="1">)"
                                            R"(<Detectors><Detector Address="1"/></Detectors>)"
                                            R"(<Extra/></Loop></Loops></Devices></VexoPanel>)"))
                        .Get_Devices()
                        .Get_Loops()
                        .Get_Loop(0);
  EXPECT_EQ(loop.Get_Modules().Count(), 0);
  // The list made on first access goes to the end of the loop, behind Extra, and not next to
  // Detectors.
  EXPECT_STREQ(loop.node().last_child().name(), "Modules");
  EXPECT_EQ(loop.Get_Detectors().Count(), 1);
}

TEST(VexoPanelUserKeys, ValueReadsAndItems) {
  TempHome home;
  const auto keys = LoadVexoPanel(newPanelFile(home)).Get_UserKeys();
  const auto second = keys.Get_UserKey(1);
  second.Set_UserKeyFunction("Unlatch");
  second.Set_CorrelationGroups("");
  // Makes the missing case, beside the empty one set just above; both reads must fail.
  second.node().remove_attribute("CorrelationDevices");
  EXPECT_EQ(second.Get_UserKeyFunction(), "Unlatch");
  EXPECT_THROW(second.Get_CorrelationGroups(), QuenbyError);
  EXPECT_THROW(second.Get_CorrelationDevices(), QuenbyError);
  // The failed read has put the removed attribute back, with an empty value.
  EXPECT_STREQ(second.node().attribute("CorrelationDevices").value(), "");
  // A new document has two keys, so position 2 is out of range. This must come before Add, which
  // makes that position valid.
  EXPECT_THROW(keys.Get_UserKey(2), QuenbyError);
  keys.Add();
  EXPECT_EQ(keys.Count(), 3);
}
