/*
 * Checks the nine built-in catalogue tables in two ways. First each text is parsed, its rows and
 * attribute names are counted and compared, and the text is rebuilt from the parsed rows and must
 * match byte for byte. Then the texts are written to a temporary data folder and opened through
 * the typed bindings, where chosen rows must read the expected values. The remaining tests cover
 * files that cannot be opened or read, and a list of model numbers that is taken from the data
 * folder. Rows are mostly reached by position, so their order in the tables matters.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <functional>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/catalogue/catalogue.h"
#include "documents/vexotestfiles.h"

using namespace cataloguedoc;

namespace {

struct BuiltInTable {
  const char* file;
  // A plain function pointer, so the text is only produced when a test calls it.
  QString (*text)();
  const char* root;
  const char* row;
  int rows;
  // The attributes of every row, in the order the file stores them.
  QStringList attributes;
};

// The list is built on the first call and then shared, so the reference stays valid for the whole
// run.
const std::vector<BuiltInTable>& builtInTables() {
  static const std::vector<BuiltInTable> tables = {
      {"tblModels.XML",
       DefaultModelsDocument,
       "Models",
       "Model",
       84,
       {"ModelID", "PanelModelID", "SlideSwitch", "Brand", "Name", "Detector", "NumberAddresses",
        "FamilyType", "HardwareType", "ModelName"}},
      {"tblModelsSefti.XML",
       DefaultModelsSeftiDocument,
       "Models",
       "Model",
       63,
       {"ModelID", "PanelModelID", "SlideSwitch", "Brand", "Name", "Detector", "NumberAddresses",
        "FamilyType", "HardwareType", "ModelName"}},
      {"tblModelAddress.XML",
       DefaultModelAddressDocument,
       "ModelAddress",
       "Model",
       155,
       {"ModelID", "Address", "DevTypeListID", "DependentAddress", "DefaultDeviceTypeID"}},
      {"tblDeviceTypes.XML",
       DefaultDeviceTypesDocument,
       "DeviceTypes",
       "DeviceType",
       149,
       {"DeviceTypeID", "DeviceType", "UserDeviceType"}},
      {"tblDeviceTypeLists.XML",
       DefaultDevTypeListsDocument,
       "DevTypeLists",
       "DevTypeList",
       496,
       {"DevTypeListID", "DeviceTypeID", "Market", "MatchKeyID", "PanelModelID"}},
      {"tblModelProperties.XML",
       DefaultModelPropertiesDocument,
       "ModelProperties",
       "ModelProperty",
       491,
       {"PanelModelID", "DeviceTypeID", "PropertyListID", "OutputInput", "Personality",
        "ActiveType", "Active2Type", "Active3Type", "TroubleType", "ModTimer", "AltActiveType",
        "AltActive3Type", "AltPersonality"}},
      {"tblPropertyLists.XML",
       DefaultPropertyListsDocument,
       "PropertyLists",
       "PropertyList",
       89,
       {"PropertyListID", "PropertyTypeID", "PropertySetID", "DefaultIndex"}},
      {"tblPropertyTypes.XML",
       DefaultPropertyTypesDocument,
       "PropertyTypes",
       "PropertyType",
       9,
       {"PropertyTypeID", "Name"}},
      {"tblPropertyValues.XML",
       DefaultPropertyValuesDocument,
       "PropertyValues",
       "PropertyValue",
       49,
       {"PropertyTypeID", "PropertySetID", "Index", "Name", "Value"}},
  };
  return tables;
}

// The text a table of these rows has by the layout rule of the built-in tables: declaration,
// root start tag, one empty element per line indented by two blanks, root end tag; CR LF
// between lines and none after the last.
QByteArray layout(const BuiltInTable& table, const XmlElement& root) {
  QByteArrayList lines{R"(<?xml version="1.0" encoding="ISO-8859-1"?>)",
                       QByteArray("<") + table.root + ">"};
  // Nine rows, as in tblPropertyTypes.XML, give 9 + 3 = 12 lines joined by 11 CR LF pairs.
  for (pugi::xml_node row : root.node().children()) {
    QByteArray line = QByteArray("  <") + table.row;
    for (pugi::xml_attribute attribute : row.attributes()) {
      // Values go in as the parser returns them, without escaping. The rebuilt text can therefore
      // equal the stored one only while no value holds a character written as an entity, such as
      // an ampersand.
      line += QByteArray(" ") + attribute.name() + "=\"" + attribute.value() + "\"";
    }
    lines << line + "/>";
  }
  lines << QByteArray("</") + table.root + ">";
  return lines.join("\r\n");
}

}  // namespace

TEST(CatalogueTables, BuiltInTablesHaveTheirRowsInTheStoredLayout) {
  for (const BuiltInTable& table : builtInTables()) {
    SCOPED_TRACE(table.file);
    const QByteArray text = table.text().toLatin1();
    const XmlDocumentPtr document = XmlDocument::parse(text, table.file);
    const XmlElement root(document, rootNode(*document, table.root));
    int rows = 0;
    for (pugi::xml_node row : root.node().children()) {
      ++rows;
      EXPECT_STREQ(row.name(), table.row);
      QStringList names;
      for (pugi::xml_attribute attribute : row.attributes()) names << attribute.name();
      // An ASSERT, because one misplaced attribute would otherwise be reported for hundreds of
      // rows. It leaves the whole test, so the tables after the failing one are not looked at.
      ASSERT_EQ(names, table.attributes) << "row " << rows;
    }
    EXPECT_EQ(rows, table.rows);
    // Finds what the parsed checks cannot see: indentation, blanks between attributes, line ends
    // and anything after the end tag.
    EXPECT_EQ(text, layout(table, root));
  }
}

TEST(CatalogueTables, OpenFunctionsReadTheBuiltInTables) {
  TempHome home;
  // Stores the text in the temporary folder and returns its path, so the open functions read a
  // real file.
  const auto path = [&](const char* name, QString (*text)()) {
    return writeFile(home, name, text().toLatin1());
  };
  const TXMLModelsType models = LoadModels(path("tblModels.XML", DefaultModelsDocument));
  const TXMLModelsType sefti = LoadModels(path("tblModelsSefti.XML", DefaultModelsSeftiDocument));
  const TXMLModelAddressType addresses =
      LoadModelAddress(path("tblModelAddress.XML", DefaultModelAddressDocument));
  const TXMLDeviceTypesType types =
      LoadDeviceTypes(path("tblDeviceTypes.XML", DefaultDeviceTypesDocument));
  const TXMLDevTypeListsType lists =
      LoadDevTypeLists(path("tblDeviceTypeLists.XML", DefaultDevTypeListsDocument));
  const TXMLModelPropertiesType properties =
      LoadModelProperties(path("tblModelProperties.XML", DefaultModelPropertiesDocument));
  const TXMLPropertyListsType propertyLists =
      LoadPropertyLists(path("tblPropertyLists.XML", DefaultPropertyListsDocument));
  const TXMLPropertyTypesType propertyTypes =
      LoadPropertyTypes(path("tblPropertyTypes.XML", DefaultPropertyTypesDocument));
  const TXMLPropertyValuesType values =
      LoadPropertyValues(path("tblPropertyValues.XML", DefaultPropertyValuesDocument));
  EXPECT_EQ(models.Count(), 84);
  EXPECT_EQ(sefti.Count(), 63);
  EXPECT_EQ(addresses.Count(), 155);
  EXPECT_EQ(types.Count(), 149);
  EXPECT_EQ(lists.Count(), 496);
  EXPECT_EQ(properties.Count(), 491);
  EXPECT_EQ(propertyLists.Count(), 89);
  EXPECT_EQ(propertyTypes.Count(), 9);
  EXPECT_EQ(values.Count(), 49);

  // The first row stands for the invalid model; later rows by their code.
  EXPECT_EQ(models.Get_Model(0).Get_Name(), "Illegal Model");
  EXPECT_EQ(models.Get_Model(0).Get_Brand(), 4);
  // The argument is a position, not a code: the row at position 73 has PanelModelID 82.
  const TXMLModelType phcos = models.Get_Model(73);
  EXPECT_EQ(phcos.Get_PanelModelID(), 82);
  EXPECT_EQ(phcos.Get_ModelName(), "Drosk2_PHCOS_MODEL");
  EXPECT_EQ(sefti.Get_Model(1).Get_Name(), "PHSi");

  // Model 41 (two addresses): address 2 has no list of its own but depends on address 1.
  QList<std::array<int, 5>> model41;
  for (int i = 0; i < addresses.Count(); ++i) {
    const auto row = addresses.Get_Model(i);
    if (row.Get_ModelID() != 41) continue;
    model41.append({row.Get_ModelID(), row.Get_Address(), row.Get_DevTypeListID(),
                    row.Get_DependentAddress(), row.Get_DefaultDeviceTypeID()});
  }
  // The columns are model, address, type list, dependent address and default type. The dependence
  // runs both ways: address 1 has list 41 and names address 2, while address 2 has list 0 and
  // names address 1.
  EXPECT_EQ(model41, (QList<std::array<int, 5>>{{41, 1, 41, 2, 23}, {41, 2, 0, 1, 36}}));

  // Device types are read by position: codes 0..146, then 147 and 255.
  for (int i = 0; i < 147; ++i) ASSERT_EQ(types.Get_DeviceType(i).Get_DeviceTypeID(), i);
  EXPECT_EQ(types.Get_DeviceType(147).Get_DeviceType(), "MAX_DEVICE_TYPES");
  EXPECT_EQ(types.Get_DeviceType(148).Get_DeviceTypeID(), 255);
  EXPECT_EQ(types.Get_DeviceType(148).Get_UserDeviceType(), "Invalid Device");
  EXPECT_EQ(types.Get_DeviceType(79).Get_UserDeviceType(), "Panel Event Supervisory");
  EXPECT_EQ(types.Get_DeviceType(95).Get_UserDeviceType(), "devOutputFutureUse8");

  // The model-property row declares its last three attributes in another order than the
  // file stores them; each still reads its own value (Drosk_PHS, Heat+Supv Smoke Latching).
  bool found = false;
  QSet<QPair<int, int>> pairs;
  for (int i = 0; i < properties.Count(); ++i) {
    const TXMLModelPropertyType row = properties.Get_ModelProperty(i);
    // A panel model and a device type together identify a row, so no pair may occur twice among
    // the 491 rows.
    EXPECT_FALSE(pairs.contains({row.Get_PanelModelID(), row.Get_DeviceTypeID()}))
        << row.Get_PanelModelID() << "/" << row.Get_DeviceTypeID();
    pairs.insert({row.Get_PanelModelID(), row.Get_DeviceTypeID()});
    if (row.Get_PanelModelID() != 2 || row.Get_DeviceTypeID() != 103) continue;
    found = true;
    EXPECT_EQ(row.Get_PropertyListID(), 9);
    EXPECT_EQ(row.Get_Personality(), 50);
    EXPECT_EQ(row.Get_ActiveType(), 3);
    EXPECT_EQ(row.Get_Active3Type(), 79);
    EXPECT_EQ(row.Get_AltActiveType(), 3);
    EXPECT_EQ(row.Get_AltActive3Type(), 79);
    EXPECT_EQ(row.Get_AltPersonality(), 1);
  }
  // Without this the value checks above could be skipped unnoticed if the row for 2 and 103 were
  // gone.
  EXPECT_TRUE(found);

  EXPECT_EQ(propertyTypes.Get_PropertyType(1).Get_Name(), "Alt Sensitivity");
  EXPECT_EQ(values.Get_PropertyValue(5).Get_Name(), "N/A");
  // Index is a stored value of its own and not the position, here 4 at position 5.
  EXPECT_EQ(values.Get_PropertyValue(5).Get_Index(), 4);
  EXPECT_EQ(propertyLists.Get_PropertyList(88).Get_PropertyListID(), 13);
}

TEST(CatalogueTables, BadFilesFailToOpenOrToRead) {
  TempHome home;
  // The folder is new and empty, so the file is missing. "(no error)" is what errorText gives when
  // nothing was thrown.
  EXPECT_NE(errorText([&] { LoadModels(home.file("tblModels.XML")); }), "(no error)");
  const QString wrongRoot = writeFile(home, "wrong.XML", "<DeviceTypes/>");
  EXPECT_EQ(errorText([&] { LoadModels(wrongRoot); }),
            wrongRoot + " holds a \"DeviceTypes\" document, not the \"Models\" document expected here");

  const QString rows = writeFile(
      home, "rows.XML", R"(<Models><Model ModelID="" PanelModelID="x" SlideSwitch="1"/></Models>)");
  // Opening succeeds although two numbers are bad and Brand is absent, because values are
  // converted only when read. The list is a temporary that is gone after this line; the row
  // remains usable without it.
  const TXMLModelType row = LoadModels(rows).Get_Model(0);
  EXPECT_EQ(row.Get_SlideSwitch(), 1);
  EXPECT_NE(errorText([&] { row.Get_ModelID(); }), "(no error)");       // empty
  EXPECT_NE(errorText([&] { row.Get_PanelModelID(); }), "(no error)");  // no number
  EXPECT_NE(errorText([&] { row.Get_Brand(); }), "(no error)");         // missing
  EXPECT_EQ(row.Get_Name(), "");                                        // a text never fails
}

TEST(CatalogueTables, MultiAddressModelsComeFromTheDataFolder) {
  TempHome home;
  writeFile(home, "tblModels.XML", DefaultModelsDocument().toLatin1());
  // Whatever the current directory holds.
  const QString elsewhere = home.file("elsewhere");
  ASSERT_TRUE(QDir().mkpath(elsewhere));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere));
  const QList<int> ids = MultiAddressModelIDs();
  // The current directory belongs to the whole process, so it is put back before any check, and
  // before the temporary folder is removed.
  QDir::setCurrent(previous);
  // Twenty models, among them 41, whose two addresses are checked in an earlier test.
  EXPECT_EQ(ids, (QList<int>{19, 20, 22, 23, 24, 29, 33, 34, 35, 41,
                             42, 43, 65, 68, 73, 76, 78, 85, 87, 92}));
  QFile::remove(home.file("tblModels.XML"));
  // The same call worked a moment ago, so a failure now shows that the table is read at each call
  // and not remembered.
  EXPECT_NE(errorText([] { MultiAddressModelIDs(); }), "(no error)");
}
