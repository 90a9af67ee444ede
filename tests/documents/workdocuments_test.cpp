/*
 * Takes the correlations, user keys, loops, training and project validation documents through
 * loading, editing, saving and loading again. The first two tests run tables over the document
 * types, checking how a root is created or refused and that a new template holds no entries. The
 * others follow one document type each: they write a file, change it through the typed elements,
 * save it and read the same file back, so the expectations on the reloaded document are about what
 * reached the disk. Failures are compared by their error text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/reports/correlationsdoc.h"
#include "documents/reports/loopsdoc.h"
#include "documents/reports/userkeysdoc.h"
#include "documents/training/trainingdoc.h"
#include "documents/validation/projectvalidation.h"
#include "documents/vexotestfiles.h"

namespace {

// The first placeholder takes the type of the stored value, the second the type asked for: a
// missing number read as an integer gives "Null" and "Integer".
constexpr const char* kConversionError = "Could not convert variant of type (%1) into type (%2)";

}  // namespace

// Each root is bound twice: to a document without a root, which gets one, and to a document with a
// different root, which is refused.
TEST(WorkDocuments, AMissingRootIsCreatedAndAnotherRootRefused) {
  const struct {
    const char* tag;
    // Handing back just the tag name lets bindings to different element types share one table.
    std::function<QString(const XmlDocumentPtr&)> bind;
  } roots[] = {
      {"Correlations",
       [](const XmlDocumentPtr& d) {
         return bindRoot<correlationsdoc::TXMLCorrelationsType>(d, "Correlations").tagName();
       }},
      {"UserKeys",
       [](const XmlDocumentPtr& d) {
         return bindRoot<userkeysdoc::TXMLUserKeysType>(d, "UserKeys").tagName();
       }},
      {"Loops",
       [](const XmlDocumentPtr& d) {
         return bindRoot<loopsdoc::TXMLLoopsType>(d, "Loops").tagName();
       }},
      {"ProjectValidation",
       [](const XmlDocumentPtr& d) {
         return bindRoot<validationdoc::TXMLProjectValidationType>(d, "ProjectValidation")
             .tagName();
       }},
  };
  TempHome home;
  for (const auto& r : roots) {
    SCOPED_TRACE(r.tag);
    const XmlDocumentPtr empty = XmlDocument::create();
    EXPECT_EQ(r.bind(empty), r.tag);
    // Only the end of the bytes is compared, so whatever is written ahead of the root does not
    // matter.
    EXPECT_TRUE(empty->toBytes().endsWith(QByteArray("<") + r.tag + "/>"));
    EXPECT_EQ(errorText([&] { r.bind(XmlDocument::parse("<Training/>")); }),
              QString("The file holds a \"Training\" document, not the \"%1\" document expected "
                      "here")
                  .arg(r.tag));
  }
  const QString other = writeFile(home, "Other.XML", "<Panel/>");
  // Loading from a file must refuse a wrong root as well. Training joins the list here; in the
  // table above it serves as the wrong root.
  for (const auto& open : std::initializer_list<std::function<void()>>{
           [&] { correlationsdoc::LoadCorrelations(other); },
           [&] { userkeysdoc::LoadUserKeys(other); }, [&] { loopsdoc::LoadLoops(other); },
           [&] { trainingdoc::LoadTraining(other); },
           [&] { validationdoc::LoadProjectValidation(other); }}) {
    const QString error = errorText(open);
    // An error from loading a file begins with its full name, where the one from an unsaved
    // document says "The file".
    EXPECT_TRUE(error.startsWith(other + " holds a \"Panel\" document, not the \""))
        << error.toStdString();
  }
}

// Each template must be accepted by its own loader, which ties the root tag in the template to the
// one the loader expects.
TEST(WorkDocuments, AFileWrittenFromItsTemplateOpensEmpty) {
  TempHome home;
  const struct {
    const char* file;
    QString text;
    std::function<int(const QString&)> openAndCount;
  } documents[] = {
      {"Panel.COR", NewCorrelationsDocument(),
       [](const QString& f) { return correlationsdoc::LoadCorrelations(f).Count(); }},
      {"Panel.AUK", NewUserKeysDocument(),
       [](const QString& f) { return userkeysdoc::LoadUserKeys(f).Count(); }},
      {"Panel.ADV", NewLoopsDocument(), [](const QString& f) { return loopsdoc::LoadLoops(f).Count(); }},
      {"Tour.MAC", NewTrainingDocument(),
       [](const QString& f) { return trainingdoc::LoadTraining(f).Count(); }},
      {"Panel.VAL", NewProjectValidationDocument(),
       [](const QString& f) { return validationdoc::LoadProjectValidation(f).Count(); }},
  };
  for (const auto& d : documents) {
    SCOPED_TRACE(d.file);
    EXPECT_EQ(d.openAndCount(writeFile(home, d.file, d.text.toLatin1())), 0);
  }
}

TEST(WorkDocuments, Correlations) {
  using namespace correlationsdoc;
  TempHome home;
  const auto root = LoadCorrelations(writeFile(home, "Panel.COR", NewCorrelationsDocument().toLatin1()));

  // Add on the root makes a correlation, and Add on a correlation makes a group of members. The
  // lists inside a group come into being when their getters are first called.
  const auto group = root.Add();
  group.Set_Number("1");
  group.Set_ActivationCount("3");
  const auto inputs = group.Add();
  inputs.Set_MemberType("Input");
  const auto outputs = group.Add();
  outputs.Set_MemberType("Output");
  // Member lists stand in the order they were first reached.
  inputs.Get_Zones().Add().Set_ZoneName("Lobby");
  const auto detector = inputs.Get_Detectors().Add();
  detector.Set_Loop("1");
  detector.Set_Model("SD-HEAT");
  outputs.Get_NACZones().Add().Set_NacType("Continuous");
  inputs.Get_SystemEvents().Add().Set_ID("12");

  const auto again = LoadCorrelations(saved(root));
  ASSERT_EQ(again.Count(), 1);
  const auto read = again.Get_Correlation(0);
  EXPECT_EQ(read.Get_Number(), "1");
  // The description was never set, and reading it gives an empty text instead of failing.
  EXPECT_EQ(read.Get_Description(), "");
  ASSERT_EQ(read.Count(), 2);
  EXPECT_EQ(childTags(read.Get_Members(0).node()),
            QStringList({"Zones", "Detectors", "SystemEvents"}));
  // Only the list that was reached is stored; the other getters were not called on this group, so
  // they left no empty elements.
  EXPECT_EQ(childTags(read.Get_Members(1).node()), QStringList({"NACZones"}));
  EXPECT_EQ(read.Get_Members(0).Get_Detectors().Get_Detector(0).Get_Model(), "SD-HEAT");
  EXPECT_EQ(read.Get_Members(1).Get_NACZones().Get_NACZone(0).Get_NacType(), "Continuous");
  EXPECT_EQ(read.Get_Members(0).Get_SystemEvents().Get_SystemEvent(0).Get_ID(), "12");
  EXPECT_TRUE(read.Get_Members(1).Get_NACZones().Get_NACZone(0).node().attribute("NacType"));
  // With two groups the valid indexes are 0 and 1, so an index equal to the count already fails.
  EXPECT_EQ(errorText([&] { read.Get_Members(2); }), "List index out of bounds (2)");
}

TEST(WorkDocuments, UserKeys) {
  using namespace userkeysdoc;
  TempHome home;
  // The key holds both a "Correlations" and a "correlations" element, which are different names in
  // XML. The capitalised one has a single entry, so the count of 3 below shows which of them was
  // read.
  const auto root = LoadUserKeys(writeFile(
      home, "Panel.AUK",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      "<UserKeys><UserKey Id=\"1\" UserKeyFunction=\"Disable\">"
      "<Correlations><Correlation number=\"3\"/></Correlations>"
      "<correlations><correlation number=\"12\" option=\"2\" exist=\"1\"/>"
      "<correlation number=\"x\"/><correlation/></correlations></UserKey></UserKeys>"));

  const auto key = root.Get_UserKey(0);
  EXPECT_EQ(key.Get_UserKeyFunction(), "Disable");
  // Only the lower-case elements belong to a user key.
  const auto groups = key.Get_correlations();
  ASSERT_EQ(groups.Count(), 3);
  EXPECT_EQ(groups.Get_correlation(0).Get_number(), 12);
  EXPECT_EQ(groups.Get_correlation(0).Get_option(), "2");
  // A text that is no number is reported as a String, while the missing attribute in the next
  // check is reported as Null.
  EXPECT_EQ(errorText([&] { groups.Get_correlation(1).Get_number(); }),
            QString(kConversionError).arg("String", "Integer"));
  EXPECT_EQ(errorText([&] { groups.Get_correlation(2).Get_number(); }),
            QString(kConversionError).arg("Null", "Integer"));

  // A number is written as decimal text.
  const auto added = groups.Add();
  // This is the fourth entry, which is why it is read back at index 3 after saving.
  added.Set_number(7);
  added.Set_exist("0");
  EXPECT_EQ(QString(added.node().attribute("number").value()), "7");

  // A key without correlations gets the element on first access.
  const auto second = root.Add();
  second.Set_Id("2");
  EXPECT_EQ(second.Get_correlations().Count(), 0);

  const auto again = LoadUserKeys(saved(root));
  EXPECT_EQ(again.Get_UserKey(0).Get_correlations().Get_correlation(3).Get_number(), 7);
  EXPECT_EQ(childTags(again.Get_UserKey(1).node()), QStringList({"correlations"}));
  // The capitalised element is not read through the typed classes, yet saving keeps it and its
  // place.
  EXPECT_EQ(childTags(again.Get_UserKey(0).node()), QStringList({"Correlations", "correlations"}));
}

TEST(WorkDocuments, Loops) {
  using namespace loopsdoc;
  TempHome home;
  // The three loops have a number, an empty number and no number at all, so each case of reading
  // Num has its own element.
  const auto root = LoadLoops(writeFile(
      home, "Panel.ADV",
      "<Loops><Loop Num=\"2\" Mapping=\"Yes\"><Devices>"
      "<Device Kind=\"Detector\" CorrelationIN1=\"ABC\" CorrelationIN2=\"AB\" CorrelationOUT=\"\"/>"
      "<Device Kind=\"None\" Address=\"2\"/></Devices></Loop>"
      "<Loop Num=\"\"/><Loop/></Loops>"));
  ASSERT_EQ(root.Count(), 3);

  const auto loop = root.Get_Loop(0);
  EXPECT_EQ(loop.Get_Num(), "2");
  const auto device = loop.Get_Devices().Get_Device(0);
  // An odd number of digits gets a leading zero to make whole bytes: "ABC" becomes "0ABC", while
  // "AB" is already even. An empty or missing set stays empty and is not padded.
  EXPECT_EQ(device.Get_CorrelationIN1(), "0ABC");
  EXPECT_EQ(device.Get_CorrelationIN2(), "AB");
  EXPECT_EQ(device.Get_CorrelationOUT(), "");
  EXPECT_EQ(device.Get_TroubleCorrelation(), "");
  // The stored text is left as it is.
  EXPECT_EQ(QString(device.node().attribute("CorrelationIN1").value()), "ABC");

  // An empty or missing loop number fails.
  EXPECT_EQ(errorText([&] { root.Get_Loop(1).Get_Num(); }),
            QString(kConversionError).arg("Null", "String"));
  // The missing number gives the same error as the empty one: both count as Null.
  EXPECT_EQ(errorText([&] { root.Get_Loop(2).Get_Num(); }),
            QString(kConversionError).arg("Null", "String"));

  // A device without events gets an empty list on first access.
  const auto none = loop.Get_Devices().Get_Device(1);
  // This read alone adds the Events element, and the last check of the test finds it in the saved
  // file.
  EXPECT_EQ(none.Get_Events().Count(), 0);
  const auto event = device.Get_Events().Add();
  event.Set_Account("Account_1");
  event.Set_IPAccount("255");
  device.Set_Follow_CO("No");

  const auto again = LoadLoops(saved(root));
  const auto readDevice = again.Get_Loop(0).Get_Devices().Get_Device(0);
  EXPECT_EQ(readDevice.Get_Events().Get_Event(0).Get_IPAccount(), "255");
  EXPECT_EQ(readDevice.Get_Follow_CO(), "No");
  EXPECT_EQ(childTags(again.Get_Loop(0).Get_Devices().Get_Device(1).node()),
            QStringList({"Events"}));
}

TEST(WorkDocuments, TrainingMacro) {
  using namespace trainingdoc;
  TempHome home;
  // The first parameter spells its attribute "Value" and the second "value", to show that the case
  // of the name counts.
  const auto root = LoadTraining(writeFile(
      home, "Demo.MAC",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Training>"
      "<Command Name=\"Narrate\"><Param Name=\"Message\" Value=\"Hello\"/>"
      "<Param Name=\"Sync\" value=\"True\"/></Command></Training>"));
  ASSERT_EQ(root.Count(), 1);
  const auto narrate = root.Get_Command(0);
  EXPECT_EQ(narrate.Get_ControlName(), "");
  EXPECT_EQ(narrate.Count(), 2);
  // Only the lower-case value is the parameter's value.
  EXPECT_EQ(narrate.Get_Param(0).Get_value(), "");
  EXPECT_EQ(narrate.Get_Param(1).Get_value(), "True");

  root.Insert(0).Set_Name("Blink");
  // An index equal to the count appends. One command was loaded and one inserted in front, so this
  // one goes in at index 2.
  const auto last = root.Insert(root.Count());
  last.Set_Name("Delay");
  last.Set_ControlName("");
  // Three commands now exist, so 3 would be the last index allowed for an insertion.
  EXPECT_EQ(errorText([&] { root.Insert(4); }), "List index out of bounds (4)");

  const auto again = LoadTraining(saved(root));
  ASSERT_EQ(again.Count(), 3);
  EXPECT_EQ(again.Get_Command(0).Get_Name() + again.Get_Command(1).Get_Name() +
                again.Get_Command(2).Get_Name(),
            "BlinkNarrateDelay");
  // Setting an empty text still stores the attribute, while the first command, whose control name
  // was neither set nor read, has none.
  EXPECT_TRUE(again.Get_Command(2).node().attribute("ControlName"));
  EXPECT_FALSE(again.Get_Command(0).node().attribute("ControlName"));
}

TEST(WorkDocuments, ProjectValidation) {
  using namespace validationdoc;
  TempHome home;
  const auto root = LoadProjectValidation(
      writeFile(home, "Panel.VAL", NewProjectValidationDocument().toLatin1()));
  const auto record = root.Add();
  record.Set_ErrorType(9);
  // The accented letter checks that text beyond ASCII comes through saving and loading unchanged.
  record.Set_Description(QStringLiteral("Zone d'entr\u00e9e"));
  // A record without an error type can be saved and loaded; only reading the type fails, at the
  // end of the test.
  root.Add().Set_Description("no type");
  EXPECT_EQ(QString(record.node().attribute("ErrorType").value()), "9");

  const auto again = LoadProjectValidation(saved(root));
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.Get_Record(0).Get_ErrorType(), 9);
  EXPECT_EQ(again.Get_Record(0).Get_Description(), QStringLiteral("Zone d'entr\u00e9e"));
  EXPECT_EQ(errorText([&] { again.Get_Record(1).Get_ErrorType(); }),
            QString(kConversionError).arg("Null", "Integer"));
}
