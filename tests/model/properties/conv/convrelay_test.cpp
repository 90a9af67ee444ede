// How the conventional and addressable dialer objects talk to their owners.
#include <gtest/gtest.h>

#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/recordingowner.h"
#include "model/properties/vexo/propvexodialer.h"

namespace {

// Records the numbered relays of an item as "number:name=value" (writes) and "number:name"
// (reads), answering reads from `answers`.
struct NumberedOwner {
  QStringList calls;
  // Filled by the test before a read. A name that is not listed is answered with an empty string.
  QMap<QString, QString> answers;

  // The returned function refers to this recorder, so the recorder must outlive the item it is
  // attached to and must not be moved meanwhile.
  TGetNumberedProperty getter() {
    return [this](int number, const QString& name) {
      calls << QString::number(number) + ':' + name;
      return answers.value(name);
    };
  }
  TSetNumberedProperty setter() {
    // Reports success but leaves `answers` untouched, so a later read does not return what was
    // written.
    return [this](int number, const QString& name, const QString& value) {
      calls << QString::number(number) + ':' + name + '=' + value;
      return true;
    };
  }
};

// Two recorders separate the right events from the wrong ones. The system and NAC events also
// carry IDC event handlers, and these are attached to `other`; a call arriving there would mean
// that an item relayed through the wrong handler.
TEST(ConvPropRelay, NumberedItemsRelayWithTheirNumberThroughTheirOwnEvents) {
  NumberedOwner owner;
  NumberedOwner other;

  TPropAccount account;
  account.AccountNum = 2;
  account.OnGetAccount = owner.getter();
  account.OnSetAccount = owner.setter();
  owner.answers["Account_ID"] = "1234";
  // The read goes to the owner under number 2 and returns its answer, so it appears in the call
  // list as "2:Account_ID".
  EXPECT_EQ(account.Account_ID(), "1234");
  account.setEvent_Format(TEventFormat::rf42);

  TPropSystemEvent system;
  system.EventID = 7;
  system.OnGetIDCEvent = other.getter();
  system.OnSetIDCEvent = other.setter();
  system.OnSetSystemEvent = owner.setter();
  system.setCID("602");

  TPropKorrNACEvent korrNac;
  korrNac.EventID = 2;
  korrNac.OnSetIDCEvent = other.setter();
  korrNac.OnSetNACEvent = owner.setter();
  korrNac.setRes_42_Digit_1("F");

  TPropRestoreEvent restore;
  restore.EventID = 1;
  restore.OnSetRestoreEvent = owner.setter();
  restore.setNAC_42_Restore_First_Digit("C");

  TPropIDCZone zone;
  zone.ZoneNum = 3;
  zone.OnSetIDCZone = owner.setter();
  zone.setAct_Reporting(TAccountType::Both);

  // The list is one sequence across five items, so it checks the order of the calls as well as
  // number, name and value. Enumerations travel as identifiers: rf42 is relayed as "rf42", not as
  // its display text "4/2".
  EXPECT_EQ(owner.calls,
            QStringList({"2:Account_ID", "2:Event_Format=rf42", "7:CID=602", "2:Res_42_Digit_1=F",
                         "1:NAC_42_Restore_First_Digit=C", "3:Act_Reporting=Both"}));
  EXPECT_TRUE(other.calls.isEmpty()) << other.calls.join(' ').toStdString();

  // Without events an item keeps its values itself.
  TPropNACEvent alone;
  alone.setCID("999");
  EXPECT_EQ(alone.CID(), "999");
}

TEST(ConvPropRelay, RelayedNamesOfTheDialers) {
  // One owner serves the three objects, so their writes end up in a single list in the order of
  // the calls.
  RecordingOwner owner;
  TPropKorrDialer korr;
  korr.ConnectOwner(&owner);
  korr.setDST_Start_Hour(3);
  korr.setBlind_Call_Dial(TNoYes::No);
  korr.setDaylight_Saving_Time("DST on");  // kept in the object only
  EXPECT_EQ(korr.Daylight_Saving_Time(), "DST on");
  korr.setRings_To_Answer(4);

  TPropVexoDialer vexo;
  vexo.ConnectOwner(&owner);
  vexo.setGround_Fault(TNoYes::Yes);
  vexo.setBlind_Call_Dial(TNoYes::Yes);

  TPropPanel panel;
  panel.ConnectOwner(&owner);
  panel.setDialer_Model(TDialerModel::KorrDACT);
  // The relayed name is not always the property name: DST_Start_Hour goes out as DST_START_HOUR,
  // while Rings_To_Answer keeps its spelling. An owner that looks names up must match these exact
  // forms. Daylight_Saving_Time is absent although it was set.
  EXPECT_EQ(owner.writes,
            QStringList({"DST_START_HOUR=3", "BLIND_CALL_DIAL=No", "Rings_To_Answer=4",
                         "GROUND_FAULT=Yes", "BLIND_CALL_DIAL=Yes", "Dialer_Model=KorrDACT"}));
  owner.reads.clear();
  // The answer is stored under the relayed upper-case name, since that is the name the read asks
  // for.
  owner.stored["DST_START_MONTH"] = "March";
  EXPECT_EQ(korr.DST_Start_Month(), TMonth::March);
  EXPECT_EQ(owner.reads, QStringList({"DST_START_MONTH"}));
}

TEST(ConvPropRelay, IPDialersAndAccountsPassTheirIndexAndThemselves) {
  QStringList calls;
  TPropVexoIPDialer dialer;
  dialer.IPDialerIndex = 3;
  dialer.OnGetIPDialer = [&](int index, TPropBase* sender, const QString& name) {
    // The comparison is written as a number, so a 1 in the middle of the text means that the
    // object passed itself as sender.
    calls << QString("%1 %2 %3").arg(index).arg(sender == &dialer).arg(name);
    return QString("45");
  };
  EXPECT_EQ(dialer.Hello_Time(), 45);
  // The general event is attached to show that it is not used as a fallback: without a set event
  // of its own, the dialer relays the timeout nowhere, and "base event" must not appear in the
  // list.
  dialer.OnSetProperty = [&](TPropBase*, const QString&, const QString&) {
    calls << "base event";
    return true;
  };
  dialer.setTime_Out(60);  // no set event: nothing told

  TPropVexoIPAccount account;
  account.IPAccountIndex = 5;
  account.OnSetIPAccount = [&](int index, TPropBase* sender, const QString& name,
                               const QString& value) {
    calls << QString("%1 %2 %3=%4").arg(index).arg(sender == &account).arg(name, value);
    // The owner declines the write, yet the next write is still passed on to it.
    return false;
  };
  account.setTCP_IP_Port(2000);
  account.setAccount_Reporting(TAccountNotification::Zone);
  EXPECT_EQ(calls,
            QStringList({"3 1 Hello_Time", "5 1 TCP_IP_Port=2000", "5 1 Account_Reporting=Zone"}));
}

TEST(ConvPropRelay, ModeWritesTellTheInspectorTwice) {
  struct Case {
    const char* prop;
    const char* value;
    bool enableUpdate;
    int updates;
  };
  // The mode properties RRM_Mode, Panel_Operating_Mode, Output_Type and NAC_Class cause a second
  // update, but only while EnableUpdate is set. Enable_Passcode and Description are ordinary
  // properties and cause one.
  const Case cases[] = {
      {"RRM_Mode", "Matrix", true, 2},        {"Panel_Operating_Mode", "FACom", true, 2},
      {"Enable_Passcode", "Yes", true, 1},    {"RRM_Mode", "Matrix", false, 1},
      {"Output_Type", "ppTemporal", true, 2}, {"NAC_Class", "ppA", true, 2},
      {"Description", "Zone", true, 1},       {"Output_Type", "ppTemporal", false, 1},
  };
  for (const Case& c : cases) {
    TPropKorrPanel panel;
    TPropKorrNACZone nac;
    // Picks the object that owns the property, so one table can mix rows of the panel and of the
    // NAC zone.
    TPropBase& object = panel.HasProperty(c.prop) ? static_cast<TPropBase&>(panel) : nac;
    int updates = 0;
    object.EnableUpdate = c.enableUpdate;
    object.OnUpdate = [&](TPropBase*, const QString& name) {
      EXPECT_EQ(name, c.prop);
      ++updates;
      return true;
    };
    object.SetPropValue(c.prop, c.value);
    EXPECT_EQ(updates, c.updates) << c.prop << " " << c.enableUpdate;
  }

  // A value the owner answers on a read updates nothing.
  RecordingOwner owner;
  owner.stored["RRM_Mode"] = "Matrix";
  TPropKorrPanel panel;
  panel.ConnectOwner(&owner);
  int updates = 0;
  // The comma expression counts the call and then returns true. The counter must stay at 0, since
  // the read below only takes over a value of the owner.
  panel.OnUpdate = [&](TPropBase*, const QString&) { return ++updates, true; };
  EXPECT_EQ(panel.RRM_Mode(), TRRMCommonMode::Matrix);
  EXPECT_EQ(updates, 0);
  // A property the Korr panel does not show still relays.
  panel.setAux_Power_Reset(TNoYes::Yes);
  EXPECT_EQ(owner.writes.last(), "Aux_Power_Reset=Yes");
}

TEST(ConvPropRelay, CoderAndCityTieOutputsCannotBeSilenced) {
  NumberedOwner owner;
  TPropKorrNACZone nac;
  nac.ZoneNum = 2;
  nac.OnGetNACZone = owner.getter();
  nac.OnSetNACZone = owner.setter();
  nac.setSilenceable(TNoYes::Yes);
  // Drops the call made by the preparation above, so that the list shows only what writing the
  // output causes.
  owner.calls.clear();

  // Writing the coder output hands the owner Silenceable "No" before the output itself.
  nac.setOutput_Type(TKorrOutputType::ppCoder);
  EXPECT_EQ(owner.calls, QStringList({"2:Silenceable=No", "2:Output_Type=ppCoder"}));
  EXPECT_TRUE(nac.IsDisable("Silenceable"));

  struct Case {
    const char* nacClass;
    const char* output;
    bool readOnlyBefore;
    bool readOnlyAfter;
    bool silenced;  // "No" relayed
  };
  // A coder or city tie output locks Silenceable and relays "No". Otherwise the class matters:
  // with ppB an ordinary output unlocks a locked row, while with ppA it leaves the row locked. The
  // ppParallel row starts unlocked and stays so.
  const Case cases[] = {
      {"ppB", "ppCity_Tie", false, true, true}, {"ppB", "ppTemporal", true, false, false},
      {"ppA", "ppTemporal", true, true, false}, {"ppParallel", "ppSorvane", false, false, false},
      {"ppA", "ppCoder", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nacClass) + " " + c.output);
    TPropKorrNACZone zone;
    NumberedOwner document;
    document.answers = {{"NAC_Class", c.nacClass}, {"Output_Type", c.output}};
    zone.OnGetNACZone = document.getter();
    zone.OnSetNACZone = document.setter();
    // The class is read before the output because the result depends on both. The lock is set in
    // between, so that the output read starts from the state given in the row.
    zone.NAC_Class();
    if (c.readOnlyBefore) zone.Disable("Silenceable");
    zone.Output_Type();
    EXPECT_EQ(zone.IsDisable("Silenceable"), c.readOnlyAfter);
    // Even a read of the output can write to the owner. The number is 0 because this zone was
    // given no ZoneNum.
    EXPECT_EQ(document.calls.contains("0:Silenceable=No"), c.silenced);
  }
}

TEST(ConvPropRelay, SwitchesShowHideOrLockTheirRows) {
  TPropVexoDialer vexo;
  EXPECT_FALSE(vexo.PropNames().contains("DTML_Level"));
  vexo.setAdvance_Configuration(TNoYes::Yes);
  EXPECT_TRUE(vexo.PropNames().contains("DTML_Level"));
  EXPECT_TRUE(vexo.PropNames().contains("DTMT_Level"));
  vexo.setAdvance_Configuration(TNoYes::No);
  EXPECT_FALSE(vexo.PropNames().contains("DTMT_Level"));
  RecordingOwner owner;
  owner.stored["Advance_Configuration"] = "Yes";
  vexo.ConnectOwner(&owner);
  // The result is ignored; what counts is the side effect. Reading "Yes" from the owner must show
  // the rows just as setting it does.
  vexo.Advance_Configuration();
  EXPECT_TRUE(vexo.PropNames().contains("DTML_Level"));

  TPropDialer dialer;
  TPropVexoCUDialer modem;
  for (TPropBase* object : {static_cast<TPropBase*>(&dialer), static_cast<TPropBase*>(&modem)}) {
    // A new object leaves the number editable. Only an explicit "No" locks it, and a "Yes" unlocks
    // it again whether it is written or read from the owner.
    EXPECT_FALSE(object->IsDisable("CallBack_Number"));
    object->SetPropValue("CallBack_Enable", "Yes");
    EXPECT_FALSE(object->IsDisable("CallBack_Number"));
    object->SetPropValue("CallBack_Enable", "No");
    EXPECT_TRUE(object->IsDisable("CallBack_Number"));
    RecordingOwner document;
    document.stored["CallBack_Enable"] = "Yes";
    object->ConnectOwner(&document);
    object->GetPropValue("CallBack_Enable");
    EXPECT_FALSE(object->IsDisable("CallBack_Number"));
  }
}

TEST(ConvPropRelay, BannerLinesRelayWithTheirNumber) {
  TPropKorrBanner banner;
  QStringList calls;
  QString answer;
  banner.OnGetLCD = [&](int line, const QString& name) {
    calls << QString("get %1 %2").arg(line).arg(name);
    return answer;
  };
  banner.OnSetLCD = [&](int line, const QString& name, const QString& value) {
    calls << QString("set %1 %2 %3").arg(line).arg(name, value);
    return true;
  };
  banner.OnUpdateLCD = [&](int line, const QString& text) {
    calls << QString("lcd %1 %2").arg(line).arg(text);
  };
  banner.setLine_2("WELCOME");
  answer = "FIRE PANEL";
  EXPECT_EQ(banner.Line_1(), "FIRE PANEL");
  // With an empty answer the banner returns the text it had cached and does not refresh the
  // display. The second read of Line_1 therefore adds a "get" entry but no "lcd" entry.
  answer.clear();
  EXPECT_EQ(banner.Line_1(), "FIRE PANEL");
  EXPECT_EQ(calls, QStringList({"set 2 Line_2 WELCOME", "lcd 2 WELCOME", "get 1 Line_1",
                                "lcd 1 FIRE PANEL", "get 1 Line_1"}));
  EXPECT_TRUE(banner.HelpFileName("Line_1").endsWith("Brell_PLUS\\BANNER_Line_1.HTM"));
}

TEST(ConvPropRelay, RemoteModulesRelayWithTheObjectAsSender) {
  TPropRemoteModule modules;
  QStringList calls;
  modules.OnGetRemoteModule = [&](TPropBase* sender, const QString& name) {
    calls << QString("get %1 %2").arg(sender == &modules).arg(name);
    // "Presence" is deliberately close to a valid name without being one. It shows that a text
    // matching no value is dropped, so RSI_B keeps the Unknown it started with.
    return QString(name == "RRM2_A" ? "Present" : "Presence");
  };
  modules.OnSetRemoteModule = [&](TPropBase* sender, const QString& name, const QString& value) {
    calls << QString("set %1 %2=%3").arg(sender == &modules).arg(name, value);
    return true;
  };
  EXPECT_EQ(modules.RRM2_A(), TRemoteModule::Present);
  EXPECT_EQ(modules.RSI_B(), TRemoteModule::Unknown);  // no such value: cached value stays
  modules.setRZI1_B(TRemoteModule::Not_Present);
  EXPECT_EQ(calls, QStringList({"get 1 RRM2_A", "get 1 RSI_B", "set 1 RZI1_B=Not_Present"}));
}

}  // namespace
