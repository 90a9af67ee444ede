// Every value of an addressable panel file that its setting cannot take, generated from the
// property tables, opened on the real main window and written to the panel simulator: the
// value is put back with a word or the file is refused naming its element and attribute, and
// the panel's devices reach the panel as the file holds them, whatever value was put back.
#include <QFile>
#include <QPushButton>
#include <deque>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "comm/session/vexosessionmanager.h"
#include "model/panels/vexo/vexobridgetables.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "offeredmodels.h"
#include "sessionwindows.h"
#include "ui/commwindows/commstatusform.h"
#include "wire/vexo/vexobasecommunication.h"

namespace {

using enum TConnectionStatusType;

// The element a fault is put in.
enum class Holder { Panel, Detector, Module };
const char* holderName(Holder holder) {
  return holder == Holder::Panel ? "PANEL" : holder == Holder::Detector ? "detector" : "module";
}

// One value a setting cannot take, in the attribute that stores the setting.
struct Fault {
  Holder holder = Holder::Panel;
  QString propName;   // the published name
  QString caption;    // as the box names it
  QString wholeCaption;  // of a dotted address, as the box names it whole
  QString attribute;  // of the element
  int octet = 0;      // of a dotted address, or 0 for the whole text
  QString kind;       // "beyond its limit", "not one of its values", "empty"
  QString stored;     // what the file then holds in the attribute
  QString holderAndName() const {
    return QStringLiteral("%1 %2").arg(holderName(holder), propName);
  }
  QString label() const {
    return QStringLiteral("%1 %2 (%3) %4").arg(holderName(holder), propName, attribute, kind);
  }
};

// Whether the check on opening judges the property: one the user sets, of a kind with values
// to judge (an enumeration, a Boolean, an integer, a time of day).
bool judged(TPropBase& object, const TPropDesc& desc) {
  if (desc.isReadOnly()) return false;
  if (desc.kind != TPropKind::Text) return true;
  return object.BaseType(desc.name) == TBaseType::btTime;
}

// The attribute a property is stored in, from the panel's bridge tables; nullptr for one the
// element does not store as itself.
const TBridgeKey* storedKey(Holder holder, const QString& relay) {
  using namespace vexobridge;
  const TBridgeKey* key = holder == Holder::Panel    ? kPanel.Find(relay)
                          : holder == Holder::Module ? kDevice.Find(relay)
                                                     : kDetectorOnly.Find(relay);
  if (!key && holder == Holder::Detector) key = kDevice.Find(relay);
  if (!key || !key->attribute || key->conversion == TBridgeConversion::Fixed ||
      key->conversion == TBridgeConversion::Cipher || key->write != TBridgeWrite::Store)
    return nullptr;
  return key;
}

// Whether the device element's binding reads an attribute that holds nothing as a default.
bool readsEmptyAsDefault(Holder holder, const char* attribute) {
  const XmlAttrTable& table = holder == Holder::Detector
                                  ? XmlAttributes<vexodoc::TXMLDetectorType>()
                                  : XmlAttributes<vexodoc::TXMLModuleType>();
  const XmlAttrSpec* spec = table.find(QString::fromLatin1(attribute));
  return spec && spec->read.mode == XmlReadMode::Defaulting;
}

// Every judged property of the object with each value its kind cannot take.
std::vector<Fault> faultsOf(Holder holder, TPropBase& object) {
  std::vector<Fault> faults;
  for (const TPropDesc* desc : object.Props().namedEntries()) {
    if (!judged(object, *desc)) continue;
    const TBridgeKey* key = storedKey(holder, desc->relay);
    if (!key) continue;
    Fault fault;
    fault.holder = holder;
    fault.propName = desc->name;
    fault.caption = object.DisplayDesc(desc->name);
    fault.attribute = QString::fromLatin1(key->attribute);
    fault.octet = key->octet;
    // A dotted address is named as a whole by its first number's caption.
    fault.wholeCaption = fault.caption;
    if (fault.octet > 1)
      for (const TPropDesc* first : object.Props().namedEntries())
        if (const TBridgeKey* other = storedKey(holder, first->relay);
            other && other->octet == 1 && qstrcmp(other->attribute, key->attribute) == 0)
          fault.wholeCaption = object.DisplayDesc(first->name);
    const auto add = [&](const char* kind, const QString& text) {
      fault.kind = QString::fromLatin1(kind);
      fault.stored = text;
      faults.push_back(fault);
    };
    if (desc->kind == TPropKind::Integer && object.CheckMinMax(desc->name))
      add("beyond its limit", QString::number(qlonglong(object.MaxValue(desc->name)) + 1));
    else if (desc->kind == TPropKind::Text)
      add("not one of its values", QStringLiteral("25:99"));
    else
      add("not one of its values", QStringLiteral("Bogus"));
    // The addresses a file may leave empty read as 0, and an attribute whose binding reads
    // nothing stored as a default of its own reads an empty text as that default.
    if (holder == Holder::Panel ||
        (!vexobridge::DeviceAttributeReadZeroIfEmpty(holder == Holder::Detector, desc->relay) &&
         !readsEmptyAsDefault(holder, key->attribute)))
      add("empty", QString());
    // A loop count that is a value of the setting but more loops than the model has: the
    // counts the model shows are those its setting does not hide.
    if (holder == Holder::Panel && desc->name == QLatin1String("Number_of_Loops")) {
      int most = object.IsHidden(desc->name) ? 1 : 0;
      for (int n = 1; !most && n <= 4; ++n)
        if (n == 4 || object.IsEnumHidden(desc->name, QStringLiteral("nl%1").arg(n + 1))) most = n;
      if (most < 4) add("more loops than the model has", QString::number(most + 1));
    }
  }
  return faults;
}

// The devices of a panel, by loop: address and model.
using Devices = std::map<int, std::set<std::pair<int, int>>>;
Devices devicesOf(TVexoPanel& panel) {
  Devices devices;
  for (int loop = 1; loop <= 4; ++loop)
    for (const auto& [address, device] : panel.LoopDevices(loop))
      devices[loop].insert({address, int(device->Model())});
  return devices;
}

// A fault and the slot of the device that holds it (0 for the panel's).
using Placed = std::pair<const Fault*, int>;

class PutBackRoad : public ::testing::TestWithParam<OfferedModel> {
 protected:
  PutBackRoad() : shell(GetParam().channel) {}

  void SetUp() override {
    const OfferedModel model = GetParam();
    ASSERT_TRUE(simulator.panel.setModel(enumToStr(model.type)));
    simulator.panel.setLoops(2);
    simulator.panel.setPassword("1234");
    port = simulator.listenTcp();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(shell.showPanel("PANEL1", model.type, "PutBack"));
    showCommunicationTab(form());
    // Two loops where the model has them, detectors and modules on the first, a detector on
    // the second: a loop count put back must keep them all. Each device of the first loop
    // takes one fault of a file, so that faults of one element do not hide each other.
    TPropVexoPanel& settings = *panel()->PropPanel();
    if (!settings.IsHidden("Number_of_Loops") && !settings.IsEnumHidden("Number_of_Loops", "nl2"))
      settings.SetPropValue("Number_of_Loops", "nl2");
    std::vector<TDefaultDevices::ListedDevice> detectors, modules;
    ::DefaultDevices->GetAllDetectors(detectors);
    ::DefaultDevices->GetAllModules(modules);
    ASSERT_FALSE(detectors.empty());
    ASSERT_FALSE(modules.empty());
    const TDeviceModel detector = detectors.front().device->Model();
    for (int slot = 0; slot < kSlots; ++slot) {
      ASSERT_TRUE(panel()->AddDevice(1, slot + 1, detector, true, 1));
      addresses[Holder::Detector].push_back(slot + 1);
    }
    if (panel()->NumOfLoop() > 1) {
      ASSERT_TRUE(panel()->AddDevice(2, 3, detector, true, 1));
    }
    // The first single-address module the catalogue offers, at the first addresses it takes.
    for (const auto& listed : modules) {
      if (listed.device->NumberAddresses() > 1) continue;
      for (int address = kSlots + 1; address <= 400 && addresses[Holder::Module].size() < kSlots;
           ++address)
        if (panel()->IsDeviceAddress(address, false) &&
            panel()->AddDevice(1, address, listed.device->Model(), true, 1))
          addresses[Holder::Module].push_back(address);
      if (!addresses[Holder::Module].empty()) break;
    }
    ASSERT_EQ(addresses[Holder::Module].size(), size_t(kSlots));
    TPropVexoPanel& own = *panel()->PropPanel();
    own.setIP1(127), own.setIP2(0), own.setIP3(0), own.setIP4(1);
    own.setLevel_2_Password("1234");
    own.setPassword("1234");
    shell.selectRoot();
    QFile saved(file());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    clean = saved.readAll();
    // The file as it is opens without a word, and its write leaves these devices.
    ASSERT_TRUE(open());
    ASSERT_TRUE(shell.messages.shown.isEmpty()) << shown().toStdString();
    cleanDevices = devicesOf(*panel());
    ASSERT_EQ(cleanDevices[1].size(), 2u * kSlots);
    ASSERT_TRUE(writeToPanel());
    for (int loop = 1; loop <= 4; ++loop) cleanOnPanel[loop] = onPanel(loop);
    ASSERT_EQ(cleanOnPanel[1].size(), 2 * kSlots);
  }
  void TearDown() override { closeOpenSession(shell); }

  TFormZorvik& form() { return shell.window(); }
  TVexoPanel* panel() { return dynamic_cast<TVexoPanel*>(form().Panel()); }
  TVexoSessionManager* manager() { return form().SessionManager(); }
  // The object of the opened panel that holds the faults of an element: the panel's, or the
  // device of that slot of the first loop.
  TPropBase* objectOf(Holder holder, int slot = 0) {
    if (holder == Holder::Panel) return panel()->PropPanel();
    TPropDevice* device = nullptr;
    panel()->FindDevice(1, addresses[holder].at(size_t(slot)), device);
    return device;
  }
  QString file() const { return VexoFiles().PanelFileName("PANEL1"); }
  QString shown() const { return shell.messages.shown.join('\n'); }
  QList<quint16> onPanel(int loop) {
    QList<quint16> ids = simulator.panel.configuredDevices(quint8(loop));
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // Selects the panel's node (the messages start afresh): true when the panel opened.
  bool open() {
    shell.messages.shown.clear();
    shell.messages.kinds.clear();
    shell.tree().setCurrentItem(shell.node("PANEL1"));
    return panel() != nullptr;
  }
  bool logged(const QString& line) { return GetCommStatusForm()->LogLines().contains(line); }
  void press(const char* name) {
    auto* target = form().findChild<QPushButton*>(name);
    ASSERT_TRUE(target && target->isEnabled()) << name;
    QTest::mouseClick(target, Qt::LeftButton);
  }
  // Connects to the simulator, wherever the file said the panel is, and writes the panel.
  bool writeToPanel() {
    CallSimulatorOverTcp(*panel(), port);
    panel()->PropPanel()->setPassword("1234");
    if (manager()->SMConnectionStatus() != ctConnected) {
      press("btnConnect");
      if (!waitUntil([&] { return manager()->SMConnectionStatus() == ctConnected; }, 20000))
        return false;
    }
    CurrentVexoLink()->SetReplyTimeOut(2000);
    GetCommStatusForm()->AddLogMessages({});
    press("btnWriteToPanel");
    return waitUntil([&] { return logged("Write to panel complete"); }, 30000);
  }

  // The clean file with each fault put in its element: the panel's root, or the detector or
  // module element of its slot on the first loop.
  QByteArray withFaults(const std::vector<Placed>& faults) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_buffer(clean.constData(), size_t(clean.size()),
                                     pugi::parse_default | pugi::parse_declaration,
                                     pugi::encoding_latin1));
    pugi::xml_node root = document.child("VexoPanel");
    pugi::xml_node loop = root.child("Devices").child("Loops").child("Loop");
    for (const auto& [fault, slot] : faults) {
      pugi::xml_node element = root;
      if (fault->holder != Holder::Panel) {
        const bool detector = fault->holder == Holder::Detector;
        element = loop.child(detector ? "Detectors" : "Modules").child(detector ? "Detector" : "Module");
        for (int n = 0; n < slot; ++n) element = element.next_sibling(element.name());
      }
      const QByteArray name = fault->attribute.toLatin1();
      pugi::xml_attribute attribute = element.attribute(name.constData());
      if (!attribute) attribute = element.append_attribute(name.constData());
      QString text = fault->stored;
      if (fault->octet > 0 && !text.isEmpty()) {
        QStringList octets = QString::fromLatin1(attribute.value()).split(u'.');
        while (octets.size() < 4) octets << QStringLiteral("0");
        octets[fault->octet - 1] = text;
        text = octets.join(u'.');
      }
      attribute.set_value(text.toLatin1().constData());
    }
    struct Out : pugi::xml_writer {
      QByteArray bytes;
      void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
      }
    } out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_latin1);
    return out.bytes;
  }

  ShellProject shell;
  VexoSimulator simulator;
  quint16 port = 0;
  static constexpr int kSlots = 12;
  std::map<Holder, std::vector<int>> addresses;
  QByteArray clean;
  Devices cleanDevices;
  std::map<int, QList<quint16>> cleanOnPanel;
  ModalScript windows{{}};
};

// Opens the file with the faults of one batch, writes it and checks the devices; a fault that
// refuses the file is taken out of the batch and the rest opened again. Counts each fault as
// said, refused or not taken in (its attribute is not what the setting reads).
struct Tally {
  int said = 0, refused = 0, notTakenIn = 0;
};

TEST_P(PutBackRoad, APutBackKeepsThePanelsDevicesAsTheFileHoldsThem) {
  ASSERT_TRUE(panel());
  // The rows, from the property objects of the panel and of its two kinds of device.
  std::vector<Fault> all;
  for (Holder holder : {Holder::Panel, Holder::Detector, Holder::Module}) {
    ASSERT_TRUE(objectOf(holder));
    for (Fault& fault : faultsOf(holder, *objectOf(holder))) all.push_back(std::move(fault));
  }
  ASSERT_GT(all.size(), 100u);
  // What the clean file gives each property, to tell a fault that was not taken in.
  std::map<QString, QString> cleanValue;
  for (const Fault& fault : all) {
    cleanValue[fault.label()] = objectOf(fault.holder)->GetPropValue(fault.propName);
  }
  shell.selectRoot();

  // Every row on the first model that offers it, a spread of rows on the others.
  const auto models = offeredModels(9, 11);
  const auto index = std::find_if(models.begin(), models.end(), [](const OfferedModel& m) {
    return m.type == GetParam().type;
  }) - models.begin();
  std::vector<const Fault*> rows;
  const size_t stride = index == 0 ? 1 : 7;
  // The loop count on every model: put back, it decides which devices are built and sent.
  for (size_t n = 0; n < all.size(); ++n)
    if (n % stride == size_t(index) % stride || all[n].attribute == "NumberOfLoop")
      rows.push_back(&all[n]);

  Tally tally;
  // The settings whose faults were said, and those with a fault that was not taken in.
  std::set<QString> said, notTakenIn;
  // The faults go in batches of one file each: the panel's attributes each once, one fault
  // on each device of the first loop.
  constexpr size_t kPanelFaults = 24;
  std::deque<const Fault*> pending(rows.begin(), rows.end());
  while (!pending.empty()) {
    std::vector<Placed> batch;
    std::set<QString> taken;
    std::map<Holder, int> placed;
    for (auto at = pending.begin(); at != pending.end();) {
      const Fault* fault = *at;
      const bool fits = fault->holder == Holder::Panel
                            ? taken.size() < kPanelFaults && taken.insert(fault->attribute).second
                            : placed[fault->holder] < kSlots;
      if (fits) {
        batch.push_back({fault, fault->holder == Holder::Panel ? 0 : placed[fault->holder]++});
        at = pending.erase(at);
      } else {
        ++at;
      }
    }
    while (!batch.empty()) {
      QStringList labels;
      for (const auto& [fault, slot] : batch) labels << fault->label();
      SCOPED_TRACE(labels.join(", ").toStdString());
      ASSERT_TRUE(SaveStringToFile(file(), withFaults(batch)));
      if (!open()) {
        // Refused: the text names the element and the attribute of one of the faults.
        const auto named = std::find_if(batch.begin(), batch.end(), [&](const Placed& one) {
          const Fault* fault = one.first;
          return shown().contains(QStringLiteral("the %1 attribute").arg(fault->attribute)) &&
                 shown().contains(QLatin1String(holderName(fault->holder)));
        });
        ASSERT_NE(named, batch.end()) << "refused naming none of the faults:\n"
                                      << shown().toStdString();
        ++tally.refused;
        batch.erase(named);
        // The project's node comes back once the selection that asked for the panel ended.
        ASSERT_TRUE(waitUntil([&] { return shell.tree().currentItem() == shell.root(); }));
        continue;
      }
      // Opened: each fault is said in the one box, or its setting kept the clean file's value.
      for (const auto& [fault, slot] : batch) {
        TPropBase* object = objectOf(fault->holder, slot);
        ASSERT_TRUE(object) << fault->label().toStdString();
        const QString item = panel()->ItemName(*object);
        if (shown().contains(QStringLiteral("PANEL1.XML: %1: %2 \"").arg(item, fault->caption)) ||
            shown().contains(
                QStringLiteral("PANEL1.XML: %1: %2 \"").arg(item, fault->wholeCaption)) ||
            shown().contains(QStringLiteral("PANEL1.XML: %1: the %2 attribute")
                                 .arg(item, fault->attribute))) {
          ++tally.said;
          said.insert(fault->holderAndName());
        } else if (object->GetPropValue(fault->propName) == cleanValue[fault->label()]) {
          ++tally.notTakenIn;
          notTakenIn.insert(fault->holderAndName());
        } else {
          ADD_FAILURE() << fault->label().toStdString() << " \"" << fault->stored.toStdString()
                        << "\" was taken in without a word: "
                        << object->GetPropValue(fault->propName).toStdString() << "\n"
                        << shown().toStdString();
        }
      }
      EXPECT_LE(shell.messages.shown.size(), 1) << shown().toStdString();
      EXPECT_EQ(devicesOf(*panel()), cleanDevices) << "the devices the file holds were not built";
      ASSERT_TRUE(writeToPanel()) << shown().toStdString();
      for (int loop = 1; loop <= 4; ++loop)
        EXPECT_EQ(onPanel(loop), cleanOnPanel[loop]) << "loop " << loop;
      shell.selectRoot();
      break;
    }
  }
  std::cout << enumToStr(GetParam().type).toStdString() << ": " << rows.size() << " of "
            << all.size() << " faults: " << tally.said << " said, " << tally.refused
            << " refused, " << tally.notTakenIn << " not taken in" << std::endl;
  EXPECT_GT(tally.said, 0);
  if (stride == 1) {
    EXPECT_GT(tally.refused, 0);
  }
  // A setting that reads its attribute says every fault of it: an empty text is no exception.
  for (const QString& setting : notTakenIn)
    EXPECT_FALSE(said.count(setting)) << setting.toStdString()
                                      << ": one fault said, another taken in without a word";
}

INSTANTIATE_TEST_SUITE_P(EveryAddressableModel, PutBackRoad,
                         ::testing::ValuesIn(offeredModels(9, 11)),
                         [](const ::testing::TestParamInfo<OfferedModel>& info) {
                           return enumToStr(info.param.type).toStdString();
                         });

}  // namespace
