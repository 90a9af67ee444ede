// New Korr panel documents: one text per size class, the model inserted, the access code
// enciphered.
#include "documents/korr/korrtemplates.h"

#include <gtest/gtest.h>

#include <functional>

#include "documents/xml/xmldocument.h"
#include "foundation/cipher/stringcipher.h"
#include "foundation/common/textroutines.h"

using namespace korrdoc;

namespace {

// Filters by element name, so other children do not count. A null parent has no children in
// pugixml: if the list element itself is missing, the result is 0 and the caller's comparison
// fails instead of crashing.
int count(pugi::xml_node parent, const char* item) {
  int n = 0;
  for (pugi::xml_node child : parent.children(item)) {
    (void)child;
    ++n;
  }
  return n;
}

// One row per panel size: the function that makes the text, the model names it is tried with, and
// the numbers that differ between sizes.
struct SizeClass {
  std::function<QString(const QString&)> text;
  QStringList models;
  int nacs;
  // Doubles as the number of the last IDC zone, so 3 also means Number "03" and the name "IDC 3".
  int idcs;
  // Whether the stored StartDate ends with a space, a difference between the sizes that the test
  // pins down.
  bool blankAfterStartDate;
};

const SizeClass kClasses[] = {
    {NewKorr302PanelDocument, {"Korr302", "Tarn3", "Sundle302"}, 2, 3, true},
    {NewKorr502PanelDocument, {"Korr502", "Tarn5", "Sundle502"}, 2, 5, false},
    {NewKorr1004PanelDocument, {"Korr1004", "Tarn10", "Sundle1004"}, 4, 10, false},
};

// The document with its moments and cipher texts blanked, to compare the fixed content.
QByteArray fixedContent(const QString& text) {
  const auto document = XmlDocument::parse(text.toLatin1());
  pugi::xml_node panel = document->dom().document_element();
  // The attributes stay in place with an empty value, so a document that lacks one of them still
  // differs from the others in the comparison.
  for (const char* name : {"Model", "StartDate", "LastModified", "AccessCode", "OldAccessCode"})
    panel.attribute(name).set_value("");
  return document->toBytes();
}

}  // namespace

TEST(KorrTemplates, ContentPerSizeClass) {
  for (const SizeClass& c : kClasses) {
    // Starts empty again for each size class, because documents are compared within a class and
    // not across classes.
    QByteArray fixed;
    for (const QString& model : c.models) {
      const QString text = c.text(model);
      const auto document = XmlDocument::parse(text.toLatin1());
      const pugi::xml_node panel = document->dom().document_element();
      // Stops the test here, since the checks below read from this node.
      ASSERT_STREQ(panel.name(), "Panel") << model.toStdString();
      EXPECT_EQ(QString::fromUtf8(panel.attribute("Model").value()), model);
      EXPECT_STREQ(panel.attribute("PanelName").value(), "description");
      // In pugixml empty() on an attribute means that it does not exist, so Phone and Dialer_Model
      // must be absent, not merely blank.
      EXPECT_TRUE(panel.attribute("Phone").empty());
      EXPECT_TRUE(panel.attribute("Dialer_Model").empty());

      // Both codes must be stored in enciphered form and decipher to the same 8157.
      for (const char* name : {"AccessCode", "OldAccessCode"}) {
        const QString cipher = QString::fromUtf8(panel.attribute(name).value());
        EXPECT_NE(cipher, "8157");
        EXPECT_EQ(DecryptString(cipher), "8157") << name;
      }
      // One plain code gives two different cipher texts within one document. A stored code can
      // therefore be checked by deciphering it, not by comparing it with a fixed text, and
      // fixedContent has to blank both.
      EXPECT_NE(QString::fromUtf8(panel.attribute("AccessCode").value()),
                QString::fromUtf8(panel.attribute("OldAccessCode").value()));

      const QString start = QString::fromUtf8(panel.attribute("StartDate").value());
      EXPECT_EQ(start.endsWith(u' '), c.blankAfterStartDate) << model.toStdString();
      // Receives the parsed number, which is not looked at; what counts is that the text reads as
      // a number. StartDate is trimmed beforehand because of the space some sizes carry.
      double day = 0;
      EXPECT_TRUE(StrToFloatUS(start.trimmed(), &day)) << start.toStdString();
      EXPECT_TRUE(StrToFloatUS(QString::fromUtf8(panel.attribute("LastModified").value()), &day));

      const pugi::xml_node dialer = panel.child("Dialer");
      EXPECT_STREQ(dialer.attribute("AC_Fail_Delay").value(), "6_hours");
      EXPECT_EQ(count(dialer.child("Accounts"), "Account"), 2);
      EXPECT_EQ(count(panel.child("NACZones"), "NACZone"), c.nacs);
      EXPECT_EQ(count(panel.child("IDCZones"), "IDCZone"), c.idcs);
      const pugi::xml_node events = panel.child("Events");
      EXPECT_EQ(count(events.child("System"), "SystemEvent"), 22);
      EXPECT_EQ(count(events.child("IDC"), "IDCEvent"), 6);
      EXPECT_EQ(count(events.child("NAC"), "NACEvent"), 2);
      // Looks at the far end of the list, so the numbering must reach the zone count. The number
      // is padded to two digits: 3 gives "03" and 10 gives "10", while the name takes the plain
      // number.
      const pugi::xml_node lastIdc = panel.child("IDCZones").last_child();
      EXPECT_EQ(QString::fromUtf8(lastIdc.attribute("Number").value()),
                QStringLiteral("%1").arg(c.idcs, 2, 10, QLatin1Char('0')));
      EXPECT_EQ(QString::fromUtf8(lastIdc.attribute("IDCName").value()),
                QStringLiteral("IDC %1").arg(c.idcs));

      // The models of one size class share every other byte.
      if (fixed.isEmpty()) fixed = fixedContent(text);
      // The first model fills the reference and is compared with itself; the second and third make
      // the real comparison.
      EXPECT_EQ(fixedContent(text), fixed) << model.toStdString();
    }
  }
}

TEST(KorrTemplates, EventsInOrder) {
  const auto document = XmlDocument::parse(NewKorr302PanelDocument("Korr302").toLatin1());
  const pugi::xml_node events = document->dom().document_element().child("Events");
  // Flattens each event into one line: name, CID, the two Act digits, the two Res digits, then the
  // dialer. In "AC_Failure 301 69D9 Account_1" the Act digits are 6 and 9, the Res digits D and 9.
  QStringList system;
  for (pugi::xml_node e : events.child("System").children("SystemEvent"))
    system << QStringLiteral("%1 %2 %3%4%5%6 %7")
                  .arg(e.attribute("Name").value(), e.attribute("CID").value(),
                       e.attribute("Act_42_Digit_1").value(), e.attribute("Act_42_Digit_2").value(),
                       e.attribute("Res_42_Digit_1").value(), e.attribute("Res_42_Digit_2").value(),
                       e.attribute("Dialer").value());
  // Guards the fixed positions below, which go up to 21.
  ASSERT_EQ(system.size(), 22);
  EXPECT_EQ(system[0], "AC_Failure 301 69D9 Account_1");
  EXPECT_EQ(system[10], "Alarm ON/Drill 110 1ZEZ Account_1");
  EXPECT_EQ(system[18], "Signal_Silenced 328 ACBC None");
  EXPECT_EQ(system[19], "Panel_Silenced 315 CA00 None");
  EXPECT_EQ(system[21], "Transformer_2_Trouble 301 6ADA Account_1");
  QStringList others;
  // IDC is read before NAC, so the six IDC events come ahead of the two NAC events. "Disable"
  // occurs in both lists with different codes, 570 and 520, which makes the order matter.
  for (const char* list : {"IDC", "NAC"})
    for (pugi::xml_node e : events.child(list).children())
      others << QStringLiteral("%1 %2").arg(e.attribute("Name").value(),
                                            e.attribute("CID").value());
  EXPECT_EQ(others, (QStringList{"Alarm 110", "Disable 570", "Monitor 140", "Supervisory 200",
                                 "Trouble 373", "WaterFlow 113", "Disable 520", "Trouble 320"}));
}
