/*
 * Checks detector and module devices: how their values travel to and from an owner through
 * handlers, which changes reset other settings or show and hide rows, and how devices are copied,
 * alone or out of the catalogue. DeviceDocument plays the owner by answering reads from a map and
 * recording writes in order, so a test can seed an answer, change the device and then look at the
 * exact traffic. A device without handlers works on its own fields, and several tests fill those
 * fields before connecting the document to tell the two sources apart. The catalogue tests run in
 * a fixture that sets up the process-wide catalogue for each test.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QMap>
#include <functional>
#include <memory>

#include "common/errortext.h"
#include "common/temphome.h"
#include "foundation/files/vexofiles.h"
#include "foundation/common/globals.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"

namespace {

// A panel document of the devices of every loop: texts by "loop.address.key", and every
// write in order.
class DeviceDocument {
 public:
  // The device's current place is part of the key, so key(2, 17, "Zone") gives "2.17.Zone" and the
  // same property moves to another entry once the address changes.
  static QString key(int loop, int address, const QString& name) {
    return QStringLiteral("%1.%2.%3").arg(loop).arg(address).arg(name);
  }
  // Connects the document to a device. The handlers keep a pointer to this document, so it has to
  // exist whenever the device is read or written afterwards.
  void serve(TPropDevice& device) {
    // A key that was never stored gives an empty text, which stands for an owner with no answer;
    // what the device makes of that differs from value to value.
    const auto get = [this](TPropBase*, int loop, int address, const QString& name) {
      reads.append(key(loop, address, name));
      return stored.value(key(loop, address, name));
    };
    // A write is stored as well as logged, so a later read gets it back. Tests that put a text
    // straight into stored imitate a change on the panel's side, which leaves the write log
    // untouched.
    const auto set = [this](TPropBase*, int loop, int address, const QString& name,
                            const QString& value) {
      writes.append(key(loop, address, name) + '=' + value);
      stored[key(loop, address, name)] = value;
      return true;
    };
    // Both pairs of handlers are filled alike, so the same document serves a detector or a module
    // without asking which it is.
    device.OnGetDetector = get;
    device.OnGetModule = get;
    device.OnSetDetector = set;
    device.OnSetModule = set;
  }

  QMap<QString, QString> stored;
  QStringList reads;
  QStringList writes;
};

// Where a notification asking its owner stands, and what it asks: "loop.parent.position name".
QString wiredNotificationRead(TPropBase* sender, const QString& name) {
  // The cast is unchecked and holds because this function is called just from handlers given to a
  // device's notifications.
  const auto* notification = static_cast<TPropNotification*>(sender);
  return QStringLiteral("%1.%2.%3 %4")
      .arg(notification->LoopNum)
      .arg(notification->ParentNum)
      .arg(notification->NotificationNum)
      .arg(name);
}

TEST(Device, WithoutOwnerKeepsItsOwnValues) {
  TPropDetector device;
  EXPECT_EQ(device.Serial_Number(), "0000000000");
  EXPECT_EQ(device.Byte_Pool(), QString(96, '0'));
  EXPECT_EQ(device.Follow_Option(), TDroskBaseFollowOption::foFollow_Head);
  device.setSerial_Number("1234567895");
  device.setCard_Address(3);
  device.setParent_Address(20);
  // All 32 bits set: the value has to come back unsigned, not as -1.
  device.setState_Bits(0xFFFFFFFF);
  device.setProduction_Date(43831.5);
  device.setEol_Anchor(TNoYes::Yes);
  device.setIsInput(true);
  // The zone is set before the type so that the type change has something to clear; dtRemote_Drill
  // is one of the types that empty it.
  device.setZone(4);
  device.setDevice_Type(TDeviceTypes::dtRemote_Drill);
  EXPECT_EQ(device.Serial_Number(), "1234567895");
  EXPECT_EQ(device.Card_Address(), 3);
  EXPECT_EQ(device.Parent_Address(), 20);
  EXPECT_EQ(device.State_Bits(), 0xFFFFFFFFu);
  EXPECT_EQ(device.Production_Date(), 43831.5);
  EXPECT_EQ(device.Eol_Anchor(), TNoYes::Yes);
  EXPECT_TRUE(device.IsInput());
  EXPECT_EQ(device.Device_Type(), TDeviceTypes::dtRemote_Drill);
  EXPECT_EQ(device.Zone(), 0) << "the type change ran without a before-event";
  EXPECT_TRUE(device.IsDetector());
  EXPECT_FALSE(device.IsModule());
  EXPECT_TRUE(TPropModule().IsModule());
}

TEST(Device, PublicValuesAreRelayedUnderTheirKeysWithTheLoopAndAddress) {
  TPropModule device;
  DeviceDocument document;
  document.serve(device);
  device.LoopNum = 2;
  device.setDevice_Address(17);
  // Setting the address was itself relayed. Dropping that entry lets the expected list begin with
  // Card_Address.
  document.writes.clear();
  device.setCard_Address(5);
  device.setEol_Anchor(TNoYes::Yes);
  device.setMapped(TNoYes::No);
  device.setIsInput(true);
  device.setIsOutput(false);
  device.setInternal_Trouble_Bits(4000000000u);
  device.setProduction_Date(43831.5);
  device.setReconciled(true);
  device.setDevice_Type(TDeviceTypes::dtMonitor);
  device.setCoder1(12);
  // The keys and texts are a format of their own and don't follow the method names: Eol_Anchor
  // writes EOL_Anchor, IsOutput writes Is_output with FALSE, and Reconciled writes Dirty with 1.
  // There is no zone entry, as dtMonitor doesn't clear the zone.
  EXPECT_EQ(document.writes,
            QStringList({"2.17.Card_Address=5", "2.17.EOL_Anchor=Yes", "2.17.Mapped=No",
                         "2.17.IsInput=TRUE", "2.17.Is_output=FALSE",
                         "2.17.Internal_Trouble_Bits=4000000000", "2.17.Production_Date=43831.5",
                         "2.17.Dirty=1", "2.17.Device_Type=dtMonitor", "2.17.Coder1=12"}));
  // OrigAddr holds the address before the latest change: 0 after the first one and 17 after the
  // move to 18. The write for that move is already keyed with the new address.
  EXPECT_EQ(device.OrigAddr, 0);
  device.setDevice_Address(18);
  EXPECT_EQ(device.OrigAddr, 17);
  EXPECT_EQ(document.writes.last(), "2.18.Device_Address=18");
}

// Texts that don't convert are met in three ways. Card_Address and CoLifeTime fall back to the
// device's own value, ModelID and DevTypeListID give 0, and values such as Start_Address or
// State_Bits raise a conversion error that quotes the text.
TEST(Device, TextsReadBackConvertAsEachValueSays) {
  struct Case {
    const char* key;
    const char* answer;
    QString expected;  // the value read, or the error
    std::function<QString(TPropDevice&)> read;
  };
  // Wraps an integer getter, given as a member pointer, so that the table can hold it beside the
  // hand-written readers.
  const auto number = [](int (TPropDevice::*get)()) {
    return [get](TPropDevice& device) { return QString::number((device.*get)()); };
  };
  const Case cases[] = {
      {"Card_Address", "12", "12", number(&TPropDevice::Card_Address)},
      {"Card_Address", "x", "7", number(&TPropDevice::Card_Address)},
      {"Card_Address", "", "7", number(&TPropDevice::Card_Address)},
      {"CoLifeTime", "1.5", "7", number(&TPropDevice::CoLifeTime)},
      {"ModelID", "x", "0", number(&TPropDevice::ModelID)},
      {"DevTypeListID", "", "0", number(&TPropDevice::DevTypeListID)},
      {"PanelModelID", "41", "41", number(&TPropDevice::PanelModelID)},
      {"Parent_Address", "21", "21", number(&TPropDevice::Parent_Address)},
      {"Start_Address", "x", "'x' is not a valid integer value", number(&TPropDevice::Start_Address)},
      {"Daily_Retries", "", "'' is not a valid integer value", number(&TPropDevice::Daily_Retries)},
      {"State_Bits", "4294967295", "4294967295",
       [](TPropDevice& d) { return QString::number(d.State_Bits()); }},
      {"State_Bits", "no", "'no' is not a valid integer value",
       [](TPropDevice& d) { return QString::number(d.State_Bits()); }},
      {"Production_Date", "43831.5", "43831.5",
       [](TPropDevice& d) { return QString::number(d.Production_Date(), 'g', 15); }},
      {"Maintenance_Date", "43831,5", "'43831,5' is not a valid floating point value",
       [](TPropDevice& d) { return QString::number(d.Maintenance_Date(), 'g', 15); }},
      {"EOL_Anchor", "yes", "Yes", [](TPropDevice& d) { return enumToStr(d.Eol_Anchor()); }},
      {"IsInput", "true", "1", [](TPropDevice& d) { return QString::number(d.IsInput()); }},
      {"IsInput", "Yes", "0", [](TPropDevice& d) { return QString::number(d.IsInput()); }},
      {"Is_output", "TRUE", "1", [](TPropDevice& d) { return QString::number(d.IsOutput()); }},
      {"Dirty", "1", "1", [](TPropDevice& d) { return QString::number(d.Reconciled()); }},
  };
  for (const Case& c : cases) {
    TPropModule device;
    // These values go in before the document is connected and so stay in the device's fields. An
    // expected 7 means the field was used; an expected 0 means it was passed over although it held
    // 7.
    device.setCard_Address(7);
    device.setCoLifeTime(7);
    device.setModelID(7);
    device.setDevTypeListID(7);
    DeviceDocument document;
    document.serve(device);
    // A new device stands at loop 0 and address 0, which is where its reads look.
    document.stored[DeviceDocument::key(0, 0, c.key)] = c.answer;
    QString value;
    const QString error = errorText([&] { value = c.read(device); });
    // One expected text covers both outcomes: the value when the read succeeded, otherwise the
    // message of the error it raised.
    EXPECT_EQ(error == "(no error)" ? value : error, c.expected) << c.key << " " << c.answer;
  }
}

TEST(Device, ADetectorIsAnOutputThroughItsBaseWithoutAskingTheOwner) {
  TPropDetector detector;
  DeviceDocument document;
  document.serve(detector);
  // The stored answer contradicts the detector on purpose. If the owner were asked, the first
  // check would see an output before any sounder base is set.
  document.stored[DeviceDocument::key(0, 0, "Is_output")] = "TRUE";
  EXPECT_FALSE(detector.GetIsOutput());
  detector.setBase(TDroskBaseType::Sounder);
  EXPECT_TRUE(detector.GetIsOutput());
  EXPECT_TRUE(detector.IsRelaySounder());
  EXPECT_FALSE(document.reads.contains("0.0.Is_output"));
}

// The before-event of the device type, counting its calls and aborting when told.
struct TypeGuard {
  // The handler keeps a pointer to the guard, so the guard must outlive the type changes it is to
  // watch. It sets abort on both paths, which lets one guard refuse first and allow later.
  void attach(TPropDevice& device) {
    device.OnBeforeDeviceTypeChange = [this](TPropBase*, TDeviceTypes value, bool& abort) {
      asked.append(enumToStr(value));
      abort = refuse;
    };
  }
  QStringList asked;
  bool refuse = false;
};

TEST(Device, AnAbortedTypeChangeLeavesTheTypeAndTheDocumentUnchanged) {
  // Device_Type and Operation are separate properties that hold a device type, and both must ask
  // first and clear the zone. They are reached by name so that one body tests both.
  for (const char* property : {"Device_Type", "Operation"}) {
    TPropModule device;
    DeviceDocument document;
    document.serve(device);
    device.setZone(3);
    // The starting type is set before the guard is attached and the log is emptied after it, so
    // what is counted below comes from the refused change alone.
    device.SetPropValue(property, "dtMonitor");
    document.writes.clear();
    TypeGuard guard;
    guard.attach(device);
    guard.refuse = true;
    // A refusal has to come before anything is stored or relayed: the old type, zone 3 and an
    // empty write log must all survive it.
    device.SetPropValue(property, "dtRemote_Drill");
    EXPECT_EQ(device.GetPropValue(property), "dtMonitor") << property;
    EXPECT_EQ(device.Zone(), 3) << property;
    EXPECT_TRUE(document.writes.isEmpty()) << property;
    EXPECT_EQ(guard.asked, QStringList({"dtRemote_Drill"})) << property;

    guard.refuse = false;
    device.SetPropValue(property, "dtRemote_Drill");
    EXPECT_EQ(device.Zone(), 0) << property;
    // The order matters as well as the content: the new type is written first and the zone it
    // empties follows.
    EXPECT_EQ(document.writes, QStringList({QString("0.0.") + property + "=dtRemote_Drill",
                                            "0.0.Zone=0"}))
        << property;
  }
}

TEST(Device, ATypeReadBackOrSetAgainFiresNothing) {
  TPropModule device;
  DeviceDocument document;
  document.serve(device);
  TypeGuard guard;
  guard.attach(device);
  // Seeds a type whose setter would clear the zone, next to a zone of 5. Reading the type must not
  // run that side effect, and setting the type the owner already reports must not either.
  document.stored["0.0.Device_Type"] = "dtRemote_Reset";
  document.stored["0.0.Zone"] = "5";
  EXPECT_EQ(device.Device_Type(), TDeviceTypes::dtRemote_Reset);
  EXPECT_TRUE(guard.asked.isEmpty()) << "a value read back never asks the before-event";
  device.setDevice_Type(TDeviceTypes::dtRemote_Reset);
  EXPECT_EQ(device.Zone(), 5) << "the same type again changes nothing";
}

TEST(Device, TypesThatClearTheZone) {
  using enum TDeviceTypes;
  // Being a remote type is not enough to clear the zone: dtRemote_ACFail does, while
  // dtRemote_AC_Fail_Class_A keeps the 9.
  const std::pair<TDeviceTypes, bool> cases[] = {
      {dtRemote_Reset, true},  {dtRemote_Drill, true},   {dtRemote_Signal_Silence, true},
      {dtRemote_ACFail, true}, {dtUnlatchOutputs, true}, {dtMonitor, false},
      {dtNone, false},         {dtRemote_AC_Fail_Class_A, false},
  };
  for (const auto& [type, clears] : cases) {
    TPropDetector device;
    device.setZone(9);
    device.setDevice_Type(type);
    EXPECT_EQ(device.Zone(), clears ? 0 : 9) << enumToStr(type).toStdString();
  }
}

// The family is compared as two digits, so family 5 needs "05" and "5012345678" fails. The rows
// also show that ten zeros pass for family 12, that length is not judged here, since "12" alone
// passes, and that an empty serial fails.
TEST(Device, SerialNumbersBeginWithTheFamilyInTwoDigits) {
  const struct {
    int family;
    const char* serial;
    bool valid;
  } cases[] = {
      {12, "1234567895", true},  {12, "1334567895", false}, {5, "0512345678", true},
      {5, "5012345678", false},  {12, "0000000000", true},  {0, "0000000000", true},
      {0, "0012345678", true},   {12, "12", true},          {12, "", false},
  };
  for (const auto& c : cases) {
    TPropDetector device;
    device.setFamily_Type(c.family);
    device.setSerial_Number(c.serial);
    EXPECT_EQ(device.ValidateSerialNumber(), c.valid) << c.family << " " << c.serial;
  }
  // An owner whose family text is no number keeps the device's family.
  TPropDetector served;
  // The family is set before the document is connected. The answer "five" then can't be converted,
  // the device falls back to its own 5, and the stored serial begins with the matching "05".
  served.setFamily_Type(5);
  DeviceDocument document;
  document.serve(served);
  document.stored["0.0.Serial_Number"] = "0598765432";
  document.stored["0.0.Family_Type"] = "five";
  EXPECT_TRUE(served.ValidateSerialNumber());
}

// The first nine digits are weighed 3, 1, 3 and so on, and the digit is what brings the sum up to
// a multiple of ten. For "123456789" that is 25 * 3 + 20 = 95, which gives 5. A tenth digit is
// ignored, a character that is no digit counts as 0 ("12x456789" sums to 86 and gives 4), and a
// text shorter than nine gives 0.
TEST(Device, SerialCheckDigitWeighsOddPlacesThree) {
  const struct {
    const char* serial;
    int digit;
  } cases[] = {
      {"123456789", 5},   {"1234567895", 5},  {"1234567890", 5}, {"0000000000", 0},
      {"000000001", 7},   {"100000000", 7},   {"010000000", 9},  {"555555555", 5},
      {"12345678", 0},    {"", 0},            {"12x456789", 4},  {"9999999999", 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SerialCheckDigit(QString::fromLatin1(c.serial)), c.digit) << c.serial;
  }
}

TEST(Device, DuplicatesAreAskedOfTheOwnerForSerialNumbersOnly) {
  TPropDetector device;
  // With no handler there is no one to ask, so nothing counts as a duplicate.
  EXPECT_FALSE(device.IsDuplicate("Serial_Number", "1234567895"));
  QStringList asked;
  device.OnDuplicateSerialNumber = [&](TPropBase*, const QString& serial) {
    asked.append(serial);
    return true;
  };
  // The property name is matched without regard to case. For Message_Line_1 the handler would also
  // answer true, so the false below shows that it was not called.
  EXPECT_TRUE(device.IsDuplicate("serial_number", "1234567895"));
  EXPECT_FALSE(device.IsDuplicate("Message_Line_1", "1234567895"));
  EXPECT_EQ(asked, QStringList({"1234567895"}));
}

// The start is the lowest of the addresses given, leaving out a parent or child of 0 and a parent
// of -1. So 21 with parent 19 and child 20 starts at 19, while 21 with parent 22 starts at itself.
TEST(Device, StartAddressOfATwoAddressDevice) {
  const struct {
    int device, parent, child, start;
  } cases[] = {
      {21, 20, 0, 20}, {20, 0, 21, 20}, {21, 0, 0, 21}, {21, 22, 0, 21},
      {21, 0, 20, 20}, {21, -1, 0, 21}, {21, 19, 20, 19},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TPropDevice::CalcStartAddressForDual(c.device, c.parent, c.child), c.start)
        << c.device << "," << c.parent << "," << c.child;
  }
}

// A relay base that latches and follows an alarm, its output in groups 1 to 5.
void followAnAlarmOnARelayBase(TPropDetector& detector) {
  // The base goes first because setting a base can reset the follow option, the latch and the
  // output group; set the other way round, the values below could be lost again.
  detector.setBase(TDroskBaseType::Relay);
  detector.setFollow_Option(TDroskBaseFollowOption::foFollow_Alarm);
  detector.setLatched(TNoYes::Yes);
  // The groups are bits of a hexadecimal number: 1F has its five lowest bits set, hence groups 1
  // to 5.
  detector.setCorrelation_OUT("1F");
}

TEST(Detector, AStandardBaseFollowsNothing) {
  TPropDetector detector;
  DeviceDocument document;
  document.serve(detector);
  followAnAlarmOnARelayBase(detector);
  EXPECT_FALSE(detector.IsHidden("Follow_Option"));
  EXPECT_FALSE(detector.IsHidden("Latched"));
  EXPECT_TRUE(detector.IsEnumHidden("Follow_Option", "foFollow_Riser"));

  // One setter changes four values. The three it resets must show in the getters and also reach
  // the document, or the panel would keep the old follow settings.
  detector.setBase(TDroskBaseType::Standard);
  EXPECT_EQ(detector.Follow_Option(), TDroskBaseFollowOption::foFollow_None);
  EXPECT_EQ(detector.Latched(), TNoYes::No);
  EXPECT_EQ(detector.Correlation_OUT(), "0");
  EXPECT_TRUE(detector.IsHidden("Follow_Option"));
  EXPECT_TRUE(detector.IsHidden("Latched"));
  EXPECT_EQ(document.stored["0.0.Follow_Option"], "foFollow_None");
  EXPECT_EQ(document.stored["0.0.Latched"], "No");
  EXPECT_EQ(document.stored["0.0.Correlation_OUT"], "0");

  // A sounder base follows without latching and may follow the riser.
  detector.setLatched(TNoYes::Yes);
  // Latched was just set to Yes while the base was standard, so the No read below proves that
  // choosing a sounder resets it and doesn't merely find it unset.
  detector.setBase(TDroskBaseType::Sounder);
  EXPECT_FALSE(detector.IsHidden("Follow_Option"));
  EXPECT_TRUE(detector.IsHidden("Latched"));
  EXPECT_EQ(detector.Latched(), TNoYes::No);
  EXPECT_FALSE(detector.IsEnumHidden("Follow_Option", "foFollow_Riser"));
  // Only a sounder base offers following the riser.
  detector.setBase(TDroskBaseType::Relay);
  EXPECT_TRUE(detector.IsEnumHidden("Follow_Option", "foFollow_Riser"));
  // The second call sets the base it already has; the riser choice must stay offered after it.
  detector.setBase(TDroskBaseType::Sounder);
  detector.setBase(TDroskBaseType::Sounder);
  EXPECT_FALSE(detector.IsEnumHidden("Follow_Option", "foFollow_Riser"));
}

TEST(Detector, BaseAndFollowChangesCanBeAborted) {
  TPropDetector detector;
  DeviceDocument document;
  document.serve(detector);
  int asked = 0;
  // Each handler refuses and counts. Neither the base nor the follow option may then be written,
  // which the empty write log confirms.
  detector.OnBeforeBaseTypeChange = [&](TPropBase*, TDroskBaseType, bool& abort) {
    ++asked;
    abort = true;
  };
  detector.OnBeforeFollowOptionChange = [&](TPropBase*, TDroskBaseFollowOption, bool& abort) {
    ++asked;
    abort = true;
  };
  detector.setBase(TDroskBaseType::Relay);
  detector.setFollow_Option(TDroskBaseFollowOption::foFollow_Riser);
  // The same properties now change on the owner's side. Reading them takes the new values in spite
  // of the refusing handlers, and the count stays at the 2 from the setters.
  document.stored["0.0.Base"] = "Sounder";
  document.stored["0.0.Follow_Option"] = "foFollow_Alarm";
  EXPECT_TRUE(document.writes.isEmpty());
  EXPECT_EQ(detector.Base(), TDroskBaseType::Sounder) << "read back without asking";
  EXPECT_EQ(detector.Follow_Option(), TDroskBaseFollowOption::foFollow_Alarm);
  EXPECT_EQ(asked, 2);
}

// Reading a base that differs from the last one must update which rows are shown, as writing it
// would, but may neither reset other settings, nor write to the owner, nor ask a handler.
// Otherwise looking at a device would alter the panel.
TEST(Detector, ABaseReadBackLaysItsRowsAndChangesNoSetting) {
  TPropDetector detector;
  DeviceDocument document;
  document.serve(detector);
  // A CO model following an alarm shows the Follow_CO row. The assertion makes sure it is visible
  // now, so that finding it hidden later is really the work of the read.
  detector.setModel(TDeviceModel::Drosk2_PHCOS);
  followAnAlarmOnARelayBase(detector);
  ASSERT_FALSE(detector.IsHidden("Follow_CO"));
  int asked = 0;
  // Attached after the setup so that the changes made there are not counted. These handlers leave
  // abort as they find it.
  detector.OnBeforeBaseTypeChange = [&](TPropBase*, TDroskBaseType, bool&) { ++asked; };
  detector.OnBeforeFollowOptionChange = [&](TPropBase*, TDroskBaseFollowOption, bool&) {
    ++asked;
  };
  // The panel reports another base than the one written last.
  document.stored["0.0.Base"] = "Standard";
  // The setup has already written, so later checks compare with this count and not with zero.
  const qsizetype writes = document.writes.size();

  EXPECT_EQ(detector.GetPropValue("Base"), "Standard");
  EXPECT_EQ(asked, 0) << "a read asks no handler before a change";
  EXPECT_EQ(document.writes.size(), writes);
  // The rows are those a standard base shows, as after writing it.
  for (const char* row : {"Follow_Option", "Latched", "Follow_CO"})
    EXPECT_TRUE(detector.IsHidden(QLatin1String(row))) << row;
  EXPECT_TRUE(detector.IsEnumHidden("Follow_Option", "foFollow_Riser"));
  // Every other setting reads what the owner holds.
  EXPECT_EQ(detector.Latched(), TNoYes::Yes);
  EXPECT_EQ(detector.Correlation_OUT(), "1F");
  EXPECT_EQ(detector.Follow_Option(), TDroskBaseFollowOption::foFollow_Alarm);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(document.writes.size(), writes);

  // A sounder base read back offers following the riser, as writing it does.
  document.stored["0.0.Base"] = "Sounder";
  // The read itself is what lays the rows: the four checks after it depend on Base() having been
  // called first.
  EXPECT_EQ(detector.Base(), TDroskBaseType::Sounder);
  EXPECT_FALSE(detector.IsHidden("Follow_Option"));
  EXPECT_TRUE(detector.IsHidden("Latched"));
  EXPECT_FALSE(detector.IsEnumHidden("Follow_Option", "foFollow_Riser"));
  EXPECT_EQ(asked, 0);
}

// The row needs both a CO model and one of the alarm follow options. Drosk_PHS fails on the model,
// while Drosk2_PHCOS following the riser fails on the option.
TEST(Detector, FollowCOIsOfferedForCOModelsFollowingAnAlarm) {
  using enum TDroskBaseFollowOption;
  const struct {
    TDeviceModel model;
    TDroskBaseFollowOption follow;
    bool shown;
  } cases[] = {
      {TDeviceModel::Drosk2_PHCOS, foFollow_Riser, false},
      {TDeviceModel::Drosk2_PHCOS, foFollow_Alarm, true},
      {TDeviceModel::Tarn_COD, foFollow_Alarm_Verify, true},
      {TDeviceModel::Tarn_PHCD, foFollow_Alarm_PreAlarm, true},
      {TDeviceModel::Tarn_PHCD, foFollow_Head, false},
      {TDeviceModel::Drosk_PHS, foFollow_Alarm, false},
      {TDeviceModel::Drosk2_HFRS, foFollow_Alarm, false},
  };
  for (const auto& c : cases) {
    TPropDetector detector;
    detector.setModel(c.model);
    // Starts from Yes so that a hidden row can be seen to reset its value to No. The follow option
    // is set last because its setter makes that decision from the model.
    detector.setFollow_CO(TNoYes::Yes);
    detector.setCorrelation_OUT("3");
    detector.setFollow_Option(c.follow);
    const std::string what = (enumToStr(c.model) + ' ' + enumToStr(c.follow)).toStdString();
    EXPECT_EQ(!detector.IsHidden("Follow_CO"), c.shown) << what;
    EXPECT_EQ(detector.Follow_CO(), c.shown ? TNoYes::Yes : TNoYes::No) << what;
    // Following the head or the riser leaves no use for an output group, so "3" becomes "0". A new
    // detector already follows the head, and setting that option again still clears the group.
    const bool clearsOutput = c.follow == foFollow_Head || c.follow == foFollow_Riser;
    EXPECT_EQ(detector.Correlation_OUT(), clearsOutput ? "0" : "3") << what;
  }
}

TEST(Detector, FollowCODependsOnTheDetectorItselfOnly) {
  TPropDetector co;
  co.setModelID(82);
  co.setModel(TDeviceModel::Drosk2_PHCOS);
  co.setFollow_Option(TDroskBaseFollowOption::foFollow_Alarm);
  EXPECT_TRUE(co.FollowCOCmpatibility());
  // It follows an alarm just like the first detector, so the missing model alone has to make the
  // answer false and hide the row.
  TPropDetector unknown;  // no model code yet
  unknown.setFollow_Option(TDroskBaseFollowOption::foFollow_Alarm);
  EXPECT_FALSE(unknown.FollowCOCmpatibility());
  EXPECT_TRUE(unknown.IsHidden("Follow_CO"));
}

// The order of the rows is part of the contract: a notification is asked for by its position,
// counted from 1, so a new event placed in between would renumber those after it.
TEST(Device, ANewDeviceNumbersItsEightNotifications) {
  const QStringList expected = {"Active|110",  "Active3|200",          "Alarm Verify|118",
                                "Disable|500", "Maintenance Alert|393", "Pre Alarm|118",
                                "Test|614",    "Trouble|373"};
  for (bool detector : {true, false}) {
    std::unique_ptr<TPropDevice> device;
    if (detector) {
      device = std::make_unique<TPropDetector>();
    } else {
      device = std::make_unique<TPropModule>();
    }
    QStringList rows;
    int number = 0;
    for (const auto& notification : device->Event_Notifications()) {
      rows.append(notification->Event() + '|' + notification->CID());
      EXPECT_EQ(notification->NotificationNum, ++number);
      // Before any wiring the notifications have no place yet: loop and parent are both 0.
      EXPECT_EQ(notification->LoopNum + notification->ParentNum, 0);
      EXPECT_EQ(notification->IP_Account(), "1,2,3,4,5,6,7,8");
      EXPECT_EQ(notification->Telco_Account(), TVexoAccountType::atAccount_1);
      EXPECT_EQ(notification->LCD(), TNoYes::Yes);
      EXPECT_EQ(notification->Printer(), TNoYes::Yes);
    }
    EXPECT_EQ(rows, expected);
  }
}

TEST(Device, WiringTheNotificationsGivesThemTheDevicePlace) {
  TPropModule device;
  // The place is set before the handlers, which is when the notifications take it over. The first
  // numbers of "3.42.8 CID" come from here and the last is the notification's own position.
  device.LoopNum = 3;
  device.setDevice_Address(42);
  QStringList seen;
  device.setOnGetNotification([&](TPropBase* sender, const QString& name) {
    seen.append(wiredNotificationRead(sender, name));
    return QStringLiteral("611");
  });
  QStringList written;
  device.setOnSetNotification([&](TPropBase*, const QString& name, const QString& value) {
    written.append(name + '=' + value);
    return true;
  });
  // Position 8 is the Trouble notification, whose own CID would be "373"; reading "611" shows that
  // the handler answered.
  EXPECT_EQ(device.GetEventNotification(8)->CID(), "611");
  EXPECT_EQ(device.GetEventNotification(2)->CID(), "611");
  EXPECT_EQ(seen, QStringList({"3.42.8 CID", "3.42.2 CID"}));
  device.GetEventNotification(1)->setCID("110");
  EXPECT_EQ(written, QStringList({"CID=110"}));
}

// A large panel holds thousands of devices whose notifications are never looked at: they are
// made when first asked for, and a device wired before then hands them its place and handlers
// just as one wired after.
TEST(Device, NotificationsMadeLaterAreWiredAsThoseMadeFirst) {
  for (bool askedFirst : {true, false}) {
    SCOPED_TRACE(askedFirst ? "made before wiring" : "made after wiring");
    TPropDetector device;
    device.LoopNum = 2;
    device.setDevice_Address(17);
    // The count is known without making any notification, which the check of NotificationsMade in
    // the second pass relies on.
    EXPECT_EQ(device.Event_Notification_Count(), 8);
    if (askedFirst) {
      EXPECT_EQ(device.GetEventNotification(3)->NotificationNum, 3);
    } else {
      EXPECT_FALSE(device.NotificationsMade());
    }
    QStringList seen;
    QStringList written;
    device.setNotificationHandlers(
        [&](TPropBase* sender, const QString& name) {
          seen.append(wiredNotificationRead(sender, name));
          return QStringLiteral("611");
        },
        [&](TPropBase* sender, const QString& name, const QString& value) {
          written.append(QStringLiteral("%1 %2=%3")
                             .arg(static_cast<TPropNotification*>(sender)->NotificationNum)
                             .arg(name, value));
          return true;
        });
    // Wiring alone must not make them, or the saving would be lost as soon as a device is bound to
    // its panel.
    EXPECT_EQ(device.NotificationsMade(), askedFirst);
    QStringList expected;
    int position = 0;
    // Reading through this list makes the notifications where that has not happened yet. Each one
    // must then ask with loop 2, parent 17 and its own position.
    for (const auto& notification : device.Event_Notifications()) {
      EXPECT_EQ(notification->CID(), "611");
      expected.append(QStringLiteral("2.17.%1 CID").arg(++position));
      EXPECT_EQ(notification->parent(), &device);
    }
    EXPECT_EQ(position, 8);
    EXPECT_EQ(seen, expected);
    // Writes must carry the right sender too: position 5 has to arrive at the handler, not just
    // the name and value.
    device.GetEventNotification(5)->setLCD(TNoYes::No);
    EXPECT_EQ(written, QStringList({"5 LCD=No"}));
  }
}

TEST(Device, HelpTopicsOfTheModelRowsNameTheModel) {
  TempHome home;
  TPropDetector device;
  device.setModel(TDeviceModel::Drosk2_TCDR);
  // Gives the model a display text that differs from its name, since the two are used in different
  // topics: Device_Type takes TCDR from the model's name, Model takes the displayed T3T4, and
  // Serial_Number has no model part.
  device.AddValueDisplayStr("Model", "Drosk2_TCDR", "T3T4");
  const QString base = "its:" + VexoFiles().EmbbedTopic() + "Vexo\\";
  EXPECT_EQ(device.HelpFileName("Device_Type"), base + "Device_Device_Type_TCDR.HTM");
  EXPECT_EQ(device.HelpFileName("Model"), base + "Device_Model_T3T4.HTM");
  EXPECT_EQ(device.HelpFileName("Serial_Number"), base + "Device_Serial_Number.HTM");
  EXPECT_EQ(device.Model(), TDeviceModel::Drosk2_TCDR);
}

TEST(Device, BytePoolTravelsAsHexadecimalText) {
  // The length is given explicitly because the data is binary; in the expected bytes further down,
  // a leading zero would otherwise end the array at once.
  QByteArray bytes("\x01\x0A\xFF", 3);
  QBuffer buffer(&bytes);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  // Reading starts at the stream's current position and runs to its end, so the 01 is skipped and
  // 0A FF remain. A second read finds nothing and gives an empty text.
  buffer.seek(1);
  EXPECT_EQ(TPropDevice::ReadBytePoolFromStream(buffer), "0AFF");
  EXPECT_EQ(TPropDevice::ReadBytePoolFromStream(buffer), "");

  TPropModule device;
  // Each pair of digits becomes one byte and lower-case digits are accepted, so these six
  // characters are written as three bytes.
  device.setByte_Pool("00A1ff");
  QByteArray written;
  QBuffer out(&written);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  device.WriteBytePoolToStream(out);
  EXPECT_EQ(written, QByteArray("\x00\xA1\xFF", 3));
}

TEST(Device, CloneCopiesThePublicValuesThroughTheSetters) {
  TPropDetector source;
  source.LoopNum = 2;
  source.Group = 9;
  source.setModel(TDeviceModel::Drosk_PHS);
  source.setSerial_Number("0212345678");
  source.setPanelModelID(2);
  source.setIsInput(true);
  source.setParent_Address(11);
  source.setMaintenance_Date(45000.25);
  source.setAltOperation(TNoYes::Yes);
  source.setAlt_Input_3_Type(4);
  TPropDetector copy;
  DeviceDocument document;
  // The copy is connected before cloning so that each setter call shows up as a write.
  document.serve(copy);
  copy.Clone(source);
  EXPECT_EQ(copy.LoopNum, 2);
  EXPECT_EQ(copy.Group, 9);
  EXPECT_EQ(copy.Serial_Number(), "0212345678");
  EXPECT_EQ(copy.Parent_Address(), 11);
  EXPECT_EQ(copy.Maintenance_Date(), 45000.25);
  EXPECT_TRUE(copy.IsInput());
  // The key begins with loop 2 although the copy started at loop 0, so the loop number must be
  // copied before the values are relayed. The address was never set in the source and stays 0.
  EXPECT_EQ(document.stored["2.0.PanelModelID"], "2");
  EXPECT_EQ(document.stored["2.0.Alt_Input_3_Type"], "4");
  EXPECT_EQ(document.stored["2.0.AltOperation"], "Yes");
  EXPECT_EQ(document.writes.last(), "2.0.Alt_Input_3_Type=4") << "the last value copied";
}

// The values of a device that no property row shows, each with a getter and setter of its own.
#define QUENBY_TEST_DEVICE_INTS(X)                                                            \
  X(DevTypeListID) X(DependentAddress) X(NumberAddresses) X(PanelModelID) X(ModelID)          \
  X(Family_Type) X(Hardware_Type) X(Personality) X(Input_Type) X(Trouble_Type) X(Input_2_Type) \
  X(Input_3_Type) X(Mod_Timers) X(Node_Type) X(Next_Address) X(Level) X(M_Link_Id)            \
  X(Card_Address) X(Dirty) X(Parent_Address) X(Child_Address) X(Short_Address)                \
  X(Alt_Personality) X(CoLifeTime) X(Alt_Input_Type) X(Alt_Input_3_Type)
// These two lists are expanded once to set the values and once to read them. A value without a
// property row has to be added here, or by hand in both functions below, for the copy tests to
// compare it.
#define QUENBY_TEST_DEVICE_NOYES(X) \
  X(Mapped) X(Verified) X(Balanced) X(Eol_Anchor) X(Communicating) X(Programmed)

// Gives each of those values one a new device does not have, told apart by `seed`.
void giveUnshownValues(TPropDevice& device, int seed) {
  // Counts upwards so that each number is unique within a device: seed 100 gives 101 to 126 for
  // the 26 integers. Two values swapped by a copy would therefore be noticed. The internal trouble
  // bits start at 0x80000000, above what a signed 32-bit number can hold.
  int n = seed;
#define QUENBY_GIVE(Name) device.set##Name(++n);
  QUENBY_TEST_DEVICE_INTS(QUENBY_GIVE)
#undef QUENBY_GIVE
#define QUENBY_GIVE(Name) device.set##Name(TNoYes::Yes);
  QUENBY_TEST_DEVICE_NOYES(QUENBY_GIVE)
#undef QUENBY_GIVE
  device.setInternal_Trouble_Bits(0x80000000u + static_cast<quint32>(seed));
  device.setState_Bits(static_cast<quint32>(seed) + 7);
  device.setProduction_Date(44000.5 + seed);
  device.setMaintenance_Date(45000.25 + seed);
  device.Group = seed;
}

// Each entry carries its name, so a failed comparison says which value differs. Group is not in
// the list and is compared separately.
QStringList unshownValues(TPropDevice& device) {
  QStringList values;
#define QUENBY_READ(Name) values << QStringLiteral(#Name "=%1").arg(device.Name());
  QUENBY_TEST_DEVICE_INTS(QUENBY_READ)
#undef QUENBY_READ
#define QUENBY_READ(Name) \
  values << QStringLiteral(#Name "=%1").arg(static_cast<int>(device.Name()));
  QUENBY_TEST_DEVICE_NOYES(QUENBY_READ)
#undef QUENBY_READ
  values << QStringLiteral("Internal_Trouble_Bits=%1").arg(device.Internal_Trouble_Bits())
         << QStringLiteral("State_Bits=%1").arg(device.State_Bits())
         << QStringLiteral("Production_Date=%1").arg(device.Production_Date())
         << QStringLiteral("Maintenance_Date=%1").arg(device.Maintenance_Date());
  return values;
}
#undef QUENBY_TEST_DEVICE_NOYES
#undef QUENBY_TEST_DEVICE_INTS

// A new device of the kind of `device`.
std::unique_ptr<TPropDevice> newDeviceLike(const TPropDevice& device) {
  if (device.IsDetector()) return std::make_unique<TPropDetector>();
  return std::make_unique<TPropModule>();
}

// A copy between devices that tell no one of their writes takes a shorter way; it ends with
// every value and row a copy whose writes reach an owner ends with, side effects of the
// setters (a base that follows nothing clears its output group) included.
TEST(Device, ACopyEndsTheSameWhetherOrNotItsWritesReachAnOwner) {
  // The order of the setters matters. Base and follow option come after the model and before
  // Follow_CO and Latched, because changing them can hide those two and reset them to No.
  TPropDetector detector;
  detector.setModel(TDeviceModel::Drosk2_COS);
  detector.setDevice_Address(17);
  detector.setSerial_Number("0212345678");
  detector.setCorrelation_OUT("1F");
  detector.setBase(TDroskBaseType::Relay);
  detector.setFollow_Option(TDroskBaseFollowOption::foFollow_Alarm);
  detector.setFollow_CO(TNoYes::Yes);
  detector.setLatched(TNoYes::Yes);
  detector.setDevice_Type(TDeviceTypes::dtSmoke_Verified);
  TPropModule module;
  module.setModel(TDeviceModel::Drosk_MM1);
  module.setDevice_Address(40);
  module.setMessage_Line_2("Lobby");
  module.setDevice_Type(TDeviceTypes::dtRemote_Reset);
  // The zone is set after the type because dtRemote_Reset empties it. The source thus holds a zone
  // its type's setter would have cleared, and both ways of copying must treat that alike.
  module.setZone(5);
  module.setAltOperation(TNoYes::Yes);
  // Bases whose setter shows other rows and values than a new detector's: a sounder offers
  // following the riser, a standard base follows nothing.
  TPropDetector sounder;
  sounder.setBase(TDroskBaseType::Sounder);
  sounder.setFollow_Option(TDroskBaseFollowOption::foFollow_Riser);
  TPropDetector standard;
  // Goes through a relay base first, so that choosing the standard base is a real change from one
  // that follows.
  standard.setBase(TDroskBaseType::Relay);
  standard.setBase(TDroskBaseType::Standard);
  int seed = 0;
  for (TPropDevice* source :
       std::initializer_list<TPropDevice*>{&detector, &module, &sounder, &standard}) {
    SCOPED_TRACE(source->metaObject()->className());
    source->LoopNum = 3;
    // The seeds 100, 200, 300 and 400 are further apart than the numbers one device uses, so no
    // two sources share a run of values.
    giveUnshownValues(*source, seed += 100);
    // The quiet copy has no handlers and may take the short way; the told one is connected below
    // and has to relay each write.
    const std::unique_ptr<TPropDevice> quiet = newDeviceLike(*source);
    const std::unique_ptr<TPropDevice> told = newDeviceLike(*source);
    DeviceDocument document;
    document.serve(*told);
    quiet->Clone(*source);
    told->Clone(*source);
    // Without any writes the told copy would not have relayed anything, and the comparisons would
    // set the short way against itself.
    EXPECT_FALSE(document.writes.isEmpty());
    for (const QString& name : source->GetAllPropNames())
      EXPECT_EQ(quiet->GetPropValue(name), told->GetPropValue(name)) << qPrintable(name);
    EXPECT_EQ(quiet->HiddenList(), told->HiddenList());
    EXPECT_EQ(quiet->EnumHiddenList(), told->EnumHiddenList());
    EXPECT_EQ(quiet->PropNames(), told->PropNames());
    // Both copies are held against the source and not just against each other, so a value that
    // both of them forget is caught too.
    EXPECT_EQ(unshownValues(*quiet), unshownValues(*source));
    EXPECT_EQ(unshownValues(*told), unshownValues(*source));
    EXPECT_EQ(quiet->Group, source->Group);
    // Both name the same property as the one written last.
    EXPECT_EQ(quiet->CurPropName, told->CurPropName);
  }
}

// A quiet copy ends holding its source's metadata, not a copy of it; what either changes
// later is its own, and a source whose rows differ from what its values would show is
// copied as it shows them.
TEST(Device, AQuietCopySharesItsSourcesRowsUntilEitherChangesThem) {
  TPropDetector source;
  source.setIsInput(true);
  source.setBase(TDroskBaseType::Relay);
  source.Show("Coder2", true);      // no setter shows it
  source.Show("Latched", false);  // the base would show it
  TPropDetector copy, second;
  copy.Clone(source);
  second.Clone(source);
  // Compares addresses, not contents: the copies must point to the very same lists, which is what
  // keeps many devices of one model small.
  EXPECT_EQ(copy.SharedMeta().constData(), source.SharedMeta().constData());
  EXPECT_EQ(second.SharedMeta().constData(), source.SharedMeta().constData());
  EXPECT_FALSE(copy.IsHidden("Coder2"));
  EXPECT_TRUE(copy.IsHidden("Latched"));
  EXPECT_FALSE(copy.IsHidden("Follow_Option"));
  EXPECT_EQ(copy.PropNames(), source.PropNames());

  // Changing a row while the lists are shared has to give the changing device lists of its own
  // first. Otherwise the source and the second copy would begin to offer the riser as well.
  copy.setBase(TDroskBaseType::Sounder);
  EXPECT_FALSE(copy.IsEnumHidden("Follow_Option", "foFollow_Riser"));
  EXPECT_TRUE(source.IsEnumHidden("Follow_Option", "foFollow_Riser"));
  EXPECT_TRUE(second.IsEnumHidden("Follow_Option", "foFollow_Riser"));
  // The same in the other direction: the source hides rows and its copies keep showing them.
  source.setBase(TDroskBaseType::Standard);
  EXPECT_TRUE(source.IsHidden("Follow_Option"));
  EXPECT_FALSE(copy.IsHidden("Follow_Option"));
  EXPECT_FALSE(second.IsHidden("Follow_Option"));
  EXPECT_EQ(second.PropNames(), copy.PropNames());
  EXPECT_NE(source.PropNames(), copy.PropNames());
}

// An input shows its Coder row, whatever happened to the lists it holds since it last showed it
// on the same lists: changed by hand while it held them alone or with others, or swapped for
// another device's.
TEST(Device, AnInputShowsItsCoderRowWhateverItsListsWentThrough) {
  // Each case names what happens to the lists between two identical calls of setIsInput(true), and
  // whether the device holds them together with a source at that time.
  const struct {
    const char* name;
    bool sharedWithASource;
    std::function<void(TPropModule&)> between;
  } cases[] = {
      {"hidden by hand, held alone", false, [](TPropModule& d) { d.Hidden("Coder1"); }},
      {"hidden by hand, shared", true, [](TPropModule& d) { d.Hidden("Coder1"); }},
      {"another device's lists", false,
       [](TPropModule& d) {
         // A module that is no input hides its Coder row; the device takes over those lists while
         // still being an input itself.
         TPropModule other;
         other.setIsInput(false);
         d.ShareMeta(other.SharedMeta());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TPropModule source;
    source.setIsInput(true);
    TPropModule device;
    if (c.sharedWithASource)
      device.Clone(source);
    else
      device.Show("Coder2", true);  // lists of its own
    device.setIsInput(true);
    ASSERT_FALSE(device.IsHidden("Coder1"));
    c.between(device);
    // Makes sure the step really hid the row; if it had not, the check after the next call would
    // prove nothing.
    ASSERT_TRUE(device.IsHidden("Coder1"));
    // The value doesn't change here. The setter must still look at the rows and may not return
    // early or rely on having shown the row before.
    device.setIsInput(true);
    EXPECT_FALSE(device.IsHidden("Coder1"));
    EXPECT_FALSE(source.IsHidden("Coder1"));
    // Hiding the row again must change the device's own lists alone, even where it began by
    // sharing those of the source.
    device.setIsInput(false);
    EXPECT_TRUE(device.IsHidden("Coder1"));
    EXPECT_FALSE(source.IsHidden("Coder1")) << "the source's lists stay as they were";
  }
}

// A source whose reads reach an owner is copied as its owner answers, not as its fields stood.
TEST(Device, ACopyOfABoundDeviceTakesWhatItsOwnerAnswers) {
  TPropDetector source;
  // Both fields are filled before the document is connected, so they are the stale values a copy
  // must use just where the owner has no answer.
  source.setSerial_Number("0211111111");
  source.setMessage_Line_2("Stairs");
  DeviceDocument document;
  document.serve(source);
  // What an element holds of the values a device must be given a number or "No" for.
  for (const char* key : {"Parent_Address", "Child_Address", "Start_Address", "State_Bits",
                          "Internal_Trouble_Bits", "Production_Date", "Maintenance_Date"})
    document.stored[DeviceDocument::key(0, 0, key)] = "0";
  for (const char* key :
       {"Mapped", "Verified", "Balanced", "Communicating", "Programmed", "EOL_Anchor"})
    document.stored[DeviceDocument::key(0, 0, key)] = "No";
  // Differs from the field's "0211111111", so the copy's serial number tells which of the two was
  // read.
  document.stored[DeviceDocument::key(0, 0, "Serial_Number")] = "0299999999";
  TPropDetector copy;
  copy.Clone(source);
  EXPECT_EQ(copy.Serial_Number(), "0299999999");
  EXPECT_EQ(copy.Message_Line_2(), "Stairs") << "the owner answered nothing for it";
  EXPECT_TRUE(document.reads.contains(DeviceDocument::key(0, 0, "Serial_Number")));
}

TEST(Device, RowsAndLimitsOfANewDevice) {
  TPropDetector detector;
  EXPECT_TRUE(detector.IsDisable("Model"));
  EXPECT_TRUE(detector.IsSorted("Device_Type"));
  EXPECT_EQ(detector.DisplayDesc("Device_Address"), "Device Address");
  EXPECT_EQ(detector.DisplayDesc("Coder1"), "Coder");
  EXPECT_EQ(detector.DisplayDesc("Follow_Option"), "   Follow");
  EXPECT_EQ(detector.DisplayDesc("Alt_Pre_Alarm"), "Alt PreAlarm");
  EXPECT_EQ(detector.DisplayDesc("AltOperation"), "Alt Operation");
  EXPECT_EQ(detector.DisplayValue("Follow_Option", "foFollow_Alarm_PreAlarm"),
            "Alarm and Pre Alarm");
  EXPECT_EQ(detector.DisplayValue("Alt_Sensitivity", "sgLeast"), "Least");
  EXPECT_EQ(detector.BaseType("Serial_Number"), TBaseType::btSerialNumber);
  EXPECT_EQ(detector.MinLength("Serial_Number"), 10);
  EXPECT_EQ(detector.MaxLength("Serial_Number", 0), 10);
  EXPECT_EQ(detector.ErrorStr("Serial_Number", TErrorType::Len), "Serial number must be 10 digits");
  EXPECT_EQ(detector.ErrorStr("Serial_Number", TErrorType::Dup), "Duplicate Serial Number");
  EXPECT_EQ(detector.ErrorStr("Serial_Number", TErrorType::NoValid), "Invalid Serial Number");
  // The limits appear in the message itself, which is why the text for a value below the minimum
  // names both 0 and 99.
  EXPECT_EQ(detector.ErrorStr("Coder4", TErrorType::MinVal), "Value must be between 0 and 99");
  EXPECT_EQ(detector.MaxLength("Message_Line_2", 0), 20);
  for (const char* hidden : {"Coder2", "Coder3", "Coder4", "Byte_Pool"}) {
    EXPECT_TRUE(detector.IsHidden(hidden)) << hidden;
  }
  // The names begin with those inherited from the notifications; skipping as many as that class
  // declares leaves the device's own rows, whose order is checked too.
  EXPECT_EQ(TPropModule().GetAllPropNames().mid(TPropVexoNotifications::StaticProps().names().size()),
            QStringList({"Model", "Device_Type", "Device_Address", "Serial_Number",
                         "Message_Line_1", "Message_Line_2", "Coder1", "Coder2", "Coder3",
                         "Coder4", "Byte_Pool", "Operation", "AltOperation", "Verification",
                         "Alt_Verification"}));
}

TEST(Device, TypeGroups) {
  using enum TDeviceTypes;
  const struct {
    TDeviceTypes type;
    bool supervisory, verified, latched;
  } cases[] = {
      {dtSupervisory_Latching, true, false, false},
      {dtSupervisory_Non_Latching, true, false, false},
      {dtSmokeSupvLatch_COAlarm, true, false, false},
      {dtSmokeSupvNonLatch_COMonitorNonLatch, true, false, false},
      {dtSmoke_Verified, false, true, false},
      {dtSmoke_Verified_COAlarm, false, true, false},
      {dtSmoke_Verified_COMonitorNonLatch, false, true, false},
      {dtContinuous_Non_Silenceable_Latched, false, false, true},
      {dtRelay_Non_Silence_NC_Latched, false, false, true},
      {dtUnlatchOutputs, false, false, false},
      {dtAuto_Synch_Silenceable, false, false, false},
      {dtWaterFlow_NoDelay_ClsA, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string name = enumToStr(c.type).toStdString();
    EXPECT_EQ(IsSupervisorySmokeType(c.type), c.supervisory) << name;
    EXPECT_EQ(IsVerifiedSmokeType(c.type), c.verified) << name;
    // The latched group is asked of a device and not through a free function, so each type has to
    // be set on a module first.
    TPropModule module;
    module.setDevice_Type(c.type);
    EXPECT_EQ(module.IsLatchedOutput(), c.latched) << name;
  }
  // A verified smoke type alone does not suffice: dtSmoke_Verified is refused with 20 for
  // Tarn_PHCD and with 19 for Drosk_PS. The last call uses dtSmoke, which is refused with 19 as
  // well.
  EXPECT_TRUE(IsRestrictedVerifiedSmoke(19, TDeviceModel::Tarn_PHCD, dtSmoke_Verified_COAlarm));
  EXPECT_FALSE(IsRestrictedVerifiedSmoke(20, TDeviceModel::Tarn_PHCD, dtSmoke_Verified));
  EXPECT_FALSE(IsRestrictedVerifiedSmoke(19, TDeviceModel::Drosk_PS, dtSmoke_Verified));
  EXPECT_FALSE(IsRestrictedVerifiedSmoke(19, TDeviceModel::Drosk_PHS, dtSmoke));
}

TEST(Device, ConfirmedTypeChangesEmptyTheSecondInputOfSomeTypes) {
  using enum TDeviceTypes;
  const std::pair<TDeviceTypes, bool> cases[] = {
      {dtSmoke_Heat, true},           {dtSmoke_Verified, true},   {dtSupervisory_Latching, true},
      {dtSupervisory_Non_Latching, true}, {dtSmoke, false},       {dtHeat_Smoke_Alarm, false},
  };
  // The type is passed in and never set on the device, so the two functions must go by their
  // argument. The input group falls back to "0" and the secondary zone to 0.
  for (const auto& [type, empties] : cases) {
    TPropDetector device;
    device.setCorrelation_IN2("5");
    device.setSecZone(4);
    device.RemoveCorrelationIN2DeviceType(type);
    device.RemoveSecondaryZoneDeviceType(type);
    EXPECT_EQ(device.Correlation_IN2(), empties ? "0" : "5") << enumToStr(type).toStdString();
    EXPECT_EQ(device.SecZone(), empties ? 0 : 4) << enumToStr(type).toStdString();
  }
}

// The Drosk-series catalogue as the process-wide catalogue while the test runs.
class DeviceCatalogue : public ::testing::Test {
 protected:
  // The order of these members matters, as they are built from top to bottom and destroyed in
  // reverse: the temporary home exists before the catalogue is made and outlasts it, and the
  // reference needs process to exist already.
  TempHome home;
  ProcessCatalogue process;
  TDefaultDevices& catalogue = process.catalogue;
};

TEST_F(DeviceCatalogue, CreatesAndConfiguresDeviceObjects) {
  // The catalogue hands out a general device pointer. The cast gives null if the model is missing
  // or of the other kind, and the assertion then stops the test before the pointer is used.
  auto* phs = dynamic_cast<TPropDetector*>(catalogue.GetDefaultDevice(TDeviceModel::Drosk_PHS));
  ASSERT_NE(phs, nullptr);
  EXPECT_EQ(phs->Model(), TDeviceModel::Drosk_PHS);
  EXPECT_EQ(phs->PanelModelID(), 2);
  EXPECT_TRUE(phs->IsInput());
  EXPECT_FALSE(phs->IsHidden("Sensitivity"));
  EXPECT_TRUE(phs->IsHidden("Coder2"));
  EXPECT_FALSE(phs->IsEnumHidden("Device_Type", "dtHeat_Supv_Smoke_Latching"));
  EXPECT_TRUE(phs->IsEnumHidden("Device_Type", "dtRelay_Silence_NC"));
  auto* cc1s = dynamic_cast<TPropModule*>(catalogue.GetDefaultDevice(TDeviceModel::Drosk_CC1S));
  ASSERT_NE(cc1s, nullptr);
  EXPECT_EQ(cc1s->PanelModelID(), 27);
  EXPECT_TRUE(cc1s->GetIsOutput());
  EXPECT_FALSE(cc1s->IsInput());

  // A linked module of a multi-address device belongs to the parent's owner.
  QObject panel;
  // The module is on the stack and has the panel as its Qt parent, so the panel must be declared
  // first. The module is then destroyed first and leaves the panel's children; the other way
  // round, the panel would delete it itself.
  TPropModule parent(&panel);
  parent.setModel(TDeviceModel::Drosk_UM);
  parent.setModelID(41);
  parent.setNumberAddresses(2);
  parent.setStart_Address(20);
  parent.setDevice_Type(TDeviceTypes::dt2Wire_Alarm);
  TCatalogueDevice* linked = nullptr;
  // The new module comes back through the second argument. It belongs to the panel, as the parent
  // module does, and is deleted with it. Its address is the one after the start address, 21 after
  // 20.
  ASSERT_TRUE(catalogue.AddLinkedModule(parent, linked, 2));
  auto* second = dynamic_cast<TPropModule*>(linked);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->parent(), &panel);
  EXPECT_EQ(second->Device_Address(), 21);
  EXPECT_EQ(second->DevTypeListID(), 2041);
  EXPECT_TRUE(second->IsDisable("Serial_Number"));
}

// Showing rows through the catalogue ends as showing them on the copy itself does, whichever
// model, rows and order they come in, and for a copy whose lists were changed first.
TEST_F(DeviceCatalogue, RowsShownThroughTheCatalogueEndAsShowingThemDoes) {
  const TDeviceModel models[] = {TDeviceModel::Drosk_PHS, TDeviceModel::Drosk_CC1S};
  const std::initializer_list<QString> rowSets[] = {
      {"Model", "Coder2"}, {"Byte_Pool"}, {"Coder2", "Byte_Pool", "Coder3"}};
  // Works on a copy so that showing and hiding rows never touches the catalogue's own device, from
  // which later copies are made.
  const auto copyOf = [&](TDeviceModel model) {
    TCatalogueDevice* prototype = catalogue.GetDefaultDevice(model);
    std::unique_ptr<TPropDevice> copy;
    if (prototype->IsDetector())
      copy = std::make_unique<TPropDetector>();
    else
      copy = std::make_unique<TPropModule>();
    copy->Clone(prototype->PropObject());
    return copy;
  };
  std::vector<std::unique_ptr<TPropDevice>> kept;  // the lists stay shared while they live
  // The combinations are repeated while earlier results are kept alive, so later rounds also meet
  // whatever the catalogue holds on to from the first one.
  for (int round = 0; round < 3; ++round) {
    for (const TDeviceModel model : models) {
      for (const auto& names : rowSets) {
        for (const bool changedFirst : {false, true}) {
          SCOPED_TRACE(QStringLiteral("round %1, %2, %3, %4")
                           .arg(round)
                           .arg(enumToStr(model), QStringList(names).join('|'))
                           .arg(changedFirst ? "lists changed first" : "lists shared")
                           .toStdString());
          const TDefaultDevices::Rows rows(names);
          auto shown = copyOf(model);
          auto expected = copyOf(model);
          // Hiding a row gives both devices lists that are no longer the model's. The first row
          // set shows Model again, while the other two must leave it hidden.
          if (changedFirst) {
            shown->Hidden("Model");
            expected->Hidden("Model");
          }
          // The catalogue's way and the plain way start from equal copies and have to end with the
          // same hidden rows and the same row names.
          catalogue.ShowRows(*shown, rows);
          expected->Show(QStringList(names));
          EXPECT_EQ(shown->HiddenList(), expected->HiddenList());
          EXPECT_EQ(shown->PropNames(), expected->PropNames());
          kept.push_back(std::move(shown));
        }
      }
    }
  }
}

// A panel builds each device as a copy of its model's catalogue device before binding it: that
// copy skips the relays and keeps the model's lists. For every model of the catalogue it ends
// as a copy whose every write reaches an owner does, value for value and row for row.
TEST_F(DeviceCatalogue, EveryModelCopiesAlikeWhetherOrNotItsWritesReachAnOwner) {
  const EnumType& models = enumType<TDeviceModel>();
  int copied = 0;
  for (int ordinal = 0; ordinal < models.count(); ++ordinal) {
    TCatalogueDevice* made = catalogue.GetDefaultDevice(static_cast<TDeviceModel>(ordinal));
    // Not each ordinal has a device in the catalogue; those without one are skipped.
    if (!made) continue;
    // The cast is to a reference, so an object of another class raises an exception and fails the
    // test instead of giving a null.
    auto& source = dynamic_cast<TPropDevice&>(made->PropObject());
    SCOPED_TRACE(qPrintable(models.valueName(ordinal)));
    const std::unique_ptr<TPropDevice> quiet = newDeviceLike(source);
    const std::unique_ptr<TPropDevice> told = newDeviceLike(source);
    DeviceDocument document;
    document.serve(*told);
    quiet->Clone(source);
    told->Clone(source);
    for (const QString& name : source.GetAllPropNames()) {
      EXPECT_EQ(quiet->GetPropValue(name), told->GetPropValue(name)) << qPrintable(name);
      // The source is compared as well: a catalogue device's values must come through the setters
      // of its copy unchanged.
      EXPECT_EQ(quiet->GetPropValue(name), source.GetPropValue(name)) << qPrintable(name);
    }
    EXPECT_EQ(quiet->HiddenList(), told->HiddenList());
    EXPECT_EQ(quiet->EnumHiddenList(), told->EnumHiddenList());
    EXPECT_EQ(quiet->DisableList(), told->DisableList());
    EXPECT_EQ(quiet->PropNames(), told->PropNames());
    EXPECT_EQ(quiet->PropNames(), source.PropNames());
    EXPECT_EQ(unshownValues(*quiet), unshownValues(source));
    EXPECT_EQ(quiet->IsInput(), source.IsInput());
    EXPECT_EQ(quiet->GetIsOutput(), source.GetIsOutput());
    EXPECT_EQ(quiet->CurPropName, told->CurPropName);
    ++copied;
  }
  // Guards against a loop that skipped its models: with an empty catalogue each check above would
  // pass without having run.
  EXPECT_GT(copied, 20) << "the catalogue's models";
}

TEST_F(DeviceCatalogue, AModuleTypeChangeMovesItsMembershipAsTheCatalogueSays) {
  // The old types are given by their ordinals; what counts is whether the catalogue lists them as
  // input or output for the given panel model.
  const auto old = [](int ordinal) { return static_cast<TDeviceTypes>(ordinal); };
  struct Case {
    const char* what;
    int panelModel;
    TDeviceTypes oldType;
    bool input, output;
    const char* in1;
    const char* out;
    const char* expectedIn1;
    const char* expectedOut;
    qint64 expectedZone;
  } cases[] = {
      // The old type was an input only: the output keeps both sets as outputs.
      {"from an input", 2, old(103), false, true, "1", "6", "0", "7", 0},
      // The old type was an output only: the input keeps both sets as inputs.
      {"from an output", 27, old(50), true, false, "1", "6", "7", "0", 4},
      // The catalogue agrees with the module: nothing moves.
      {"agreeing", 27, old(50), false, true, "1", "6", "1", "6", 4},
  };
  for (const Case& c : cases) {
    TPropModule module;
    module.setPanelModelID(c.panelModel);
    // With no catalogue in place the old type can be set without moving anything. It has to be
    // back before the last type change, which is the one that consults it.
    DefaultDevices = nullptr;
    module.setDevice_Type(c.oldType);
    DefaultDevices = &catalogue;
    // The flags are set by hand and contradict the old type in the first two cases. That
    // disagreement is what makes the type change move the groups.
    module.setIsInput(c.input);
    module.setIsOutput(c.output);
    module.setCorrelation_IN1(c.in1);
    module.setCorrelation_OUT(c.out);
    module.setZone(4);
    // The groups are joined as bits: 1 and 6 make 7, which lands on the side the module now has
    // while the other side becomes 0. The zone is emptied just where the module turned from input
    // to output; dtMonitor itself doesn't clear it, as the other two cases show by keeping 4.
    module.setDevice_Type(TDeviceTypes::dtMonitor);
    EXPECT_EQ(module.Correlation_IN1(), c.expectedIn1) << c.what;
    EXPECT_EQ(module.Correlation_OUT(), c.expectedOut) << c.what;
    EXPECT_EQ(module.Zone(), c.expectedZone) << c.what;
  }
}

}  // namespace
