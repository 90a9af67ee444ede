#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "common/errortext.h"
#include "common/recordingprompt.h"
#include "foundation/quenbyerror.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propnotification.h"

namespace {

using VexoDeviceStorage = VexoDevicePanel;

// Every attribute of an element with its value, in order, with those of its children.
QStringList attributes(const pugi::xml_node& node) {
  QStringList result;
  for (const pugi::xml_attribute& a : node.attributes())
    result.append(QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value()));
  for (const pugi::xml_node& child : node.children()) {
    result.append(QStringLiteral("<%1>").arg(QString::fromUtf8(child.name())));
    result.append(attributes(child));
  }
  return result;
}

// The first element of a kind ("Detector", "Module") in the first loop of a panel file.
pugi::xml_node firstDeviceElement(const pugi::xml_document& file, const char* kind) {
  return file.document_element().child("Devices").child("Loops").child("Loop").child(
      (std::string(kind) + "s").c_str()).child(kind);
}

// Detectors and modules share the addresses of a loop: in the tests of several elements in
// turn, the modules stand 100 further on.
constexpr int kModules = 100;

// For each element of a table, a detector of its model at its address in loop 1 and a module
// of the model `moduleOf` gives 100 further on, each with its own text in Message_Line_2.
template <class Elements, class ModuleOf>
void addHallPairs(TVexoPanel& panel, const Elements& elements, ModuleOf moduleOf) {
  for (const auto& e : elements) {
    for (const auto& [model, addr] :
         {std::pair{e.detector, e.addr}, std::pair{moduleOf(e), e.addr + kModules}}) {
      TPropDevice* device = panel.AddDevice(1, addr, model, true, 1);
      ASSERT_NE(device, nullptr) << addr;
      device->setMessage_Line_2(QStringLiteral("Hall %1").arg(addr));
    }
  }
}

// Calls `change(kind, entry, address, element)` for the element of each detector and then of
// each module addHallPairs made for the table, each found standing at its address.
template <class Elements, class Change>
void changeEachElement(const pugi::xml_document& file, const Elements& elements, Change change) {
  for (const char* kind : {"Detector", "Module"}) {
    pugi::xml_node element = firstDeviceElement(file, kind);
    for (const auto& e : elements) {
      const int addr = e.addr + (std::string(kind) == "Module" ? kModules : 0);
      SCOPED_TRACE(addr);
      ASSERT_TRUE(element);
      ASSERT_EQ(element.attribute("Address").as_int(), addr);
      const pugi::xml_node next = element.next_sibling(kind);
      change(kind, e, addr, element);
      if (::testing::Test::HasFatalFailure()) return;
      element = next;
    }
  }
}

// The panel saved and its file read back as it now stands, for cases that each change a copy.
void saveAndRead(TVexoPanel& panel, const QByteArray& path, pugi::xml_document& saved) {
  ASSERT_TRUE(panel.SavePanel());
  ASSERT_TRUE(saved.load_file(path.constData(), pugi::parse_full));
}

QStringList elementOf(TPropDevice* device) {
  if (auto* detector = dynamic_cast<TPropDetector*>(device))
    return attributes(detector->XMLDetector.node());
  return attributes(static_cast<TPropModule*>(device)->XMLModule.node());
}

TEST_F(VexoDeviceStorage, ConversionsOfTheElementBridges) {
  TPropDevice* detector = panel.AddDevice(1, 3, TDeviceModel::Drosk_PS, true, 1);
  TPropDevice* module = panel.AddDevice(1, 4, TDeviceModel::Drosk_MM1, true, 1);
  ASSERT_TRUE(detector && module);
  const vexodoc::TXMLDetectorType d = static_cast<TPropDetector*>(detector)->XMLDetector;
  const vexodoc::TXMLModuleType m = static_cast<TPropModule*>(module)->XMLModule;

  EXPECT_TRUE(TVexoPanel::SetXMLDetector(d, QStringLiteral("Device_Type"), QStringLiteral("dtHeat")));
  EXPECT_EQ(d.Get_DeviceType(), QStringLiteral("Heat"));
  EXPECT_EQ(TVexoPanel::GetXMLDetector(d, QStringLiteral("Device_Type")), QStringLiteral("dtHeat"));
  // The operation is stored, but read from the device type.
  EXPECT_TRUE(TVexoPanel::SetXMLDetector(d, QStringLiteral("Operation"), QStringLiteral("dtSmoke")));
  EXPECT_EQ(d.Get_Operation(), QStringLiteral("Smoke"));
  EXPECT_EQ(TVexoPanel::GetXMLDetector(d, QStringLiteral("Operation")), QStringLiteral("dtHeat"));
  EXPECT_TRUE(TVexoPanel::SetXMLDetector(d, QStringLiteral("Sensitivity"), QStringLiteral("sgLess")));
  EXPECT_EQ(d.Get_Sensitivity(), QStringLiteral("Less"));

  // Addresses a file left empty or without them read as 0, and reading them adds nothing.
  d.node().remove_attribute("ShortAddress");
  EXPECT_EQ(TVexoPanel::GetXMLDetector(d, QStringLiteral("Short_Address")), QStringLiteral("0"));
  EXPECT_TRUE(d.readNode().attribute("ShortAddress").empty());
  m.node().attribute("ParentAddress").set_value("");
  EXPECT_EQ(TVexoPanel::GetXMLModule(m, QStringLiteral("Parent_Address")), QStringLiteral("0"));
  m.node().attribute("ChildAddress").set_value("12");
  EXPECT_EQ(TVexoPanel::GetXMLModule(m, QStringLiteral("Child_Address")), QStringLiteral("12"));

  // Missing follow settings read their defaults.
  d.node().remove_attribute("FollowOption");
  EXPECT_EQ(TVexoPanel::GetXMLDetector(d, QStringLiteral("Follow_Option")),
            QStringLiteral("foFollow_Head"));

  // Follow_CO only for the models whose base can follow CO.
  for (const auto& [modelID, stored] : {std::pair{"81", false}, std::pair{"82", true}}) {
    d.Set_ModelID(QString::fromLatin1(modelID));
    d.node().remove_attribute("Follow_CO");
    EXPECT_TRUE(TVexoPanel::SetXMLDetector(d, QStringLiteral("Follow_CO"), QStringLiteral("Yes")));
    EXPECT_EQ(!d.node().attribute("Follow_CO").empty(), stored) << modelID;
    EXPECT_EQ(TVexoPanel::GetXMLDetector(d, QStringLiteral("Follow_CO")),
              stored ? QStringLiteral("Yes") : QString())
        << modelID;
  }

  // A module has no sensor settings; unknown names are refused by both.
  EXPECT_EQ(TVexoPanel::GetXMLModule(m, QStringLiteral("Sensitivity")), QString());
  EXPECT_FALSE(TVexoPanel::SetXMLModule(m, QStringLiteral("Sensitivity"), QStringLiteral("sgLess")));
  EXPECT_FALSE(TVexoPanel::SetXMLDetector(d, QStringLiteral("NoSuchName"), QStringLiteral("1")));
  EXPECT_EQ(TVexoPanel::GetXMLDetector(d, QStringLiteral("NoSuchName")), QString());

  // Through the device: the bound element answers.
  detector->setNext_Address(42);
  EXPECT_EQ(d.Get_NextAddr(), QStringLiteral("42"));
  d.Set_NextAddr(QStringLiteral("43"));
  EXPECT_EQ(detector->Next_Address(), 43);

  // A notification's IP accounts are stored as their bit byte.
  TPropNotification* active = detector->GetEventNotification(1);
  active->setIP_Account(QStringLiteral("1,3"));
  EXPECT_EQ(d.Get_Events().Get_Event(0).Get_IPAccount(), QStringLiteral("160"));
  EXPECT_EQ(active->IP_Account(), QStringLiteral("1,3"));
}

TEST_F(VexoDeviceStorage, NewElementsGetTheirEightNotifications) {
  struct Expected {
    const char* Account;
    const char* IPAccount;
    const char* Printer;
    const char* CID;
  };
  const struct {
    bool detector;
    int deviceType;
    Expected active, active3;
  } cases[] = {
      // Smoke and CO: both elements report.
      {true, 115, {"Account_1", "255", "Yes", "111"}, {"Account_1", "255", "Yes", "200"}},
      {true, 103, {"Account_1", "255", "Yes", "114"}, {"Account_1", "255", "Yes", "200"}},
      {true, 106, {"Account_1", "255", "Yes", "200"}, {"Account_1", "255", "Yes", "200"}},
      {true, 4, {"Account_1", "255", "Yes", "111"}, {"None", "0", "No", "000"}},
      {false, 115, {"Account_1", "255", "Yes", "111"}, {"None", "0", "No", "000"}},
  };
  int address = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deviceType);
    std::unique_ptr<TPropDevice> device;
    if (c.detector)
      device = std::make_unique<TPropDetector>();
    else
      device = std::make_unique<TPropModule>();
    device->setDevice_Type(static_cast<TDeviceTypes>(c.deviceType));
    ASSERT_TRUE(panel.AddDevice(1, address, device.get(), true, 0));
    TPropDevice* added = device.release();
    const vexodoc::TXMLEventsType events =
        c.detector ? static_cast<TPropDetector*>(added)->XMLDetector.Get_Events()
                   : static_cast<TPropModule*>(added)->XMLModule.Get_Events();
    ASSERT_EQ(events.Count(), 8);
    QStringList names;
    for (int i = 0; i < 8; ++i) names.append(events.Get_Event(i).Get_Name());
    EXPECT_EQ(names, (QStringList{"Active", "Alarm Verify", "Disable", "Maintenance Alert",
                                  "Pre Alarm", "Test", "Trouble", "Active3"}));
    for (const auto& [index, want] : {std::pair{0, c.active}, std::pair{7, c.active3}}) {
      const vexodoc::TXMLEventType e = events.Get_Event(index);
      EXPECT_EQ(e.Get_Account(), QString::fromLatin1(want.Account)) << index;
      EXPECT_EQ(e.Get_IPAccount(), QString::fromLatin1(want.IPAccount)) << index;
      EXPECT_EQ(e.Get_Printer(), QString::fromLatin1(want.Printer)) << index;
      EXPECT_EQ(e.Get_CID(), QString::fromLatin1(want.CID)) << index;
    }
    // The kinds of the others, e.g. the test notification.
    EXPECT_EQ(events.Get_Event(5).Get_CID(), QStringLiteral("614"));
    // The notifications read their element through the device.
    EXPECT_EQ(added->GetEventNotification(8)->Event(), QStringLiteral("Active3"));
    EXPECT_EQ(added->GetEventNotification(8)->ParentNum, address);
    ++address;
  }
}

TEST_F(VexoDeviceStorage, AFailingElementLeavesNoElementAndNoEntry) {
  auto device = std::make_unique<TPropDetector>();
  // A stored value that is no number where one is required.
  device->OnGetDetector = [](TPropBase*, int, int, const QString& name) {
    return name == u"Parent_Address" ? QStringLiteral("x") : QString();
  };
  EXPECT_FALSE(panel.AddDevice(1, 5, device.get(), true, 0));
  EXPECT_EQ(panel.GetNumDevices(1), 0);
  EXPECT_EQ(loopElement(1).Get_Detectors().Count(), 0);
  EXPECT_EQ(device->parent(), nullptr);
  EXPECT_FALSE(panel.GetLastError().isEmpty());
}

TEST_F(VexoDeviceStorage, SavedDevicesComeBackAttributeForAttribute) {
  ASSERT_NE(panel.AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(1, 3, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(2, 7, TDeviceModel::Drosk_CT2, true, 1), nullptr);
  TPropDevice* edited = panel.GetDeviceByAddr(1, 12);
  edited->setMessage_Line_2(QStringLiteral("Hall"));
  edited->GetEventNotification(2)->setCID(QStringLiteral("321"));
  ASSERT_TRUE(panel.SavePanel());

  std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
  for (int loop = 1; loop <= 2; ++loop) {
    ASSERT_EQ(reopened->GetNumDevices(loop), panel.GetNumDevices(loop)) << loop;
    for (int i = 0; i < panel.GetNumDevices(loop); ++i) {
      TPropDevice* before = panel.GetDevice(loop, i);
      TPropDevice* after = reopened->GetDevice(loop, i);
      EXPECT_EQ(after->IsDetector(), before->IsDetector());
      EXPECT_EQ(after->Device_Address(), before->Device_Address());
      EXPECT_EQ(elementOf(after), elementOf(before)) << loop << " " << i;
    }
  }
  TPropDevice* back = reopened->GetDeviceByAddr(1, 12);
  EXPECT_EQ(back->Message_Line_2(), QStringLiteral("Hall"));
  EXPECT_EQ(back->GetEventNotification(2)->CID(), QStringLiteral("321"));
  EXPECT_EQ(back->Model(), TDeviceModel::Drosk_PS);
}

// Comments and elements of other names among a loop's device elements are passed over: each
// device is bound to its own element, reads from it and writes to it.
TEST_F(VexoDeviceStorage, DevicesBindToTheirOwnElementsAmongOtherNodes) {
  for (int addr : {4, 9, 15})
    ASSERT_NE(panel.AddDevice(1, addr, TDeviceModel::Drosk_PS, true, 1), nullptr);
  for (int addr : {6, 11})
    ASSERT_NE(panel.AddDevice(1, addr, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  ASSERT_TRUE(panel.SavePanel());

  pugi::xml_document file;
  const QByteArray path = opened.file.toLocal8Bit();
  ASSERT_TRUE(file.load_file(path.constData(), pugi::parse_full));
  const pugi::xml_node loop = file.select_node("//Loop").node();
  for (const char* list : {"Detectors", "Modules"}) {
    pugi::xml_node second = loop.child(list).first_child().next_sibling();
    ASSERT_TRUE(second) << list;
    loop.child(list).insert_child_before(pugi::node_comment, second).set_value(" moved ");
    loop.child(list)
        .insert_child_before("Note", second)
        .append_attribute("Address")
        .set_value("77");
  }
  ASSERT_TRUE(file.save_file(path.constData(), "", pugi::format_raw));

  std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
  EXPECT_EQ(reopened->GetNumDevices(1), 5);
  for (int addr : {4, 6, 9, 11, 15}) {
    SCOPED_TRACE(addr);
    TPropDevice* device = reopened->GetDeviceByAddr(1, addr);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(elementOf(device).contains(QStringLiteral("Address=%1").arg(addr)));
    device->setMessage_Line_2(QStringLiteral("Room %1").arg(addr));
    EXPECT_TRUE(elementOf(device).contains(QStringLiteral("MessageLine2=Room %1").arg(addr)));
  }
  EXPECT_EQ(reopened->GetDeviceByAddr(1, 77), nullptr);
}

TEST_F(VexoDeviceStorage, AnElementInAnotherOrderKeepsItsValuesAndGetsWhatItLacks) {
  ASSERT_NE(panel.AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1), nullptr);
  panel.GetDeviceByAddr(1, 12)->setMessage_Line_2(QStringLiteral("Hall"));
  ASSERT_TRUE(panel.SavePanel());
  QStringList saved = elementOf(panel.GetDeviceByAddr(1, 12));

  // The element's attributes stored backwards, one of them left out.
  pugi::xml_document file;
  const QByteArray path = opened.file.toLocal8Bit();
  ASSERT_TRUE(file.load_file(path.constData(), pugi::parse_full));
  pugi::xml_node element = file.select_node("//Detector").node();
  ASSERT_TRUE(element);
  std::vector<std::pair<std::string, std::string>> stored;
  for (const pugi::xml_attribute& a : element.attributes()) stored.emplace_back(a.name(), a.value());
  while (element.first_attribute()) element.remove_attribute(element.first_attribute());
  for (auto it = stored.rbegin(); it != stored.rend(); ++it)
    if (it->first != "Zone") element.append_attribute(it->first.c_str()).set_value(it->second.c_str());
  ASSERT_TRUE(file.save_file(path.constData(), "", pugi::format_raw));

  std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
  TPropDevice* back = reopened->GetDeviceByAddr(1, 12);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Message_Line_2(), QStringLiteral("Hall"));
  QStringList read = elementOf(back);
  saved.sort();
  read.sort();
  EXPECT_EQ(read, saved);
}

// Elements in the order this program writes them, as an element of an earlier data version or
// edited by hand may differ from it: what each holds stays as it is and where it is, what it
// lacks is appended, and an attribute no device knows is kept.
TEST_F(VexoDeviceStorage, AnElementInWriteOrderKeepsWhatItHoldsAndGetsWhatItLacks) {
  const struct {
    const char* what;
    std::vector<std::string> left;  // attributes taken out of the saved element
    const char* unknownAfter;       // an attribute no device knows goes after this one
    const char* movedToEnd;         // an attribute moved out of its place to the end
  } cases[] = {
      {"whole", {}, nullptr, nullptr},
      {"first and last left out", {"DevTypeListID", "BytePool"}, nullptr, nullptr},
      {"some left out around the model",
       {"ShortAddress", "DeviceType", "SerialNumber"}, nullptr, nullptr},
      {"an unknown attribute among them", {}, "Zone", nullptr},
      {"one left out after an unknown one", {"MessageLine1"}, "Zone", nullptr},
      {"one out of its place", {}, nullptr, "MessageLine2"},
      {"one out of its place and one left out", {"Coder1"}, nullptr, "MessageLine2"},
      // The detector's model keeps no Follow_CO, which comes before it in the write order.
      {"one left out after a name the model does not keep", {"UserKeyType"}, nullptr, nullptr},
  };
  ASSERT_NE(panel.AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(1, 13, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  for (int addr : {12, 13}) {
    panel.GetDeviceByAddr(1, addr)->setMessage_Line_2(QStringLiteral("Hall %1").arg(addr));
    panel.GetDeviceByAddr(1, addr)->setCoder3(addr);
  }
  const QByteArray path = opened.file.toLocal8Bit();
  pugi::xml_document saved;
  ASSERT_NO_FATAL_FAILURE(saveAndRead(panel, path, saved));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pugi::xml_document file;
    file.reset(saved);
    for (const char* kind : {"//Detector", "//Module"}) {
      pugi::xml_node element = file.select_node(kind).node();
      ASSERT_TRUE(element);
      for (const std::string& name : c.left) ASSERT_TRUE(element.remove_attribute(name.c_str()));
      if (c.unknownAfter)
        element.insert_attribute_after("Remark", element.attribute(c.unknownAfter)).set_value("x");
      if (c.movedToEnd) {
        const std::string value = element.attribute(c.movedToEnd).value();
        ASSERT_TRUE(element.remove_attribute(c.movedToEnd));
        element.append_attribute(c.movedToEnd).set_value(value.c_str());
      }
    }
    ASSERT_TRUE(file.save_file(path.constData(), "", pugi::format_raw));

    std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
    ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
    for (int addr : {12, 13}) {
      SCOPED_TRACE(addr);
      TPropDevice* back = reopened->GetDeviceByAddr(1, addr);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->Message_Line_2(), QStringLiteral("Hall %1").arg(addr));
      EXPECT_EQ(back->Coder3(), addr);
      // What the element held, in its order, then what it lacked.
      QStringList held = elementOf(panel.GetDeviceByAddr(1, addr));
      QStringList lacked;
      for (const std::string& name : c.left) {
        const QString prefix = QString::fromStdString(name) + u'=';
        const auto found = std::find_if(held.begin(), held.end(),
                                        [&](const QString& a) { return a.startsWith(prefix); });
        ASSERT_NE(found, held.end()) << name;
        lacked.append(*found);
        held.erase(found);
      }
      if (c.unknownAfter) {
        const QString prefix = QString::fromLatin1(c.unknownAfter) + u'=';
        const auto after = std::find_if(held.begin(), held.end(),
                                        [&](const QString& a) { return a.startsWith(prefix); });
        ASSERT_NE(after, held.end());
        held.insert(after + 1, QStringLiteral("Remark=x"));
      }
      if (c.movedToEnd) {
        const QString prefix = QString::fromLatin1(c.movedToEnd) + u'=';
        const auto moved = std::find_if(held.begin(), held.end(),
                                        [&](const QString& a) { return a.startsWith(prefix); });
        ASSERT_NE(moved, held.end());
        const QString attribute = *moved;
        held.erase(moved);
        held.insert(held.indexOf(QStringLiteral("<Events>")), attribute);
      }
      const QStringList read = elementOf(back);
      const qsizetype events = held.indexOf(QStringLiteral("<Events>"));
      ASSERT_GT(events, 0);
      EXPECT_EQ(read.mid(0, events), held.mid(0, events));
      EXPECT_EQ(read.mid(read.size() - (held.size() - events)), held.mid(events));
      QStringList appended = read.mid(events, read.size() - held.size());
      appended.sort();
      lacked.sort();
      EXPECT_EQ(appended, lacked);
    }
  }
}

// Consecutive elements of one kind that hold different names, as a file edited by hand or
// partly brought up from an earlier data version may have them: each device reads its own
// element whatever the elements before it held, and each element gets back what it lacks.
TEST_F(VexoDeviceStorage, ElementsHoldingDifferentNamesInTurnEachReadTheirOwn) {
  const struct {
    int addr;
    TDeviceModel detector;
    std::vector<const char*> left;  // taken out of the elements at the address that hold them
    bool remark;                    // an attribute no device knows added after Zone
  } elements[] = {
      {12, TDeviceModel::Drosk_PS, {}, false},
      {13, TDeviceModel::Drosk_PS, {}, false},
      {14, TDeviceModel::Drosk_PS, {"SerialNumber"}, false},
      {15, TDeviceModel::Drosk_PS, {}, false},
      {16, TDeviceModel::Drosk_PS, {}, true},
      {17, TDeviceModel::Drosk_PS, {"SerialNumber"}, false},
      // A model that keeps Follow_CO gets it back; the others never hold it.
      {18, TDeviceModel::Drosk2_PHCOS, {"Follow_CO"}, false},
      {19, TDeviceModel::Drosk_PS, {"DevTypeListID", "MessageLine1"}, false},
      {20, TDeviceModel::Drosk2_PHCOS, {}, false},
      {21, TDeviceModel::Drosk_PS, {}, false},
      // As many names as the whole element, one of them another.
      {22, TDeviceModel::Drosk_PS, {"SerialNumber"}, true},
      // Whether Follow_CO comes back follows the element's ModelID, got back first when it
      // lacks that too; elements alike in turn are read by what the one before found.
      {23, TDeviceModel::Drosk2_PHCOS, {"Follow_CO", "ModelID"}, false},
      {24, TDeviceModel::Drosk2_PHCOS, {"Follow_CO"}, false},
      {25, TDeviceModel::Drosk2_PHCOS, {"Follow_CO"}, false},
      {26, TDeviceModel::Drosk_PS, {"ModelID"}, false},
      {27, TDeviceModel::Drosk_PS, {"ModelID"}, false},
  };
  ASSERT_NO_FATAL_FAILURE(addHallPairs(panel, elements, [](const auto&) {
    return TDeviceModel::Drosk_MM1;
  }));
  const QByteArray path = opened.file.toLocal8Bit();
  pugi::xml_document saved;
  ASSERT_NO_FATAL_FAILURE(saveAndRead(panel, path, saved));
  pugi::xml_document file;
  file.reset(saved);
  std::map<std::pair<std::string, int>, QStringList> expected;
  ASSERT_NO_FATAL_FAILURE(changeEachElement(
      file, elements, [&](const char* kind, const auto& e, int addr, pugi::xml_node element) {
        QStringList whole = attributes(element);
        for (const char* name : e.left) {
          const bool held = element.remove_attribute(name);
          if (std::string(kind) == "Detector") {
            ASSERT_TRUE(held) << name;
          }
        }
        if (e.remark) {
          element.insert_attribute_after("Remark", element.attribute("Zone")).set_value("x");
          whole.append(QStringLiteral("Remark=x"));
        }
        whole.sort();
        expected[{kind, addr}] = whole;
      }));
  ASSERT_TRUE(file.save_file(path.constData(), "", pugi::format_raw));

  std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
  EXPECT_EQ(reopened->GetNumDevices(1), static_cast<int>(2 * std::size(elements)));
  for (const auto& [key, whole] : expected) {
    SCOPED_TRACE(key.first + " " + std::to_string(key.second));
    TPropDevice* back = reopened->GetDeviceByAddr(1, key.second);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->IsDetector(), key.first == "Detector");
    EXPECT_EQ(back->Message_Line_2(), QStringLiteral("Hall %1").arg(key.second));
    QStringList read = elementOf(back);
    read.sort();
    EXPECT_EQ(read.join(u' ').toStdString(), whole.join(u' ').toStdString());
  }
}

// Elements that lack nothing, holding the same names as those before them or others, in turn:
// each device reads its own element's model and address wherever the element holds them, and
// opening changes no element. A detector that lacks only Follow_CO, as the others hold their
// names, gets it back when its model keeps it.
TEST_F(VexoDeviceStorage, ElementsThatLackNothingEachReadTheirOwnAndStayAsTheyAre) {
  enum Change { Kept, ModelAndAddressSwapped, Remark, RemarkFirst, SpacedAddress, NoFollowCO };
  const struct {
    int addr;
    TDeviceModel detector, module;
    Change change;  // made to both elements of the address
  } elements[] = {
      {12, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Kept},
      {13, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Kept},
      // Other models of the same names.
      {14, TDeviceModel::Drosk_PHS, TDeviceModel::Drosk_REL, Kept},
      {15, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Kept},
      // A detector that holds Follow_CO, a module of another kind.
      {16, TDeviceModel::Drosk2_PHCOS, TDeviceModel::Drosk_CT2, Kept},
      {17, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, ModelAndAddressSwapped},
      {18, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Kept},
      {19, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Remark},
      {20, TDeviceModel::Drosk_PHS, TDeviceModel::Drosk_REL, Kept},
      {21, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, SpacedAddress},
      {22, TDeviceModel::Drosk2_PHCOS, TDeviceModel::Drosk_CT2, Kept},
      {23, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Kept},
      // Every name a place further on.
      {24, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, RemarkFirst},
      {25, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Kept},
      {26, TDeviceModel::Drosk2_PHCOS, TDeviceModel::Drosk_MM1, NoFollowCO},
      {27, TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1, Kept},
  };
  ASSERT_NO_FATAL_FAILURE(
      addHallPairs(panel, elements, [](const auto& e) { return e.module; }));
  const QByteArray path = opened.file.toLocal8Bit();
  pugi::xml_document file;
  ASSERT_NO_FATAL_FAILURE(saveAndRead(panel, path, file));
  std::map<int, QStringList> stored;
  ASSERT_NO_FATAL_FAILURE(changeEachElement(
      file, elements, [&](const char*, const auto& e, int addr, pugi::xml_node element) {
        if (e.change == ModelAndAddressSwapped) {
          std::vector<std::pair<std::string, std::string>> held;
          for (const pugi::xml_attribute& a : element.attributes())
            held.emplace_back(a.name(), a.value());
          const auto at = [&held](const char* name) {
            return std::find_if(held.begin(), held.end(),
                                [name](const auto& each) { return each.first == name; });
          };
          std::iter_swap(at("Model"), at("Address"));
          while (element.first_attribute()) element.remove_attribute(element.first_attribute());
          for (const auto& [name, value] : held)
            element.append_attribute(name.c_str()).set_value(value.c_str());
        } else if (e.change == Remark) {
          element.insert_attribute_after("Remark", element.attribute("Zone")).set_value("x");
        } else if (e.change == SpacedAddress) {
          element.attribute("Address").set_value((" " + std::to_string(addr)).c_str());
        } else if (e.change == RemarkFirst) {
          element.prepend_attribute("Remark").set_value("x");
        } else if (e.change == NoFollowCO) {
          element.remove_attribute("Follow_CO");
        }
        stored[addr] = attributes(element);
      }));
  ASSERT_TRUE(file.save_file(path.constData(), "", pugi::format_raw));

  std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
  EXPECT_EQ(reopened->GetNumDevices(1), static_cast<int>(2 * std::size(elements)));
  for (const auto& e : elements) {
    for (const auto& [model, addr] :
         {std::pair{e.detector, e.addr}, std::pair{e.module, e.addr + kModules}}) {
      SCOPED_TRACE(addr);
      TPropDevice* back = reopened->GetDeviceByAddr(1, addr);
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->IsDetector(), addr == e.addr);
      EXPECT_EQ(back->Model(), model);
      EXPECT_EQ(back->Message_Line_2(), QStringLiteral("Hall %1").arg(addr));
      QStringList read = elementOf(back);
      if (e.change == NoFollowCO && back->IsDetector()) {
        // Appended behind what the element holds.
        const qsizetype events = read.indexOf(QStringLiteral("<Events>"));
        ASSERT_GT(events, 0);
        EXPECT_EQ(read[events - 1], QStringLiteral("Follow_CO=No"));
        read.removeAt(events - 1);
      }
      EXPECT_EQ(read.join(u' ').toStdString(), stored[addr].join(u' ').toStdString());
    }
  }
}

// A module with a parent address is the second address of its parent: no serial number of its
// own. The address is read as the element stores it: empty or missing is 0, and a text that is
// no number stops the open.
TEST_F(VexoDeviceStorage, AModuleTakesItsParentAddressAsItsElementStoresIt) {
  const struct {
    const char* what;
    const char* stored;  // nullptr: the attribute is taken out
    bool opens;
    int parent;
  } cases[] = {
      {"a parent", "12", true, 12}, {"none", "0", true, 0}, {"empty", "", true, 0},
      {"missing", nullptr, true, 0}, {"no number", "twelve", false, 0},
  };
  ASSERT_NE(panel.AddDevice(1, 13, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  const QByteArray path = opened.file.toLocal8Bit();
  pugi::xml_document saved;
  ASSERT_NO_FATAL_FAILURE(saveAndRead(panel, path, saved));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pugi::xml_document file;
    file.reset(saved);
    pugi::xml_node element = file.select_node("//Module").node();
    ASSERT_TRUE(element.attribute("ParentAddress"));
    if (c.stored)
      element.attribute("ParentAddress").set_value(c.stored);
    else
      element.remove_attribute("ParentAddress");
    ASSERT_TRUE(file.save_file(path.constData(), "", pugi::format_raw));
    std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
    PromptRecorder prompts;
    ASSERT_EQ(reopened->OpenPanel(opened.file, true), c.opens);
    if (!c.opens) continue;
    TPropDevice* module = reopened->GetDeviceByAddr(1, 13);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Parent_Address(), c.parent);
    EXPECT_EQ(module->IsDisable(QStringLiteral("Serial_Number")), c.parent != 0);
  }
}

TEST_F(VexoDeviceStorage, MultiPointRunsStartAgainOnEveryLoop) {
  // Three members of an input block cut at the end of loop 1; loop 2 starts a block at 1.
  for (int addr : {120, 121, 122})
    ASSERT_NE(panel.AddDevice(1, addr, TDeviceModel::Drosk_RZI_IPT, true, 1), nullptr);
  for (int addr = 1; addr <= 16; ++addr)
    ASSERT_NE(panel.AddDevice(2, addr, TDeviceModel::Drosk_RZI_IPT, true, 1), nullptr);
  for (int addr : {17, 18})
    ASSERT_NE(panel.AddDevice(2, addr, TDeviceModel::Drosk_RZI_NAC, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(2, 19, TDeviceModel::Drosk_RZI_IPT, true, 1), nullptr);
  ASSERT_TRUE(panel.SavePanel());

  std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
  EXPECT_EQ(reopened->GetDeviceByAddr(1, 122)->Start_Address(), 120);
  for (int addr = 1; addr <= 16; ++addr)
    EXPECT_EQ(reopened->GetDeviceByAddr(2, addr)->Start_Address(), 1) << addr;
  EXPECT_EQ(reopened->GetDeviceByAddr(2, 17)->Start_Address(), 17);
  EXPECT_EQ(reopened->GetDeviceByAddr(2, 18)->Start_Address(), 17);
  EXPECT_EQ(reopened->GetDeviceByAddr(2, 19)->Start_Address(), 19);
  EXPECT_FALSE(reopened->GetDeviceByAddr(2, 1)->IsDisable(QStringLiteral("Serial_Number")));
  EXPECT_TRUE(reopened->GetDeviceByAddr(2, 2)->IsDisable(QStringLiteral("Serial_Number")));
}

}  // namespace

namespace {

// The elements of loop 1 as they stand in the file, each printed whole.
QStringList loopOneElements(const QString& file) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_file(file.toLocal8Bit().constData()));
  const pugi::xml_node loop = document.document_element().child("Devices").child("Loops").child("Loop");
  QStringList printed;
  for (const char* kind : {"Detectors", "Modules"}) {
    for (const pugi::xml_node& element : loop.child(kind).children()) {
      std::ostringstream text;
      element.print(text, "", pugi::format_raw);
      printed << QString::fromStdString(text.str());
    }
  }
  return printed;
}

// A file holding a detector and a module at one address loses neither by being opened and
// saved: one is loaded, the pair is reported once, and both elements stay as they were.
TEST_F(VexoDeviceStorage, TwoDevicesAtOneAddressAreReportedAndBothKept) {
  ASSERT_NE(panel.AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(1, 5, TDeviceModel::Drosk_MM1, true, 1), nullptr);
  ASSERT_NE(panel.AddDevice(1, 30, TDeviceModel::Drosk_CT2, true, 1), nullptr);
  loopElement(1).Get_Modules().Get_Module(0).Set_Address(QStringLiteral("12"));
  ASSERT_TRUE(panel.SavePanel());
  const QStringList original = loopOneElements(opened.file);
  ASSERT_EQ(original.size(), 3);

  PromptRecorder messages;
  std::unique_ptr<TVexoPanel> reopened(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(reopened->OpenPanel(opened.file, true));
  ASSERT_EQ(messages.shown.size(), 1);
  EXPECT_TRUE(messages.shown[0].contains("Loop 1 address 012: detector Drosk_PS and module Drosk_MM1"))
      << messages.shown[0].toStdString();
  EXPECT_EQ(reopened->GetNumDevices(1), 2);
  ASSERT_NE(reopened->GetDeviceByAddr(1, 12), nullptr);
  EXPECT_EQ(reopened->GetDeviceByAddr(1, 12)->Model(), TDeviceModel::Drosk_MM1);

  ASSERT_TRUE(reopened->SavePanel());
  EXPECT_EQ(loopOneElements(opened.file), original);
  std::unique_ptr<TVexoPanel> again(CreateVexoPanel(TPanelType::Olvar4));
  ASSERT_TRUE(again->OpenPanel(opened.file, true));
  EXPECT_EQ(again->GetNumDevices(1), 2);
  EXPECT_EQ(messages.shown.size(), 2);
}

// The values the catalogue's settings are chosen by, read from a bound device's element: where
// the element stores the very texts of the values the device holds, they are taken as held and
// the panel is not asked; any other text is read as each getter reads it, giving the same
// values and the same changes to the device and its element. Each case stores one text in the
// elements of two twins (one address, two loops), then reads one twin's keys through ReadKeys
// and the other's through the getters.
TEST_F(VexoDeviceStorage, CatalogueKeysReadAsTheGettersReadThem) {
  struct Case {
    const char* attribute;  // nullptr: the element as the device wrote it
    const char* text;
  };
  const Case cases[] = {
      {nullptr, nullptr},
      {"Model", "Drosk_SD"},
      {"Model", "drosk_ps"},  // another letter case
      {"Model", "Nonsense"},
      {"Model", ""},
      {"DeviceType", "Heat"},
      {"DeviceType", "heat"},
      {"DeviceType", "Remote_Reset"},  // a change to it clears the zone
      {"DeviceType", "Nonsense"},
      {"DeviceType", ""},
      {"PanelModelID", "7"},
      {"PanelModelID", "007"},
      {"PanelModelID", " 3"},
      {"PanelModelID", "x"},
      {"PanelModelID", ""},  // no number: the read fails
  };
  // The element but the message line, which names the loop.
  const auto elementAlike = [](TPropDevice* device) {
    QStringList kept = elementOf(device);
    kept.removeIf([](const QString& a) { return a.startsWith(QLatin1String("MessageLine1=")); });
    return kept;
  };
  int address = 1;
  for (const Case& c : cases) {
    for (const TDeviceModel model : {TDeviceModel::Drosk_PS, TDeviceModel::Drosk_MM1}) {
      const QString label = QStringLiteral("%1=\"%2\" on %3")
                                .arg(QLatin1String(c.attribute ? c.attribute : "(as written)"),
                                     QLatin1String(c.text ? c.text : ""), enumToStr(model));
      TPropDevice* keyed = panel.AddDevice(1, address, model, true, 1);
      TPropDevice* read = panel.AddDevice(2, address, model, true, 1);
      ++address;
      ASSERT_TRUE(keyed && read) << qPrintable(label);
      if (c.attribute) {
        for (TPropDevice* device : {keyed, read}) {
          const pugi::xml_node node = device->IsDetector()
                                          ? static_cast<TPropDetector*>(device)->XMLDetector.node()
                                          : static_cast<TPropModule*>(device)->XMLModule.node();
          ASSERT_TRUE(node.attribute(c.attribute).set_value(c.text)) << qPrintable(label);
        }
      }
      SCOPED_TRACE(qPrintable(label));
      // The questions each twin puts to the panel are counted.
      const auto counting = [](TPropDevice* device, int& asked) {
        TOnGetDevice& handler = device->IsDetector() ? device->OnGetDetector : device->OnGetModule;
        handler = [&asked, bound = handler](TPropBase* sender, int loop, int addr,
                                            const QString& name) {
          ++asked;
          return bound(sender, loop, addr, name);
        };
      };
      int askedKeyed = 0;
      int askedRead = 0;
      counting(keyed, askedKeyed);
      counting(read, askedRead);
      // The keys as read, or the failure a read raised.
      const auto outcome = [](auto readKeys) {
        try {
          const TCatalogueDevice::TKeys keys = readKeys();
          return QStringLiteral("%1 %2 %3")
              .arg(enumToStr(keys.model), enumToStr(keys.deviceType))
              .arg(keys.panelModel);
        } catch (const QuenbyError& error) {
          return QStringLiteral("failed: ") + error.text();
        }
      };
      const QString keyedOutcome = outcome([&] { return keyed->ReadKeys(); });
      const QString readOutcome = outcome([&] {
        TCatalogueDevice::TKeys keys{};
        keys.model = read->Model();
        keys.deviceType = read->Device_Type();
        keys.panelModel = read->PanelModelID();
        return keys;
      });
      // Nothing asks them later: the counts end here.
      for (TPropDevice* device : {keyed, read}) {
        device->OnGetDetector = nullptr;
        device->OnGetModule = nullptr;
      }

      EXPECT_EQ(keyedOutcome, readOutcome);
      EXPECT_EQ(keyed->HeldModel(), read->HeldModel());
      EXPECT_EQ(keyed->HeldDevice_Type(), read->HeldDevice_Type());
      EXPECT_EQ(keyed->RelayFailures(), read->RelayFailures());
      EXPECT_EQ(keyed->LastRelayFailure(), read->LastRelayFailure());
      EXPECT_EQ(elementAlike(keyed), elementAlike(read));
      // Only the keys stored as held are not asked for; each other question is put alike.
      EXPECT_EQ(askedKeyed, askedRead - (c.attribute ? 2 : 3));
    }
  }
}

// A device of no panel, and one whose panel does not read for it, hold what they hold.
TEST_F(VexoDeviceStorage, CatalogueKeysOfADeviceNoPanelReadsForAreHeld) {
  TPropDetector alone;
  alone.Clone(DefaultDevices->GetDefaultDevice(TDeviceModel::Drosk_PS)->PropObject());
  alone.setDevice_Type(TDeviceTypes::dtHeat);
  alone.setPanelModelID(12);
  TPropDevice* unbound = panel.AddDevice(1, 7, TDeviceModel::Drosk_PS, false, 1);
  ASSERT_NE(unbound, nullptr);
  unbound->setDevice_Type(TDeviceTypes::dtHeat);
  unbound->setPanelModelID(12);
  for (TPropDevice* device : {static_cast<TPropDevice*>(&alone), unbound}) {
    const TCatalogueDevice::TKeys keys = device->ReadKeys();
    EXPECT_EQ(keys.model, TDeviceModel::Drosk_PS);
    EXPECT_EQ(keys.deviceType, TDeviceTypes::dtHeat);
    EXPECT_EQ(keys.panelModel, 12);
  }
}

// The keys take a stored name as held only because a read of that exact name gives back the
// very value: no two values of an enumeration share a name, whatever its letter case.
TEST(CatalogueKeyNames, EveryNameReadsAsItsOwnValue) {
  const auto check = [](const EnumType& type) {
    for (int ordinal = 0; ordinal < type.count(); ++ordinal) {
      const QString name = type.valueName(ordinal);
      if (!name.isEmpty()) {
        EXPECT_EQ(type.ordinalOf(name), ordinal) << qPrintable(name);
      }
    }
  };
  check(enumType<TDeviceModel>());
  check(enumType<TDeviceTypes>());
}

}  // namespace
