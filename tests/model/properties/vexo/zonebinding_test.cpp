#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "documents/vexo/vexopanel.h"
#include "model/properties/vexo/propvexozone.h"

using namespace vexodoc;

namespace {

// How the zone object's properties map to the attributes of the zone element, as a panel
// bridge declares it: a table, no code per name. The zone's number is its position in the
// list, not a property.
struct PropertyAttribute {
  const char* property;
  const char* attribute;
};
constexpr PropertyAttribute kZoneMap[] = {
    {"ZoneName", "ZoneName"},
    {"Zone_Type", "ZoneType"},
    {"Correlation_IN1", "CorrelationIN1"},
    {"Correlation_IN2", "CorrelationIN2"},
    {"Correlation_OUT", "CorrelationOUT"},
    {"Trouble_Correlation", "TroubleCorrelation"},
    {"Pre_Alarm_Correlation", "PreAlarmCorrelation"},
    {"User_Key", "UserKey"},
    {"User_Key_Type", "UserKeyType"},
    {"User_Key_Function", "UserKeyFunction"},
    {"Message_Line_1", "MessageLine1"},
    {"Message_Line_2", "MessageLine2"},
    {"Coder1", "Coder1"},
    {"Coder2", "Coder2"},
    {"Coder3", "Coder3"},
    {"Coder4", "Coder4"},
    {"Byte_Pool", "BytePool"},
};

// Every attribute of the zone element, written from a zone object through the element's
// attribute table, survives saving and reopening the document and reads back into another
// zone object unchanged.
TEST(ZoneBinding, PropertiesRoundTripThroughTheAttributeTable) {
  const XmlAttrTable& table = XmlAttributes<TXMLZoneType>();
  QStringList unmapped;
  for (const XmlAttrSpec& spec : table.entries()) unmapped.append(spec.name);
  for (const PropertyAttribute& row : kZoneMap) {
    ASSERT_NE(table.find(row.attribute), nullptr) << row.attribute;
    unmapped.removeOne(row.attribute);
  }
  EXPECT_EQ(unmapped, QStringList{"Number"});

  TPropVexoZone source;
  const QStringList values = {
      "Lobby \u00e9", "szWaterFlow", "0A",          "00FF", "1234", "7",  "3",  "2",
      "Devices",      "5",           "FIRST FLOOR", "",     "12",   "34", "56", "78",
      "00AA"};
  ASSERT_EQ(values.size(), static_cast<qsizetype>(std::size(kZoneMap)));
  for (size_t i = 0; i < std::size(kZoneMap); ++i)
    source.SetPropValue(kZoneMap[i].property, values[static_cast<qsizetype>(i)]);

  QTemporaryDir dir;
  const QString file = dir.filePath("Panel.XML");
  {
    const auto panel =
        bindRoot<TXMLVexoPanelType>(XmlDocument::parse("<VexoPanel/>", file), "VexoPanel");
    const auto zone = panel.Get_Zones().Add();
    SetAttribute(zone, "Number", "1");
    for (const PropertyAttribute& row : kZoneMap)
      SetAttribute(zone, row.attribute, source.GetPropValue(row.property));
    panel.OwnerDocument().saveToFile();
  }

  const auto zone = LoadVexoPanel(file).Get_Zones().Get_Zone(0);
  EXPECT_EQ(GetAttribute(zone, "Number"), "1");
  TPropVexoZone copy;
  for (const PropertyAttribute& row : kZoneMap)
    copy.SetPropValue(row.property, GetAttribute(zone, row.attribute));
  for (size_t i = 0; i < std::size(kZoneMap); ++i) {
    EXPECT_EQ(copy.GetPropValue(kZoneMap[i].property), values[static_cast<qsizetype>(i)])
        << kZoneMap[i].property;
  }
}

}  // namespace
