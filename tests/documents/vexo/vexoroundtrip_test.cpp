/*
 * Shows that reading a whole new panel through its bindings and saving it changes nothing but one
 * attribute. Macro lists of attribute names expand into a table of names and getters for each
 * element class. ReadEverything walks the document, checks the stored attributes against the
 * tables, calls the getters and notes the nodes it reached; missed() then searches the raw tree
 * for elements left out. Tables and document are thus checked against each other in both
 * directions before the saved file is compared as text.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>
#include <vector>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexodeviceattributes.h"
#include "documents/vexotestfiles.h"

using namespace vexodoc;

namespace {

// Every attribute of each element kind of the panel document, as the bindings declare them.
// clang-format off
#define ROOT_ATTRIBUTES(X) \
  X(PanelName) X(Model) X(Version) X(StartDate) X(LastModified) X(MarketPlace) X(Language) \
  X(ACFailDelay) X(ZoneResound) X(ResetInhibit) X(AutoSignalSilence) X(AuxPowerReset) \
  X(DayStart) X(NightStart) X(Date) X(Password) X(EventNotification) X(NumberOfLoop) \
  X(BannerLine1) X(BannerLine2) X(OldPassword) X(PanelFirmwareVersion) X(DatabaseVersion) \
  X(Connection) X(Level1Password) X(Level2Password) X(AnnunciatorPassword) X(AnnunciatorClass) \
  X(PositiveAlarm) X(DaylightSavings) X(DSTAdjustment) X(DSTStartMonth) X(DSTEndMonth) \
  X(DSTStartWeek) X(DSTEndWeek) X(DSTStartDay) X(DSTEndDay) X(DSTStartHour) X(DSTEndHour) \
  X(RefreshRate) X(IP) X(Gateway) X(SubNetMask) X(UnattendedDownload) X(DateFormat) \
  X(UserKey1Type) X(UserKey2Type) X(AuxReset) X(UserKey1Enabled) X(UserKey2Enabled) \
  X(BytePool) X(PanelLockRemoteRead) X(Voltage) X(CUDBVersion) \
  X(InSuiteAutoSignalSilenceTimer) X(VexoExtended) X(StandAlone)

// X is the macro applied to each name. A name serves both as the XML attribute and as the ending
// of its getter, so it must match the two letter for letter. A stored attribute left out of its
// list is reported by read() as having no getter.
#define CONTACT_ATTRIBUTES(X) \
  X(Name) X(CompanyName) X(Address1) X(Address2) X(City) X(State) X(PostalCode) X(Country) \
  X(Phone) X(FAX) X(Email)

#define COMMENT_ATTRIBUTES(X) \
  X(Comment)

#define ZONE_ATTRIBUTES(X) \
  X(Number) X(ZoneName) X(ZoneType) X(CorrelationIN1) X(CorrelationIN2) X(CorrelationOUT) \
  X(TroubleCorrelation) X(PreAlarmCorrelation) X(UserKey) X(UserKeyType) X(UserKeyFunction) \
  X(MessageLine1) X(MessageLine2) X(Coder1) X(Coder2) X(Coder3) X(Coder4) X(BytePool)

#define NAC_ZONE_ATTRIBUTES(X) \
  X(Number) X(CorrelationIN1) X(CorrelationIN2) X(CorrelationOUT) X(TroubleCorrelation) \
  X(PreAlarmCorrelation) X(Zone) X(NACName) X(NACType) X(NACClass) X(Silenceable) \
  X(CMS_Trouble_Reporting) X(UserKey) X(UserKeyType) X(UserKeyFunction) X(MessageLine1) \
  X(MessageLine2) X(BytePool)

// One list for the events of zones, NAC zones, system events, correlations, detectors, modules and
// the off-premises defaults.
#define EVENT_ATTRIBUTES(X) \
  X(Name) X(LCD) X(Printer) X(IPAccount) X(Account) X(CID)

// DTML_Level and DTMT_Level are two attributes with a getter each, not one name misspelt.
#define DIALER_ATTRIBUTES(X) \
  X(Mode) X(PhoneNumber) X(CallBackRequired) X(CallBackPhone) X(AnswerOnRingNumber) X(GUID) \
  X(TransmissionTestFrequency) X(TransmissionTestTime) X(RingTypeToAnswer) X(Version) \
  X(PulseDialing1) X(PulseDialing2) X(SwingerShutdown) X(AC_Fail_Delay) X(GroundFault) \
  X(BlindCallDial) X(CallingPartyDisconnect) X(DialToneTimeOut) X(LineCut1Duration) \
  X(LineCut2Duration) X(RefreshRate) X(BytePool) X(AdvanceConfiguration) X(DTML_Level) \
  X(DTMT_Level)

#define ACCOUNT_ATTRIBUTES(X) \
  X(Number) X(PrimaryPhone) X(SecondaryPhone) X(Format) X(AccountCode) X(RetryTime) \
  X(RetryCount) X(AccountRestoration) X(AccountReporting)

#define IP_DIALER_ATTRIBUTES(X) \
  X(ReceiverType) X(ReceiverNumber) X(LineNumber) X(HelloTime) X(TimeOut) X(BytePool)

// A new document has no Enabled; its getter adds it during the walk, which the last test allows
// for.
#define IP_ACCOUNT_ATTRIBUTES(X) \
  X(Number) X(IP) X(TCPIPPort) X(AccountRestoration) X(AccountReporting) X(Enabled)

// The capital D sets this name apart from the dialer's SwingerShutdown.
#define OFF_PREMISES_ATTRIBUTES(X) \
  X(SwingerShutDown) X(BytePool)

#define MODEM_ATTRIBUTES(X) \
  X(PhoneNumber) X(CallBackEnable) X(CallBackNumber) X(RefreshRate)

#define TCPIP_ATTRIBUTES(X) \
  X(IP) X(TCPIPPort) X(RefreshRate)

#define COM_PORT_ATTRIBUTES(X) \
  X(ComPortNumber) X(Baud) X(DataBits) X(Parity) X(StopBits) X(RefreshRate)

#define RECEIVER_ATTRIBUTES(X) \
  X(ReceiverType) X(HelloTime) X(TimeOut) X(ReceiverNumber) X(LineNumber) X(AccountNumber) \
  X(IP) X(TCPPort) X(AccountRestoration) X(AccountReporting)

#define PRINTER_ATTRIBUTES(X) \
  X(PrinterType) X(BytePool)

#define SYSTEM_EVENT_ATTRIBUTES(X) \
  X(ID) X(Name) X(Description) X(CorrelationIN1) X(CorrelationIN2) X(CorrelationOUT) \
  X(TroubleCorrelation) X(PreAlarmCorrelation) X(Zone) X(BytePool) X(UserKey) \
  X(UserKeyFunction)

#define ANNUNCIATOR_ATTRIBUTES(X) \
  X(Number) X(LCRAClass) X(AnnunciatorType) X(Expanders) X(LabelLine1) X(LabelLine2) \
  X(BytePool)

#define CORRELATION_ATTRIBUTES(X) \
  X(Number) X(Description) X(ActivationCount) X(Delay) X(InSuiteSignalSilence) X(ResetOption)

#define USER_KEY_ATTRIBUTES(X) \
  X(Id) X(UserKeyFunction) X(CorrelationGroups) X(CorrelationDevices)

// Detectors and modules have no list here; the walk takes their tables from detectorAttributes()
// and moduleAttributes().
#define LOOP_ATTRIBUTES(X) \
  X(Num) X(Mapping) X(LoopClass) X(FastGroupRange)

// clang-format on

template <class Element>
struct Attribute {
  // Points to a string literal made by the macro, so it stays valid for the whole run.
  const char* name;
  QString (Element::*get)() const;
};

// Declared without a general body, so an element class that is read without a table of its own
// fails to build instead of passing unchecked.
template <class Element>
const std::vector<Attribute<Element>>& attributes();

// For Baud this gives the pair of "Baud" and a pointer to Get_Baud. Element is the alias set
// inside the function that holds the table. The comma at the end lets the rows follow one another.
#define GETTER_ROW(N) {#N, &Element::Get_##N},
// Each table is built on the first call and kept, so the returned reference stays valid.
#define ATTRIBUTE_TABLE(Class, LIST)                                    \
  template <>                                                           \
  const std::vector<Attribute<Class>>& attributes<Class>() {            \
    using Element = Class;                                              \
    static const std::vector<Attribute<Class>> table{LIST(GETTER_ROW)}; \
    return table;                                                       \
  }
// These specializations have to stand before the class below, whose templates use them.
ATTRIBUTE_TABLE(TXMLVexoPanelType, ROOT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLContactType, CONTACT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLCommentType, COMMENT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLZoneType, ZONE_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLNACZoneType, NAC_ZONE_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLEventType, EVENT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLDialerType, DIALER_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLAccountType, ACCOUNT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLIPDialerType, IP_DIALER_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLIPAccountType, IP_ACCOUNT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLOffPremisesDefaultType, OFF_PREMISES_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLModemType, MODEM_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLTCPIPType, TCPIP_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLComPortType, COM_PORT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLReceiverType, RECEIVER_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLPrinterType, PRINTER_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLSystemEventType, SYSTEM_EVENT_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLAnnunciatorType, ANNUNCIATOR_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLCorrelationType, CORRELATION_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLUserKeyType, USER_KEY_ATTRIBUTES)
ATTRIBUTE_TABLE(TXMLLoopType, LOOP_ATTRIBUTES)

// Reads every attribute of every element of a panel document through its getter, walking
// the document through the child getters and collections, and records what it reached.
class ReadEverything {
 public:
  // The whole walk happens during construction, and failures are reported from here as EXPECTs,
  // which let it go on to the next element. The order follows the document, though nothing depends
  // on it.
  explicit ReadEverything(const TXMLVexoPanelType& panel) {
    read(panel);
    read(panel.Get_Contact());
    read(panel.Get_Comment());
    // The list elements themselves are not recorded as reached, so an attribute on one of them
    // would turn up in missed().
    for (const auto& zone : items(panel.Get_Zones(), &TXMLZonesType::Get_Zone)) withEvents(zone);
    for (const auto& nac : items(panel.Get_NACZones(), &TXMLNACZonesType::Get_NACZone))
      withEvents(nac);
    read(panel.Get_Dialer());
    for (const auto& account :
         items(panel.Get_Dialer().Get_Accounts(), &TXMLAccountsType::Get_Account))
      read(account);
    for (const auto& setting : items(panel.Get_IPSettings(), &TXMLIPSettingsType::Get_IPSetting)) {
      // A setting has no attribute table, so its node is recorded by hand; otherwise missed()
      // would report it whenever it holds an attribute.
      reached_.insert(setting.node());
      read(setting.Get_IPDialer());
      read(setting.Get_IPAccount());
    }
    // A single element and not a list, but it has events of its own.
    withEvents(panel.Get_OffPremisesDefault());
    read(panel.Get_Modem());
    read(panel.Get_TCPIP());
    read(panel.Get_ComPort());
    read(panel.Get_Receiver());
    read(panel.Get_Printer());
    for (const auto& event :
         items(panel.Get_SystemEvents(), &TXMLSystemEventsType::Get_SystemEvent))
      withEvents(event);
    for (const auto& annunciator :
         items(panel.Get_Annunciators(), &TXMLAnnunciatorsType::Get_Annunciator))
      read(annunciator);
    for (const auto& group :
         items(panel.Get_Correlations(), &TXMLCorrelationsType::Get_Correlation))
      withEvents(group);
    for (const auto& key : items(panel.Get_UserKeys(), &TXMLUserKeysType::Get_UserKey)) read(key);
    // The loops are the deepest branch: each holds detectors and modules, and these hold events.
    // The loops of a new document have neither, so the inner passes then run zero times.
    for (const auto& loop : items(panel.Get_Devices().Get_Loops(), &TXMLLoopsType::Get_Loop)) {
      read(loop);
      for (const auto& detector : items(loop.Get_Detectors(), &TXMLDetectorsType::Get_Detector))
        withEvents(detector, detectorAttributes());
      for (const auto& module : items(loop.Get_Modules(), &TXMLModulesType::Get_Module))
        withEvents(module, moduleAttributes());
    }
  }

  // The elements holding attributes that the walk did not reach.
  QStringList missed(pugi::xml_node root) const {
    QStringList missed;
    // A lambda cannot call itself by name, so it receives itself as the first argument. The return
    // type is written out because the recursive call needs it before the body is finished.
    const auto visit = [&](auto&& self, pugi::xml_node node) -> void {
      // Elements without attributes are passed over, since there is nothing in them to read. The
      // result holds tag names, so two missed zones would appear as the same name twice.
      if (node.first_attribute() && !reached_.count(node)) missed << node.name();
      for (pugi::xml_node child : node.children()) self(self, child);
    };
    visit(visit, root);
    return missed;
  }

 private:
  // Turns any list with Count() and a getter by position into a vector for range loops. Item is
  // deduced from the getter's return type, and an empty list gives an empty vector.
  template <class List, class Item>
  static std::vector<Item> items(const List& list, Item (List::*get)(int) const) {
    std::vector<Item> all;
    for (int i = 0; i < list.Count(); ++i) all.push_back((list.*get)(i));
    return all;
  }

  // Table can be any range of rows with a name and a getter. The stored attributes are checked
  // before the getters run, because a getter may add to the ones it is checked against.
  template <class Element, class Table>
  void read(const Element& element, const Table& table) {
    reached_.insert(element.node());
    const std::string tag = element.node().name();
    // Every stored attribute has its getter.
    for (pugi::xml_attribute stored : element.node().attributes()) {
      // Compares the characters, not the pointers, and minds upper and lower case.
      const bool declared = std::any_of(table.begin(), table.end(), [&](const auto& row) {
        return std::strcmp(row.name, stored.name()) == 0;
      });
      EXPECT_TRUE(declared) << tag << " has no getter of " << stored.name();
    }
    // Strict getters throw on a missing or empty value, so this also requires a new document to
    // fill in what they read. A failure is labelled with tag and name, as in ComPort.Baud.
    for (const auto& row : table)
      EXPECT_EQ(errorText([&] { (element.*row.get)(); }), "(no error)") << tag << "." << row.name;
  }
  // Picks the table by the static type of the element.
  template <class Element>
  void read(const Element& element) {
    read(element, attributes<Element>());
  }

  // The pack holds either nothing or one table. A zone passes none and gets the table of its
  // class; a detector passes its own. The events below use the table of their class in both cases.
  template <class Element, class... Table>
  void withEvents(const Element& element, const Table&... table) {
    read(element, table...);
    for (const auto& event : items(element.Get_Events(), &TXMLEventsType::Get_Event)) read(event);
  }

  // Nodes are compared by identity, so two elements with equal names and attributes still count as
  // two.
  std::set<pugi::xml_node> reached_;
};

}  // namespace

// A new panel document read whole through its bindings comes back from saving as it was,
// with only the attribute that reads add: the IP accounts' Enabled.
TEST(VexoPanelDocument, EveryAttributeSurvivesReadSaveAndOpen) {
  TempHome home;
  const auto panel = LoadVexoPanel(
      writeFile(home, "Panel.XML", NewVexoPanelDocument("Lobby", "Tarn64").toLatin1()));
  // Taken before the walk, whose reads change the tree. Latin-1 maps each byte to one character,
  // so comparing as text loses nothing.
  QString expected = QString::fromLatin1(panel.OwnerDocument().toBytes());
  // The count guards the replacement below: if the pattern matched nothing, the expected text
  // would silently stay as it was. The class in brackets keeps a match inside one tag.
  const qsizetype enabled = expected.count(QRegularExpression("<IPAccount [^>]*/>"));
  // Puts back the captured start of the tag and sets the empty attribute behind the others, where
  // an attribute added by a read ends up.
  expected.replace(QRegularExpression("(<IPAccount [^>]*)/>"), "\\1 Enabled=\"\"/>");
  EXPECT_EQ(enabled, 8);

  // Constructing the object does the reading, so this line must stand before the save for the
  // added attributes to reach the file.
  const ReadEverything walk(panel);
  EXPECT_EQ(walk.missed(panel.node()), QStringList());

  // The text compared comes from the reopened document, so a loss in saving or in loading shows
  // alike.
  const auto again = LoadVexoPanel(saved(panel));
  EXPECT_EQ(QString::fromLatin1(again.OwnerDocument().toBytes()), expected);
}
