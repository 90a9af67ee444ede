/*
 * Checks how edits to an expected device on the project panel are followed up during mapping. The
 * fixture places one detector, routes the updater's two callbacks into lists and attaches the
 * updater, so a property written by name on the device comes out as a recorded short address or an
 * error text. The last test calls the updater directly with lists of mapped addresses and looks at
 * what the linked modules received.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagnostics/mapping/mapdeviceupdate.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propnotification.h"

namespace {

// An expected device of the project panel as the map hands it to the comparison window.
class MapDeviceUpdate : public MappingPanel {
 protected:
  // Both lambdas append to the fixture's lists, so a test reads there what the callbacks
  // delivered. The detector gets short address 5, hence each refresh is recorded as 5.
  MapDeviceUpdate() {
    device = detector(1, 5, 5);
    update.OnRefreshCell = [this](int shortAddress) { refreshed.append(shortAddress); };
    update.OnError = [this](const QString& text) { errors.append(text); };
    update.Attach(device);
  }
  void write(const char* name, const char* value) {
    device->SetPropValue(QLatin1String(name), QLatin1String(value));
  }

  TMapDeviceUpdate update{&panel};
  TPropDevice* device = nullptr;
  QList<int> refreshed;
  QStringList errors;
};

TEST_F(MapDeviceUpdate, AltOperationSetsTheAlternateInputsAndEveryEditComesBack) {
  write("Device_Type", "dtHeat_Supv_Smoke_Non_Latching");
  // The third row repeats the first, so going back to No has to restore all three values, input3
  // rising from 0 to 79 again.
  const struct {
    const char* value;
    int personality, input, input3;
  } cases[] = {{"No", 51, 3, 79}, {"Yes", 1, 1, 0}, {"No", 51, 3, 79}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    write("AltOperation", c.value);
    EXPECT_EQ(device->Alt_Personality(), c.personality);
    EXPECT_EQ(device->Alt_Input_Type(), c.input);
    EXPECT_EQ(device->Alt_Input_3_Type(), c.input3);
  }
  // The type change and each of the three edits reached the handler.
  EXPECT_EQ(refreshed, (QList<int>{5, 5, 5, 5}));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(MapDeviceUpdate, ADeviceTypeChangeKeepsTheBaseAndResetsTheActiveNotification) {
  // Base is set before the type, so that a type change which also reset the base would be noticed.
  write("Base", "Relay");
  write("Device_Type", "dtHeat");
  EXPECT_EQ(device->GetPropValue("Base"), "Relay");
  TEventNotificationRec rec;
  DefaultNotificationForDeviceType(static_cast<int>(device->Device_Type()), rec);
  TPropNotification& active = *device->GetEventNotification(1);
  EXPECT_EQ(active.GetPropValue("Telco_Account"), QStringLiteral("at") + QLatin1String(rec.Account));
  EXPECT_EQ(active.GetPropValue("CID"), QLatin1String(rec.CID));
  // The handler has to survive the type change, or later edits would go unseen.
  EXPECT_TRUE(device->OnUpdate);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace

namespace {

// Two-address modules of the project, each giving its further address the lists its type takes,
// whatever order the map's addresses come in, an address that holds no module among them.
TEST_F(MapDeviceUpdate, EachModuleAtAMappedAddressGivesItsFurtherAddressItsLists) {
  struct Linked {
    int address;
    TDeviceTypes type;
    int lists;  // the further address's type list the module's type gives it
  };
  const Linked modules[] = {{20, TDeviceTypes::dtSmoke, 1041},
                            {40, TDeviceTypes::dt2Wire_Alarm, 2041},
                            {60, TDeviceTypes::dtSmoke, 1041}};
  std::vector<TPropDevice*> further;
  for (const Linked& m : modules) {
    TPropDevice* parent = place(panel, 1, m.address, TDeviceModel::Drosk_UM, m.address);
    TPropDevice* linked = place(panel, 1, m.address + 1, TDeviceModel::Drosk_UM, m.address + 1);
    ASSERT_TRUE(parent && linked);
    parent->setNumberAddresses(2);
    parent->setStart_Address(m.address);
    parent->setChild_Address(m.address + 1);
    parent->setDevice_Type(m.type);
    linked->setStart_Address(m.address);
    linked->setParent_Address(m.address);
    further.push_back(linked);
  }
  // A module counts as given when its first address is in the list. The twice row holds 20 and 60
  // but not 40, hence true, false, true. In the none row 21 and 41 are further addresses, which do
  // not stand for their modules.
  const struct {
    const char* name;
    QList<int> addresses;
    std::vector<bool> given;  // by module
  } cases[] = {
      {"ascending", {5, 20, 30, 40, 60}, {true, true, true}},
      {"descending", {60, 40, 20}, {true, true, true}},
      {"far apart", {1, 2, 3, 4, 5, 60}, {false, false, true}},
      {"out of order", {40, 5, 60, 20}, {true, true, true}},
      {"twice, and one left out", {20, 20, 61, 60}, {true, false, true}},
      {"none", {7, 21, 41, 99}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from list 1 and no type; otherwise a list set by an earlier case would
    // pass for this one's result.
    for (TPropDevice* linked : further) {
      linked->setDevTypeListID(1);
      linked->setDevice_Type(TDeviceTypes::dtNone);
    }
    update.ApplyLinkedModuleDefaults(1, c.addresses);
    for (size_t i = 0; i < further.size(); ++i) {
      SCOPED_TRACE(modules[i].address);
      EXPECT_EQ(further[i]->DevTypeListID(), c.given[i] ? modules[i].lists : 1);
      EXPECT_EQ(further[i]->Device_Type(), TDeviceTypes::dtNone);
    }
  }
}

}  // namespace
