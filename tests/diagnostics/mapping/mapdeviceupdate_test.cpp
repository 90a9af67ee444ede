#include <gtest/gtest.h>

#include "diagnostics/mapping/mapdeviceupdate.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propnotification.h"

namespace {

// An expected device of the project panel as the map hands it to the comparison window.
class MapDeviceUpdate : public MappingPanel {
 protected:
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
  write("Base", "Relay");
  write("Device_Type", "dtHeat");
  EXPECT_EQ(device->GetPropValue("Base"), "Relay");
  TEventNotificationRec rec;
  DefaultNotificationForDeviceType(static_cast<int>(device->Device_Type()), rec);
  TPropNotification& active = *device->GetEventNotification(1);
  EXPECT_EQ(active.GetPropValue("Telco_Account"), QStringLiteral("at") + QLatin1String(rec.Account));
  EXPECT_EQ(active.GetPropValue("CID"), QLatin1String(rec.CID));
  EXPECT_TRUE(device->OnUpdate);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
