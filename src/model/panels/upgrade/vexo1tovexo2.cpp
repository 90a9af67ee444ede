/*
 * Rewrites a panel document of data version 1 into version 2 in place. The group sets of zones,
 * system events, NAC zones, detectors and modules are turned from decimal into hexadecimal first,
 * because the user key conversion near the end adds its bits to those same sets. The two UserKey
 * entries have to be appended before UserKeyConversion is built, which refuses a document with
 * fewer than two. The saving comes last, so an error raised on the way leaves the file as it was.
 */
#include <QtGlobal>

#include "documents/vexo/correlations.h"
#include "foundation/bits/bitarrayhelper.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/upgrade/converterdoc.h"
#include "model/panels/upgrade/vexoconverters.h"

using namespace vexoupgrade;

namespace {

constexpr int kCorrelationBits = 199;
constexpr int kCorrelationGroups = 199;
const Notification kDisable{"Disable", "Yes", "Yes", "255", "Account_1", "570"};
const Notification kLatchedActive{"Active", "No", "No", "255", "Account_1", "140"};

// The single group set of version 1 (a decimal number) becomes the input set, or the output
// set of an element that drives outputs; the other sets start empty.
void convertCorrelationSets(pugi::xml_node element, bool output) {
  // An element without ActiveCorrelation keeps the empty text written here as its one group set,
  // while the other two sets end as 0.
  for (const char* name : {"CorrelationIN1", "CorrelationIN2", "CorrelationOUT"})
    setAttr(element, name, QString());
  if (hasAttr(element, "ActiveCorrelation")) {
    bool ok = false;
    // Empty text fails the conversion just as non-numeric text does, and both end the whole step.
    const qint64 groups = attr(element, "ActiveCorrelation").trimmed().toLongLong(&ok);
    if (!ok) {
      throw QuenbyError(QStringLiteral("'%1' is not a valid integer value (ActiveCorrelation)")
                            .arg(attr(element, "ActiveCorrelation")));
    }
    // The number is read as signed and reinterpreted as unsigned, so a set that uses the top bit
    // survives: 10 becomes A, and -1 becomes sixteen F digits.
    setAttr(element, "CorrelationIN1",
            QString::number(static_cast<quint64>(groups), 16).toUpper());
  }
  setAttr(element, "CorrelationIN2", QStringLiteral("0"));
  setAttr(element, "CorrelationOUT", QStringLiteral("0"));
  removeAttr(element, "ActiveCorrelation");
  // The groups were put into CorrelationIN1 above and move over as a whole: with ActiveCorrelation
  // 10, an output element ends with CorrelationOUT A and CorrelationIN1 0.
  if (output) {
    setAttr(element, "CorrelationOUT", attr(element, "CorrelationIN1"));
    setAttr(element, "CorrelationIN1", QStringLiteral("0"));
  }
}

// Relay bases followed the local alarm, the pre-alarm or the verification; one option now.
void convertFollowOption(pugi::xml_node detector) {
  QString option = QStringLiteral("Follow_None");
  // The tests overwrite one another, so the last match wins: verification beats pre-alarm, which
  // beats the local alarm. A base that is not a relay gets Follow_None whatever its flags say.
  if (attr(detector, "BaseType") == QLatin1String("Relay")) {
    if (attr(detector, "FollowLocalAlarm") == QLatin1String("Yes"))
      option = QStringLiteral("Follow_Alarm");
    if (attr(detector, "FollowPreAlarm") == QLatin1String("Yes"))
      option = QStringLiteral("Follow_Alarm_PreAlarm");
    if (attr(detector, "FollowVerification") == QLatin1String("Yes"))
      option = QStringLiteral("Follow_Alarm_Verify");
  }
  setAttr(detector, "FollowOption", option);
  setAttr(detector, "Latched", QStringLiteral("No"));
  for (const char* name : {"FollowLocalAlarm", "FollowVerification", "FollowPreAlarm"})
    removeAttr(detector, name);
}

// Adds one bit to a set and writes it back with the bits it already had. The text must be
// hexadecimal by now, so an element has to go through convertCorrelationSets first.
void setBit(pugi::xml_node element, const char* name, int bit) {
  TBitArrayHelper bits(attr(element, name), kCorrelationBits);
  bits.SetBit(bit, true);
  setAttr(element, name, bits.HexValue());
}

// Version 1 named the user keys an element answers to (1, 2 or 3 for both) and one of four
// functions; version 2 reaches the keys through correlation bits 32 to 35 and function codes.
class UserKeyConversion {
 public:
  // Takes the enabled flags as version 1 left them, before finish overwrites both. The keys are
  // the first two UserKey elements by position; their Id is not looked at.
  explicit UserKeyConversion(pugi::xml_node root)
      : key1Enabled_(attr(root, "UserKey1Enabled") == QLatin1String("Yes")),
        key2Enabled_(attr(root, "UserKey2Enabled") == QLatin1String("Yes")) {
    const std::vector<pugi::xml_node> keys = children(root.child("UserKeys"), "UserKey");
    if (keys.size() < 2) throw QuenbyError(QStringLiteral("List index out of bounds (1)"));
    key1_ = keys[0];
    key2_ = keys[1];
  }

  // UserKey is read again after the conversion, so an element that was cleared to 0 counts for
  // neither key, and one that still holds 3 counts for both.
  void convert(pugi::xml_node element, bool output) {
    convertElement(element, output);
    const int key = intAttrOrZero(element, "UserKey");
    usesKey1_ = usesKey1_ || key == 1 || key == 3;
    usesKey2_ = usesKey2_ || key == 2 || key == 3;
  }

  // The panel enables the keys that a converted element still uses.
  void finish(pugi::xml_node root) const {
    setAttr(root, "UserKey1Enabled", usesKey1_ ? QStringLiteral("Yes") : QStringLiteral("No"));
    setAttr(root, "UserKey2Enabled", usesKey2_ ? QStringLiteral("Yes") : QStringLiteral("No"));
  }

 private:
  static void clear(pugi::xml_node element) {
    setAttr(element, "UserKey", QStringLiteral("0"));
    setAttr(element, "UserKeyFunction", QStringLiteral("17"));
  }

  // Works in two stages: first the correlation bits that link the element and its keys, then the
  // function codes. An element with a function outside 0 to 3, without a key, or on a panel with
  // both keys disabled is cleared before a bit is set.
  void convertElement(pugi::xml_node element, bool output) const {
    const int function = intAttrOrZero(element, "UserKeyFunction");
    if (function < 0 || function > 3) return clear(element);
    const int key = intAttrOrZero(element, "UserKey");
    if (key <= 0 || !(key1Enabled_ || key2Enabled_)) return clear(element);

    // Key 1 answers through bit 32 (inputs) or 33 (outputs), key 2 through 34 or 35.
    const char* set = output ? "CorrelationOUT" : "CorrelationIN1";
    // An output element with key 3, for example, gets bits 33 and 35 in CorrelationOUT; key 1 gets
    // bit 33 and key 2 bit 35 in CorrelationDevices.
    const int offset = output ? 1 : 0;
    if (key == 1 || key == 3) {
      setBit(element, set, 32 + offset);
      setBit(key1_, "CorrelationDevices", 32 + offset);
    }
    if (key == 2 || key == 3) {
      setBit(element, set, 34 + offset);
      setBit(key2_, "CorrelationDevices", 34 + offset);
    }

    const QString keyText = attr(element, "UserKey");
    // A null function leaves that key as it is. The two keys are shared by the whole panel, so an
    // element converted later overwrites the function an earlier one gave them.
    const auto apply = [&](const char* code, const char* key1Function,
                           const char* key2Function) {
      setAttr(element, "UserKeyFunction", QString::fromLatin1(code));
      if (key1Function) setAttr(key1_, "UserKeyFunction", QString::fromLatin1(key1Function));
      if (key2Function) setAttr(key2_, "UserKeyFunction", QString::fromLatin1(key2Function));
    };
    // Both keys must be enabled for the combined codes. Function 1 with key 3 gives the element
    // code 35, key 1 Activate and key 2 Disable.
    if (keyText == QLatin1String("3") && key1Enabled_ && key2Enabled_) {
      switch (function) {
        case 0: return apply("51", "Disable", "Disable");
        case 1: return apply("35", "Activate", "Disable");
        case 2: return apply("50", "Disable", "Activate");
        default: return apply("34", "Activate", "Activate");
      }
    }
    switch (function) {
      case 0:
        if (keyText == QLatin1String("1") && key1Enabled_) return apply("49", "Disable", nullptr);
        if (keyText == QLatin1String("2") && key2Enabled_) return apply("19", nullptr, "Disable");
        return clear(element);
      case 1:
        if (key1Enabled_) return apply("33", "Activate", nullptr);
        return clear(element);
      case 2:
        if (key2Enabled_) return apply("18", nullptr, "Activate");
        return clear(element);
      default:
        return;
    }
  }

  bool key1Enabled_;
  bool key2Enabled_;
  pugi::xml_node key1_;
  pugi::xml_node key2_;
  bool usesKey1_ = false;
  bool usesKey2_ = false;
};

}  // namespace

void TVexo1ToVexo2::Execute() {
  const vexodoc::TXMLVexoPanelType& panel = fXMLVexoPanel;
  const pugi::xml_node root = panel.node();
  setAttr(root, "InSuiteAutoSignalSilenceTimer", QStringLiteral("10"));

  const std::vector<pugi::xml_node> zones = children(root.child("Zones"), "Zone");
  const std::vector<pugi::xml_node> nacZones = children(root.child("NACZones"), "NACZone");
  for (const pugi::xml_node nac : nacZones) {
    const QString type = attr(nac, "NACType");
    if (type == QLatin1String("Sorvane_Audible_Visual_Silence") ||
        type == QLatin1String("Sorvane_Audio_Visual_Silence"))
      setAttr(nac, "NACType", QStringLiteral("Sorvane_Audible_Visible_Silence"));
  }

  // Correlation sets.
  for (const pugi::xml_node zone : zones) convertCorrelationSets(zone, false);
  for (const pugi::xml_node event : children(root.child("SystemEvents"), "SystemEvent"))
    convertCorrelationSets(event, false);
  for (const pugi::xml_node nac : nacZones) convertCorrelationSets(nac, true);
  for (const pugi::xml_node loop : loops(panel)) {
    for (const pugi::xml_node detector : detectors(loop)) convertCorrelationSets(detector, false);
    for (const pugi::xml_node module : modules(loop))
      convertCorrelationSets(module, isOutputModule(module));
  }

  // The groups: timing and silencing settings, a Disable notification, and 199 of them.
  const vexodoc::TXMLCorrelationsType correlations = panel.Get_Correlations();
  // Runs before FillCorrelations, so the loop reaches just the groups the document already had.
  for (int i = 0, count = correlations.Count(); i < count; ++i) {
    const vexodoc::TXMLCorrelationType correlation = correlations.Get_Correlation(i);
    correlation.Set_ActivationCount(QStringLiteral("1"));
    correlation.Set_Delay(QStringLiteral("0"));
    correlation.Set_InSuiteSignalSilence(QStringLiteral("False"));
    appendNotification(correlation.Get_Events(), kDisable);
  }
  vexodoc::FillCorrelations(correlations, kCorrelationGroups);

  insertSystemEvent(panel, 47, QStringLiteral("3028"),
                    TranslateString(QStringLiteral("Outputs Are Latched")), {kLatchedActive});

  const std::vector<pugi::xml_node> loopList = loops(panel);
  // The position in the list decides, not an attribute of the loop; loops after the second get no
  // FastGroupRange here.
  for (size_t position = 0; position < loopList.size(); ++position) {
    if (position == 0) setAttr(loopList[position], "FastGroupRange", QStringLiteral("None"));
    if (position == 1) setAttr(loopList[position], "FastGroupRange", QStringLiteral("1To25"));
    for (const pugi::xml_node detector : detectors(loopList[position]))
      convertFollowOption(detector);
  }

  const vexodoc::TXMLUserKeysType keys = panel.Get_UserKeys();
  // The zero CorrelationDevices is the set setBit adds to below, and None stays as the function of
  // a key that no element claims.
  for (const char* id : {"1", "2"}) {
    const vexodoc::TXMLUserKeyType key = keys.Add();
    key.Set_Id(QString::fromLatin1(id));
    key.Set_UserKeyFunction(QStringLiteral("None"));
    key.Set_CorrelationGroups(QStringLiteral("0"));
    key.Set_CorrelationDevices(QStringLiteral("0"));
  }

  UserKeyConversion userKeys(panel.node());
  for (const pugi::xml_node loop : loops(panel)) {
    for (const pugi::xml_node detector : detectors(loop)) userKeys.convert(detector, false);
    for (const pugi::xml_node module : modules(loop))
      userKeys.convert(module, isOutputModule(module));
  }
  // These lists were collected at the start. A node is a handle into the tree, so the sets
  // converted since then are what is seen here.
  for (const pugi::xml_node zone : zones) userKeys.convert(zone, false);
  for (const pugi::xml_node nac : nacZones) userKeys.convert(nac, true);
  userKeys.finish(panel.node());

  finish();
}
