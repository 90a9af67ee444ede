#include "documents/brell/brellpanel.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>
#include <functional>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/vexotestfiles.h"
#include "foundation/cipher/stringcipher.h"

using namespace brelldoc;

namespace {

int attributeCount(const XmlElement& element) {
  int count = 0;
  for ([[maybe_unused]] pugi::xml_attribute a : element.node().attributes()) ++count;
  return count;
}

// A document of literal text, written to a file and opened as the panel class opens it.
TXMLPanelType openText(const TempHome& home, const QByteArray& text) {
  return LoadConvPanel(writeFile(home, "Brell.XML", text));
}

// The document reopened from the file it was saved to.
TXMLPanelType reopened(const TXMLPanelType& panel) { return LoadConvPanel(saved(panel)); }

// A moment written by a template: a day count of today (or of the next day just after
// midnight) with a decimal point.
bool isDayCountOfNow(const QString& text, const QDate& today) {
  bool ok = false;
  const double days = text.toDouble(&ok);
  if (!ok || text.contains(u',')) return false;
  const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  return day == today || day == today.addDays(1);
}

// Reads every attribute of the element's table through the binding. Returns "Tag+Name" for
// each one the reading had to add, and "Tag?Name" for each stored attribute the table does
// not know.
template <class Element>
QStringList readEveryAttribute(const Element& element) {
  QStringList notes;
  QSet<QString> declared;
  for (const XmlAttrSpec& spec : XmlAttributes<Element>().entries()) {
    const QString name = QString::fromLatin1(spec.name);
    declared.insert(name);
    const bool stored = element.node().attribute(spec.name);
    GetAttribute(element, name);
    if (!stored) notes << element.tagName() + "+" + name;
  }
  for (pugi::xml_attribute a : element.node().attributes())
    if (!declared.contains(QString::fromUtf8(a.name())))
      notes << element.tagName() + "?" + QString::fromUtf8(a.name());
  return notes;
}

template <class Collection, class Item>
QStringList readEveryItem(const Collection& items, Item (Collection::*get)(int) const) {
  QStringList notes;
  for (int i = 0; i < items.Count(); ++i) notes += readEveryAttribute((items.*get)(i));
  return notes;
}

// Every attribute of every element the binding reaches, in the order of the tree.
QStringList readWholeDocument(const TXMLPanelType& panel) {
  QStringList notes = readEveryAttribute(panel);
  notes += readEveryAttribute(panel.Get_Contact());
  notes += readEveryAttribute(panel.Get_Comment());
  const auto dialer = panel.Get_Dialer();
  notes += readEveryAttribute(dialer);
  notes += readEveryAttribute(dialer.Get_AdvancedConfiguration());
  notes += readEveryItem(dialer.Get_Accounts(), &TXMLAccountsType::Get_Account);
  const auto korrDialer = panel.Get_KorrDialer();
  notes += readEveryAttribute(korrDialer);
  notes += readEveryAttribute(korrDialer.Get_KorrAdvancedConfiguration());
  notes += readEveryItem(korrDialer.Get_KorrAccounts(), &TXMLKorrAccountsType::Get_KorrAccount);
  notes += readEveryItem(panel.Get_NACZones(), &TXMLNACZonesType::Get_NACZone);
  notes += readEveryItem(panel.Get_IDCZones(), &TXMLIDCZonesType::Get_IDCZone);
  const auto events = panel.Get_Events();
  notes += readEveryItem(events.Get_System(), &TXMLSystemType::Get_SystemEvent);
  notes += readEveryItem(events.Get_IDC(), &TXMLIDCType::Get_IDCEvent);
  notes += readEveryAttribute(events.Get_NAC().Get_NACEvent());
  notes += readEveryAttribute(events.Get_Restore());
  notes += readEveryItem(events.Get_KorrSystem(), &TXMLKorrSystemType::Get_KorrSystemEvent);
  notes += readEveryItem(events.Get_KorrIDC(), &TXMLKorrIDCType::Get_KorrIDCEvent);
  notes += readEveryItem(events.Get_KorrNAC(), &TXMLKorrNACType::Get_KorrNACEvent);
  notes += readEveryAttribute(panel.Get_Peripherals());
  return notes;
}

int elementCount(pugi::xml_node node) {
  int count = 1;
  for (pugi::xml_node child : node.children())
    if (child.type() == pugi::node_element) count += elementCount(child);
  return count;
}

}  // namespace

TEST(BrellPanelDocument, NewDocumentOfEachModel) {
  const struct {
    const char* model;
    std::function<QString()> make;
    int nacZones, idcZones;
    const char* startDateTail;  // what follows the day count
    const char* dialerEvent9;
    const char* troubleSilencedDigits;
    const char* korrEvent11;    // name, CID, its four digits, account
    const char* panelSilencedActDigits;
  } models[] = {
      {"Brell302", NewBrell302PanelDocument, 2, 3, "", "Phone_Delivery_Failure", "CA",
       "Alarm ON/Drill 110 1ZEZ Account_1", "CA"},
      {"Brell502", NewBrell502PanelDocument, 2, 5, " ", "Dialer_Delivery_Failure", "00",
       "Alarm ON 601 ADBD None", "CA"},
      {"Brell1004", NewBrell1004PanelDocument, 4, 10, "", "Dialer_Delivery_Failure", "00",
       "Alarm ON/Drill 110 1ZEZ Account_1", "C0"},
  };
  TempHome home;
  const QDate today = QDate::currentDate();
  for (const auto& m : models) {
    SCOPED_TRACE(m.model);
    const auto panel = openText(home, m.make().toLatin1());
    EXPECT_EQ(panel.Get_Model(), m.model);
    EXPECT_EQ(childTags(panel.node()),
              QStringList({"Contact", "Comment", "Dialer", "KorrDialer", "NACZones", "IDCZones",
                           "Events", "Peripherals"}));
    EXPECT_EQ(attributeCount(panel), 19);

    // Moments as day counts; only the Brell502 start date keeps its trailing blank.
    const QString start = panel.Get_StartDate();
    EXPECT_TRUE(start.endsWith(QLatin1String(m.startDateTail)) &&
                isDayCountOfNow(start.chopped(int(strlen(m.startDateTail))), today))
        << start.toStdString();
    EXPECT_FALSE(start.chopped(int(strlen(m.startDateTail))).endsWith(u' '));
    EXPECT_TRUE(isDayCountOfNow(panel.Get_LastModified(), today));

    // The default access code, each enciphered by a call of its own.
    EXPECT_EQ(DecryptString(panel.Get_AccessCode()), "7305862");
    EXPECT_EQ(DecryptString(panel.Get_OldAccessCode()), "7305862");
    EXPECT_NE(panel.Get_AccessCode(), panel.Get_OldAccessCode());

    EXPECT_EQ(panel.Get_Dialer_Model(), "BrellDact");
    EXPECT_EQ(panel.Get_Dialer().Get_AC_Fail_Delay(), "6_hours");
    EXPECT_EQ(panel.Get_KorrDialer().Get_AC_Fail_Delay(), "3");
    EXPECT_EQ(panel.Get_KorrDialer().Get_KorrAdvancedConfiguration().Get_DialToneTimeOut(), "10");
    EXPECT_EQ(panel.Get_Dialer().Get_Accounts().Count(), 2);
    EXPECT_EQ(panel.Get_KorrDialer().Get_KorrAccounts().Get_KorrAccount(1).Get_Number(), "02");

    const auto nacs = panel.Get_NACZones();
    const auto idcs = panel.Get_IDCZones();
    ASSERT_EQ(nacs.Count(), m.nacZones);
    ASSERT_EQ(idcs.Count(), m.idcZones);
    const auto lastIdc = idcs.Get_IDCZone(m.idcZones - 1);
    EXPECT_EQ(lastIdc.Get_Number(), QString("%1").arg(m.idcZones, 2, 10, QChar('0')));
    EXPECT_EQ(lastIdc.Get_IDCName(), QString("IDC Zone %1").arg(m.idcZones));
    EXPECT_EQ(nacs.Get_NACZone(m.nacZones - 1).Get_NACName(), QString("NAC Zone %1").arg(m.nacZones));
    // NAC3 and NAC4 are stored only by the model with four NAC zones.
    EXPECT_EQ(attributeCount(lastIdc), m.nacZones == 4 ? 10 : 8);

    const auto events = panel.Get_Events();
    EXPECT_EQ(childTags(events.node()), QStringList({"System", "IDC", "NAC", "Restore",
                                                     "KorrSystem", "KorrIDC", "KorrNAC"}));
    const auto system = events.Get_System();
    ASSERT_EQ(system.Count(), 21);
    EXPECT_EQ(events.Get_IDC().Count(), 5);
    EXPECT_EQ(childTags(events.Get_NAC().node()), QStringList({"NACEvent"}));
    EXPECT_EQ(events.Get_NAC().Get_NACEvent().Get_CID(), "320");
    const auto restore = events.Get_Restore();
    EXPECT_EQ(restore.Get_NAC_Restore_Code() + restore.Get_IDC_Restore_Code() +
                  restore.Get_System_Restore_Code(), "DED");
    ASSERT_EQ(events.Get_KorrSystem().Count(), 22);
    EXPECT_EQ(events.Get_KorrIDC().Count(), 6);
    EXPECT_EQ(events.Get_KorrNAC().Count(), 2);

    // The rows in which the models differ.
    EXPECT_EQ(system.Get_SystemEvent(8).Get_Name(), m.dialerEvent9);
    const auto troubleSilenced = system.Get_SystemEvent(18);
    EXPECT_EQ(troubleSilenced.Get_Name(), "Trouble_Silenced");
    EXPECT_EQ(troubleSilenced.Get_Event_Digit_1() + troubleSilenced.Get_Event_Digit_2(),
              m.troubleSilencedDigits);
    const auto korr11 = events.Get_KorrSystem().Get_KorrSystemEvent(10);
    EXPECT_EQ(QString("%1 %2 %3%4%5%6 %7")
                  .arg(korr11.Get_Name(), korr11.Get_CID(), korr11.Get_Act_42_Digit_1(),
                       korr11.Get_Act_42_Digit_2(), korr11.Get_Res_42_Digit_1(),
                       korr11.Get_Res_42_Digit_2(), korr11.Get_Dialer()),
              m.korrEvent11);
    const auto panelSilenced = events.Get_KorrSystem().Get_KorrSystemEvent(19);
    EXPECT_EQ(panelSilenced.Get_Name(), "Panel_Silenced");
    EXPECT_EQ(panelSilenced.Get_Act_42_Digit_1() + panelSilenced.Get_Act_42_Digit_2(),
              m.panelSilencedActDigits);

    // Twelve modules stored; RRM3 of both sides is not.
    const auto peripherals = panel.Get_Peripherals();
    EXPECT_EQ(attributeCount(peripherals), 12);
    EXPECT_EQ(peripherals.Get_RRM4_B(), "Unknown");
  }
}

TEST(BrellPanelDocument, EveryStoredAttributeIsReachedByTheBinding) {
  const struct {
    const char* model;
    std::function<QString()> make;
    int zonesWithoutNac3And4;
  } models[] = {
      {"Brell302", NewBrell302PanelDocument, 3},
      {"Brell502", NewBrell502PanelDocument, 5},
      {"Brell1004", NewBrell1004PanelDocument, 0},
  };
  TempHome home;
  for (const auto& m : models) {
    SCOPED_TRACE(m.model);
    const auto panel = openText(home, m.make().toLatin1());
    const int elements = elementCount(panel.node());
    // Only what the templates leave out is added; nothing stored is unknown to the binding.
    QStringList added;
    for (int i = 0; i < m.zonesWithoutNac3And4; ++i) added << "IDCZone+NAC3" << "IDCZone+NAC4";
    added << "Peripherals+RRM3_A" << "Peripherals+RRM3_B";
    EXPECT_EQ(readWholeDocument(panel).join(' '), added.join(' '));
    EXPECT_EQ(elementCount(panel.node()), elements);
    // Saved and opened again, the document holds every attribute.
    EXPECT_EQ(readWholeDocument(reopened(panel)).join(' '), "");
  }
}

TEST(BrellPanelDocument, MissingAttributesAndChildrenAreCreatedOnReading) {
  TempHome home;
  const auto panel = openText(home, NewBrell302PanelDocument().toLatin1());

  // Reading an attribute the template leaves out adds it, empty, and the save keeps it.
  EXPECT_EQ(panel.Get_Peripherals().Get_RRM3_A(), "");
  EXPECT_EQ(panel.Get_IDCZones().Get_IDCZone(2).Get_NAC3(), "");
  panel.Set_Phone("");
  const auto again = reopened(panel);
  EXPECT_TRUE(again.Get_Peripherals().node().attribute("RRM3_A"));
  EXPECT_FALSE(again.Get_Peripherals().node().attribute("RRM3_B"));
  EXPECT_TRUE(again.Get_IDCZones().Get_IDCZone(2).node().attribute("NAC3"));
  EXPECT_FALSE(again.Get_IDCZones().Get_IDCZone(1).node().attribute("NAC3"));
  EXPECT_TRUE(again.node().attribute("Phone"));

  // A missing Restore is appended as the last child of Events.
  const auto bare = openText(home, R"(<Panel><Events><System/><KorrNAC/></Events></Panel>)");
  EXPECT_EQ(bare.Get_Events().Get_Restore().Get_IDC_Restore_Code(), "");
  EXPECT_EQ(childTags(bare.Get_Events().node()), QStringList({"System", "KorrNAC", "Restore"}));
  EXPECT_EQ(childTags(reopened(bare).Get_Events().node()),
            QStringList({"System", "KorrNAC", "Restore"}));
}

TEST(BrellPanelDocument, TextsAreStoredAndFoundExactly) {
  TempHome home;
  const auto panel = openText(
      home,
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      "<Panel model=\"Brell302\" StartDate=\"43831.5 \" AccessCode=\" abc= \">"
      "<Dialer Version=\"9.0\"><Accounts><!-- first --><Account Number=\"02\"/><Foreign/>"
      "<Account Number=\"01\"/></Accounts></Dialer>"
      "<Events><NAC><NACEvent Name=\"Trouble\"/><NACEvent Name=\"Second\"/></NAC></Events>"
      "</Panel>");

  // Blanks are kept; a name differing in letter case is another attribute.
  EXPECT_EQ(panel.Get_StartDate(), "43831.5 ");
  EXPECT_EQ(panel.Get_AccessCode(), " abc= ");
  EXPECT_EQ(panel.Get_Model(), "");
  EXPECT_EQ(QString(panel.node().attribute("model").value()), "Brell302");
  // The panel's Version and the dialer's are different attributes.
  EXPECT_EQ(panel.Get_Version(), "");
  EXPECT_EQ(panel.Get_Dialer().Get_Version(), "9.0");

  // Accounts by position: a comment and a foreign element are not counted, the Number
  // attribute decides nothing.
  const auto accounts = panel.Get_Dialer().Get_Accounts();
  EXPECT_EQ(accounts.Count(), 2);
  EXPECT_EQ(accounts.Get_Account(0).Get_Number(), "02");
  EXPECT_EQ(accounts.Get_Account(1).Get_Number(), "01");
  EXPECT_EQ(errorText([&] { accounts.Get_Account(2); }), "List index out of bounds (2)");

  // The one NAC event is the first; a second stays in the file, out of reach.
  const auto nac = panel.Get_Events().Get_NAC();
  EXPECT_EQ(nac.Get_NACEvent().Get_Name(), "Trouble");
  nac.Get_NACEvent().Set_Name("");
  const auto again = reopened(panel);
  EXPECT_TRUE(again.Get_Events().Get_NAC().Get_NACEvent().node().attribute("Name"));
  EXPECT_EQ(again.Get_Events().Get_NAC().Get_NACEvent().Get_Name(), "");
  EXPECT_EQ(QString(again.Get_Events().Get_NAC().node().last_child().attribute("Name").value()),
            "Second");
  EXPECT_EQ(again.Get_Dialer().Get_Accounts().node().first_child().type(), pugi::node_comment);
}

TEST(BrellPanelDocument, OpeningFailures) {
  TempHome home;
  const struct {
    const char* what;
    QByteArray text;
    const char* error;  // a part of the error text
  } cases[] = {
      {"another root", "<VexoPanel/>", " holds a \"VexoPanel\" document, not the "},
      {"an empty file", "", ""},
      {"not well-formed", "<Panel>", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString error = errorText([&] { openText(home, c.text); });
    EXPECT_NE(error, "(no error)");
    EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
  }
  EXPECT_NE(errorText([&] { LoadConvPanel(home.file("missing.XML")); }), "(no error)");
}
