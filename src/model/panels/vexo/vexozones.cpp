// The zones, correlation groups and user keys of an addressable panel: the elements a document
// lacks are filled in, then the objects are created and wired.

#include <utility>

#include "documents/vexo/correlations.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// The notifications of a new zone element.
struct ZoneEvent {
  const char* name;
  const char* ipAccount;
  const char* account;
  const char* cid;
};
constexpr ZoneEvent kZoneEvents[] = {
    {"Active", "255", "Account_1", "110"},
    {"Trouble", "255", "Account_1", "373"},
    {"Disable", "255", "Account_1", "570"},
    {"Pre Alarm", "0", "None", "118"},
    {"Alarm Verify", "0", "None", "118"},
    {"Maintenance Alert", "255", "Account_1", "393"},
    {"Test", "255", "Account_1", "614"},
};

QString defaultZoneName(int number) {
  return TranslateString(QStringLiteral("Zone")) + u' ' + QString::number(number);
}

void addZoneElement(const vexodoc::TXMLZonesType& zones, int number) {
  const QString zero = QStringLiteral("0");
  const vexodoc::TXMLZoneType zone = zones.Add();
  zone.Set_Number(QString::number(number));
  zone.Set_ZoneName(defaultZoneName(number));
  zone.Set_ZoneType(QStringLiteral("Alarm"));
  zone.Set_CorrelationIN1(zero);
  zone.Set_CorrelationIN2(zero);
  zone.Set_CorrelationOUT(zero);
  zone.Set_TroubleCorrelation(zero);
  zone.Set_PreAlarmCorrelation(zero);
  zone.Set_UserKey(zero);
  zone.Set_UserKeyType(QStringLiteral("Devices"));
  zone.Set_UserKeyFunction(zero);
  zone.Set_Coder1(zero);
  zone.Set_Coder2(zero);
  zone.Set_Coder3(zero);
  zone.Set_Coder4(zero);
  zone.Set_MessageLine1(defaultZoneName(number));
  zone.Set_MessageLine2(QString());
  zone.Set_BytePool(QString(96, u'0'));
  const vexodoc::TXMLEventsType events = zone.Get_Events();
  for (const ZoneEvent& entry : kZoneEvents) {
    const vexodoc::TXMLEventType event = events.Add();
    event.Set_Name(QLatin1String(entry.name));
    event.Set_LCD(QStringLiteral("Yes"));
    event.Set_Printer(QStringLiteral("Yes"));
    event.Set_IPAccount(QLatin1String(entry.ipAccount));
    event.Set_Account(QLatin1String(entry.account));
    event.Set_CID(QLatin1String(entry.cid));
  }
}

}  // namespace

void TVexoPanel::CreatePropZones() {
  fPropZones.clear();
  const int count = GetNumZones();
  const vexodoc::TXMLZonesType zones = fXMLVexoPanel.Get_Zones();
  for (int n = 1; n <= count; ++n) {
    if (!fXMLVexoPanelExt.isNull()) {
      const vexoextdoc::TXMLZonesType names = fXMLVexoPanelExt.Get_Zones();
      if (names.Count() < n) {
        const vexoextdoc::TXMLZoneType name = names.Add();
        name.Set_Number(QString::number(n));
        name.Set_ZoneName(defaultZoneName(n));
        fFilledIn = true;
      }
    }
    if (zones.Count() < n) {
      addZoneElement(zones, n);
      fFilledIn = true;
    }

    auto* zone = new TPropVexoZone(this);
    zone->ZoneNum = n;
    wireRelay(zone, this, &TVexoPanel::GetZone, &TVexoPanel::SetZone);
    zone->setObjectName(QStringLiteral("Zone_%1").arg(n));
    // Its notifications are made when first asked for: an open shows few of them.
    wireNotifications(zone, n, &TVexoPanel::GetZoneNotification,
                      &TVexoPanel::SetZoneNotification);
    fPropZones.push_back(zone);
  }
  // What was filled in is kept at once; a document that lacked nothing is left as it is on
  // disk, so that opening a panel writes nothing.
  if (fFilledIn) SavePanel();
}

void TVexoPanel::CreateCorrelations() {
  fCorrelations.clear();
  const int count = GetNumCorrelation() + 1;
  const vexodoc::TXMLCorrelationsType groups = fXMLVexoPanel.Get_Correlations();
  if (groups.Count() < count) fFilledIn = true;
  vexodoc::FillCorrelations(groups, count);
  if (!fXMLVexoPanelExt.isNull()) {
    const vexoextdoc::TXMLCorrelationsType names = fXMLVexoPanelExt.Get_Correlations();
    if (names.Count() < count) fFilledIn = true;
    vexodoc::FillCorrelations(names, count);
  }
  // The objects are made when first asked for: a panel opened only to be read, compared or
  // mapped never asks, and each open of a large panel would make 800 of them.
  fCorrelationsToMake = count;
}

void TVexoPanel::makeCorrelations() {
  const int count = std::exchange(fCorrelationsToMake, 0);
  for (int n = 1; n <= count; ++n) {
    auto* group = new TPropVexoCorrelation(this);
    group->Correlation_Num = n;
    wireRelay(group, this, &TVexoPanel::GetCorrelationData, &TVexoPanel::SetCorrelationData);
    wireNotifications(group, n, &TVexoPanel::GetCorrelationNotification,
                      &TVexoPanel::SetCorrelationNotification);
    fCorrelations.push_back(group);
  }
}

void TVexoPanel::CreateUserKeys() {
  fUserKeys.clear();
  // A document without its user-key elements would lose every write to the keys: the
  // missing ones are added as a new panel has them.
  const vexodoc::TXMLUserKeysType elements = fXMLVexoPanel.Get_UserKeys();
  for (int n = elements.Count() + 1; n <= GetNumUserKey(); ++n) {
    const vexodoc::TXMLUserKeyType element = elements.Add();
    fFilledIn = true;
    element.Set_Id(QString::number(n));
    element.Set_UserKeyFunction(QStringLiteral("None"));
    element.Set_CorrelationGroups(QStringLiteral("0"));
    element.Set_CorrelationDevices(QStringLiteral("0"));
  }
  for (int n = 1; n <= GetNumUserKey(); ++n) {
    auto* key = new TPropUserKey(this);
    key->UserKeyNumber = static_cast<quint8>(n);
    wireRelay(key, this, &TVexoPanel::GetUserKeyData, &TVexoPanel::SetUserKeyData);
    fUserKeys.push_back(key);
  }
}
