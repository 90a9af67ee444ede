// Every key table of the panels' bridges, checked against both of its ends: each key must be a
// name that a property object of the table's classes relays (compared exactly, as the bridges
// compare), and each attribute an attribute of every element the table is applied to. A key
// nobody relays, or an attribute the element does not have, would otherwise show only as a
// setting that silently never reaches the document.

#include <gtest/gtest.h>

#include <QSet>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "documents/brell/brellpanel.h"
#include "documents/korr/korrpanel.h"
#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexopanelextension.h"
#include "documents/xml/xmldocument.h"
#include "foundation/quenbyerror.h"
#include "model/panels/conventional/convbridgekeys.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/conv/propdialer.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/conv/propzones.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

struct PropClass {
  const char* name;
  const TPropTable* props;
};
struct Element {
  const char* name;
  const XmlAttrTable* attributes;
};

#define PROP_CLASS(Class) \
  PropClass { #Class, &Class::StaticProps() }
#define ELEMENT(Type) \
  Element { #Type, &XmlAttributes < Type>() }

// One key table as the panels use it: the objects that relay through it and the elements it
// reads and writes.
struct BridgeTableUse {
  const char* name;
  std::span<const TBridgeKey> keys;
  std::vector<PropClass> classes;
  std::vector<Element> elements;
  // Keys the objects relay besides their published properties' names.
  QSet<QString> (*publicKeys)() = nullptr;
};

void PrintTo(const BridgeTableUse& use, std::ostream* out) { *out << use.name; }

// Keys of a name list that no object of the table's classes relays, and why each stays.
struct Unrelayed {
  const char* table;
  const char* key;
};
constexpr Unrelayed kUnrelayed[] = {
    // The PANEL name list holds Date; the panel object has no such setting.
    {"VexoPanel", "Date"},
    // The dialer shares its name list with the modem connection. These Dialer attributes are no
    // setting of the addressable panel's dialer: the phone, call-back and refresh settings are
    // the modem object's, the swinger shut-down count is the off-premises defaults'.
    {"VexoDialer", "Phone_Number"},
    {"VexoDialer", "CallBack_Enable"},
    {"VexoDialer", "CallBack_Number"},
    {"VexoDialer", "Swinger_Shutdown"},
    {"VexoDialer", "Refresh_Rate"},
    // The account relays its restoration setting as Send_Restoral; the list also takes the IP
    // accounts' name for the same attribute.
    {"VexoAccount", "Account_Restoration"},
    // The off-premises defaults answer fixed message lines whatever is written; the object
    // has none.
    {"VexoOffPremisesDefault", "Message_Line_1"},
    {"VexoOffPremisesDefault", "Message_Line_2"},
    // A user key's number is read-only in the document; the object keeps it as UserKeyNumber.
    {"VexoUserKey", "Id"},
};

bool isUnrelayed(const char* table, const QString& key) {
  for (const Unrelayed& u : kUnrelayed)
    if (QLatin1String(u.table) == QLatin1String(table) && key == QLatin1String(u.key)) return true;
  return false;
}

// The name the bridge receives is the relayed name, letter case included.
bool relays(const PropClass& cls, const QString& key) {
  for (const TPropDesc& desc : cls.props->entries())
    if (desc.relay == key) return true;
  return false;
}

// The keys under which a device relays its public values (the mapping, diagnostic and catalogue
// values the inspector never shows), as its setters relay them.
QSet<QString> devicePublicKeys() {
  TPropDetector device;
  QSet<QString> keys;
  device.OnSetDetector = [&keys](TPropBase*, int, int, const QString& name, const QString&) {
    keys.insert(name);
    return true;
  };
  for (auto set : {&TPropDevice::setCard_Address,
                   &TPropDevice::setShort_Address,
                   &TPropDevice::setFamily_Type,
                   &TPropDevice::setHardware_Type,
                   &TPropDevice::setPersonality,
                   &TPropDevice::setInput_Type,
                   &TPropDevice::setInput_2_Type,
                   &TPropDevice::setInput_3_Type,
                   &TPropDevice::setTrouble_Type,
                   &TPropDevice::setAlt_Input_Type,
                   &TPropDevice::setAlt_Input_3_Type,
                   &TPropDevice::setAlt_Personality,
                   &TPropDevice::setMod_Timers,
                   &TPropDevice::setNext_Address,
                   &TPropDevice::setLevel,
                   &TPropDevice::setM_Link_Id,
                   &TPropDevice::setNode_Type,
                   &TPropDevice::setDirty,
                   &TPropDevice::setCoLifeTime,
                   &TPropDevice::setDevTypeListID,
                   &TPropDevice::setDependentAddress,
                   &TPropDevice::setNumberAddresses,
                   &TPropDevice::setPanelModelID,
                   &TPropDevice::setModelID,
                   &TPropDevice::setParent_Address,
                   &TPropDevice::setChild_Address,
                   &TPropDevice::setStart_Address,
                   &TPropDevice::setMapping_Message_Counter,
                   &TPropDevice::setResponse_Current,
                   &TPropDevice::setDaily_Retries,
                   &TPropDevice::setHourly_Retries})
    (device.*set)(0);
  device.setInternal_Trouble_Bits(0);
  device.setState_Bits(0);
  device.setProduction_Date(0);
  device.setMaintenance_Date(0);
  for (auto set :
       {&TPropDevice::setMapped, &TPropDevice::setVerified, &TPropDevice::setBalanced,
        &TPropDevice::setCommunicating, &TPropDevice::setProgrammed, &TPropDevice::setEol_Anchor})
    (device.*set)(TNoYes::No);
  device.setIsInput(false);
  device.setIsOutput(false);
  return keys;
}

std::vector<BridgeTableUse> allTables() {
  namespace vb = vexobridge;
  namespace cb = convbridge;
  using namespace vexodoc;
  return {
      // ---- Addressable panel ----
      {"VexoPanel", vb::kPanel.Keys(), {PROP_CLASS(TPropVexoPanel)}, {ELEMENT(TXMLVexoPanelType)}},
      {"VexoContact",
       vb::kContact.Keys(),
       {PROP_CLASS(TPropPanelContact)},
       {ELEMENT(TXMLContactType)}},
      {"VexoComment",
       vb::kComment.Keys(),
       {PROP_CLASS(TPropPanelContact)},
       {ELEMENT(TXMLCommentType)}},
      {"VexoDialer", vb::kDialer.Keys(), {PROP_CLASS(TPropVexoDialer)}, {ELEMENT(TXMLDialerType)}},
      {"VexoModem", vb::kModem.Keys(), {PROP_CLASS(TPropVexoCUDialer)}, {ELEMENT(TXMLModemType)}},
      {"VexoAccount",
       vb::kAccount.Keys(),
       {PROP_CLASS(TPropVexoAccount)},
       {ELEMENT(TXMLAccountType)}},
      {"VexoIPDialer",
       vb::kIPDialer.Keys(),
       {PROP_CLASS(TPropVexoIPDialer)},
       {ELEMENT(TXMLIPDialerType)}},
      {"VexoIPAccount",
       vb::kIPAccount.Keys(),
       {PROP_CLASS(TPropVexoIPAccount)},
       {ELEMENT(TXMLIPAccountType)}},
      {"VexoTCPIP", vb::kTCPIP.Keys(), {PROP_CLASS(TPropTCPIP)}, {ELEMENT(TXMLTCPIPType)}},
      {"VexoComPort",
       vb::kComPort.Keys(),
       {PROP_CLASS(TPropVexoComPort)},
       {ELEMENT(TXMLComPortType)}},
      {"VexoPrinter",
       vb::kPrinter.Keys(),
       {PROP_CLASS(TPropVexoPrinter)},
       {ELEMENT(TXMLPrinterType)}},
      {"VexoAnnunciator",
       vb::kAnnunciator.Keys(),
       {PROP_CLASS(TPropVexoAnnunciator)},
       {ELEMENT(TXMLAnnunciatorType)}},
      {"VexoLoop", vb::kLoop.Keys(), {PROP_CLASS(TPropVexoLoop)}, {ELEMENT(TXMLLoopType)}},
      {"VexoNACZone",
       vb::kNACZone.Keys(),
       {PROP_CLASS(TPropVexoNACZone)},
       {ELEMENT(TXMLNACZoneType)}},
      {"VexoEvent",
       vb::kEvent.Keys(),
       {PROP_CLASS(TPropVexoEvent)},
       {ELEMENT(TXMLSystemEventType)}},
      {"VexoOffPremisesDefault",
       vb::kOffPremisesDefault.Keys(),
       {PROP_CLASS(TPropVexoOffPremiseDefaults)},
       {ELEMENT(TXMLOffPremisesDefaultType)}},
      {"VexoZone", vb::kZone.Keys(), {PROP_CLASS(TPropVexoZone)}, {ELEMENT(TXMLZoneType)}},
      {"VexoZoneName",
       vb::kZoneName.Keys(),
       {PROP_CLASS(TPropVexoZone)},
       {ELEMENT(TXMLZoneType), ELEMENT(vexoextdoc::TXMLZoneType)}},
      {"VexoCorrelation",
       vb::kCorrelation.Keys(),
       {PROP_CLASS(TPropVexoCorrelation)},
       {ELEMENT(TXMLCorrelationType)}},
      {"VexoCorrelationName",
       vb::kCorrelationName.Keys(),
       {PROP_CLASS(TPropVexoCorrelation)},
       {ELEMENT(TXMLCorrelationType), ELEMENT(vexoextdoc::TXMLCorrelationType)}},
      {"VexoUserKey", vb::kUserKey.Keys(), {PROP_CLASS(TPropUserKey)}, {ELEMENT(TXMLUserKeyType)}},
      {"VexoNotification",
       vb::kNotification.Keys(),
       {PROP_CLASS(TPropNotification)},
       {ELEMENT(TXMLEventType)}},
      // ---- Addressable devices ----
      {"VexoDevice",
       vb::kDevice.Keys(),
       {PROP_CLASS(TPropDetector), PROP_CLASS(TPropModule)},
       {ELEMENT(TXMLDetectorType), ELEMENT(TXMLModuleType)},
       devicePublicKeys},
      {"VexoDetectorOnly",
       vb::kDetectorOnly.Keys(),
       {PROP_CLASS(TPropDetector)},
       {ELEMENT(TXMLDetectorType)}},
      // ---- Conventional panels ----
      {"BrellPanel",
       cb::kBrellPanelKeys,
       {PROP_CLASS(TPropPanel)},
       {ELEMENT(brelldoc::TXMLPanelType)}},
      {"KorrPanel",
       cb::kKorrPanelKeys,
       {PROP_CLASS(TPropKorrPanel)},
       {ELEMENT(korrdoc::TXMLPanelType)}},
      {"ConvContact",
       cb::kContactKeys,
       {PROP_CLASS(TPropPanelContact)},
       {ELEMENT(convdoc::TXMLContactType)}},
      {"ConvComment",
       cb::kCommentKeys,
       {PROP_CLASS(TPropPanelContact)},
       {ELEMENT(convdoc::TXMLCommentType)}},
      {"ConvLineTiming",
       cb::kLineTimingKeys,
       {PROP_CLASS(TPropDialerConfig), PROP_CLASS(TPropKorrDialerConfig),
        PROP_CLASS(TPropConvKorrDialerConfig)},
       {ELEMENT(convdoc::TXMLAdvancedConfigurationType),
        ELEMENT(brelldoc::TXMLKorrAdvancedConfigurationType)}},
      {"BrellDialer",
       cb::kBrellDialerKeys,
       {PROP_CLASS(TPropDialer)},
       {ELEMENT(brelldoc::TXMLDialerType)}},
      {"KorrDialer",
       cb::kKorrDialerKeys,
       {PROP_CLASS(TPropKorrDialer)},
       {ELEMENT(korrdoc::TXMLDialerType)}},
      // A Brell panel's own dialer object writes here too while its dialer model is the Korr one.
      {"BrellAttachedKorrDialer",
       cb::kAttachedKorrDialerKeys,
       {PROP_CLASS(TPropDialer), PROP_CLASS(TPropConvKorrDialer)},
       {ELEMENT(brelldoc::TXMLKorrDialerType)}},
      {"ConvAccount",
       cb::kAccountKeys,
       {PROP_CLASS(TPropAccount), PROP_CLASS(TPropKorrAccount),
        PROP_CLASS(TPropConvKorrDialerAccount)},
       {ELEMENT(convdoc::TXMLAccountType), ELEMENT(brelldoc::TXMLKorrAccountType)}},
      {"BrellNACZone",
       cb::kBrellNACZoneKeys,
       {PROP_CLASS(TPropNACZone), PROP_CLASS(TPropNAC3Zone)},
       {ELEMENT(convdoc::TXMLNACZoneType)}},
      {"KorrNACZone",
       cb::kKorrNACZoneKeys,
       {PROP_CLASS(TPropKorrNACZone)},
       {ELEMENT(convdoc::TXMLNACZoneType)}},
      {"BrellIDCZone",
       cb::kBrellIDCZoneKeys,
       {PROP_CLASS(TPropIDCZone)},
       {ELEMENT(brelldoc::TXMLIDCZoneType)}},
      {"KorrIDCZone",
       cb::kKorrIDCZoneKeys,
       {PROP_CLASS(TPropKorrIDCZone)},
       {ELEMENT(korrdoc::TXMLIDCZoneType)}},
      {"BrellEvent",
       cb::kEventKeys,
       {PROP_CLASS(TPropIDCEvent), PROP_CLASS(TPropNACEvent)},
       {ELEMENT(brelldoc::TXMLIDCEventType), ELEMENT(brelldoc::TXMLNACEventType)}},
      {"BrellSystemEvent",
       cb::kSystemEventKeys,
       {PROP_CLASS(TPropSystemEvent)},
       {ELEMENT(brelldoc::TXMLSystemEventType)}},
      {"ActRestoreEvent",
       cb::kActRestoreEventKeys,
       {PROP_CLASS(TPropKorrIDCEvent), PROP_CLASS(TPropKorrNACEvent)},
       {ELEMENT(brelldoc::TXMLKorrIDCEventType), ELEMENT(brelldoc::TXMLKorrNACEventType),
        ELEMENT(korrdoc::TXMLIDCEventType), ELEMENT(korrdoc::TXMLNACEventType)}},
      {"ActRestoreSystemEvent",
       cb::kActRestoreSystemEventKeys,
       {PROP_CLASS(TPropKorrSystemEvent)},
       {ELEMENT(brelldoc::TXMLKorrSystemEventType), ELEMENT(korrdoc::TXMLSystemEventType)}},
      {"BrellRestore",
       cb::kRestoreKeys,
       {PROP_CLASS(TPropRestoreEvent)},
       {ELEMENT(brelldoc::TXMLRestoreType)}},
      {"ConvRemoteModule",
       cb::kRemoteModuleKeys,
       {PROP_CLASS(TPropRemoteModule)},
       {ELEMENT(convdoc::TXMLPeripheralsType)}},
  };
}

class BridgeTable : public testing::TestWithParam<BridgeTableUse> {};

TEST_P(BridgeTable, EachKeyIsRelayedByItsObjectsAndEachAttributeIsOnItsElements) {
  const BridgeTableUse& use = GetParam();
  ASSERT_FALSE(use.keys.empty());
  const QSet<QString> publicKeys = use.publicKeys ? use.publicKeys() : QSet<QString>();
  QSet<QString> seen;
  for (const TBridgeKey& entry : use.keys) {
    const QString key = QLatin1String(entry.key);
    SCOPED_TRACE(std::string(use.name) + " key " + entry.key);
    EXPECT_FALSE(seen.contains(key)) << "the key is in the table twice";
    seen.insert(key);

    bool relayed = use.publicKeys && publicKeys.contains(key);
    for (const PropClass& cls : use.classes) relayed = relayed || relays(cls, key);
    std::string classes;
    for (const PropClass& cls : use.classes) classes += std::string(" ") + cls.name;
    if (isUnrelayed(use.name, key)) {
      EXPECT_FALSE(relayed) << "listed as relayed by none of" << classes << ", yet it is";
    } else {
      EXPECT_TRUE(relayed) << "no property of" << classes << " relays it";
    }

    if (entry.conversion == TBridgeConversion::Fixed) continue;
    for (const Element& element : use.elements)
      EXPECT_NE(element.attributes->find(QLatin1String(entry.attribute)), nullptr)
          << entry.attribute << " is no attribute of " << element.name;
  }
}

// An element of the table's attributes, each holding a text of its own: "1<i>" for the i-th
// (digits, so that number attributes convert; a child element for a child's text).
XmlElement filledElement(const XmlAttrTable& attributes) {
  const XmlDocumentPtr document = XmlDocument::create();
  pugi::xml_node node = document->dom().append_child("Element");
  int i = 0;
  for (const XmlAttrSpec& spec : attributes.entries()) {
    const std::string text = "1" + std::to_string(i++);
    if (spec.read.mode == XmlReadMode::ChildText)
      node.append_child(spec.name).text().set(text.c_str());
    else if (!node.attribute(spec.name))
      node.append_attribute(spec.name).set_value(text.c_str());
  }
  return XmlElement(document, node);
}

// What a read gives, or that it failed.
template <class Read>
std::string outcome(Read read) {
  try {
    return read().toStdString();
  } catch (const QuenbyError& error) {
    return "error: " + error.text().toStdString();
  }
}

// The bridge finds each key exactly (letter case included) and reads and writes the very
// attribute its entry names, in every element the table is applied to (one table goes through
// several attribute tables), as the look-up of the attribute by its name does.
TEST_P(BridgeTable, EachKeyReadsAndWritesTheAttributeItsEntryNames) {
  const BridgeTableUse& use = GetParam();
  const TBridgeTable table(use.keys);
  for (const TBridgeKey& entry : use.keys) {
    const QString key = QLatin1String(entry.key);
    SCOPED_TRACE(std::string(use.name) + " key " + entry.key);
    EXPECT_EQ(table.Find(key), &entry);
    for (const QString& other : {key.toLower(), key.toUpper(), key + u'_', key.chopped(1)}) {
      const TBridgeKey* expected = nullptr;
      for (const TBridgeKey& each : use.keys)
        if (other == QLatin1String(each.key)) expected = &each;
      EXPECT_EQ(table.Find(other), expected) << other.toStdString();
    }
  }
  EXPECT_EQ(table.Find(QString()), nullptr);

  // Twice over, so that the second round goes through what the first one resolved.
  for (int round = 0; round < 2; ++round) {
    for (const Element& element : use.elements) {
      const XmlElement byKey = filledElement(*element.attributes);
      const XmlElement byName = filledElement(*element.attributes);
      for (const TBridgeKey& entry : use.keys) {
        SCOPED_TRACE(std::string(use.name) + " key " + entry.key + " in " + element.name);
        const QString key = QLatin1String(entry.key);
        const QString attribute = QLatin1String(entry.attribute);
        const bool fixed = entry.conversion == TBridgeConversion::Fixed;
        EXPECT_EQ(outcome([&] {
                    QString text;
                    EXPECT_TRUE(table.Read(byKey, *element.attributes, key, text));
                    return text;
                  }),
                  outcome([&] {
                    return fixed ? QString::fromLatin1(entry.fixed)
                                 : BridgeReadText(entry, attributeByName(byName,
                                                                         *element.attributes,
                                                                         attribute));
                  }));
        if (fixed || entry.write != TBridgeWrite::Store) continue;
        const QString written = QStringLiteral("2%1").arg(round);
        // An enciphered text differs at each write: compared deciphered.
        const auto stored = [&](const XmlElement& in) {
          const QString text = attributeByName(in, *element.attributes, attribute);
          return entry.conversion == TBridgeConversion::Cipher ? BridgeReadText(entry, text)
                                                               : text;
        };
        EXPECT_EQ(outcome([&] {
                    table.Write(byKey, *element.attributes, key, written);
                    return stored(byKey);
                  }),
                  outcome([&] {
                    setAttributeByName(
                        byName, *element.attributes, attribute,
                        entry.conversion == TBridgeConversion::Octet
                            ? SetAddressOctet(entry.octet,
                                              attributeByName(byName, *element.attributes,
                                                              attribute),
                                              written)
                            : BridgeStoredText(entry, written));
                    return stored(byName);
                  }));
      }
    }
  }
}

// Each listed exception names a key its table still holds.
TEST(BridgeTables, EveryUnrelayedKeyIsInItsTable) {
  const std::vector<BridgeTableUse> tables = allTables();
  for (const Unrelayed& u : kUnrelayed) {
    bool found = false;
    for (const BridgeTableUse& use : tables)
      if (QLatin1String(use.name) == QLatin1String(u.table))
        for (const TBridgeKey& entry : use.keys) found = found || !std::strcmp(entry.key, u.key);
    EXPECT_TRUE(found) << u.table << " " << u.key;
  }
}

// The NAC circuit's name and the dialer's own AC-fail delay cross between their objects and
// the panel file like every other setting, without showing in the inspector.
TEST(VexoBridges, TheNACNameAndTheDialersACFailDelayReachTheFileThroughTheirObjects) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn254);
  TVexoPanel& panel = *opened.panel;
  const vexodoc::TXMLVexoPanelType document = panel.XMLVexoPanel();
  const vexodoc::TXMLNACZonesType nacs = document.Get_NACZones();

  TPropVexoNACZone* nac = panel.GetPropVexoNACZone(2);
  EXPECT_EQ(nac->Description(), "Description");  // what a new panel file holds
  nac->setDescription("Strobes east");
  EXPECT_EQ(nacs.Get_NACZone(1).Get_NACName(), "Strobes east");
  EXPECT_EQ(nacs.Get_NACZone(0).Get_NACName(), "Description");
  nacs.Get_NACZone(1).Set_NACName("Horns");
  EXPECT_EQ(nac->GetPropValue("Description"), "Horns");
  EXPECT_TRUE(nac->IsHidden("Description"));

  TPropVexoDialer* dialer = panel.PropDialer();
  const QString panelDelay = document.Get_ACFailDelay();
  EXPECT_EQ(dialer->Addr_AC_Fail_Delay(), TAddrACFailDelay::fd6_hours);
  dialer->setAddr_AC_Fail_Delay(TAddrACFailDelay::fd12_hours);
  EXPECT_EQ(document.Get_Dialer().Get_AC_Fail_Delay(), "12_hours");
  EXPECT_EQ(document.Get_ACFailDelay(), panelDelay);
  document.Get_Dialer().Set_AC_Fail_Delay("Off");
  EXPECT_EQ(dialer->GetPropValue("Addr_AC_Fail_Delay"), "fdOff");
  EXPECT_TRUE(dialer->IsHidden("Addr_AC_Fail_Delay"));
}

INSTANTIATE_TEST_SUITE_P(Panels, BridgeTable, testing::ValuesIn(allTables()),
                         [](const testing::TestParamInfo<BridgeTableUse>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

// The attribute a device property is read from as stored alone (two elements storing one text
// there read one value): names read any other way answer none.
TEST(VexoBridges, ADevicePropertyReadAsStoredNamesItsAttribute) {
  const struct {
    bool detector;
    const char* name;
    const char* attribute;  // nullptr: read otherwise
  } cases[] = {
      {true, "Message_Line_1", "MessageLine1"},  // stored under another name
      {false, "Message_Line_1", "MessageLine1"},
      {true, "Sensitivity", "Sensitivity"},      // read with its prefix put back
      {false, "Sensitivity", nullptr},           // only detectors store it
      {true, "Coder1", "Coder1"},
      {true, "Operation", nullptr},              // follows the device type
      {true, "Follow_CO", nullptr},              // follows the model
      {true, "Latched", nullptr},                // a default written back
      {true, "Follow_Option", nullptr},
      {true, "Short_Address", nullptr},          // an empty text reads as zero
      {true, "Message_Line_3", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.detector ? " of a detector" : " of a module"));
    const vexobridge::TStoredDeviceRead read =
        vexobridge::DeviceAttributeReadAsStored(c.detector, QLatin1String(c.name));
    if (!c.attribute) {
      EXPECT_EQ(read.attribute, nullptr);
      continue;
    }
    ASSERT_NE(read.attribute, nullptr);
    EXPECT_STREQ(read.attribute, c.attribute);
    EXPECT_FALSE(read.refusesNonNumbers);  // every device attribute is text in the document
  }
}
