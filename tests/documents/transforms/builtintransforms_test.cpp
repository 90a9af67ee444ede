/*
 * Checks the transformation texts built into the program, first as texts and then by what they
 * make of documents. A table drives the checks of form: line ends, opening, plain ASCII and
 * whether the parser accepts them. The other tests mostly send a small document through one
 * transformation and look at the resulting dataset, whose nested sets belong to the current row of
 * their parent. They pin field names and order, the difference between a null field and an empty
 * set, and which of several similar elements or attributes a field is taken from.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/brell/brellpanel.h"
#include "documents/transforms/transformtexts.h"
#include "documents/transforms/xmltransform.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexotestfiles.h"
#include "foundation/cipher/stringcipher.h"

namespace {

// Reads a document through a built-in transformation, both written to the data folder.
Dataset through(const TempHome& home, QString (*transform)(), const QByteArray& document) {
  // Each call uses the same two file names, yet a dataset from an earlier call is still read after
  // a later one, as `with` is beside `without` below. The Latin-1 conversion loses nothing because
  // the texts are checked to be ASCII.
  const QString xtr = writeFile(home, "Read.xtr", transform().toLatin1());
  return OpenTransformedDataset(xtr, writeFile(home, "Data.XML", document));
}

struct Text {
  QString (*function)();
  bool declaration;  // begins with the XML declaration
};
// A failure is traced by its index in this table, counted from 0: index 11 is
// ProjectTransformDocument. A new entry in the middle shifts the indexes after it.
const Text kTexts[] = {
    {DeviceStateBitsLookupFromXMLTransformDocument, true},
    {InternalSensorTroubleBitsLookupFromXMLTransformDocument, true},
    {InternalModuleTroubleBitsLookupFromXMLTransformDocument, true},
    {LoopStatusLookupFromXMLTransformDocument, true},
    {MappingErrorsLookupFromXMLTransformDocument, true},
    {MessageCountersLookupFromXMLTransformDocument, true},
    {SystemStatusLookupFromXMLTransformDocument, true},
    {DeviceStatusFromXMLTransformDocument, true},
    {DeviceStatusToXMLTransformDocument, true},
    {LoopStatusHistoryFromXMLTransformDocument, true},
    {LoopStatusHistoryToXMLTransformDocument, true},
    {ProjectTransformDocument, false},
    {UserTransformDocument, false},
    {ActivityTransformDocument, false},
    {ConvPanelTransformDocument, false},
    {KorrPanelTransformDocument, false},
    {HistoryTransformDocument, false},
    {StatusTransformDocument, false},
    {WalkTestTransformDocument, false},
    {VexoPanelTransformDocument, false},
    {DeviceTransformDocument, false},
    {CorrelationsTransformDocument, true},
    {UserKeysTransformDocument, true},
    {VexoHistoryTransformDocument, false},
    {VexoWalkTestTransformDocument, false},
    {VexoDeviceStatusTransformDocument, false},
    {VexoSensitivityTransformDocument, false},
    {VexoProjectValidationTransformDocument, false},
};

TEST(BuiltinTransforms, AreAsciiWithCrLfAndTheirDeclarationAndReadWhenTheyRead) {
  // The pattern needs a character before the line feed, so it can't see one at the very start of a
  // text; the checks of the opening characters cover that case.
  const QRegularExpression bareLineFeed("[^\r]\n");
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    const QString text = kTexts[i].function();
    SCOPED_TRACE(i);
    // Comparing with the flag tests both directions: a text marked false fails if it has the
    // declaration, just as one marked true fails without it.
    EXPECT_EQ(
        text.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<XmlTransformation"),
        kTexts[i].declaration);
    EXPECT_EQ(text.startsWith("<XmlTransformation Version=\"1.0\">"), !kTexts[i].declaration);
    EXPECT_FALSE(text.contains(bareLineFeed));
    EXPECT_FALSE(text.endsWith('\n'));
    // An assertion, so the first character outside ASCII ends the test instead of reporting every
    // one that follows.
    for (QChar c : text) ASSERT_LT(c.unicode(), 128);
    // Texts that hold Direction="ToXml" are checked for their form only; the others must also
    // parse without an error.
    if (!text.contains("Direction=\"ToXml\"")) {
      EXPECT_EQ(errorText([&] { XmlTransform::parse(text.toLatin1(), "t"); }), "(no error)");
    }
  }
  // These two texts must stay identical, so an edit to one has to be made to the other as well.
  EXPECT_EQ(VexoWalkTestTransformDocument(), VexoHistoryTransformDocument());
  EXPECT_NE(VexoDeviceStatusTransformDocument(), VexoHistoryTransformDocument());
}

QStringList fieldNames(const FieldDefs& defs) {
  QStringList names;
  for (const FieldDef& f : defs.fields) names << f.name;
  return names;
}

int count(Dataset& set) { return set.recordCount(); }

TEST(VexoPanelTransform, ReadsANewPanelWhole) {
  TempHome home;
  QByteArray document = vexodoc::NewVexoPanelDocument("Lobby", "Tarn64").toLatin1();
  Dataset panel = through(home, VexoPanelTransformDocument, document);
  ASSERT_EQ(panel.recordCount(), 1);
  // The counts are those of a newly made panel. Zone has no rows there, but the nested set can
  // still be asked for.
  EXPECT_EQ(count(panel.nested("Loop")), 4);
  EXPECT_EQ(count(panel.nested("SystemEvent")), 112);
  EXPECT_EQ(count(panel.nested("OPDEvent")), 9);
  EXPECT_EQ(count(panel.nested("NACZone")), 4);
  EXPECT_EQ(count(panel.nested("Zone")), 0);
  EXPECT_EQ(panel.text("PanelName"), "Lobby");
  EXPECT_EQ(panel.text("Model"), "Tarn64");
  // The cipher text is 44 characters in a field declared 32 wide: it comes through whole.
  EXPECT_EQ(panel.text("AnnunciatorPassword").size(), 44);
  EXPECT_FALSE(DecryptString(panel.text("AnnunciatorPassword")).isEmpty());
  // The width is read from the field definition to show that 32 is still what the field declares,
  // although the value read above has 44 characters.
  const int width =
      panel.fieldDefs().fields[panel.fieldDefs().indexOf("AnnunciatorPassword")].width;
  EXPECT_EQ(width, 32);

  Dataset& loops = panel.nested("Loop");
  EXPECT_EQ(loops.text("Num"), "1");
  EXPECT_TRUE(loops.nested("Detector").isEmpty());
  EXPECT_TRUE(loops.nested("Module").isEmpty());
  // The off-premises events come with their Zone; no top-level IPDialer gives nulls.
  EXPECT_GE(panel.nested("OPDEvent").fieldDefs().indexOf("Zone"), 0);
  EXPECT_TRUE(panel.isNull("IPDialerReceiverType"));
  EXPECT_TRUE(panel.isNull("IPDialerIPAccountNumber"));
  // The new panel does have a ReceiverType, but in the nested IPSetting; the null panel field
  // above shows that it isn't taken from there.
  EXPECT_EQ(panel.nested("IPSetting").text("ReceiverType"), "Inactive");
}

TEST(VexoPanelTransform, ReadsPathsFromTheirFirstElementAndNestsEvents) {
  TempHome home;
  // The document holds rivals for several fields: two IPAccount elements, of which the first must
  // supply number and address, and a TCPIP element with both TCPIPPort and Port, where 3061 must
  // win over 9.
  Dataset panel =
      through(home, VexoPanelTransformDocument, R"(<VexoPanel Version="4.2" IP="10.0.0.9">
<IPDialer ReceiverType="Surgard"><IPAccounts><IPAccount Number="1" IP="10.1.1.1"/><IPAccount Number="2"/></IPAccounts></IPDialer>
<TCPIP TCPIPPort="3061" Port="9"/>
<Correlations><Correlation Number="1"><Events><Event Name="A" Zone="5"/></Events></Correlation></Correlations>
<Devices><Loops><Loop Num="1"><Detectors><Detector StartAddress="3" Model="Photo"><Events><Event Name="Fire"/></Events></Detector></Detectors>
<Modules><Module StartAddress="4"/></Modules></Loop></Loops></Devices>
</VexoPanel>)");
  EXPECT_EQ(panel.text("PanelVersion"), "4.2");
  EXPECT_EQ(panel.text("Panel_IP"), "10.0.0.9");
  EXPECT_EQ(panel.text("IPDialerReceiverType"), "Surgard");
  EXPECT_EQ(panel.text("IPDialerIPAccountNumber"), "1");
  EXPECT_EQ(panel.text("IPDialerIP"), "10.1.1.1");
  EXPECT_EQ(panel.text("TCPIP_Port"), "3061");
  Dataset& loop = panel.nested("Loop");
  EXPECT_EQ(loop.nested("Detector").text("StartAddress"), "3");
  EXPECT_EQ(loop.nested("Module").text("StartAddress"), "4");
  EXPECT_EQ(loop.nested("Detector").nested("Event").text("Name"), "Fire");
  // The event in the document has Zone="5", yet Zone is not among these fields: an attribute the
  // transformation doesn't select is dropped. The OPDEvent set of the same transformation does
  // have a Zone field.
  Dataset& correlationEvents = panel.nested("Correlation").nested("Event");
  EXPECT_EQ(fieldNames(correlationEvents.fieldDefs()),
            QStringList({"Name", "LCD", "Printer", "CID", "IPAccount", "Account"}));

  // Without a Devices element the Loop set still exists and is empty, so callers can ask for it
  // without checking first.
  Dataset noDevices = through(home, VexoPanelTransformDocument, "<VexoPanel/>");
  EXPECT_TRUE(noDevices.nested("Loop").isEmpty());
}

TEST(ProjectTransform, NestsRegionsSitesAndPanels) {
  TempHome home;
  Dataset project = through(home, ProjectTransformDocument, R"(<Project Name="P" EMail="a@b">
<Region Name="R"><Site Name="S"><Panel Name="X" PanelType="Tarn64" Status="New"/></Site></Region></Project>)");
  ASSERT_EQ(project.recordCount(), 1);
  EXPECT_EQ(project.text("EMail"), "a@b");
  Dataset& regions = project.nested("Region");
  Dataset& sites = regions.nested("Site");
  Dataset& panels = sites.nested("Panel");
  // Comparing the four levels as one list makes a failure show every count at once.
  EXPECT_EQ(QList<int>({1, regions.recordCount(), sites.recordCount(), panels.recordCount()}),
            QList<int>({1, 1, 1, 1}));
  EXPECT_EQ(panels.text("PanelType"), "Tarn64");

  Dataset empty = through(home, ProjectTransformDocument, "<Project Name=\"P\"/>");
  ASSERT_EQ(empty.recordCount(), 1);
  EXPECT_TRUE(empty.nested("Region").isEmpty());
  // The fields of a nested set come from the transformation and not from the rows, so they are
  // known even when there is no Region. A set nested deeper is itself a field, here the last one.
  EXPECT_EQ(fieldNames(empty.nested("Region").fieldDefs()).last(), "Site");
}

TEST(UserAndActivityTransforms, ReadUsersAndLogLines) {
  TempHome home;
  Dataset users =
      through(home, UserTransformDocument, R"(<Users NextID="3"><User id="2" UserName="ann">
<UserProjs><UserProj Name="Mall"/><UserProj Name="Depot"/></UserProjs></User></Users>)");
  EXPECT_EQ(users.text("NextID"), "3");
  EXPECT_EQ(users.nested("User").text("id"), "2");
  EXPECT_EQ(fieldNames(users.nested("User").fieldDefs()).first(), "id");
  EXPECT_EQ(users.nested("User").nested("UserProj").recordCount(), 2);
  // A root without entries gives no row at all here, whereas a Project without regions still gives
  // one row.
  EXPECT_TRUE(through(home, ActivityTransformDocument, "<Activities/>").isEmpty());
}

// The Brell 302 document; without the Korr dialer it also lacks the Korr event lists, as a
// panel without that dialer has none.
QByteArray brell(bool withKorrDialer) {
  auto document = XmlDocument::parse(brelldoc::NewBrell302PanelDocument().toLatin1());
  if (!withKorrDialer) {
    // The node is a handle into the parsed document, so what is removed through it is gone from
    // the bytes returned below.
    pugi::xml_node root = document->dom().document_element();
    root.remove_child("KorrDialer");
    for (const char* list : {"KorrSystem", "KorrIDC", "KorrNAC"})
      root.child("Events").remove_child(list);
  }
  return document->toBytes();
}

TEST(ConvPanelTransform, TakesKorrFieldsFromTheKorrDialerOnly) {
  TempHome home;
  // Three of these names don't start with Korr, but they too must be null when the dialer is
  // missing.
  const char* korrFields[] = {"KorrDialer_PhoneNumber", "KorrDialer_AC_Fail_Delay", "DSTStartMonth",
                              "Account1Restore", "CallingPartyDisconnect2"};
  Dataset with = through(home, ConvPanelTransformDocument, brell(true));
  EXPECT_EQ(with.text("DSTStartMonth"), "March");
  EXPECT_EQ(with.nested("KorrSystemEvent").recordCount(), 22);
  EXPECT_EQ(with.text("KorrDialer_AC_Fail_Delay"), "3");
  Dataset without = through(home, ConvPanelTransformDocument, brell(false));
  for (const char* field : korrFields) EXPECT_TRUE(without.isNull(field)) << field;
  for (const char* nested : {"KorrAccount", "KorrSystemEvent", "KorrIDCEvent", "KorrNACEvent"})
    EXPECT_TRUE(without.nested(nested).isEmpty()) << nested;
  EXPECT_EQ(without.text("Dialer_Version2"), with.text("Dialer_Version2"));
  // A null field reads as an empty text, so the comparison above would also hold if both sides
  // were null; this check rules that out.
  EXPECT_FALSE(without.isNull("Dialer_Version2"));
  EXPECT_EQ(without.nested("SystemEvent").recordCount(), with.nested("SystemEvent").recordCount());
}

TEST(ConventionalTransforms, KeepTheirFieldOrderAndAttributeCase) {
  TempHome home;
  // The field definitions come from parsing the transformation alone; no document is needed.
  const QStringList korr =
      fieldNames(XmlTransform::parse(KorrPanelTransformDocument().toLatin1(), "k").fieldDefs());
  // Only the first five fields and the last are pinned, so a field added between them would not
  // fail here.
  EXPECT_EQ(korr.mid(0, 5),
            QStringList({"Account", "NACZone", "IDCZone", "SystemEvent", "IDCEvent"}));
  EXPECT_EQ(korr.last(), "NACEvent");
  Dataset status =
      through(home, StatusTransformDocument,
              R"(<Status><StatusPanel UnattendedDownLoad="Yes" Version="2"/></Status>)");
  // Attribute names are matched by exact case: the document spells it UnattendedDownLoad, so the
  // field stays null. The accessor of the status document accepts both spellings, the
  // transformation only one.
  EXPECT_TRUE(status.isNull("UnattendedDownload"));
  EXPECT_EQ(status.text("Version"), "2");
  EXPECT_TRUE(through(home, HistoryTransformDocument, "<EventHistories/>").isEmpty());
}

TEST(CorrelationsTransform, GivesEachMembersElementItsOwnRow) {
  TempHome home;
  Dataset groups =
      through(home, CorrelationsTransformDocument, R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<Correlations><Correlation Number="1" Description="Stairs">
<Members MemberType="Input"><Detectors><Detector Loop="1" Address="5"/><Detector Loop="2" Address="7"/></Detectors>
<Zones><Zone Number="3"/></Zones></Members>
<Members MemberType="Output"><SystemEvents><SystemEvent ID="40" Name="Drill"/></SystemEvents></Members>
</Correlation></Correlations>)");
  // Both Detector elements stay nested in the Input row instead of making rows of their own, so
  // two Members elements give two rows.
  Dataset& members = groups.nested("Members");
  ASSERT_EQ(members.recordCount(), 2);
  EXPECT_EQ(members.text("MemberType"), "Input");
  EXPECT_EQ(members.nested("Detector").recordCount(), 2);
  EXPECT_EQ(members.nested("Zone").recordCount(), 1);
  EXPECT_TRUE(members.nested("SystemEvent").isEmpty());
  // Nested sets follow the current row, so after this step the same calls answer for the Output
  // element: its SystemEvent is there and its Detector set is empty.
  members.next();
  EXPECT_EQ(members.text("MemberType"), "Output");
  EXPECT_EQ(members.nested("SystemEvent").text("Name"), "Drill");
  EXPECT_TRUE(members.nested("Detector").isEmpty());
}

TEST(UserKeysTransform, ReadsCorrelationNumbersAsIntegers) {
  TempHome home;
  Dataset keys = through(home, UserKeysTransformDocument, R"(<UserKeys>
<UserKey Id="1"><correlations><correlation number="12" option="I" exist="1"/></correlations></UserKey>
<UserKey Id="2"/></UserKeys>)");
  EXPECT_EQ(keys.nested("correlation").number("number"), 12);
  keys.next();
  EXPECT_TRUE(keys.nested("correlation").isEmpty());
  // No field is read here, so the error must come from opening the dataset. Only the first 40
  // characters are compared, which ends the expected text within the word "field".
  EXPECT_EQ(errorText([&] {
              through(home, UserKeysTransformDocument,
                      "<UserKeys><UserKey><correlations><correlation "
                      "number=\"x1\"/></correlations></UserKey></UserKeys>");
            }).left(40),
            "'x1' is not a valid integer value for fi");
}

TEST(ReportDataTransforms, ReadRecordsFlat) {
  TempHome home;
  Dataset sensitivity = through(
      home, VexoSensitivityTransformDocument,
      R"(<Sensitivity><Record Loop="1" Address="12" Dirty="37" COLifeTime="1200"/></Sensitivity>)");
  EXPECT_EQ(sensitivity.number("Dirty"), 37);
  EXPECT_EQ(sensitivity.text("COLifeTime"), "1200");
  EXPECT_TRUE(through(home, VexoHistoryTransformDocument, "<History/>").isEmpty());
  Dataset validation = through(
      home, VexoProjectValidationTransformDocument,
      R"(<ProjectValidation><Record ErrorType="2" Description="No zone"/><Record/></ProjectValidation>)");
  // The second Record has no attributes but still counts as a row. The dataset opens on its first
  // row, which is where the description is read from.
  EXPECT_EQ(validation.recordCount(), 2);
  EXPECT_EQ(validation.text("Description"), "No zone");
}

}  // namespace
