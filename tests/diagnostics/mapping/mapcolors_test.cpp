#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/mapping/map.h"
#include "diagnostics/mapping/mapcolors.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "diagnostics/mapping/mappingfunctions.h"
#include "diagnostics/mapping/storedelement.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// A detector found on the loop of the mapped panel and its configured twin on the project.
class MapColors : public MappingPanel {
 protected:
  MapColors() {
    mapped.PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    actual = place(mapped, 1, 5, TDeviceModel::Drosk_PS, 5);
    expected = detector(1, 5, 5);
    for (TPropDevice* d : {actual, expected}) d->setSerial_Number(QStringLiteral("2100000018"));
    actual->setCommunicating(TNoYes::Yes);
  }

  // A detector found at the address of loop 1 and its twin on the project, both of one serial
  // number and with the base, the found one communicating; nullptrs where either is missing.
  std::pair<TPropDevice*, TPropDetector*> detectorTwins(int address, const char* base) {
    TPropDevice* found = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
    auto* configured =
        dynamic_cast<TPropDetector*>(place(panel, 1, address, TDeviceModel::Drosk_PS, address));
    if (!found || !configured) return {nullptr, nullptr};
    for (TPropDevice* d : {found, static_cast<TPropDevice*>(configured)}) {
      d->setSerial_Number(QStringLiteral("2100000018"));
      d->SetPropValue(QStringLiteral("Base"), QLatin1String(base));
    }
    found->setCommunicating(TNoYes::Yes);
    return {found, configured};
  }

  int color(TMatchMode mode = TMatchMode::mmBySerial, bool serials = true) {
    return MapCellColor(1, actual, &panel, mode, serials);
  }

  // What a pass learns from its first device, read cleanly: a detector at the address storing a
  // heat type and a relay base. The devices drawn after it may take its reads.
  void learnFromAFirstDetector(TMapStoredTexts& texts, int address);
  // A detector at the address of the mapped panel, to be drawn, and one alike on the project, to
  // be drawn with each value read.
  std::pair<TPropDetector*, TPropDetector*> detectorTwins(int address) {
    return {dynamic_cast<TPropDetector*>(place(mapped, 1, address, TDeviceModel::Drosk_PS, address)),
            dynamic_cast<TPropDetector*>(place(panel, 1, address, TDeviceModel::Drosk_PS, address))};
  }

  OpenedPanel mappedFile{folder, TPanelType::Olvar4, QStringLiteral("Panel1.AMP")};
  TVexoPanel& mapped = *mappedFile.panel;
  TPropDevice* actual = nullptr;
  TPropDevice* expected = nullptr;
};

using Change = std::function<void(TPropDevice& actual, TPropDevice& expected)>;

void write(TPropDevice& d, const char* name, const char* value) {
  d.SetPropValue(QLatin1String(name), QLatin1String(value));
}

// The element the panel stores a detector in, for texts written there directly: taken from
// the document as a change of its tree (which forgets where names were last found), and the
// device's handle set to look from the first attribute again.
pugi::xml_node elementOf(TPropDevice& d) {
  auto* detector = dynamic_cast<TPropDetector*>(&d);
  EXPECT_NE(detector, nullptr);
  if (!detector) return {};
  detector->XMLDetector.OwnerDocument().dom();
  detector->XMLDetector.startSearchAt(pugi::xml_attribute());
  return detector->XMLDetector.readNode();
}

void store(TPropDevice& d, const char* attribute, const char* text) {
  pugi::xml_node element = elementOf(d);
  pugi::xml_attribute stored = element.attribute(attribute);
  if (!stored) stored = element.append_attribute(attribute);
  stored.set_value(text);
}

void MapColors::learnFromAFirstDetector(TMapStoredTexts& texts, int address) {
  TPropDevice* first = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
  ASSERT_NE(first, nullptr);
  store(*first, "DeviceType", "Heat");
  store(*first, "BaseType", "Relay");
  TMapPictureReads firstReads;
  EXPECT_EQ(MapPictureOf(*first, &firstReads, &texts), TMapPicture::Heat);
  ASSERT_TRUE(firstReads.typeRead && firstReads.baseRead);
}

void drop(TPropDevice& d, const char* attribute) {
  elementOf(d).remove_attribute(attribute);
}

// The element's attributes in the opposite order, their texts kept.
void reverseAttributes(TPropDevice& d) {
  pugi::xml_node element = elementOf(d);
  std::vector<std::pair<std::string, std::string>> attributes;
  for (pugi::xml_attribute a : element.attributes()) attributes.emplace_back(a.name(), a.value());
  while (element.first_attribute()) element.remove_attribute(element.first_attribute());
  for (const auto& [name, text] : attributes)
    element.prepend_attribute(name.c_str()).set_value(text.c_str());
}

// The two attributes trade places in the element, each keeping its text.
void swapPlaces(TPropDevice& d, const char* first, const char* second) {
  pugi::xml_node element = elementOf(d);
  pugi::xml_attribute a = element.attribute(first), b = element.attribute(second);
  const std::string aText = a.value(), bText = b.value();
  a.set_name(second);
  a.set_value(bText.c_str());
  b.set_name(first);
  b.set_value(aText.c_str());
}

// The colour as the rule reads: every visible row of the device found, its comparison text and
// its counterpart's each made on its own and weighed.
int colourByTheRule(TPropDevice& a, TPropDevice* e, bool serials) {
  if (a.Reconciled()) return mapcolor::Reconciled;
  if (a.Communicating() == TNoYes::No) return mapcolor::CommFault;
  if (!e) return a.Model() == TDeviceModel::Drosk_REL ? mapcolor::Releasing : mapcolor::Unconfigured;
  if (a.IsDetector() != e->IsDetector()) return mapcolor::Error;
  int color = mapcolor::Matched;
  for (int i = 0; i < a.PropCount(); ++i) {
    const QString name = a.PropName(i);
    switch (ComparePropertyTexts(name, PropertyComparisonText(&a, name),
                                 PropertyComparisonText(e, name))) {
      case TPropertyDifference::None:
        break;
      case TPropertyDifference::SerialNumber:
        if (serials) return mapcolor::Error;
        break;
      case TPropertyDifference::Identity:
        return mapcolor::Error;
      case TPropertyDifference::Setting:
        color = mapcolor::Warning;
        break;
    }
  }
  return color;
}

TEST_F(MapColors, DifferencesColourAsTheyWeigh) {
  const struct {
    const char* what;
    Change change;
    int color;
    TMatchMode mode = TMatchMode::mmBySerial;
    bool serials = true;
  } cases[] = {
      {"twins", [](TPropDevice&, TPropDevice&) {}, mapcolor::Matched},
      {"twins by address", [](TPropDevice&, TPropDevice&) {}, mapcolor::Matched,
       TMatchMode::mmByAddress},
      {"serial number, paired by address",
       [](TPropDevice& a, TPropDevice&) { a.setSerial_Number(QStringLiteral("2100000999")); },
       mapcolor::Error, TMatchMode::mmByAddress},
      {"serial number where devices carry none",
       [](TPropDevice& a, TPropDevice&) { a.setSerial_Number(QStringLiteral("2100000999")); },
       mapcolor::Matched, TMatchMode::mmByAddress, false},
      {"a message line in another letter case",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_1", "Lobby");
         write(e, "Message_Line_1", "LOBBY");
       },
       mapcolor::Warning},
      {"a value written in another letter case is the same value",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Base", "relay");
         write(e, "Base", "RELAY");
       },
       mapcolor::Matched},
      {"relay base found, sounder base configured, written in other letter cases",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Base", "RELAY");
         write(e, "Base", "sounder");
       },
       mapcolor::Matched},
      {"model alone",
       [](TPropDevice&, TPropDevice& e) { write(e, "Model", "Drosk_PHS"); }, mapcolor::Error},
      {"a setting after an identity difference",
       [](TPropDevice& a, TPropDevice&) {
         write(a, "Device_Type", "dtHeat");
         write(a, "Message_Line_2", "EAST");
       },
       mapcolor::Error},
      // The row of the alternate operation shows where the model has one.
      {"alternate operation of a heat / supervisory smoke type",
       [](TPropDevice& a, TPropDevice& e) {
         a.Show(QStringLiteral("AltOperation"), true);
         for (TPropDevice* d : {&a, &e}) write(*d, "Device_Type", "dtHeat_Supv_Smoke_Latching");
         write(a, "AltOperation", "Yes");
         write(e, "AltOperation", "No");
       },
       mapcolor::Matched},
      {"alternate operation of a plain smoke detector",
       [](TPropDevice& a, TPropDevice& e) {
         a.Show(QStringLiteral("AltOperation"), true);
         write(a, "AltOperation", "Yes");
         write(e, "AltOperation", "No");
       },
       mapcolor::Warning},
      // Only the rows the device found shows are compared, whatever its counterpart shows.
      {"a row the device found hides",
       [](TPropDevice& a, TPropDevice&) {
         write(a, "Message_Line_2", "EAST");
         a.Hidden(QStringLiteral("Message_Line_2"));
       },
       mapcolor::Matched},
      {"a row only the counterpart hides",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_2", "EAST");
         e.Hidden(QStringLiteral("Message_Line_2"));
       },
       mapcolor::Warning},
      // Two values stored differently and shown by one text are no difference.
      {"values stored differently, shown alike",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_2", "EAST");
         write(e, "Message_Line_2", "WEST");
         a.AddValueDisplayStr(QStringLiteral("Message_Line_2"), QStringLiteral("EAST"),
                              QStringLiteral("Wing"));
         e.AddValueDisplayStr(QStringLiteral("Message_Line_2"), QStringLiteral("WEST"),
                              QStringLiteral("Wing"));
       },
       mapcolor::Matched},
      {"a value shown with blanks for its underscores on both",
       [](TPropDevice& a, TPropDevice& e) {
         for (TPropDevice* d : {&a, &e}) write(*d, "Message_Line_2", "EAST_WING");
       },
       mapcolor::Matched},
      {"values that differ only in underscores and blanks",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_2", "EAST_WING");
         write(e, "Message_Line_2", "EAST WING");
       },
       mapcolor::Matched},
      {"message line only",
       [](TPropDevice& a, TPropDevice&) { write(a, "Message_Line_1", "LOBBY"); },
       mapcolor::Warning},
      {"message line and model",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_1", "LOBBY");
         write(e, "Model", "Drosk_PHS");
       },
       mapcolor::Error},
      {"relay base found where a sounder base is configured",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Base", "Relay");
         write(e, "Base", "Sounder");
       },
       mapcolor::Matched},
      {"sounder base found where a relay base is configured",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Base", "Sounder");
         write(e, "Base", "Relay");
       },
       mapcolor::Warning},
      {"device type",
       [](TPropDevice& a, TPropDevice&) { write(a, "Device_Type", "dtSmoke_Verified"); },
       mapcolor::Error},
      {"device type, and a verification it makes meaningless",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Device_Type", "dtSmoke_Verified");
         write(a, "Verification", "Yes");
         write(e, "Device_Type", "dtSmoke_Verified");
       },
       mapcolor::Matched},
      {"verification of a plain smoke detector",
       [](TPropDevice& a, TPropDevice&) { write(a, "Verification", "Yes"); },
       mapcolor::Warning},
      // A value stored alike and shown by another text on one of the two is a difference.
      {"the counterpart shows the same sensitivity by another text",
       [](TPropDevice& a, TPropDevice& e) {
         e.AddValueDisplayStr(QStringLiteral("Sensitivity"),
                              a.GetPropValue(QStringLiteral("Sensitivity")),
                              QStringLiteral("Most sensitive"));
       },
       mapcolor::Warning},
      {"the device found shows the same sensitivity by another text",
       [](TPropDevice& a, TPropDevice&) {
         a.AddValueDisplayStr(QStringLiteral("Sensitivity"),
                              a.GetPropValue(QStringLiteral("Sensitivity")),
                              QStringLiteral("Most sensitive"));
       },
       mapcolor::Warning},
      // Stored texts as the panels' documents may hold them: in another order, missing, held
      // under a name of another spelling, or not readable as a value.
      {"the counterpart's attributes in the opposite order",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_2", "EAST");
         reverseAttributes(e);
       },
       mapcolor::Warning},
      {"the counterpart's attributes in the opposite order, nothing different",
       [](TPropDevice&, TPropDevice& e) { reverseAttributes(e); }, mapcolor::Matched},
      {"message lines holding each other's texts, stored in each other's places",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_1", "NORTH");
         write(a, "Message_Line_2", "SOUTH");
         write(e, "Message_Line_1", "SOUTH");
         write(e, "Message_Line_2", "NORTH");
         swapPlaces(e, "MessageLine1", "MessageLine2");
       },
       mapcolor::Warning},
      {"a message line neither element stores: each keeps the value it had",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Message_Line_2", "EAST");
         write(e, "Message_Line_2", "WEST");
         for (TPropDevice* d : {&a, &e}) drop(*d, "MessageLine2");
       },
       mapcolor::Warning},
      {"a message line only the counterpart stores",
       [](TPropDevice& a, TPropDevice& e) {
         for (TPropDevice* d : {&a, &e}) write(*d, "Message_Line_2", "EAST");
         drop(a, "MessageLine2");
       },
       mapcolor::Matched},
      {"a number stored alike that reads as none: each keeps the value it had",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Coder1", "5");
         write(e, "Coder1", "7");
         for (TPropDevice* d : {&a, &e}) store(*d, "Coder1", "five");
       },
       mapcolor::Warning},
      {"a sensitivity stored alike that names none: each keeps the value it had",
       [](TPropDevice& a, TPropDevice& e) {
         write(a, "Sensitivity", "sgMost");
         write(e, "Sensitivity", "sgLess");
         for (TPropDevice* d : {&a, &e}) store(*d, "Sensitivity", "Loudest");
       },
       mapcolor::Warning},
      {"a sensitivity stored without its prefix",
       [](TPropDevice& a, TPropDevice& e) {
         store(a, "Sensitivity", "Most");
         store(e, "Sensitivity", "Normal");
       },
       mapcolor::Warning},
      {"a message line stored under its attribute's name",
       [](TPropDevice& a, TPropDevice& e) {
         store(a, "MessageLine1", "LOBBY");
         store(e, "MessageLine1", "HALL");
       },
       mapcolor::Warning},
      {"a device type stored otherwise (a row read by a getter of its own)",
       [](TPropDevice& a, TPropDevice&) { store(a, "DeviceType", "Heat"); }, mapcolor::Error},
      {"not communicating", [](TPropDevice& a, TPropDevice&) { a.setCommunicating(TNoYes::No); },
       mapcolor::CommFault},
      {"reconciled and not communicating",
       [](TPropDevice& a, TPropDevice& e) {
         a.setCommunicating(TNoYes::No);
         a.setReconciled(true);
         write(e, "Model", "Drosk_PHS");
       },
       mapcolor::Reconciled},
  };
  // Each case gets fresh twins at an address of its own, their serial number of their own
  // (past the fixture's twins, whose serial number ends in 18).
  int address = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++address;
    actual = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
    expected = detector(1, address, address);
    for (TPropDevice* d : {actual, expected})
      d->setSerial_Number(QString::number(2100000000 + address));
    actual->setCommunicating(TNoYes::Yes);
    c.change(*actual, *expected);
    EXPECT_EQ(color(c.mode, c.serials), c.color);
    EXPECT_EQ(colourByTheRule(*actual, FindMatchingDevice(1, actual, &panel, c.mode), c.serials),
              c.color);
  }
}

// One pass over many pairs learns which stored texts read back as values and where elements
// keep their attributes; what it learned of one pair must not colour another.
TEST_F(MapColors, OnePassColoursEachPairAsItsOwnComparisonDoes) {
  const struct {
    TDeviceModel model;
    const char* coderFound;
    const char* coderConfigured;
    const char* storedInBoth;  // written straight into both elements afterwards
    int color;
  } pairs[] = {
      {TDeviceModel::Drosk_PS, "5", "7", "five", mapcolor::Warning},
      {TDeviceModel::Drosk_PS, "5", "5", "five", mapcolor::Matched},
      {TDeviceModel::Drosk_PS, "5", "7", nullptr, mapcolor::Warning},
      {TDeviceModel::Drosk_PS, "7", "7", nullptr, mapcolor::Matched},
      {TDeviceModel::Drosk_PS, "5", "7", "five", mapcolor::Warning},
      {TDeviceModel::Drosk_PS, "6", "7", "5", mapcolor::Matched},
      {TDeviceModel::Drosk_PS, "6", "7", "5", mapcolor::Matched},
      {TDeviceModel::Drosk_MM1, "5", "7", nullptr, mapcolor::Warning},
      {TDeviceModel::Drosk_MM1, "5", "5", nullptr, mapcolor::Matched},
      {TDeviceModel::Drosk_MM1, "5", "7", "five", mapcolor::Warning},
  };
  TMapColouring pass;
  int address = 60;
  for (const auto& p : pairs) {
    SCOPED_TRACE(address);
    ++address;
    TPropDevice* found = place(mapped, 1, address, p.model, address);
    TPropDevice* configured = place(panel, 1, address, p.model, address);
    ASSERT_TRUE(found && configured);
    found->setCommunicating(TNoYes::Yes);
    write(*found, "Coder1", p.coderFound);
    write(*configured, "Coder1", p.coderConfigured);
    if (p.storedInBoth) {
      for (TPropDevice* d : {found, configured}) {
        const XmlElement& element = d->IsDetector()
                                        ? static_cast<XmlElement&>(static_cast<TPropDetector*>(d)->XMLDetector)
                                        : static_cast<TPropModule*>(d)->XMLModule;
        element.OwnerDocument().dom();
        element.readNode().attribute("Coder1").set_value(p.storedInBoth);
      }
    }
    EXPECT_EQ(pass.DeviceColor(found, configured, true), p.color);
    EXPECT_EQ(MapDeviceColor(found, configured, true), p.color);
    EXPECT_EQ(colourByTheRule(*found, configured, true), p.color);
  }
}

// The panel saved and opened again from its file: its elements as a parse finds them.
std::unique_ptr<TVexoPanel> reopened(TVexoPanel& panel, const QString& file) {
  EXPECT_TRUE(panel.SavePanel());
  auto again = CreateVexoPanel(TPanelType::Olvar4);
  EXPECT_TRUE(again->OpenPanel(file));
  again->Initialize();
  return again;
}

// The number the parse of its document gave the device's element (0: none).
unsigned parsedNamesOf(TPropDevice& d) {
  const XmlElement& element = static_cast<TPropDetector&>(d).XMLDetector;
  return element.OwnerDocument().parsedNames(element.readNode());
}

// Elements that a document's parse found alike hold their names where one of them was
// confirmed to; the elements of another document, numbered alike by its own parse, keep
// theirs where that document keeps them, and an element whose names changed since the parse
// is confirmed again.
TEST_F(MapColors, APassTakesTheParsesAlikeElementsOfEachDocumentAsTheyStand) {
  // The found devices' Coder1 is "5".
  const struct {
    const char* coder1Configured;
    const char* coder2;  // of both
    int color;
  } pairs[] = {{"7", "5", mapcolor::Warning},
               {"5", "5", mapcolor::Matched},
               {"7", "5", mapcolor::Warning},
               {"5", "5", mapcolor::Matched},
               // Read where Coder1 stood before the trade, the found device would store "7".
               {"7", "7", mapcolor::Warning},
               {"7", "5", mapcolor::Warning}};
  constexpr int kTraded = 4;
  constexpr int kFirst = 81;
  int address = kFirst;
  for (const auto& p : pairs) {
    TPropDevice* found = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
    TPropDevice* configured = place(panel, 1, address, TDeviceModel::Drosk_PS, address);
    ASSERT_TRUE(found && configured);
    found->setCommunicating(TNoYes::Yes);
    for (TPropDevice* d : {found, configured}) {
      d->setSerial_Number(QString::number(2100000000 + address));
      write(*d, "Coder2", p.coder2);
    }
    write(*found, "Coder1", "5");
    write(*configured, "Coder1", p.coder1Configured);
    ++address;
  }
  const auto colourAll = [&](TVexoPanel& foundOn, TVexoPanel& configuredOn,
                             const std::function<void(int)>& before) {
    TMapColouring pass;
    for (int i = 0; i < int(std::size(pairs)); ++i) {
      SCOPED_TRACE(kFirst + i);
      TPropDevice* found = foundOn.GetDeviceByAddr(1, kFirst + i);
      TPropDevice* configured = configuredOn.GetDeviceByAddr(1, kFirst + i);
      ASSERT_TRUE(found && configured);
      before(i);
      EXPECT_EQ(pass.DeviceColor(found, configured, true), pairs[i].color);
      EXPECT_EQ(colourByTheRule(*found, configured, true), pairs[i].color);
    }
  };
  {
    // Both documents keep one order; a found element has two names trade places in the pass.
    const auto foundAgain = reopened(mapped, mappedFile.file);
    const auto configuredAgain = reopened(panel, opened.file);
    ASSERT_NE(parsedNamesOf(*foundAgain->GetDeviceByAddr(1, kFirst)), 0u);
    colourAll(*foundAgain, *configuredAgain, [&](int i) {
      if (i == kTraded)
        swapPlaces(*foundAgain->GetDeviceByAddr(1, kFirst + i), "Coder1", "Coder2");
    });
  }
  // The project's elements keep Coder1 where the found ones keep Coder2, its parse numbering
  // them as the other parse numbers the found ones.
  for (int i = 0; i < int(std::size(pairs)); ++i)
    swapPlaces(*panel.GetDeviceByAddr(1, kFirst + i), "Coder1", "Coder2");
  swapPlaces(*panel.GetDeviceByAddr(1, 5), "Coder1", "Coder2");
  const auto foundAgain = reopened(mapped, mappedFile.file);
  const auto configuredAgain = reopened(panel, opened.file);
  const unsigned alike = parsedNamesOf(*foundAgain->GetDeviceByAddr(1, kFirst));
  ASSERT_NE(alike, 0u);
  ASSERT_EQ(parsedNamesOf(*configuredAgain->GetDeviceByAddr(1, kFirst)), alike);
  colourAll(*foundAgain, *configuredAgain, [](int) {});
}

// Devices of one kind need not show the same rows: a pass tells each device's rows by their
// names, not by the places the rows of the devices before it held.
TEST_F(MapColors, OnePassComparesEachDevicesOwnRows) {
  const struct {
    bool messageShown;  // on the found device
    int color;
  } pairs[] = {{true, mapcolor::Warning}, {false, mapcolor::Matched}, {true, mapcolor::Warning}};
  TMapColouring pass;
  int address = 70;
  for (const auto& p : pairs) {
    SCOPED_TRACE(address);
    ++address;
    TPropDevice* found = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
    TPropDevice* configured = place(panel, 1, address, TDeviceModel::Drosk_PS, address);
    ASSERT_TRUE(found && configured);
    found->setCommunicating(TNoYes::Yes);
    write(*found, "Message_Line_1", "LOBBY");
    write(*configured, "Message_Line_1", "HALL");
    found->Show(QStringLiteral("Message_Line_1"), p.messageShown);
    EXPECT_EQ(pass.DeviceColor(found, configured, true), p.color);
    EXPECT_EQ(colourByTheRule(*found, configured, true), p.color);
  }
}

// Both elements storing an empty text: a plain text read of it leaves each device's value as it
// was, so the values held are compared. A read with its prefix put back, or of a number, fails
// on each device, which counts the failure, and also leaves the values as they were.
TEST_F(MapColors, EmptyStoredTextsCompareTheValuesHeld) {
  const struct {
    const char* prop;
    const char* attribute;
    const char* valueFound;
    const char* valueConfigured;
    int color;
    int failuresCounted;  // on each device
  } cases[] = {
      {"Message_Line_1", "MessageLine1", "LOBBY", "LOBBY", mapcolor::Matched, 0},
      {"Message_Line_1", "MessageLine1", "LOBBY", "HALL", mapcolor::Warning, 0},
      {"Coder1", "Coder1", "5", "5", mapcolor::Matched, 1},
      {"Coder1", "Coder1", "5", "7", mapcolor::Warning, 1},
      {"Sensitivity", "Sensitivity", "sgMost", "sgMost", mapcolor::Matched, 1},
      {"Sensitivity", "Sensitivity", "sgMost", "sgLess", mapcolor::Warning, 1},
  };
  int address = 80;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prop) + " " + c.valueFound + " / " + c.valueConfigured);
    ++address;
    TPropDevice* found = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
    TPropDevice* configured = place(panel, 1, address, TDeviceModel::Drosk_PS, address);
    ASSERT_TRUE(found && configured);
    found->setCommunicating(TNoYes::Yes);
    write(*found, c.prop, c.valueFound);
    write(*configured, c.prop, c.valueConfigured);
    for (TPropDevice* d : {found, configured}) store(*d, c.attribute, "");
    const int foundFailures = found->RelayFailures();
    const int configuredFailures = configured->RelayFailures();
    TMapColouring pass;
    EXPECT_EQ(pass.DeviceColor(found, configured, true), c.color);
    EXPECT_EQ(found->RelayFailures() - foundFailures, c.failuresCounted);
    EXPECT_EQ(configured->RelayFailures() - configuredFailures, c.failuresCounted);
    EXPECT_EQ(colourByTheRule(*found, configured, true), c.color);
  }
}

// A pass that knows what the found device's type and address read gives takes the twin's as
// read only where the twin stores the same text and holds that value already (its address
// replaced by itself): otherwise the twin is read, as a comparison reads it, changing its type
// or replacing its address.
TEST_F(MapColors, ATwinIsReadUnlessItHoldsWhatItsStoredTextGives) {
  const struct {
    const char* what;
    const char* attribute;  // nullptr: nothing written straight
    const char* text;
    bool inBoth;  // else in the twin's element only
    int color;
    // Whether the comparison reaches the address: it stops at the first difference of
    // identity, and the type comes first.
    bool addressCompared;
  } cases[] = {
      {"nothing otherwise", nullptr, nullptr, true, mapcolor::Matched, true},
      {"another type in both", "DeviceType", "Heat", true, mapcolor::Matched, true},
      {"another address in both", "Address", "145", true, mapcolor::Matched, true},
      {"another type in the twin", "DeviceType", "Heat", false, mapcolor::Error, false},
      {"another address in the twin", "Address", "145", false, mapcolor::Error, true},
  };
  int address = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++address;
    TPropDevice* found = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
    TPropDevice* configured = place(panel, 1, address, TDeviceModel::Drosk_PS, address);
    ASSERT_TRUE(found && configured);
    for (TPropDevice* d : {found, configured})
      d->setSerial_Number(QStringLiteral("2100000018"));
    found->setCommunicating(TNoYes::Yes);
    const TDeviceTypes typeBefore = configured->HeldDevice_Type();
    const int addressBefore = configured->HeldDevice_Address();
    if (c.attribute) {
      store(*configured, c.attribute, c.text);
      if (c.inBoth) store(*found, c.attribute, c.text);
    }
    // What the map's making reads of the found device: its address settled by a second read.
    TMapPictureReads picture;
    MapPictureOf(*found, &picture);
    ReadSettledAddress(*found);
    const TNotedRead<int> settled = ReadSettledAddress(*found);
    ASSERT_TRUE(picture.typeRead && settled.clean);
    const TMapKnownReads known{&picture, true, settled.value};
    const int failures = configured->RelayFailures();
    const int replacedBefore = configured->OrigAddr;

    TMapColouring pass;
    EXPECT_EQ(pass.DeviceColor(found, configured, true, &known), c.color);
    const bool typeStored = c.attribute && QLatin1String(c.attribute) == QLatin1String("DeviceType");
    const bool addressStored = c.attribute && QLatin1String(c.attribute) == QLatin1String("Address");
    EXPECT_EQ(configured->HeldDevice_Type(), typeStored ? TDeviceTypes::dtHeat : typeBefore);
    EXPECT_EQ(configured->HeldDevice_Address(), addressStored ? 145 : addressBefore);
    // A twin placed anew has not replaced an address yet: only a read of it replaces one.
    EXPECT_EQ(configured->OrigAddr, c.addressCompared ? addressBefore : replacedBefore);
    EXPECT_EQ(configured->RelayFailures(), failures);
    EXPECT_EQ(colourByTheRule(*found, configured, true), c.color);
  }
}

// Whether the found device communicates and is reconciled is read as a comparison reads it,
// its twin present or not: a stored text that is not the one of the value held is read, and
// the device then holds what it stores.
TEST_F(MapColors, TheFoundDevicesStateIsReadWhereItHoldsOtherThanItStores) {
  const struct {
    const char* what;
    bool twin;
    TNoYes communicatingHeld;
    int dirtyHeld;
    const char* attribute;  // nullptr: nothing written straight
    const char* text;
    int color;
    TNoYes communicatingAfter;
    int dirtyAfter;
  } cases[] = {
      {"as held", true, TNoYes::Yes, 0, nullptr, nullptr, mapcolor::Matched, TNoYes::Yes, 0},
      {"communicating stored", true, TNoYes::No, 0, "Communicating", "Yes", mapcolor::Matched,
       TNoYes::Yes, 0},
      {"not communicating stored", true, TNoYes::Yes, 0, "Communicating", "No",
       mapcolor::CommFault, TNoYes::No, 0},
      {"communicating in other letters", true, TNoYes::No, 0, "Communicating", "YES",
       mapcolor::Matched, TNoYes::Yes, 0},
      {"reconciled stored", true, TNoYes::Yes, 0, "Dirty", "1", mapcolor::Reconciled,
       TNoYes::Yes, 1},
      {"not reconciled stored", true, TNoYes::Yes, 1, "Dirty", "0", mapcolor::Matched,
       TNoYes::Yes, 0},
      {"not reconciled, no twin", false, TNoYes::Yes, 1, "Dirty", "0", mapcolor::Unconfigured,
       TNoYes::Yes, 0},
  };
  int address = 110;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++address;
    TPropDevice* found = place(mapped, 1, address, TDeviceModel::Drosk_PS, address);
    TPropDevice* configured = c.twin ? place(panel, 1, address, TDeviceModel::Drosk_PS, address)
                                     : nullptr;
    ASSERT_TRUE(found && (configured || !c.twin));
    found->setCommunicating(c.communicatingHeld);
    found->setDirty(c.dirtyHeld);
    if (c.attribute) store(*found, c.attribute, c.text);
    TMapColouring pass;
    EXPECT_EQ(pass.DeviceColor(found, configured, true), c.color);
    EXPECT_EQ(found->HeldCommunicating(), c.communicatingAfter);
    EXPECT_EQ(found->HeldDirty(), c.dirtyAfter);
    EXPECT_EQ(colourByTheRule(*found, configured, true), c.color);
  }
}

// The same for a twin's base: taken as read only where the twin holds the base its stored text
// gives and its rows stand as a read of that base lays them.
TEST_F(MapColors, ATwinsBaseIsReadUnlessItHoldsItWithItsRows) {
  const struct {
    const char* what;
    const char* stored;        // in both elements; nullptr: as written
    bool twinRead;             // the twin's base read after the text was stored
    const char* latchedShown;  // on the twin beforehand: nullptr as it stands, else "Yes"/"No"
    TDroskBaseType baseAfter;
    bool latchedHiddenAfter;
  } cases[] = {
      {"nothing otherwise", nullptr, false, nullptr, TDroskBaseType::Standard, true},
      {"a relay base in both", "Relay", true, nullptr, TDroskBaseType::Relay, false},
      // Its rows stand as they would for an isolator base.
      {"an isolator base stored, the twin holding its own", "Isolator", false, nullptr,
       TDroskBaseType::Isolator, true},
      {"a latching row shown", nullptr, false, "Yes", TDroskBaseType::Standard, true},
      {"a relay's latching row hidden", "Relay", true, "No", TDroskBaseType::Relay, false},
  };
  int address = 120;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++address;
    const auto [found, configured] = detectorTwins(address, "Standard");
    ASSERT_TRUE(found && configured);
    if (c.stored) {
      store(*found, "BaseType", c.stored);
      store(*configured, "BaseType", c.stored);
      // The twin's rows as its read of the stored base lays them, before any change below.
      if (c.twinRead) configured->Base();
    }
    if (c.latchedShown)
      configured->Show(QStringLiteral("Latched"), QLatin1String(c.latchedShown) == QLatin1String("Yes"));
    TMapPictureReads picture;
    MapPictureOf(*found, &picture);
    ASSERT_TRUE(picture.baseRead);
    const TMapKnownReads known{&picture, false, 0};
    TMapColouring pass;
    EXPECT_EQ(pass.DeviceColor(found, configured, true, &known), mapcolor::Matched);
    EXPECT_EQ(configured->HeldBase(), c.baseAfter);
    EXPECT_EQ(configured->IsHidden(QStringLiteral("Latched")), c.latchedHiddenAfter);
  }
}

// One pass over many twins: whether a twin holds its base with its rows as a read lays them is
// told again for a twin whose rows changed since the pass last told it, even where the twin
// alone held them and they changed in place.
TEST_F(MapColors, APassTellsAgainOfATwinWhoseRowsChanged) {
  const struct {
    const char* what;
    const char* hiddenBetween;  // on the twin between its two colourings; nullptr: nothing
  } cases[] = {
      {"rows as they stood", nullptr},
      {"the latching row hidden", "Latched"},
      {"the follow row hidden", "Follow_Option"},
  };
  int address = 130;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++address;
    const auto [found, configured] = detectorTwins(address, "Relay");
    ASSERT_TRUE(found && configured);
    TMapPictureReads picture;
    MapPictureOf(*found, &picture);
    ASSERT_TRUE(picture.baseRead);
    const TMapKnownReads known{&picture, false, 0};
    TMapColouring pass;
    EXPECT_EQ(pass.DeviceColor(found, configured, true, &known), mapcolor::Matched);
    ASSERT_FALSE(configured->IsHidden(QStringLiteral("Latched")));
    if (c.hiddenBetween) configured->Show(QLatin1String(c.hiddenBetween), false);
    EXPECT_EQ(pass.DeviceColor(found, configured, true, &known), mapcolor::Matched);
    // A read of the relay base shows both rows again.
    EXPECT_FALSE(configured->IsHidden(QStringLiteral("Latched")));
    EXPECT_FALSE(configured->IsHidden(QStringLiteral("Follow_Option")));
    EXPECT_EQ(configured->HeldBase(), TDroskBaseType::Relay);
  }
}

// A read made while a pair is compared may change the found device's rows: the rows after it
// are those the device shows then, as many as it showed at the start. Here the found device's
// read of the standard base it stores hides its follow and latching rows, which differ from
// its twin's and so are not compared.
TEST_F(MapColors, RowsHiddenByAReadDuringTheComparisonAreNotCompared) {
  TPropDevice* found = place(mapped, 1, 140, TDeviceModel::Drosk_PS, 140);
  TPropDevice* configured = place(panel, 1, 140, TDeviceModel::Drosk_PS, 140);
  ASSERT_TRUE(found && configured);
  for (TPropDevice* d : {found, configured}) d->setSerial_Number(QStringLiteral("2100000018"));
  found->setCommunicating(TNoYes::Yes);
  write(*found, "Base", "Relay");
  write(*found, "Latched", "Yes");
  write(*configured, "Base", "Standard");
  store(*found, "BaseType", "Standard");
  ASSERT_FALSE(found->IsHidden(QStringLiteral("Latched")));
  TMapColouring pass;
  EXPECT_EQ(pass.DeviceColor(found, configured, true), mapcolor::Matched);
  EXPECT_TRUE(found->IsHidden(QStringLiteral("Latched")));
  EXPECT_EQ(colourByTheRule(*found, configured, true), mapcolor::Matched);
}

// Drawing the map takes a device's type and base as read where another device's read of the
// same stored text gave them and the device holds them as that read leaves it; any device its
// read would change is read, and every device ends as reading each one leaves it.
TEST_F(MapColors, APictureIsReadUnlessAnotherReadOfItsTextShowsItHeld) {
  enum Before { Nothing, TypeRead, BothRead };
  const struct {
    const char* what;
    const char* type;  // stored beforehand
    const char* base;
    Before before;               // read of the device after storing them
    const char* latchedShown;    // then: nullptr as it stands, else "Yes"/"No"
    const char* baseAfterwards;  // then stored: nullptr none
    TDeviceTypes typeAfter;
    TDroskBaseType baseAfter;
    TMapPicture picture;
  } cases[] = {
      {"holding what its texts give", "Heat", "Relay", BothRead, nullptr, nullptr,
       TDeviceTypes::dtHeat, TDroskBaseType::Relay, TMapPicture::Heat},
      {"another type held", "Heat", "Relay", Nothing, nullptr, nullptr, TDeviceTypes::dtHeat,
       TDroskBaseType::Relay, TMapPicture::Heat},
      {"another base held", "Heat", "Relay", TypeRead, nullptr, nullptr, TDeviceTypes::dtHeat,
       TDroskBaseType::Relay, TMapPicture::Heat},
      {"the base held, its latching row hidden", "Heat", "Relay", BothRead, "No", nullptr,
       TDeviceTypes::dtHeat, TDroskBaseType::Relay, TMapPicture::Heat},
      {"the base held, another base stored since", "Heat", "Relay", BothRead, nullptr, "Sounder",
       TDeviceTypes::dtHeat, TDroskBaseType::Sounder, TMapPicture::Sounder},
  };
  TMapStoredTexts texts;
  learnFromAFirstDetector(texts, 130);
  if (HasFatalFailure()) return;
  int address = 130;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto [drawn, readAll] = detectorTwins(++address);
    ASSERT_TRUE(drawn && readAll);
    for (TPropDetector* d : {drawn, readAll}) {
      store(*d, "DeviceType", c.type);
      store(*d, "BaseType", c.base);
      if (c.before != Nothing) d->Device_Type();
      if (c.before == BothRead) d->Base();
      if (c.latchedShown)
        d->Show(QStringLiteral("Latched"), QLatin1String(c.latchedShown) == QLatin1String("Yes"));
      if (c.baseAfterwards) store(*d, "BaseType", c.baseAfterwards);
    }
    TMapPictureReads reads, allReads;
    EXPECT_EQ(MapPictureOf(*drawn, &reads, &texts), c.picture);
    EXPECT_EQ(MapPictureOf(*readAll, &allReads), c.picture);
    for (TPropDetector* d : {drawn, readAll}) {
      EXPECT_EQ(d->HeldDevice_Type(), c.typeAfter);
      EXPECT_EQ(d->HeldBase(), c.baseAfter);
    }
    EXPECT_EQ(drawn->HiddenList(), readAll->HiddenList());
    EXPECT_EQ(drawn->EnumHiddenList(), readAll->EnumHiddenList());
    EXPECT_EQ(drawn->RelayFailures(), readAll->RelayFailures());
    EXPECT_TRUE(reads.typeRead && reads.baseRead);
    EXPECT_EQ(reads.type, allReads.type);
    EXPECT_EQ(reads.base, allReads.base);
  }
}

// Drawing a map looks at the rows of detectors sharing one metadata once. What it found holds
// only while those rows stand: a detector whose rows changed since is looked at again, and read
// where they no longer stand as its base lays them.
TEST_F(MapColors, ADetectorsRowsAreTakenAsFoundOnlyWhileTheyStand) {
  const struct {
    const char* what;
    const char* latchedShown;  // on the detector before it is drawn again: nullptr as it stands
  } cases[] = {
      {"its rows as they stood", nullptr},
      {"its latching row hidden since", "No"},
      {"its latching row hidden and shown again", "Yes"},
  };
  TMapStoredTexts texts;
  learnFromAFirstDetector(texts, 150);
  if (HasFatalFailure()) return;
  int address = 150;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The detector drawn twice, and its twin drawn with each value read.
    const auto [drawn, readAll] = detectorTwins(++address);
    ASSERT_TRUE(drawn && readAll);
    for (TPropDetector* d : {drawn, readAll}) {
      store(*d, "DeviceType", "Heat");
      store(*d, "BaseType", "Relay");
      // Read as the stored base gives it: its rows are its own from here on, held by nobody else.
      d->Device_Type();
      d->Base();
    }
    TMapPictureReads reads, allReads;
    EXPECT_EQ(MapPictureOf(*drawn, &reads, &texts), MapPictureOf(*readAll, &allReads));
    for (TPropDetector* d : {drawn, readAll})
      if (c.latchedShown)
        d->Show(QStringLiteral("Latched"), QLatin1String(c.latchedShown) == QLatin1String("Yes"));
    EXPECT_EQ(MapPictureOf(*drawn, &reads, &texts), MapPictureOf(*readAll, &allReads));
    EXPECT_FALSE(drawn->IsHidden(QStringLiteral("Latched")));
    EXPECT_EQ(drawn->HiddenList(), readAll->HiddenList());
    EXPECT_EQ(drawn->EnumHiddenList(), readAll->EnumHiddenList());
    EXPECT_EQ(drawn->HeldBase(), TDroskBaseType::Relay);
    EXPECT_TRUE(reads.baseRead);
  }
}

// A cell shows the model as DisplayValue shows it. A text shown before is taken again only for
// value texts unchanged since, and never where showing it added a text.
TEST_F(MapColors, AModelIsShownAsItsValueTextsShowItNow) {
  const auto valueTexts = [](const TPropDevice& d) {
    QStringList texts;
    for (const auto& [key, text] : d.ValueDisplayList()) texts << key + u'=' + text;
    return texts;
  };
  const struct {
    const char* what;
    int device;           // of the two placed
    const char* shownAs;  // set beforehand as the text of the device's model: nullptr none
  } steps[] = {
      {"the first device", 0, nullptr},
      {"the other device", 1, nullptr},
      {"the first again", 0, nullptr},
      {"the first's model shown otherwise", 0, "Smoke Head"},
      {"and otherwise again", 0, "Smoke Sensor"},
      {"the other's as a text with an underscore", 1, "Smoke_Head"},
      {"the other again", 1, nullptr},
      {"the first again at last", 0, nullptr},
  };
  TPropDevice* drawn[2] = {place(mapped, 1, 160, TDeviceModel::Drosk_PS, 160),
                           place(mapped, 1, 161, TDeviceModel::Drosk_PS, 161)};
  TPropDevice* shownAlone[2] = {place(panel, 1, 160, TDeviceModel::Drosk_PS, 160),
                                place(panel, 1, 161, TDeviceModel::Drosk_PS, 161)};
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(drawn[i] && shownAlone[i]);
  TMapStoredTexts texts;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    TPropDevice& d = *drawn[step.device];
    TPropDevice& alone = *shownAlone[step.device];
    const QString model = alone.GetPropValue(QStringLiteral("Model"));
    if (step.shownAs)
      for (TPropDevice* each : {&d, &alone})
        each->AddValueDisplayStr(QStringLiteral("Model"), model, QLatin1String(step.shownAs));
    EXPECT_EQ(texts.modelShown(d), alone.DisplayValue(QStringLiteral("Model"), model));
    EXPECT_EQ(valueTexts(d), valueTexts(alone));
  }
  EXPECT_EQ(texts.modelShown(*drawn[0]), QStringLiteral("Smoke Sensor"));
  // Two devices sharing one metadata, their model's text with an underscore: showing it adds a
  // text to the first's own copy, and the other, holding the texts as they were, adds its own.
  for (TPropDevice** pair : {drawn, shownAlone}) {
    pair[0]->AddValueDisplayStr(QStringLiteral("Model"),
                                pair[0]->GetPropValue(QStringLiteral("Model")),
                                QStringLiteral("Smoke_Sensor"));
    pair[1]->ShareMeta(pair[0]->SharedMeta());
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const QString model = shownAlone[i]->GetPropValue(QStringLiteral("Model"));
    EXPECT_EQ(texts.modelShown(*drawn[i]),
              shownAlone[i]->DisplayValue(QStringLiteral("Model"), model));
    EXPECT_EQ(valueTexts(*drawn[i]), valueTexts(*shownAlone[i]));
  }
}

// The same for what making a map, filling its cells and pairing its devices read: the address,
// the short address, the address of a linked device, the model and the serial number. A device
// holding what its stored text gives is not read again; any other is, and every device ends as
// reading each value leaves it.
TEST_F(MapColors, ACellsValuesAreReadUnlessTheDeviceHoldsWhatItStores) {
  // The device whose reads the others may take, read first as a pass reads its first device,
  // and the model text of a device placed as another model.
  TPropDevice* first = place(mapped, 1, 130, TDeviceModel::Drosk_PS, 130);
  TPropDevice* other = place(mapped, 1, 131, TDeviceModel::Drosk_PHS, 131);
  ASSERT_TRUE(first && other);
  const std::string firstModel = elementOf(*first).attribute("Model").value();
  const std::string otherModel = elementOf(*other).attribute("Model").value();
  TMapStoredTexts texts;
  texts.modelText(*first);
  const auto PS = TDeviceModel::Drosk_PS, PHS = TDeviceModel::Drosk_PHS;
  const struct {
    const char* what;
    TDeviceModel placedAs;
    const char* attribute;  // stored after the device's values were read: nullptr none
    std::string text;
    bool addressReplaced;  // the address it holds replaced another since
    TDeviceModel modelAfter;
    const char* serialAfter;
    int addressAfter;  // from the device's own address
    bool addressSettled;
    int shortAfter = -1;  // -1: the device's own address, as placed
    int childAfter = 0;
  } cases[] = {
      {"holding what it stores", PS, nullptr, {}, false, PS, "2100000018", 0, true},
      {"another serial number stored", PS, "SerialNumber", "2100000099", false, PS, "2100000099",
       0, true},
      {"another address stored", PS, "Address", "199", false, PS, "2100000018", 199, false},
      {"its address stored otherwise written", PS, "Address", "0", false, PS, "2100000018", 0,
       true},
      {"the address held replacing another", PS, nullptr, {}, true, PS, "2100000018", 0, true},
      {"another model stored", PS, "Model", otherModel, false, PHS, "2100000018", 0, true},
      {"the first's model stored, another held", PHS, "Model", firstModel, false, PS,
       "2100000018", 0, true},
      {"another short address stored", PS, "ShortAddress", "77", false, PS, "2100000018", 0, true,
       77},
      {"no short address stored", PS, "ShortAddress", "", false, PS, "2100000018", 0, true, 0},
      {"its short address stored otherwise written", PS, "ShortAddress", "0", false, PS,
       "2100000018", 0, true},
      {"a linked device's address stored", PS, "ChildAddress", "12", false, PS, "2100000018", 0,
       true, -1, 12},
  };
  int address = 140;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++address;
    const int addressAfter = c.addressAfter ? c.addressAfter : address;
    TPropDevice* drawn = place(mapped, 1, address, c.placedAs, address);
    TPropDevice* readAll = place(panel, 1, address, c.placedAs, address);
    ASSERT_TRUE(drawn && readAll);
    for (TPropDevice* d : {drawn, readAll}) {
      d->setSerial_Number(QStringLiteral("2100000018"));
      d->Serial_Number();
      d->Model();
      d->Device_Address();
      d->Device_Address();
      d->Short_Address();
      d->Child_Address();
      if (c.addressReplaced) d->OrigAddr = address - 1;
      // A leading zero: the same address, written as no number's text is.
      const std::string text = c.text == "0" ? "0" + std::to_string(address) : c.text;
      if (c.attribute) store(*d, c.attribute, text.c_str());
    }
    const TNotedRead<int> settled = ReadSettledAddress(*drawn);
    const int failures = readAll->RelayFailures();
    const int readAddress = readAll->Device_Address();
    const bool readSettled = readAll->RelayFailures() == failures && readAll->OrigAddr == readAddress;
    EXPECT_EQ(settled.value, addressAfter);
    EXPECT_EQ(settled.value, readAddress);
    EXPECT_EQ(settled.clean, c.addressSettled);
    EXPECT_EQ(settled.clean, readSettled);
    EXPECT_EQ(texts.modelText(*drawn), readAll->GetPropValue(QStringLiteral("Model")));
    EXPECT_EQ(ReadSerialNumber(*drawn), readAll->Serial_Number());
    EXPECT_EQ(ReadShortAddress(*drawn), readAll->Short_Address());
    EXPECT_EQ(ReadChildAddress(*drawn), readAll->Child_Address());
    for (TPropDevice* d : {drawn, readAll}) {
      EXPECT_EQ(d->HeldShort_Address(), c.shortAfter < 0 ? address : c.shortAfter);
      EXPECT_EQ(d->HeldChild_Address(), c.childAfter);
      EXPECT_EQ(d->HeldModel(), c.modelAfter);
      EXPECT_EQ(d->HeldSerial_Number(), QLatin1String(c.serialAfter));
      EXPECT_EQ(d->HeldDevice_Address(), addressAfter);
    }
    EXPECT_EQ(drawn->OrigAddr, readAll->OrigAddr);
    EXPECT_EQ(drawn->RelayFailures(), readAll->RelayFailures());
  }
}

TEST_F(MapColors, SerialNumbersCountOnlyWhereDevicesCarryThem) {
  expected->setSerial_Number(QStringLiteral("2100000026"));
  // By serial the twin is no counterpart any more; by address it is, with another serial.
  EXPECT_EQ(color(TMatchMode::mmBySerial, true), mapcolor::Unconfigured);
  EXPECT_EQ(color(TMatchMode::mmByAddress, true), mapcolor::Error);
  EXPECT_EQ(color(TMatchMode::mmByAddress, false), mapcolor::Matched);
}

TEST_F(MapColors, DevicesWithoutCounterpartOrOfAnotherKind) {
  TPropDevice* relay = place(mapped, 1, 40, TDeviceModel::Drosk_REL, 40);
  relay->setCommunicating(TNoYes::Yes);
  EXPECT_EQ(MapCellColor(1, relay, &panel, TMatchMode::mmByAddress, true), mapcolor::Releasing);
  EXPECT_EQ(MapCellColor(2, actual, &panel, TMatchMode::mmByAddress, true),
            mapcolor::Unconfigured);
  TPropDevice* moduleThere = place(panel, 1, 40, TDeviceModel::Drosk_MM1, 40);
  ASSERT_NE(moduleThere, nullptr);
  TPropDevice* detectorFound = place(mapped, 1, 41, TDeviceModel::Drosk_PS, 41);
  detectorFound->setCommunicating(TNoYes::Yes);
  module(1, 41, 41);
  EXPECT_EQ(MapCellColor(1, detectorFound, &panel, TMatchMode::mmByAddress, true),
            mapcolor::Error);
}

TEST_F(MapColors, AVerifiedSmokeDetectorsVerificationIsNoDifference) {
  // Both detectors carry the catalogue's lists of their type; what each stores differs.
  for (TPropDevice* d : {actual, expected}) {
    write(*d, "Device_Type", "dtSmoke_Verified");
    if (DefaultDevices) DefaultDevices->SetProperties(*d, false);
  }
  write(*actual, "Verification", "Yes");
  write(*expected, "Alt_Verification", "Yes");
  for (const char* name : {"Verification", "Alt_Verification"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(PropertyComparisonText(actual, QLatin1String(name)), "No");
    EXPECT_EQ(PropertyComparisonText(expected, QLatin1String(name)), "No");
  }
  EXPECT_EQ(color(), mapcolor::Matched);
}

TEST(PropertyComparisonText, SettingsTheDeviceTypeIgnoresReadNo) {
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened{folder, TPanelType::Olvar4};
  TPropDevice* d = opened.panel->AddDevice(1, 3, TDeviceModel::Drosk_PS, true, 1);
  ASSERT_NE(d, nullptr);
  const struct {
    const char* type;
    const char* prop;
    const char* value;
    const char* text;
  } cases[] = {
      {"dtHeat_Supv_Smoke_Latching", "AltOperation", "Yes", "No"},
      {"dtHeat_Supv_Smoke_Non_Latching", "AltOperation", "Yes", "No"},
      {"dtSmoke", "AltOperation", "Yes", "Yes"},
      {"dtSmoke_Verified", "Verification", "Yes", "No"},
      {"dtSmoke_Verified", "Alt_Verification", "Yes", "No"},
      {"dtSmoke", "Verification", "Yes", "Yes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.prop);
    write(*d, "Device_Type", c.type);
    write(*d, c.prop, c.value);
    EXPECT_EQ(PropertyComparisonText(d, QLatin1String(c.prop)), QLatin1String(c.text));
  }
  EXPECT_EQ(PropertyComparisonText(d, QStringLiteral("NoSuchProperty")), QString());

  // A setting the type makes meaningless reads "No" even where its value is shown as "N/A";
  // any other "N/A" stays.
  d->AddValueDisplayStr(QStringLiteral("Verification"), QStringLiteral("Yes"), QStringLiteral("N/A"));
  write(*d, "Verification", "Yes");
  write(*d, "Device_Type", "dtSmoke_Verified");
  EXPECT_EQ(PropertyComparisonText(d, QStringLiteral("Verification")), "No");
  write(*d, "Device_Type", "dtSmoke");
  EXPECT_EQ(PropertyComparisonText(d, QStringLiteral("Verification")), "N/A");
}

TEST(ComparePropertyTexts, ADifferenceWeighsByItsPropertyWhateverTheLetterCase) {
  using D = TPropertyDifference;
  const struct {
    const char* name;
    const char* actual;
    const char* expected;
    D weight;
  } cases[] = {
      {"Message_Line_1", "LOBBY", "LOBBY", D::None},
      {"Model", "Drosk_PS", "Drosk_PS", D::None},
      {"Base", "Relay", "Sounder", D::None},
      {"BASE", "Relay", "Sounder", D::None},
      {"Base", "Sounder", "Relay", D::Setting},
      {"Bases", "Relay", "Sounder", D::Setting},
      {"Bass", "Relay", "Sounder", D::Setting},
      {"Model", "Drosk_PS", "Drosk_PHS", D::Identity},
      {"model", "Drosk_PS", "Drosk_PHS", D::Identity},
      {"Modem", "Drosk_PS", "Drosk_PHS", D::Setting},
      {"device_address", "3", "4", D::Identity},
      {"Device_Addresses", "3", "4", D::Setting},
      {"DEVICE_TYPE", "dtSmoke", "dtHeat", D::Identity},
      {"Device_Typ", "dtSmoke", "dtHeat", D::Setting},
      {"Serial_Number", "2100000001", "2100000002", D::SerialNumber},
      {"serial_NUMBER", "2100000001", "2100000002", D::SerialNumber},
      {"Serial_Numbers", "2100000001", "2100000002", D::Setting},
      {"Message_Line_1", "LOBBY", "HALL", D::Setting},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.actual + " / " + c.expected);
    EXPECT_EQ(ComparePropertyTexts(QLatin1String(c.name), QLatin1String(c.actual),
                                   QLatin1String(c.expected)),
              c.weight);
  }
}

}  // namespace

namespace {

// A device's picture by what it is and the type it holds.
TEST_F(MapColors, APictureFollowsTheDevicesKindAndType) {
  const struct {
    TDeviceModel model;
    TDeviceTypes type;
    TMapPicture picture;
  } cases[] = {
      {TDeviceModel::Drosk_PS, TDeviceTypes::dtSmoke, TMapPicture::Detector},
      {TDeviceModel::Drosk_PS, TDeviceTypes::dtHeat_ROR, TMapPicture::Heat},
      // Smoke and heat in one is drawn as a detector.
      {TDeviceModel::Drosk_PS, TDeviceTypes::dtSmoke_Heat, TMapPicture::Detector},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtMonitor, TMapPicture::Module},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtRelay_Silence_NO, TMapPicture::Relay},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtRealy_Silence, TMapPicture::Relay},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtSupervised_Output_Class_A, TMapPicture::Sounder},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtContinuous_Silenceable, TMapPicture::Sounder},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtSorvane_Audible_Silence, TMapPicture::Sounder},
      {TDeviceModel::Drosk_MM1, TDeviceTypes::dtTemporal_Non_Silenceable, TMapPicture::Sounder},
  };
  int address = 200;
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    ++address;
    TPropDevice* device = place(panel, 2, address, c.model, address);
    ASSERT_NE(device, nullptr);
    device->setDevice_Type(c.type);
    ASSERT_EQ(device->Device_Type(), c.type);
    EXPECT_EQ(MapPictureOf(*device), c.picture);
  }
}

}  // namespace
