// The user-key records and the records of the panel's own points on loop 0 (panel events,
// NAC zones, the printer, annunciators, zones and correlation groups), which travel as device
// configuration records.

#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/records/vexorecordtables.h"
#include "model/panels/records/vexorecordvalues.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/propvexozone.h"

using namespace vexorecord;

namespace {

using U = UserKeyField;
using F = TDeviceField;
using DA = TDeviceActivationType;

// ---- Categories of loop-0 points ----
namespace category {
// These numbers also enter the event IDs and the names of the record copies, so they cannot be
// changed on their own. Categories 0 to 5 and 11 to 13 are plain panel events with no further
// object behind them.
constexpr int NAC = 6, Printer = 7, Annunciator = 8, Zone = 9, Correlation = 10, Last = 13;
}

// Device types of the panel's own points.
namespace devicetype {
// A device type has a meaning only together with its category: 3 is a correlation group here and a
// monitor zone in kZoneTypes. None is what a saved record carries when nothing sets a type.
constexpr uint32_t None = 0xFFFFFFFF, Correlation = 3, NACBase = 48, LatchedNAC = 81,
                   PrinterBase = 60, AnnunciatorOff = 63, PanelEvent = 76, PanelEventAlarm = 77,
                   PanelEventMonitor = 78;
}
// The user-key association of the first point a configuration write sends.
constexpr uint32_t kFirstPointAssociation = 0x0C;

// Annunciator types by their first device type; each type takes one number per expander
// count (Off has none).
struct AnnunciatorRow {
  TLCRAType type;
  uint32_t deviceType;
};
// The rows lie three apart and cover 64 to 66, 67 to 69, 70 to 72 and 73 to 75 without overlap.
// Below them 63 means Off, and above them 76 is a panel event, so a new type needs three free
// numbers elsewhere.
constexpr AnnunciatorRow kAnnunciatorTypes[] = {{TLCRAType::LCD_C, 64},
                                                {TLCRAType::LCD, 67},
                                                {TLCRAType::LED, 70},
                                                {TLCRAType::Graphic_Driver, 73}};
constexpr uint32_t kExpanderCounts = 3;

// Zone types as the panel numbers them.
constexpr std::pair<TVexoZoneType, uint32_t> kZoneTypes[] = {{TVexoZoneType::szAlarm, 0},
                                                             {TVexoZoneType::szWaterFlow, 1},
                                                             {TVexoZoneType::szSupervisory, 2},
                                                             {TVexoZoneType::szMonitor, 3}};

// The reporting block a notification belongs to, by its event text; any other text reports
// as active.
constexpr std::pair<const char*, DA> kBlockOfEvent[] = {
    {"Active", DA::daActive},     {"Trouble", DA::daTrouble},
    {"Disable", DA::daDisable},   {"Pre Alarm", DA::daPreAlarm},
    {"Alarm Verify", DA::daVerify}, {"Maintenance Alert", DA::daMaintenance},
    {"Test", DA::daTest},         {"Active3", DA::daActive3}};

// The text must match exactly, including capitals and blanks: "Pre Alarm" finds its block, while
// "PreAlarm" would fall through to active.
DA blockOf(TPropNotification& notification) {
  const QString event = notification.Event();
  for (const auto& [text, type] : kBlockOfEvent)
    if (event == QLatin1String(text)) return type;
  return DA::daActive;
}

// The blocks the notifications of a NAC zone's event fill, by position.
constexpr DA kNACEventBlocks[] = {DA::daDisable, DA::daTest, DA::daTrouble};
// The blocks the seven notifications of a zone fill, by position.
constexpr DA kZoneBlocks[] = {DA::daActive,  DA::daTrouble,     DA::daDisable, DA::daPreAlarm,
                              DA::daVerify,  DA::daMaintenance, DA::daTest};

// Builds the number that an event's ID text must hold: category 6, index 0 gives 7001. Each
// category has room for indexes 0 to 999 before it runs into the next one's numbers.
int panelEventID(int Category, int Index) { return (Category + 1) * 1000 + Index + 1; }

// For the printer and annunciators this type is a first value, which SaveLoop0DeviceToStream
// replaces with one taken from the actual printer or annunciator.
uint32_t panelEventType(int Category, int Index) {
  const bool loopEvents = Category == 0 || Category == 1 || Category == 11 || Category == 12;
  // In categories 0, 1, 11 and 12 the first and tenth points are monitor points and the fifth is
  // an alarm point. In category 2 the first and third are monitor points. The remaining points get
  // the general type below.
  if ((loopEvents && (Index == 0 || Index == 9)) || (Category == 2 && (Index == 0 || Index == 2)))
    return devicetype::PanelEventMonitor;
  if (loopEvents && Index == 4) return devicetype::PanelEventAlarm;
  if (Category == category::Printer) return 61;
  if (Category == category::Annunciator) return devicetype::AnnunciatorOff;
  return devicetype::PanelEvent;
}

// Save and load build the same name for the same point, so a sent and a received copy can be
// matched.
QString pointCopyName(int Category, int Address, int Index) {
  return QStringLiteral("Device_%1_%2_%3.bin").arg(Category).arg(Address).arg(Index);
}

// The label as text, up to its zero byte and without the blanks it was padded with.
QString labelText(const QString& label) {
  QString text = label;
  // The zero byte is looked for first, because the blanks may stand in front of it: "Pump", two
  // blanks and zeros become "Pump". In the other order the text would end in zeros and no blank
  // would be removed.
  const qsizetype end = text.indexOf(QChar(u'\0'));
  if (end >= 0) text.truncate(end);
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

// Each notification selects its block by its own event text, so the order of the list does not
// matter. Two notifications with unlisted texts both read the active block.
void notificationsFromBlocks(TConfiguredDevice& codec, TPropVexoNotifications& item) {
  for (const auto& notification : item.Event_Notifications())
    ReportingBlockToNotification(codec, blockOf(*notification), *notification);
}

// A record of version 13 or below says which user keys an item belongs to in one byte.
void loadUserKeyAssociation(TConfiguredDevice& codec, TPropRelation& item) {
  int64_t userKey = 0, userKeyFunction = 0;
  // One byte is decoded into a key number and a function. Key number 3 stands for both keys, which
  // is why it passes both tests below and the item is added to both lists.
  DecodeUserKeyAssociation(static_cast<uint8_t>(codec.Get(F::UserKeyAssociation)), userKey,
                           userKeyFunction);
  item.setUser_Key(userKey);
  item.setUser_Key_Function(userKeyFunction);
  // The lists are handed the item's address, so the item has to outlive its use through them.
  if (userKey == 1 || userKey == 3) codec.UserKey1ObjectList.Add(&item);
  if (userKey == 2 || userKey == 3) codec.UserKey2ObjectList.Add(&item);
}

}  // namespace

// ---- User keys ----

void TVexoPanel::SaveUserKeyConfigToStream(int UserKeyIndex, QByteArray& aStream) {
  // UserKeyIndex counts from 0, as the load shows by naming its copy with UserKeyIndex + 1. The
  // save takes the number from the key itself, so the two names agree as long as UserKeyNumber is
  // the index plus one.
  TPropUserKey& key = *GetUserKey(UserKeyIndex);
  QByteArray record = kUserKeyRecord.blank();
  kUserKeyRecord.put(record, U::KeyNumber, key.UserKeyNumber);
  kUserKeyRecord.put(record, U::KeyFunction, static_cast<uint8_t>(key.User_Key_Function()));
  const TDeviceCorrGroup groups = BitArrayToCorrGroup(key.Correlation_Groups());
  const TDeviceCorrGroup devices = BitArrayToCorrGroup(key.Correlation_Devices());
  // This QByteArray constructor copies the given number of bytes, so the record does not depend on
  // the local array afterwards. The length is passed explicitly because a zero byte inside a group
  // is data and not an end mark.
  kUserKeyRecord.putBytes(record, U::CorrelationGroups,
                          QByteArray(reinterpret_cast<const char*>(groups.data()), groups.size()));
  kUserKeyRecord.putBytes(record, U::CorrelationDevices,
                          QByteArray(reinterpret_cast<const char*>(devices.data()), devices.size()));
  aStream = record;
  KeepRecordCopy(QStringLiteral("Downloaded"), QStringLiteral("UserKey_%1.bin").arg(key.UserKeyNumber),
                 record);
}

// The index passed in decides which key is filled; the key number inside the record is not
// compared with it. Function, groups and devices are the parts that are taken over.
void TVexoPanel::LoadUserKeyConfigFromStream(int UserKeyIndex, const QByteArray& aStream) {
  TPropUserKey& key = *GetUserKey(UserKeyIndex);
  const QByteArray record = kUserKeyRecord.take(aStream);
  KeepRecordCopy(QStringLiteral("Uploaded"), QStringLiteral("UserKey_%1.bin").arg(UserKeyIndex + 1),
                 record);
  SetRecordEnum<TUserKeyFunction>(kUserKeyRecord.get(record, U::KeyFunction),
                                  [&](auto v) { key.setUser_Key_Function(v); });
  // Copies one field into a fixed-size group and turns it into the text form the property holds,
  // the reverse of BitArrayToCorrGroup in the save. The field must be at least as long as the
  // group, since the loop runs over the group's size.
  const auto set = [&](U field) {
    TDeviceCorrGroup group{};
    const QByteArray bytes = kUserKeyRecord.bytes(record, field);
    for (size_t i = 0; i < group.size(); ++i) group[i] = static_cast<uint8_t>(bytes[static_cast<qsizetype>(i)]);
    return CorrGroupToHex(group);
  };
  key.setCorrelation_Groups(set(U::CorrelationGroups));
  key.setCorrelation_Devices(set(U::CorrelationDevices));
}

// ---- Loop-0 points ----

TPropVexoEvent* TVexoPanel::FindPropEventByID(int ID) const {
  // IDs are stored as text, so each is converted for the comparison, and the first match wins. The
  // result is null when no event fits, which callers have to check.
  for (TPropVexoEvent* event : PropEvents()) {
    bool ok = false;
    // A failed conversion returns 0, so without ok a text that is no number would match ID 0. The
    // comparison stands first because toInt sets ok.
    if (event->ID().toInt(&ok) == ID && ok) return event;
  }
  return nullptr;
}

// Fills a codec of its own for one point, with Category choosing the source object. Index counts
// from 0. A category outside 0 to 13 still gives a record, holding the address and the type None.
void TVexoPanel::SaveLoop0DeviceToStream(int Category, int Address, int Index, QByteArray& aStream,
                                         bool IsFirstDevice) {
  TConfiguredDevice codec(RequireWholeNumber(fPropPanel->Database_Version()));
  codec.RequireKnownVersion();
  codec.UseCorrelationConfigData = Category == category::Correlation;
  codec.Reset();
  codec.Set(F::DeviceAddr, static_cast<uint32_t>(Address));
  codec.Set(F::CardAddr, 0);
  // Set before the branches, so a point whose branch finds nothing to send keeps None as its type.
  codec.Set(F::DeviceType, devicetype::None);
  if (IsFirstDevice) codec.Set(F::UserKeyAssociation, kFirstPointAssociation);

  const auto transferUserKeys = [&](TPropRelation& item) {
    // The item is passed on once for each user key, because more than one key can refer to the
    // same item.
    for (int key = 0; key < GetNumUserKey(); ++key)
      codec.TransferToUserKeyAssociation(*GetUserKey(key), item);
  };
  // A panel event of categories 0 to 5, 7, 8 and 11 to 13; one the document lacks leaves
  // only the address in the record.
  const auto panelEvent = [&]() {
    TPropVexoEvent* event = FindPropEventByID(panelEventID(Category, Index));
    // Leaving early ends just this helper. The printer and annunciator branches go on after it and
    // still set their own device type.
    if (!event) return;
    CheckBytePool(event->Byte_Pool());
    codec.Set(F::DeviceType, panelEventType(Category, Index));
    codec.Set(F::DeviceZoneID, static_cast<uint32_t>(event->Zone()));
    // The description is cut to 40 characters and filled up to 40 with blanks; labelText removes
    // those blanks again on load.
    codec.SetDeviceLabel(PadRight(event->Description().left(40), 40));
    transferUserKeys(*event);
    codec.SaveCorrelationData(*event);
    for (const auto& notification : event->Event_Notifications())
      NotificationToReportingBlock(codec, blockOf(*notification), *notification);
  };

  if (Category == category::NAC) {
    // NAC zones, annunciators and zones are fetched by a number that counts from 1, hence Index +
    // 1.
    TPropVexoNACZone& nac = *GetPropVexoNACZone(Index + 1);
    CheckBytePool(nac.Byte_Pool());
    codec.SaveCorrelationData(nac);
    codec.Set(F::DeviceZoneID, static_cast<uint32_t>(nac.Zone()));
    // Types follow each other from 48 on, so enum value 2 is sent as 50. The latched type lies
    // outside that run at 81 and needs its own case.
    codec.Set(F::DeviceType, nac.NAC_Type() == TVexoNACType::ntContinuous_Non_Silenceable_Latched
                                 ? devicetype::LatchedNAC
                                 : devicetype::NACBase + static_cast<uint32_t>(nac.NAC_Type()));
    codec.SetDeviceLabel(MessageLinesLabel(nac.Message_Line_1(), nac.Message_Line_2()));
    if (TPropVexoEvent* event = FindPropEventByID(panelEventID(Category, Index))) {
      // A NAC zone takes its notifications from the panel event with the matching ID. The limit
      // keeps the position inside the three-entry block table, so a fourth notification is not
      // sent.
      const int count = std::min<int>(event->Event_Notification_Count(), std::size(kNACEventBlocks));
      for (int i = 0; i < count; ++i)
        NotificationToReportingBlock(codec, kNACEventBlocks[i], *event->GetEventNotification(i + 1));
    }
    transferUserKeys(nac);
  } else if (Category == category::Printer) {
    panelEvent();
    // Must follow panelEvent(), which has already put 61 there when the event exists. Enum value 0
    // gives 60 and value 1 gives 61.
    codec.Set(F::DeviceType, devicetype::PrinterBase + static_cast<uint32_t>(fPropPrinter->Printer_Type()));
  } else if (Category == category::Annunciator) {
    panelEvent();
    TPropVexoAnnunciator& annunciator = *GetPropAnnunciator(Index + 1);
    // Replaces the label that panelEvent() made from the event's description, so the annunciator's
    // own two message lines are what is sent.
    codec.SetDeviceLabel(MessageLinesLabel(annunciator.Message_Line_1(), annunciator.Message_Line_2()));
    uint32_t type = devicetype::AnnunciatorOff;
    for (const AnnunciatorRow& row : kAnnunciatorTypes)
      if (row.type == annunciator.Annunciator_Type())
        type = row.deviceType + static_cast<uint32_t>(annunciator.Expanders());
    codec.Set(F::DeviceType, type);
  } else if (Category == category::Zone) {
    TPropVexoZone& zone = *GetPropZone(Index + 1);
    CheckBytePool(zone.Byte_Pool());
    // The panel's number comes from the table and not from the enum value, so the enum can be
    // reordered without changing the record.
    for (const auto& [type, number] : kZoneTypes)
      if (type == zone.Zone_Type()) codec.Set(F::DeviceType, number);
    TReportingConfig active = codec.ReportingConfig(DA::daActive);
    const int coders[] = {zone.Coder1(), zone.Coder2(), zone.Coder3(), zone.Coder4()};
    // Each coder goes out as one byte, so values from 0 to 255 survive the cast.
    for (int i = 0; i < 4; ++i) active.SetDeviceCoder(i, static_cast<uint8_t>(coders[i]));
    codec.SetDeviceLabel(MessageLinesLabel(zone.Message_Line_1(), zone.Message_Line_2()));
    // The position in the list decides the block: the first notification goes to active, the
    // second to trouble. The limit keeps the index within the seven entries.
    const int count = std::min<int>(zone.Event_Notification_Count(), std::size(kZoneBlocks));
    for (int i = 0; i < count; ++i)
      NotificationToReportingBlock(codec, kZoneBlocks[i], *zone.GetEventNotification(i + 1));
    transferUserKeys(zone);
    codec.SaveCorrelationData(zone);
  } else if (Category == category::Correlation) {
    // Correlation groups are fetched with Index as it stands, counting from 0, unlike the zones
    // above.
    TPropVexoCorrelation& group = *GetCorrelation(Index);
    codec.Set(F::ActivationCount, static_cast<uint32_t>(group.Activation_Count()));
    codec.Set(F::Delay, group.Delay());
    codec.Set(F::CorrelationOptions, group.InSuite_Signal_Silence() ? 0x80 : 0);
    // The input count goes to the panel but is not read back by the load.
    codec.Set(F::InputCount, group.InputCount());
    codec.Set(F::DeviceType, devicetype::Correlation);
    // Notifications are numbered from 1, so the count must be above 0 before the first one is
    // fetched.
    if (group.Event_Notification_Count() > 0)
      NotificationToReportingBlock(codec, DA::daDisable, *group.GetEventNotification(1));
  } else if (Category >= 0 && Category <= category::Last) {
    panelEvent();
  }

  aStream = codec.Data();
  KeepRecordCopy(QStringLiteral("Downloaded"), pointCopyName(Category, Address, Index), aStream);
}

// Decodes one point into the objects the save reads from. Plain panel events are finished in the
// first branch and return there; the other categories go on to their own branches.
void TVexoPanel::LoadLoop0DeviceFromStream(int Category, int Address, int Index,
                                           const QByteArray& aStream) {
  // Unlike the save, this works in a codec obtained by reference, so what loadUserKeyAssociation
  // adds to its lists is still there after the method returns.
  TConfiguredDevice& codec = ReadRecords();
  const int version = RequireWholeNumber(fPropPanel->Database_Version());
  // The save gives the version to the constructor. This codec already exists, so the version is
  // set here, ahead of the version check and the decoding.
  codec.SetPanelDatabaseVersion(version);
  codec.RequireKnownVersion();
  codec.Reset();
  codec.UseCorrelationConfigData = Category == category::Correlation;
  codec.ReadStream(aStream);
  KeepRecordCopy(QStringLiteral("Uploaded"), pointCopyName(Category, Address, Index),
                 codec.record().left(codec.Size()));

  const QString label = codec.DeviceLabel();
  const uint32_t deviceType = codec.Get(F::DeviceType);
  // A generic lambda, because NAC zones, annunciators and zones are different classes that share
  // these two setters.
  const auto messageLines = [&](auto& item) {
    item.setMessage_Line_1(LabelMessageLine(label, 0));
    item.setMessage_Line_2(LabelMessageLine(label, 1));
  };

  if ((Category >= 0 && Category <= 5) || (Category >= 11 && Category <= category::Last)) {
    // Older panels number the sixth point of category 5 as the ninth.
    const int id = version <= 14 && Category == 5 && Index == 1 ? 6009 : panelEventID(Category, Index);
    TPropVexoEvent* event = FindPropEventByID(id);
    // A record for an event the document lacks changes no event; its copy has been kept already.
    if (!event) return;
    codec.LoadCorrelationData(*event);
    event->setZone(codec.Get(F::DeviceZoneID));
    event->setDescription(labelText(label));
    event->setByte_Pool(QString());
    if (version <= 13) loadUserKeyAssociation(codec, *event);
    notificationsFromBlocks(codec, *event);
    return;
  }

  if (Category == category::NAC || Category == category::Printer || Category == category::Annunciator) {
    // These points have two objects behind them: the panel event gets the description and
    // notifications here, and the branches below fill the NAC zone, printer or annunciator. A
    // missing event does not stop the second part.
    if (TPropVexoEvent* event = FindPropEventByID(panelEventID(Category, Index))) {
      event->setDescription(labelText(label));
      notificationsFromBlocks(codec, *event);
    }
  }
  if (Category == category::NAC) {
    TPropVexoNACZone& nac = *GetPropVexoNACZone(Index + 1);
    // Tested before the subtraction, because 81 - 48 = 33 would otherwise be handled as an
    // ordinary enum number.
    if (deviceType == devicetype::LatchedNAC)
      nac.setNAC_Type(TVexoNACType::ntContinuous_Non_Silenceable_Latched);
    else
      SetRecordEnum<TVexoNACType>(static_cast<int64_t>(deviceType) - devicetype::NACBase,
                                  [&](auto v) { nac.setNAC_Type(v); });
    codec.LoadCorrelationData(nac);
    messageLines(nac);
    // From version 14 on the one-byte association is not read here, so the zone's user key
    // properties are left alone.
    if (version <= 13) loadUserKeyAssociation(codec, nac);
    nac.setByte_Pool(QString());
  } else if (Category == category::Printer) {
    // The signed type lets a number below 60 become negative instead of wrapping. When RecordEnum
    // yields no value, the printer is set to ptSupervised.
    const int64_t type = static_cast<int64_t>(deviceType) - devicetype::PrinterBase;
    fPropPrinter->setPrinter_Type(RecordEnum<TPrinterType>(type).value_or(TPrinterType::ptSupervised));
    fPropPrinter->setByte_Pool(QString());
  } else if (Category == category::Annunciator) {
    TPropVexoAnnunciator& annunciator = *GetPropAnnunciator(Index + 1);
    // Off with no expanders is the starting value, so a device type outside 64 to 75 gives that
    // result and does not keep the annunciator's old type.
    TLCRAType type = TLCRAType::Off;
    TNumExpanders expanders = TNumExpanders::ne0;
    for (const AnnunciatorRow& row : kAnnunciatorTypes)
      if (deviceType >= row.deviceType && deviceType < row.deviceType + kExpanderCounts) {
        type = row.type;
        // The distance from the row's first number is the expander value: 68 lies in the row
        // starting at 67, so it gives LCD with 68 - 67 = 1.
        expanders = static_cast<TNumExpanders>(deviceType - row.deviceType);
      }
    annunciator.setAnnunciator_Type(type);
    annunciator.setExpanders(expanders);
    messageLines(annunciator);
    annunciator.setByte_Pool(QString());
  } else if (Category == category::Zone) {
    TPropVexoZone& zone = *GetPropZone(Index + 1);
    // A number missing from kZoneTypes makes the zone an alarm zone.
    TVexoZoneType type = TVexoZoneType::szAlarm;
    for (const auto& [zoneType, number] : kZoneTypes)
      if (number == deviceType) type = zoneType;
    zone.setZone_Type(type);
    codec.LoadCorrelationData(zone);
    TReportingConfig active = codec.ReportingConfig(DA::daActive);
    // Coders are numbered from 0 in the reporting block and from 1 in the zone, so Coder1 comes
    // from position 0, as in the save.
    zone.setCoder1(active.DeviceCoder(0));
    zone.setCoder2(active.DeviceCoder(1));
    zone.setCoder3(active.DeviceCoder(2));
    zone.setCoder4(active.DeviceCoder(3));
    messageLines(zone);
    notificationsFromBlocks(codec, zone);
    if (version <= 13) loadUserKeyAssociation(codec, zone);
    zone.setByte_Pool(QString());
  } else if (Category == category::Correlation) {
    TPropVexoCorrelation& group = *GetCorrelation(Index);
    group.setActivation_Count(static_cast<int>(codec.Get(F::ActivationCount)));
    // The cast keeps the low 16 bits, the width of the property.
    group.setDelay(static_cast<quint16>(codec.Get(F::Delay)));
    // Bit 0x80 alone decides; the other option bits are ignored.
    group.setInSuite_Signal_Silence(codec.Get(F::CorrelationOptions) & 0x80);
    if (group.Event_Notification_Count() > 0) {
      TPropNotification& first = *group.GetEventNotification(1);
      ReportingBlockToNotification(codec, blockOf(first), first);
    }
  }
}
