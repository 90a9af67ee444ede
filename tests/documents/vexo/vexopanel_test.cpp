/*
 * Checks the panel document from its root: the content of a new one, its independence from the
 * user's locale, the safekeeping of typed names, the read modes of the root's attributes and which
 * files are refused on opening. The tests create or write XML in a TempHome, open it with
 * LoadVexoPanel and read through the getters; several save and open again to see what reached the
 * disk. Reads can add attributes and child elements, so checks on the raw tree are placed with
 * care among them.
 */
#include "documents/vexo/vexopanel.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <functional>

#include "common/localeguard.h"
#include "common/temphome.h"
#include "documents/vexotestfiles.h"
#include "foundation/cipher/stringcipher.h"
#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"

using namespace vexodoc;

namespace {

// A new panel written the way the panel creator writes it: 8-bit text.
TXMLVexoPanelType newPanel(const TempHome& home, const QString& name,
                           const QString& model = "Tarn64") {
  // Latin-1 holds one byte per character up to U+00FF, which covers the accented name used below.
  // The file name is fixed, so the tests that make several panels take a new home for each.
  return LoadVexoPanel(writeFile(home, "Panel.XML", NewVexoPanelDocument(name, model).toLatin1()));
}

// Reads past the typed getters: it adds nothing to the tree and does not throw. A missing
// attribute gives the same empty string as an empty one.
QString attribute(pugi::xml_node node, const char* name) {
  return QString::fromUtf8(node.attribute(name).value());
}

}  // namespace

TEST(VexoPanelDocument, NewDocument) {
  TempHome home;
  // Taken before the panel is made, as the lower bound for its dates.
  const QDateTime before = QDateTime::currentDateTime();
  const auto panel = newPanel(home, "Lobby");

  // Counted before any getter runs, because reading a missing attribute can add it and raise the
  // count.
  int attributes = 0;
  for ([[maybe_unused]] pugi::xml_attribute a : panel.node().attributes()) ++attributes;
  EXPECT_EQ(attributes, 57);
  EXPECT_EQ(panel.Get_PanelName(), "Lobby");
  EXPECT_EQ(panel.Get_Model(), "Tarn64");
  EXPECT_EQ(panel.Get_CUDBVersion(), "8");
  EXPECT_TRUE(PanelXmlIsUpdated(panel));
  EXPECT_EQ(panel.Get_Version(), "1.0.0");
  EXPECT_EQ(panel.Get_BytePool(), QString(48, '0'));
  EXPECT_EQ(panel.Get_VexoExtended(), "0");
  EXPECT_EQ(panel.Get_StandAlone(), "No");

  // One moment for the three dates, taken while the text was made.
  const QString moment = panel.Get_StartDate();
  EXPECT_EQ(panel.Get_LastModified(), moment);
  EXPECT_EQ(panel.Get_Date(), moment);
  bool ok = false;
  const double days = moment.toDouble(&ok);
  ASSERT_TRUE(ok) << moment.toStdString();
  const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
  // The next day is accepted too, in case midnight passes between taking the time above and making
  // the text.
  EXPECT_TRUE(day == before.date() || day == before.date().addDays(1));

  // Each password enciphered by a call of its own: equal passwords, different texts.
  const struct {
    QString stored;
    const char* plain;
  } passwords[] = {{panel.Get_Password(), "5860"},
                   {panel.Get_OldPassword(), "5860"},
                   {panel.Get_Level1Password(), "8157"},
                   {panel.Get_Level2Password(), "5860"},
                   {panel.Get_AnnunciatorPassword(), "6048"}};
  for (const auto& p : passwords) EXPECT_EQ(DecryptString(p.stored), p.plain);
  // Rows 0, 1 and 3 hold the same plain text, so differing stored texts show that no enciphered
  // result was reused. The other two rows have plain texts of their own and would prove nothing
  // here.
  EXPECT_NE(passwords[0].stored, passwords[1].stored);
  EXPECT_NE(passwords[0].stored, passwords[3].stored);

  // Compares names and order. It runs before the child getters below, since a child getter adds an
  // element it does not find and would hide its absence.
  EXPECT_EQ(childTags(panel.node()),
            QStringList({"Contact", "Comment", "Zones", "NACZones", "Dialer", "IPSettings",
                         "OffPremisesDefault", "Modem", "TCPIP", "ComPort", "Receiver", "Printer",
                         "SystemEvents", "Annunciators", "Correlations", "UserKeys", "Devices"}));
  // The first call gives the Comment element, the second its attribute of the same name.
  EXPECT_EQ(panel.Get_Comment().Get_Comment(), "Panel Comment");
  EXPECT_EQ(panel.Get_Contact().Get_Country(), "US");
  EXPECT_EQ(panel.Get_Zones().Count(), 0);
  EXPECT_EQ(panel.Get_Correlations().Count(), 0);
  EXPECT_EQ(panel.Get_Dialer().Get_Accounts().Count(), 2);
  EXPECT_EQ(panel.Get_IPSettings().Count(), 8);
  EXPECT_EQ(panel.Get_OffPremisesDefault().Get_Events().Count(), 9);
  EXPECT_EQ(panel.Get_Annunciators().Count(), 8);

  const auto systemEvents = panel.Get_SystemEvents();
  ASSERT_EQ(systemEvents.Count(), 112);
  int eventRows = 0;
  for (int i = 0; i < systemEvents.Count(); ++i)
    eventRows += systemEvents.Get_SystemEvent(i).Get_Events().Count();
  // A total over the 112 system events: as it exceeds their number, at least one of them holds
  // several rows.
  EXPECT_EQ(eventRows, 154);
  const std::pair<int, const char*> ids[] = {
      {0, "1001"}, {10, "2001"}, {20, "12001"}, {111, "14004"}};
  // The IDs do not follow from the position: position 10 holds 2001 and position 20 holds 12001.
  // Position 111 is the last of the 112.
  for (const auto& [position, id] : ids)
    EXPECT_EQ(attribute(systemEvents.Get_SystemEvent(position).node(), "ID"), id);
  EXPECT_EQ(attribute(systemEvents.Get_SystemEvent(111).node(), "Name"),
            "Firmware Download Completed");

  // Four NAC zones, each with its Disable, Test and Trouble codes.
  const char* codes[4][3] = {
      {"521", "600", "321"}, {"522", "600", "322"}, {"526", "600", "326"}, {"527", "600", "327"}};
  const auto nacZones = panel.Get_NACZones();
  ASSERT_EQ(nacZones.Count(), 4);
  for (int n = 0; n < 4; ++n) {
    const auto nac = nacZones.Get_NACZone(n);
    EXPECT_EQ(nac.Get_Number(), QString("0%1").arg(n + 1));
    EXPECT_EQ(nac.Get_MessageLine1(), QString("NAC %1").arg(n + 1));
    EXPECT_EQ(nac.Get_NACType(), "Sorvane_Audible_Visible_Silence");
    EXPECT_EQ(nac.Get_BytePool(), QString(96, '0'));
    const auto events = nac.Get_Events();
    ASSERT_EQ(events.Count(), 3);
    const char* names[] = {"Disable", "Test", "Trouble"};
    // The row of codes is the zone and the column the event: n = 2 and e = 2 give "326", the
    // Trouble code of the third zone.
    for (int e = 0; e < 3; ++e) {
      const auto event = events.Get_Event(e);
      EXPECT_EQ(event.Get_Name(), names[e]);
      EXPECT_EQ(event.Get_CID(), codes[n][e]);
      EXPECT_EQ(event.Get_Account(), "Account_1");
      EXPECT_EQ(event.Get_IPAccount(), "255");
    }
  }

  const auto keys = panel.Get_UserKeys();
  ASSERT_EQ(keys.Count(), 2);
  for (int k = 0; k < 2; ++k) {
    const auto key = keys.Get_UserKey(k);
    // Key and loop numbers are plain, "1" and "2", unlike the NAC zones' "01" and "02".
    EXPECT_EQ(key.Get_Id(), QString::number(k + 1));
    EXPECT_EQ(key.Get_UserKeyFunction(), "None");
    EXPECT_EQ(key.Get_CorrelationGroups(), "0");
    EXPECT_EQ(key.Get_CorrelationDevices(), "0");
  }

  const auto loops = panel.Get_Devices().Get_Loops();
  ASSERT_EQ(loops.Count(), 4);
  for (int n = 0; n < 4; ++n) {
    const auto loop = loops.Get_Loop(n);
    EXPECT_EQ(loop.Get_Num(), QString::number(n + 1));
    EXPECT_EQ(loop.Get_FastGroupRange(), n == 0 ? "None" : "1To25");
    // Counts are not negative, so a sum of 0 means neither detectors nor modules.
    EXPECT_EQ(loop.Get_Detectors().Count() + loop.Get_Modules().Count(), 0);
  }
}

// A user whose locale writes "," gets "." day counts in a new panel, and a panel saved under
// one such locale opens, reads and saves unchanged under another.
TEST(VexoPanelDocument, MomentsAndFilesIgnoreTheLocale) {
  // Accepts "45000" and "45000.5" but not "45000,5". The anchors matter: without them a match on
  // the digits before the comma would be enough.
  const QRegularExpression dayCount(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  const std::pair<const char*, const char*> savedAndOpened[] = {
      {kCommaDecimalLocales[0], kCommaDecimalLocales[1]},
      {kCommaDecimalLocales[1], kCommaDecimalLocales[0]}};
  // The two pairs are mirrored, so each locale serves once for saving and once for opening.
  for (const auto& [savedUnder, openedUnder] : savedAndOpened) {
    TempHome home;
    QString file;
    QString moment;
    QByteArray bytes;
    {
      // The block ends this guard before the one for the opening locale is made, so the two do not
      // overlap. What the second half needs is kept in the variables declared outside.
      LocaleGuard locale(savedUnder);
      // Taken before the panel, so a midnight in between can only move the panel's date one day
      // ahead.
      const QDate today = QDate::currentDate();
      auto panel = newPanel(home, "Lobby");
      moment = panel.Get_StartDate();
      EXPECT_TRUE(dayCount.match(moment).hasMatch()) << savedUnder << " " << moment.toStdString();
      EXPECT_EQ(panel.Get_LastModified(), moment);
      EXPECT_EQ(panel.Get_Date(), moment);
      double days = 0;
      ASSERT_TRUE(StrToFloatUS(moment, &days)) << savedUnder;
      const QDate day = DayCountToDateTime(days).date();
      EXPECT_TRUE(day == today || day == today.addDays(1)) << savedUnder;
      file = saved(panel);
      // A copy in memory, so the comparison at the end still holds if saving again writes over the
      // same file.
      bytes = readFile(file);
    }
    LocaleGuard locale(openedUnder);
    const auto panel = LoadVexoPanel(file);
    EXPECT_EQ(panel.Get_StartDate(), moment) << openedUnder;
    EXPECT_EQ(panel.Get_LastModified(), moment) << openedUnder;
    EXPECT_EQ(panel.Get_Date(), moment) << openedUnder;
    // The saving comes after the three reads, so they too must leave the document as it was, to
    // the byte.
    EXPECT_EQ(readFile(saved(panel)), bytes) << savedUnder << " then " << openedUnder;
  }
}

// The name and model go into attribute values: markup in them must neither break the
// document nor change on the way through new, save and open.
TEST(VexoPanelDocument, NameAndModelSurviveAsTyped) {
  // Each name tries one danger. XML turns a raw tab or line break in an attribute value into a
  // space, so these must be stored as character references. The text with percent signs looks like
  // a placeholder and must not be filled in, and the last must come back as five characters, not
  // as a lone ampersand.
  const QString names[] = {R"(A&B <"1">)", "Tab\there",          "Line\r\nbreak",
                           "%Model% 100%", "Caf\u00e9 'quoted'", "&amp;"};
  for (const QString& name : names) {
    TempHome home;
    auto panel = newPanel(home, name, name);
    EXPECT_EQ(panel.Get_PanelName(), name);
    // The argument is worked out before the assignment, so the old document is saved before the
    // new one replaces it.
    panel = LoadVexoPanel(saved(panel));
    EXPECT_EQ(panel.Get_PanelName(), name);
    EXPECT_EQ(panel.Get_Model(), name);
  }
}

// The root's read modes: value reads fail on a missing or empty attribute, text and
// guarded reads never fail, and the data version defaults to 1.
TEST(VexoPanelDocument, RootReadModes) {
  TempHome home;
  // The file spells the accented letter as the single byte E9, which is not valid UTF-8 on its
  // own, so the name reads correctly only if the declared encoding is followed. Password is
  // present but empty and the other value attributes are missing, which gives the strict reads
  // both cases.
  const auto panel =
      LoadVexoPanel(writeFile(home, "Old.XML",
                              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                              "<VexoPanel Password=\"\" OldPassword=\"\" PanelName=\"Caf\xe9\"/>"));
  EXPECT_FALSE(PanelXmlIsUpdated(panel));  // reads "1" and writes it
  EXPECT_EQ(panel.Get_CUDBVersion(), "1");
  EXPECT_EQ(panel.Get_OldPassword(), "");
  EXPECT_EQ(panel.Get_BytePool(), "");
  EXPECT_EQ(panel.Get_PanelName(), "Caf\u00e9");

  const std::function<QString()> valueReads[] = {
      [&] { return panel.Get_Password(); },
      [&] { return panel.Get_NumberOfLoop(); },
      [&] { return panel.Get_Level1Password(); },
      [&] { return panel.Get_Level2Password(); },
      [&] { return panel.Get_AnnunciatorPassword(); },
      [&] { return panel.Get_DSTAdjustment(); },
      [&] { return panel.Get_DSTStartHour(); },
      [&] { return panel.Get_DSTEndHour(); },
      [&] { return panel.Get_RefreshRate(); },
      [&] { return panel.Get_PanelLockRemoteRead(); },
      [&] { return panel.Get_Voltage(); },
      [&] { return panel.Get_InSuiteAutoSignalSilenceTimer(); }};
  // Password fails here although it is empty in the same way as OldPassword, which read as ""
  // above: the mode belongs to the attribute, not to the stored text.
  for (const auto& read : valueReads) EXPECT_THROW(read(), QuenbyError);

  // Characters beyond Latin-1 survive only in the wide attribute.
  const QString wide = QString::fromUtf8(
      "\xE2\x82\xAC"
      "1"
      "\xF0\x9F\x98\x80"
      "\xC3\xA9");  // euro, 1, emoji, e acute
  // Both attributes get the same text, so a difference after reopening comes from how each one
  // stores it.
  panel.Set_VexoExtended(wide);
  panel.Set_BannerLine1(wide);
  const auto again = LoadVexoPanel(saved(panel));
  EXPECT_EQ(again.Get_VexoExtended(), wide);
  // A question mark stands for each UTF-16 unit outside Latin-1: one for the euro sign, two for
  // the emoji, which is a surrogate pair. The 1 and the accented letter come through.
  EXPECT_EQ(again.Get_BannerLine1(), QString::fromUtf8("?1??\xC3\xA9"));
  // The file had no such attribute; the version check at the start of the test added it, and
  // saving kept it.
  EXPECT_EQ(attribute(again.node(), "CUDBVersion"), "1");
  EXPECT_EQ(attribute(again.node(), "BytePool"), "");
}

TEST(VexoPanelDocument, OpenChecksTheRoot) {
  TempHome home;
  // The first root name begins with the expected one, so a comparison of prefixes would let it in.
  const char* other[] = {"<VexoPanelExtension/>", "<Panel/>"};
  for (const char* root : other)
    EXPECT_THROW(LoadVexoPanel(writeFile(home, "Other.XML", root)), QuenbyError);
  // A missing file is an error, not an invitation to start an empty document.
  EXPECT_THROW(LoadVexoPanel(home.file("Missing.XML")), QuenbyError);

  // A root without content is enough to open. Asking for Zones then adds that one list and none of
  // the other children.
  const auto bare = LoadVexoPanel(writeFile(home, "Bare.XML", "<VexoPanel/>"));
  EXPECT_EQ(bare.Get_Zones().Count(), 0);
  EXPECT_EQ(childTags(bare.node()), QStringList{"Zones"});
}
