// Whether the connected panel is the expected one: brand by edition, model code by expected
// model, the migration offer to the larger model, and the firmware's database version.
#include <gtest/gtest.h>

#include "wire/vexo/vexoserialcommunication.h"
#include "common/recordingprompt.h"
#include "wire/linkfakes.h"
#include "foundation/common/globals.h"

namespace {

// Runs the panel check against a table of editions, expected models and reported brand and model
// codes, then compares everything it causes: the result, the message boxes, the link errors and
// the main window calls. The edition comes from the global CurrentChannel, which the tests save
// and put back, and the expected model from the fake panel. A recorded prompt supplies the user's
// answer, so the migration path runs without a dialog. Two smaller tests cover migration over TCP
// and the firmware check.
struct IdentityCase {
  TChannel channel;
  TPanelType expected;
  quint8 brand;
  char type;
  Prompt::Button answer;  // to a migration question
  bool result;
  QStringList shown;     // message boxes, in order
  QStringList errors;    // OnComError, in order
  QStringList calls;     // main window
};

// Second box after a Yes on a com port; over TCP the question stays the only one.
const QString kRs232 = "Please set \"RS232 CU Enable\" option again after migration.";

// The migration question is this same text with the question joined on directly, without a space
// between them.
QString mismatch(const char* expected, const char* connected) {
  return QStringLiteral("Panel Type Mismatch: Expecting \"%1\" panel but connected to \"%2\" panel.")
      .arg(expected, connected);
}

TEST(VexoIdentity, ConnectedPanelAgainstEditionAndExpectedModel) {
  using enum TChannel;
  using P = TPanelType;
  // Order matters: the migration comes first, then the reconnect. The check still returns false
  // after a Yes, and reports etNone instead of a mismatch error.
  const QStringList migrate = {"PanelMigration(1)", "Connect_Disconnect"};
  // The model letter has a meaning only together with the brand: 'g' is Olvar4 for brand 1,
  // Pelm1000 for 2 and Tarn1000 for 3. Brand and model are judged separately, so a row can expect
  // both errors, brand first.
  const IdentityCase cases[] = {
      // Matches.
      {Vexo_Mavro, P::Pelm500, 2, 'f', Prompt::No, true, {}, {}, {}},
      {Vexo_Tarn, P::Tarn254, 3, 'e', Prompt::No, true, {}, {}, {}},
      {Vexo_Yorl, P::Olvar4, 1, 'g', Prompt::No, true, {}, {}, {}},
      {Vexo_Fennic, P::Quarn64, 3, 'd', Prompt::No, true, {}, {}, {}},
      // Larger model of the same family: the question, then migration on Yes.
      {Vexo_Mavro, P::Pelm500, 2, 'g', Prompt::Yes, false,
       {mismatch("Pelm500", "Pelm1000") + "Do you wish to migrate from Pelm500 To Pelm1000?", kRs232},
       {"etNone"}, migrate},
      {Vexo_Yorl, P::Olvar2, 1, 'g', Prompt::Yes, false,
       {mismatch("Olvar2", "Olvar4") + "Do you wish to migrate from Olvar2 To Olvar4?", kRs232},
       {"etNone"}, migrate},
      {Vexo_Tarn, P::Tarn254, 3, 'g', Prompt::Yes, false,
       {mismatch("Tarn254", "Tarn1000") + "Do you wish to migrate from Tarn254 To Tarn1000?", kRs232},
       {"etNone"}, migrate},
      // No: handled as a mismatch after the question.
      {Vexo_Tarn, P::Tarn254, 3, 'g', Prompt::No, false,
       {mismatch("Tarn254", "Tarn1000") + "Do you wish to migrate from Tarn254 To Tarn1000?",
        mismatch("Tarn254", "Tarn1000")},
       {"etWrongPanelType"}, {}},
      // Quarn250 is no Tarn254: no question.
      {Vexo_Fennic, P::Quarn250, 3, 'g', Prompt::Yes, false, {mismatch("Quarn250", "Tarn1000")},
       {"etWrongPanelType"}, {}},
      {Vexo_Yorl, P::Olvar2, 2, 'f', Prompt::Yes, false, {mismatch("Olvar2", "Pelm500")},
       {"etWrongPanelBrand"}, {}},
      {Vexo_Yorl, P::Olvar2, 2, 'd', Prompt::Yes, false, {mismatch("Olvar2", "Pelm64")},
       {"etWrongPanelBrand", "etWrongPanelType"}, {}},
      {Vexo_Yorl, P::Olvar1, 1, 'e', Prompt::Yes, false, {mismatch("Olvar1", "Invalid Panel Type")},
       {"etWrongPanelType"}, {}},
      // A non-addressable edition or model never matches.
      {Mavro, P::Pelm500, 2, 'f', Prompt::Yes, false, {mismatch("Pelm500", "Pelm500")},
       {"etWrongPanelBrand"}, {}},
      {Vexo_Mavro, P::Brell302, 2, 'f', Prompt::Yes, false, {mismatch("Brell302", "Pelm500")},
       {"etWrongPanelType"}, {}},
  };
  const TChannel saved = CurrentChannel;
  // New fakes for each row, so the recorded lists start empty and can be compared whole.
  for (const IdentityCase& c : cases) {
    FakePort port;
    FakeLinkPanel panel;
    FakeMainWindow window;
    PromptRecorder prompt;
    prompt.answer = c.answer;
    TVexoSerialCommunication link(&port);
    LinkRecorder recorder(link);
    // The panel is filled in after it is handed over, so the check must read its fields at the
    // time of the call.
    link.SetVexoPanel(&panel);
    panel.panelType = static_cast<int>(c.expected) + 128;  // the flag bit is no part of the model
    panel.connectionType = TConnectionType::ctComPort;
    CurrentChannel = c.channel;

    // Rows have no name of their own; this label tells which one failed.
    const QString name = enumToStr(c.channel) + "/" + enumToStr(c.expected) +
                         QStringLiteral(" vs %1 %2").arg(c.brand).arg(c.type);
    // The model code goes first and the brand second, the reverse of the row's order. Both are
    // small integers, so swapping them would still compile.
    EXPECT_EQ(link.VerifyCurrentPanelType(static_cast<quint8>(c.type), c.brand), c.result) << name.toStdString();
    EXPECT_EQ(prompt.shown, c.shown) << name.toStdString();
    QStringList errors = recorder.only("com:");
    // Rows list bare error names, so the recorder's prefix is taken off.
    errors.replaceInStrings("com:", "");
    EXPECT_EQ(errors, c.errors) << name.toStdString();
    EXPECT_EQ(window.calls, c.calls) << name.toStdString();
  }
  // Reached even when rows fail, since EXPECT does not leave the function as ASSERT would.
  CurrentChannel = saved;
}

TEST(VexoIdentity, NoReminderAfterMigrationOverTcp) {
  FakePort port;
  FakeLinkPanel panel;
  FakeMainWindow window;
  PromptRecorder prompt;
  prompt.answer = Prompt::Yes;
  TVexoSerialCommunication link(&port);
  link.SetVexoPanel(&panel);
  panel.connectionType = TConnectionType::ctTcpIp;
  const TChannel saved = CurrentChannel;
  CurrentChannel = TChannel::Vexo_Mavro;
  // Same pairing as the first migration row, but the expected model is the one the fake panel
  // starts with.
  EXPECT_FALSE(link.VerifyCurrentPanelType('g', 2));
  EXPECT_EQ(prompt.shown.size(), 1);
  // The migration and the reconnect still take place; only the reminder is left out.
  EXPECT_EQ(window.calls.size(), 2);
  CurrentChannel = saved;
}

TEST(VexoIdentity, FirmwareFromDatabaseVersion14) {
  FakePort port;
  PromptRecorder prompt;
  prompt.answer = Prompt::No;
  TVexoSerialCommunication link(&port);
  LinkRecorder recorder(link);
  // No panel is set on this link; the check works from its two arguments, and version 14 passes
  // without a box.
  EXPECT_TRUE(link.VerifyFirmwareVersion(14, "04.02.17"));
  EXPECT_TRUE(prompt.shown.isEmpty());
  EXPECT_FALSE(link.VerifyFirmwareVersion(13, "03.01.00"));
  EXPECT_EQ(prompt.shown,
            QStringList{"This Version of CU is not compatible with 03.01.00 firmware version. "
                        "Please check the release notes and CU help for compatible firmware "
                        "versions."});
  // Compares all recorded events, so the accepted version must have reported nothing either.
  EXPECT_EQ(recorder.events, QStringList{"com:etWrongPanelFWVersion"});
}

}  // namespace
