/*
 * Checks the parts of a panel document that report to the outside: the dialer with its accounts,
 * the eight IP settings, the off-premises defaults and the receiver. Both tests write XML into a
 * TempHome, open it with LoadVexoPanel and read it through the typed getters. One pins the values
 * of a new panel; the other runs strict and lenient getters over a nearly empty document, then
 * writes three values, saves and opens again. The getters are const yet can add attributes to the
 * tree, so checks for an attribute depend on which reads came before.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexotestfiles.h"

using namespace vexodoc;

namespace {

// Takes bytes instead of a QString, so the caller settles the encoding before anything is written.
// The tests declare their TempHome first, so it is destroyed after the panels opened from it.
TXMLVexoPanelType openPanel(const TempHome& home, const QByteArray& xml) {
  return LoadVexoPanel(writeFile(home, "Panel.XML", xml));
}

// Compared as a whole text, so a change of wording in the strict reads fails each row that uses
// it. It says Null for an empty attribute as well as for a missing one.
const QString kConversionError = "Could not convert variant of type (Null) into type (String)";

}  // namespace

// The reporting settings of a new panel, read through their bindings.
TEST(VexoPanelDialer, NewDocument) {
  TempHome home;
  const auto panel = openPanel(home, NewVexoPanelDocument("Lobby", "Tarn64").toLatin1());

  const auto dialer = panel.Get_Dialer();
  EXPECT_EQ(dialer.Get_Mode(), "Dual_Line");
  // Numbers come back as text, so "6" and "06" would differ here.
  EXPECT_EQ(dialer.Get_TransmissionTestFrequency(), "6");
  EXPECT_EQ(dialer.Get_SwingerShutdown(), "0");
  EXPECT_EQ(dialer.Get_AC_Fail_Delay(), "6_hours");
  EXPECT_EQ(dialer.Get_RefreshRate(), "5");
  EXPECT_EQ(dialer.Get_BytePool(), QString(48, '0'));
  EXPECT_EQ(dialer.Get_AdvanceConfiguration(), "No");
  EXPECT_EQ(dialer.Get_DTMT_Level(), "10");
  const auto accounts = dialer.Get_Accounts();
  // ASSERT ends the test on a wrong count, before the loop asks for accounts by position.
  ASSERT_EQ(accounts.Count(), 2);
  for (int n = 0; n < 2; ++n) {
    // The zero is a literal: n = 0 gives "01" and n = 1 gives "02". The pattern holds for
    // one-digit numbers.
    EXPECT_EQ(accounts.Get_Account(n).Get_Number(), QString("0%1").arg(n + 1));
    EXPECT_EQ(accounts.Get_Account(n).Get_AccountCode(), "FFFF");
    EXPECT_EQ(accounts.Get_Account(n).Get_AccountRestoration(), "yes");
  }

  const auto ipSettings = panel.Get_IPSettings();
  ASSERT_EQ(ipSettings.Count(), 8);
  const char* ports[] = {"9999", "2222", "3333", "4444", "5555", "6666", "7777", "8888"};
  for (int n = 0; n < 8; ++n) {
    const auto ipDialer = ipSettings.Get_IPSetting(n).Get_IPDialer();
    const auto ipAccount = ipSettings.Get_IPSetting(n).Get_IPAccount();
    EXPECT_EQ(ipAccount.Get_TCPIPPort(), ports[n]);
    EXPECT_EQ(ipAccount.Get_IP(), "192.168.1.254");
    EXPECT_EQ(ipAccount.Get_Number(), "FFFF");
    EXPECT_EQ(ipDialer.Get_ReceiverType(), "Inactive");
    EXPECT_EQ(ipDialer.Get_HelloTime(), "25");
    EXPECT_EQ(ipDialer.Get_BytePool(), QString(32, '0'));
    // Not in a new document: the first read adds it empty.
    EXPECT_FALSE(ipAccount.node().attribute("Enabled"));
    EXPECT_EQ(ipAccount.Get_Enabled(), "");
    // Looked up afresh after the read, since the lookup before it found nothing to hold on to.
    // Moving the read above the first check would make that check fail.
    EXPECT_TRUE(ipAccount.node().attribute("Enabled"));
  }
  // Positions start at 0, so with eight settings 7 is the last and 8 the first one refused. The
  // message names the position asked for.
  EXPECT_EQ(errorText([&] { ipSettings.Get_IPSetting(8); }), "List index out of bounds (8)");

  const auto offPremises = panel.Get_OffPremisesDefault();
  EXPECT_EQ(offPremises.Get_SwingerShutDown(), "0");
  EXPECT_EQ(offPremises.Get_BytePool(), QString(32, '0'));
  const auto events = offPremises.Get_Events();
  ASSERT_EQ(events.Count(), 9);
  EXPECT_EQ(events.Get_Event(4).Get_Name(), "Monitor");
  EXPECT_EQ(events.Get_Event(4).Get_Account(), "None");
  EXPECT_EQ(events.Get_Event(8).Get_CID(), "373");

  const auto receiver = panel.Get_Receiver();
  // The receiver shares attribute names with the IP dialers but starts from other values: Active
  // and "3" here, Inactive and "25" there.
  EXPECT_EQ(receiver.Get_ReceiverType(), "Active");
  EXPECT_EQ(receiver.Get_HelloTime(), "3");
  EXPECT_EQ(receiver.Get_TCPPort(), "2505");
  EXPECT_EQ(receiver.Get_AccountReporting(), "Device");
}

// Value reads fail on a missing or empty attribute and leave it behind, empty; text and
// guarded reads give "". The same names read leniently in an IP dialer and strictly in
// the receiver.
TEST(VexoPanelDialer, ReadModes) {
  TempHome home;
  // PhoneNumber is the one attribute with a value. HelloTime stands empty in both the IP dialer
  // and the receiver, so the two read modes meet the same input. There is no OffPremisesDefault
  // element, so its getter has to supply one for the reads below.
  const auto panel = openPanel(
      home, R"(<VexoPanel><Dialer PhoneNumber="555"><Accounts><Account/></Accounts></Dialer>)"
            R"(<IPSettings><IPSetting><IPDialer HelloTime=""/></IPSetting></IPSettings>)"
            R"(<Receiver HelloTime=""/></VexoPanel>)");
  const auto dialer = panel.Get_Dialer();
  const auto account = dialer.Get_Accounts().Get_Account(0);
  const auto ipDialer = panel.Get_IPSettings().Get_IPSetting(0).Get_IPDialer();
  const auto ipAccount = panel.Get_IPSettings().Get_IPSetting(0).Get_IPAccount();
  const auto offPremises = panel.Get_OffPremisesDefault();
  const auto receiver = panel.Get_Receiver();

  const struct {
    const char* name;
    // Held as the common element type so that one table can mix dialer, account and receiver. The
    // copy still refers to the same node, which is how the loop sees what the getter left there.
    XmlElement element;
    std::function<QString()> read;
  } failing[] = {
      {"RefreshRate", dialer, [&] { return dialer.Get_RefreshRate(); }},
      {"AnswerOnRingNumber", dialer, [&] { return dialer.Get_AnswerOnRingNumber(); }},
      {"SwingerShutdown", dialer, [&] { return dialer.Get_SwingerShutdown(); }},
      {"DTML_Level", dialer, [&] { return dialer.Get_DTML_Level(); }},
      {"Number", account, [&] { return account.Get_Number(); }},
      {"RetryCount", account, [&] { return account.Get_RetryCount(); }},
      {"SwingerShutDown", offPremises, [&] { return offPremises.Get_SwingerShutDown(); }},
      {"HelloTime", receiver, [&] { return receiver.Get_HelloTime(); }},
      {"TCPPort", receiver, [&] { return receiver.Get_TCPPort(); }},
      {"AccountNumber", receiver, [&] { return receiver.Get_AccountNumber(); }},
  };
  for (const auto& c : failing) {
    // The read has to come first: RefreshRate, for one, is absent until its failing read adds it
    // empty.
    EXPECT_EQ(errorText(c.read), kConversionError) << c.name;
    EXPECT_TRUE(c.element.node().attribute(c.name)) << c.name;
    EXPECT_STREQ(c.element.node().attribute(c.name).value(), "") << c.name;
  }

  const struct {
    const char* name;
    std::function<QString()> read;
    const char* expected;
  } lenient[] = {
      {"Dialer PhoneNumber", [&] { return dialer.Get_PhoneNumber(); }, "555"},
      {"Dialer BytePool", [&] { return dialer.Get_BytePool(); }, ""},
      {"Account Format", [&] { return account.Get_Format(); }, ""},
      {"IPDialer HelloTime", [&] { return ipDialer.Get_HelloTime(); }, ""},
      {"IPDialer TimeOut", [&] { return ipDialer.Get_TimeOut(); }, ""},
      {"IPAccount TCPIPPort", [&] { return ipAccount.Get_TCPIPPort(); }, ""},
      {"OffPremisesDefault BytePool", [&] { return offPremises.Get_BytePool(); }, ""},
      {"Receiver ReceiverType", [&] { return receiver.Get_ReceiverType(); }, ""},
      {"Receiver IP", [&] { return receiver.Get_IP(); }, ""},
  };
  // The first pass turns an exception into a failure that names the row. The second calls the
  // reads bare to compare values, and so also shows that a repeated read gives the same answer.
  for (const auto& c : lenient) EXPECT_EQ(errorText(c.read), "(no error)") << c.name;
  for (const auto& c : lenient) EXPECT_EQ(c.read(), c.expected) << c.name;

  // Once written, every one of them reads back what was written.
  receiver.Set_HelloTime("7");
  // These three attributes were left empty by the failing reads above, so each setter has to
  // replace an existing empty value for the strict read to succeed after reopening.
  dialer.Set_RefreshRate("9");
  offPremises.Set_SwingerShutDown("1");
  const auto again = LoadVexoPanel(saved(panel));
  EXPECT_EQ(again.Get_Receiver().Get_HelloTime(), "7");
  EXPECT_EQ(again.Get_Dialer().Get_RefreshRate(), "9");
  EXPECT_EQ(again.Get_OffPremisesDefault().Get_SwingerShutDown(), "1");
  // The two spellings are two attributes.
  EXPECT_FALSE(again.Get_OffPremisesDefault().node().attribute("SwingerShutdown"));
}
