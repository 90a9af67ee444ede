/*
 * Pins the number, order and spelling of enumeration values, then checks that properties accept
 * and return those same names. The first test walks a table, looking each row up from ordinal to
 * name and back. The second declares a small property class and sets its values by text and by
 * typed setter.
 */
#include "model/properties/propenums.h"

#include <gtest/gtest.h>

#include "model/properties/deviceenums.h"
#include "model/properties/propbase.h"

namespace {

struct EnumCase {
  const EnumType& type;
  int count;
  // Zero-based, so a row with ordinal count - 1, such as 22 of 23, pins the last value.
  int ordinal;
  const char* name;
};

// Counts and a few ordinals that the panel records and stored documents rely on.
TEST(PropEnums, OrdinalsAndStoredNames) {
  const EnumCase cases[] = {
      {enumType<TChannel>(), 7, 5, "Vexo_Yorl"},
      {enumType<TPanelType>(), 23, 22, "Quarn250"},
      {enumType<TAuthority>(), 5, 3, "auOperator"},
      {enumType<TRemoteModule>(), 3, 0, "Unknown"},
      {enumType<TAccountType>(), 4, 0, "None"},
      {enumType<TppWaterFlowDelay>(), 31, 30, "wd150"},
      {enumType<TVexoAutoSignalSilence>(), 27, 26, "si30"},
      {enumType<TAddrACFailDelay>(), 16, 15, "fd15_hours"},
      {enumType<TNotificationProp>(), 5, 4, "noCID"},
      {enumType<TDeviceModel>(), 93, 72, "INVALID_MODEL1"},
      {enumType<TDeviceModel>(), 93, 21, "Drosk_21_NOT_USED"},
      {enumType<TDeviceModel>(), 93, 92, "Tarn_T3T4"},
      {enumType<TDeviceTypes>(), 147, 39, "dtRealy_Silence"},
      {enumType<TDeviceTypes>(), 147, 146, "dtSmoke_Verified_COMonitorNonLatch"},
      {enumType<TBaseType>(), 19, 18, "btIPAddress"},
      {enumType<TErrorType>(), 5, 4, "NoValid"},
  };
  for (const EnumCase& c : cases) {
    SCOPED_TRACE(c.type.typeName().toStdString());
    EXPECT_EQ(c.type.count(), c.count);
    // Compares the exact spelling, while the reverse look-up below gets it in lower case:
    // "vexo_yorl" must still give 5.
    EXPECT_EQ(c.type.valueName(c.ordinal), c.name);
    EXPECT_EQ(c.type.ordinalOf(QString::fromLatin1(c.name).toLower()), c.ordinal);
    EXPECT_FALSE(c.type.names().contains(QString()));  // contiguous ordinals
  }
}

TEST(PropEnums, PropertiesTakeNamesIgnoringCaseButNotShownTexts) {
  class TPropChannel : public TPropBase{
    public :
        QUENBY_PROPERTIES(TPropChannel, TPropBase, (TChannel, Channel), (TDeviceTypes, Device_Type))
  } prop;
  prop.SetPropValue("Channel", "vexo_yorl");
  EXPECT_EQ(prop.Channel(), TChannel::Vexo_Yorl);
  EXPECT_EQ(static_cast<int>(prop.Channel()), 5);
  EXPECT_EQ(prop.GetPropValue("Channel"), "Vexo_Yorl");
  // The underscore is part of the name, so the spaced text throws, and the earlier value must
  // survive the failed call.
  EXPECT_THROW(prop.SetPropValue("Channel", "Vexo Yorl"), QuenbyError);
  EXPECT_EQ(prop.Channel(), TChannel::Vexo_Yorl);

  // Ordinal 39 goes in through the typed setter and must read back as the name the table above
  // gives it.
  prop.setDevice_Type(static_cast<TDeviceTypes>(39));
  EXPECT_EQ(prop.GetPropValue("device_type"), "dtRealy_Silence");
}

}  // namespace
