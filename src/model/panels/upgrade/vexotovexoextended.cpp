#include <QFileInfo>
#include <QStringList>

#include "documents/loopstatus/loopstatus.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/upgrade/converterdoc.h"
#include "model/panels/upgrade/vexoconverters.h"

using namespace vexoupgrade;

namespace {

const Notification kLoopActive{"Active", "Yes", "Yes", "0", "None", "000"};
const Notification kLoopDisable{"Disable", "Yes", "Yes", "0", "None", "500"};
const Notification kLoopTrouble{"Trouble", "Yes", "Yes", "255", "Account_1", "331"};
const Notification kLoopTroubleLocal{"Trouble", "Yes", "Yes", "0", "None", "331"};

// The notifications of the ten system events of every loop, by kind (ExtendedEventTexts 1 to
// 10: initializing, fault, map fault, interface card fault, unconfigured alarm, unconfigured
// trouble, map mismatch, device limit exceeded, address zero, map in progress).
const std::vector<Notification> kLoopEventRows[] = {
    {kLoopActive},
    {kLoopDisable, kLoopTrouble},
    {kLoopTrouble},
    {kLoopDisable, {"Trouble", "Yes", "Yes", "255", "Account_1", "333"}},
    // The second row is kept in lower case, as earlier releases wrote it.
    {{"Active", "Yes", "Yes", "255", "Account_1", "110"}, {"Disable", "yes", "yes", "0", "None", "500"}},
    {{"Disable", "No", "No", "0", "None", "500"}, {"Trouble", "No", "No", "0", "None", "331"}},
    {kLoopTroubleLocal},
    {kLoopTroubleLocal},
    {kLoopTroubleLocal},
    {kLoopActive},
};

// The four firmware-download events (ExtendedEventTexts 11 to 14: progress, aborted, failed,
// completed).
const Notification kFirmwareRows[] = {
    {"Active", "Yes", "Yes", "0", "None", "000"},
    {"Trouble", "Yes", "Yes", "0", "None", "000"},
    {"Trouble", "Yes", "Yes", "0", "None", "000"},
    {"Trouble", "Yes", "Yes", "0", "None", "000"},
};

void appendLoop(const vexodoc::TXMLVexoPanelType& panel, int number) {
  const vexodoc::TXMLLoopType loop = panel.Get_Devices().Get_Loops().Add();
  loop.Set_Num(QString::number(number));
  loop.Set_Mapping(QStringLiteral("No"));
  loop.Set_LoopClass(QStringLiteral("B"));
  loop.Set_FastGroupRange(QStringLiteral("None"));
  loop.Get_Detectors();
  loop.Get_Modules();
}

// Items written for a panel of two loops carry eight status bytes; the others come empty.
void padLoopStatus(const QString& fileName) {
  if (!QFileInfo::exists(fileName)) return;
  const loopstatusdoc::TXMLLoopStatusType history = loopstatusdoc::LoadLoopStatus(fileName);
  bool padded = false;
  for (int i = 0, count = history.Count(); i < count; ++i) {
    const pugi::xml_node item = history.Get_LoopStatusItem(i).node();
    int attributes = 0;
    for (auto a = item.first_attribute(); a; a = a.next_attribute()) ++attributes;
    if (attributes >= loopstatusdoc::kLoopStatusBytes) continue;
    for (int b = 9; b <= loopstatusdoc::kLoopStatusBytes; ++b) {
      const QByteArray name = "B" + QByteArray::number(b);
      if (!hasAttr(item, name.constData())) setAttr(item, name.constData(), QString());
    }
    padded = true;
  }
  if (padded) history.OwnerDocument().saveToFile();
}

QString frequencyNotice() {
  return TranslateString(QStringList{
      QStringLiteral("Dialer Transmission Test Frequency is converted from"),
      QStringLiteral("days to hours in this version of CU."),
      QStringLiteral("During this conversion to hours, value of Dialer"),
      QStringLiteral("Transmission Test Frequency is not in the range of 0"),
      QStringLiteral("to 240 hours."),
      QStringLiteral("Hence this value is defaulted to 6hrs."),
  }.join(QStringLiteral("\r\n")));
}

}  // namespace

int TVexoToVexoExtended::DaysToHours(int days, bool& defaulted) {
  defaulted = false;
  if (days > 45) return days;
  if (days <= 10) return days * 24;
  defaulted = true;
  return 6;
}

void TVexoToVexoExtended::Execute() {
  const vexodoc::TXMLVexoPanelType& panel = fXMLVexoPanel;

  // Loops 3 and 4, for a document that has its first loops (one without any loop has no
  // place to put them).
  const int loopCount = static_cast<int>(loops(panel).size());
  if (loopCount > 0) {
    if (loopCount < 3) appendLoop(panel, 3);
    if (loopCount < 4) appendLoop(panel, 4);
  }

  // Loop 3's events first, then loop 4's, all ahead of the event that was 21st.
  constexpr int kLoopEventPosition = 20;
  for (int loop = 4; loop >= 3; --loop) {
    for (int kind = 10; kind >= 1; --kind) {
      insertSystemEvent(panel, kLoopEventPosition,
                        QString::number((loop == 3 ? 12000 : 13000) + kind),
                        ExtendedEventTexts(kind).replace(QLatin1String("%d"), QString::number(loop)),
                        kLoopEventRows[kind - 1]);
    }
  }
  for (int j = 1; j <= 4; ++j) {
    insertSystemEvent(panel, -1, QString::number(14000 + j), ExtendedEventTexts(10 + j),
                      {kFirmwareRows[j - 1]});
  }

  const pugi::xml_node root = panel.node();
  setAttr(root, "StandAlone", QStringLiteral("No"));

  const std::vector<pugi::xml_node> loopList = loops(panel);
  for (size_t position = 0; position < loopList.size(); ++position) {
    if (position == 0) setAttr(loopList[position], "FastGroupRange", QStringLiteral("None"));
    if (position >= 1 && position <= 3)
      setAttr(loopList[position], "FastGroupRange", QStringLiteral("1To25"));
    for (const pugi::xml_node detector : detectors(loopList[position]))
      setAttr(detector, "Follow_CO", QStringLiteral("No"));
  }

  padLoopStatus(fOwner->PanelFile(".DLS"));

  const pugi::xml_node dialer = panel.Get_Dialer().node();
  bool defaulted = false;
  const int hours = DaysToHours(intAttrOrZero(dialer, "TransmissionTestFrequency"), defaulted);
  if (defaulted && TestFrequencyDefaulted) prompt().information(frequencyNotice());
  setAttr(dialer, "TransmissionTestFrequency", QString::number(hours));

  if (intAttr(root, "NumberOfLoop") < 1) setAttr(root, "NumberOfLoop", QStringLiteral("1"));
  setAttr(root, "VexoExtended", QStringLiteral("1"));
  finish();
}
