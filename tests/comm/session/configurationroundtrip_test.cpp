// A project's panel written to the simulated panel with the panel object's own records and
// read back into the actual panel, over TCP and over a pseudo-terminal pair: the record copies
// kept on the way out and on the way in are the same bytes, and every value the records carry
// comes back, except what the records drop by design.
#include <QDir>

#include "comm/session/configurationfixture.h"
#include "comm/session/vexopanelrecordcodec.h"
#include "foundation/bits/bitarrayhelper.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

class ConfigurationRoundTrip : public ConfigurationSession,
                               public ::testing::WithParamInterface<SimLine> {
 protected:
  SimLine line() const override { return GetParam(); }
  void prepare();
  void expectReadBackTheSame();
};

QString groupSet(std::initializer_list<int> numbers, int bits) {
  TBitArrayHelper set(QStringLiteral("0"), bits);
  for (const int g : numbers) set.SetBit(g - 1, true);
  return set.HexValue();
}

// The published values in which two objects differ, as "what.Name: a != b". Left out: what
// the records do not carry back by design, the time the document was last stamped, and how
// the program reaches the panel.
QStringList differences(TPropBase& written, TPropBase& read, const QString& what) {
  static const QStringList dropped{"Byte_Pool",     "Password",      "Level_2_Password",
                                   "Advance_Configuration", "Last_Modified", "Connection_Type"};
  QStringList out;
  for (const QString& name : written.GetAllPropNames()) {
    if (dropped.contains(name, Qt::CaseInsensitive)) continue;
    const QString a = written.GetPropValue(name);
    const QString b = read.GetPropValue(name);
    if (a != b) out << QStringLiteral("%1.%2: %3 != %4").arg(what, name, a, b);
  }
  return out;
}

// Every file of a folder by its name in lower case (the copies of one record may differ in
// case), with its bytes.
std::map<QString, QByteArray> copiesIn(const QString& folder) {
  std::map<QString, QByteArray> files;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
    QFile f(info.filePath());
    if (f.open(QIODevice::ReadOnly)) files[info.fileName().toLower()] = f.readAll();
  }
  return files;
}

// The project's panel as the round trips write it: the panel's own points (ten events, the
// NAC zones, the zones and ten groups) and a few values away from their defaults.
void ConfigurationRoundTrip::prepare() {
  manager.SetRecordCodec(&VexoPanelRecordCodec::Instance());
  simulator.panel.pointRanges.clear();
  quint16 next = 0;
  for (const auto& [category, points] :
       {std::pair{0, 10}, {6, panels.expected()->NumNACZones()}, {9, panels.expected()->NumZones()},
        {10, 10}}) {
    simulator.panel.pointRanges[static_cast<quint8>(category)] = {next, next + points - 1};
    next = static_cast<quint16>(next + points + 5);
  }

  TVexoPanel& project = *panels.expected();
  project.GetUserKey(0)->setUser_Key_Function(TUserKeyFunction::ufActivate);
  project.GetUserKey(0)->setCorrelation_Groups(groupSet({3, 7}, 200));
  project.GetPropZone(2)->setCorrelation_IN1(groupSet({4}, 199));
  project.GetPropVexoNACZone(1)->setNAC_Type(TVexoNACType::ntContinuous_Silenceable);
  project.GetPropVexoNACZone(1)->setCorrelation_OUT(groupSet({4}, 200));
  project.GetDeviceByAddr(1, 5)->setMessage_Line_2("Stair 2");
}

// What went out and what came in are the same bytes, record for record, and every value the
// records carry is the project's again.
void ConfigurationRoundTrip::expectReadBackTheSame() {
  const auto sent = copiesIn(home.file("Downloaded"));
  const auto received = copiesIn(home.file("Uploaded"));
  ASSERT_FALSE(sent.empty());
  for (const auto& [name, bytes] : sent) {
    if (name.endsWith("_012.bin")) continue;  // the removal of the panel's own device
    const auto in = received.find(name);
    ASSERT_NE(in, received.end()) << name.toStdString();
    EXPECT_TRUE(in->second == bytes) << name.toStdString();
  }

  TVexoPanel& project = *panels.expected();
  TVexoPanel& actual = *panels.actual();
  QStringList diff;
  diff << differences(*project.PropPanel(), *actual.PropPanel(), "PANEL");
  diff << differences(*project.PropDialer(), *actual.PropDialer(), "Dialer");
  diff << differences(*project.PropOffPremiseDefaults(), *actual.PropOffPremiseDefaults(), "OP");
  for (int n = 1; n <= 8; ++n) {
    diff << differences(*project.GetPropVexoIPAccounts(n), *actual.GetPropVexoIPAccounts(n),
                        QStringLiteral("IPAccount%1").arg(n));
    diff << differences(*project.GetPropVexoIPDialers(n), *actual.GetPropVexoIPDialers(n),
                        QStringLiteral("IPDialer%1").arg(n));
  }
  for (int key = 0; key < project.NumUserKey(); ++key)
    diff << differences(*project.GetUserKey(key), *actual.GetUserKey(key),
                        QStringLiteral("UserKey%1").arg(key + 1));
  for (int event = 1; event <= 10; ++event)
    diff << differences(*project.GetPropEvent(event), *actual.GetPropEvent(event),
                        QStringLiteral("Event%1").arg(event));
  for (int zone = 1; zone <= project.NumNACZones(); ++zone)
    diff << differences(*project.GetPropVexoNACZone(zone), *actual.GetPropVexoNACZone(zone),
                        QStringLiteral("NAC%1").arg(zone));
  for (int zone = 1; zone <= project.NumZones(); ++zone)
    diff << differences(*project.GetPropZone(zone), *actual.GetPropZone(zone),
                        QStringLiteral("Zone%1").arg(zone));
  for (int group = 0; group < 10; ++group)
    diff << differences(*project.GetCorrelation(group), *actual.GetCorrelation(group),
                        QStringLiteral("Group%1").arg(group + 1));
  TPropDevice* device = actual.GetDeviceByAddr(1, 5);
  ASSERT_NE(device, nullptr);
  diff << differences(*project.GetDeviceByAddr(1, 5), *device, "Device");
  EXPECT_EQ(diff, QStringList{}) << diff.join('\n').toStdString();
}

TEST_P(ConfigurationRoundTrip, AWrittenPanelReadsBackTheSame) {
  prepare();
  ASSERT_TRUE(connectAt(18));
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  ASSERT_TRUE(read()) << window.lines.join('|').toStdString();
  expectReadBackTheSame();
}

// Every kind of fault the simulated panel can make, once each during the write and once each
// during the read: on every other request from the start of each (the panel and dialer
// records, the internal-point ranges), so that each fault meets a request of its own and its
// resend is answered. The round trip still comes back whole.
TEST_P(ConfigurationRoundTrip, EveryKindOfFaultOnTheWayLeavesItWhole) {
  using K = VexoSimulator::FaultKind;
  std::vector<VexoSimulator::Fault> kinds{{K::Drop},      {K::Delay, 30},     {K::Nack, 1},
                                          {K::OldTag},    {K::Split, 5},      {K::Join},
                                          {K::StrayByte, 5}, {K::LongLength, 20}};
  // A checksum only exists on the serial line.
  if (line() == SimLine::Serial) kinds.push_back({K::CrcFlip});
  auto injectEach = [&] {
    int at = simulator.answered() + 1;
    for (const VexoSimulator::Fault& fault : kinds) {
      simulator.injectAt(at, fault);
      at += 2;
    }
  };
  prepare();
  // Short enough that a dropped reply is resent soon, long enough that a reply slowed by a
  // loaded machine is not taken for one: only the faults made here are resent.
  ASSERT_TRUE(connectAt(18, 1000));
  injectEach();
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  EXPECT_EQ(simulator.faultsPending(), 0) << "every fault met a reply of the write";
  injectEach();
  ASSERT_TRUE(read()) << window.lines.join('|').toStdString();
  EXPECT_EQ(simulator.faultsPending(), 0) << "every fault met a reply of the read";
  expectReadBackTheSame();
}

// A device whose card address was never set (0) is written as a device of the loop it is on
// and comes back on that loop.
TEST_F(ConfigurationSession, ADeviceWithoutACardAddressComesBackOnItsLoop) {
  manager.SetRecordCodec(&VexoPanelRecordCodec::Instance());
  TPropDevice* device = panels.expected()->AddDevice(2, 7, TDeviceModel::Drosk_PHS, true, 1);
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Card_Address(), 0);
  ASSERT_TRUE(connectAt(18));
  ASSERT_TRUE(write()) << window.lines.join('|').toStdString();
  const QByteArray record = simulator.panel.record(2, 2, 6);  // kept by address - 1
  ASSERT_GE(record.size(), 4);
  EXPECT_EQ(record.mid(2, 2).toHex(' '), QByteArray("00 02"));  // the card: loop 2
  ASSERT_TRUE(read()) << window.lines.join('|').toStdString();

  TPropDevice* back = panels.actual()->GetDeviceByAddr(2, 7);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->LoopNum, 2);
  EXPECT_EQ(back->Card_Address(), 2);
  EXPECT_EQ(back->Model(), TDeviceModel::Drosk_PHS);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigurationRoundTrip,
                         ::testing::Values(SimLine::Tcp, SimLine::Serial));

}  // namespace
