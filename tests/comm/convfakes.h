#pragma once

// Fakes shared by the conventional link's tests: a panel document with its PANEL object and
// status file, the status model over real status parts, memory-map coders that hand over a
// given panel block, and a recorder of every event the link raises.

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <memory>

#include "comm/conventional/communication.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/status/convstatus.h"
#include "foundation/files/savestring.h"
#include "foundation/settings/inifile.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propstatus.h"
#include "model/properties/savedocument.h"

class FakeConvStatus : public ConvLinkStatus {
 public:
  FakeConvStatus() {
    for (int i = 0; i < 10; ++i) idc[i].ZoneNum = i + 1;
    for (int i = 0; i < 4; ++i) nac[i].ZoneNum = i + 1;
  }
  TPropStatusPanel* Panel() override { return &panel; }
  TPropStatusSystem* System() override { return &system; }
  TPropStatusIDC* GetStatusIDC(int n) override { return &idc.at(n - 1); }
  TPropStatusNAC* GetStatusNAC(int n) override { return &nac.at(n - 1); }
  void bind(const convstatusdoc::IXMLStatus& root) {
    panel.XMLStatus = root;
    system.XMLStatus = root;
    for (auto& part : idc) part.XMLStatus = root;
    for (auto& part : nac) part.XMLStatus = root;
  }

  TPropStatusPanel panel;
  TPropStatusSystem system;
  std::array<TPropStatusIDC, 10> idc;
  std::array<TPropStatusNAC, 4> nac;
};

class FakeConvPanel : public ConvLinkPanel {
 public:
  FakeConvPanel(Family family, TPanelType type, FakeConvStatus& status)
      : family_(family), type_(type), status_(status) {
    if (family == Family::Korr) prop = std::make_unique<TPropKorrPanel>();
    else if (family == Family::Brell) prop = std::make_unique<TPropPanel>();
  }

  Family PanelFamily() override { return family_; }
  QString GetPanelName() override { return name; }
  TPanelType Panel_Type() override { return type_; }
  int GetNumIDCZones() override { return idcZones; }
  QString PhoneNumber() override { return phoneNumber; }
  TPropPanel* PropPanel() override { return prop.get(); }
  bool NewStatus(const QString& fileName) override {
    ++newStatusCalls;
    if (!QFileInfo::exists(fileName))
      SaveStringToFile(fileName, NewPanelStatusDocument().toLatin1());
    statusDoc = convstatusdoc::LoadStatus(fileName);
    status_.bind(statusDoc);
    return true;
  }
  bool SaveStatus() override { return SaveBoundDocument(statusDoc); }
  bool SavePanel() override {
    ++savePanelCalls;
    return true;
  }
  void EnableUpdate(bool aEnable) override { enableUpdateCalls << aEnable; }

  QString name = QStringLiteral("P1");
  int idcZones = 3;
  QString phoneNumber;
  std::unique_ptr<TPropPanel> prop;
  convstatusdoc::IXMLStatus statusDoc;
  int newStatusCalls = 0;
  int savePanelCalls = 0;
  QList<bool> enableUpdateCalls;

 private:
  Family family_;
  TPanelType type_;
  FakeConvStatus& status_;
};

// Hands over a fixed panel block and records what the link gives back.
class FakeMemoryMap : public ConvMemoryMap {
 public:
  QByteArray PanelBlock(ConvLinkPanel&) override { return block; }
  bool DecodePanelBlock(ConvLinkPanel&, const QByteArray& read) override {
    decoded = read;
    return storable;
  }
  void DecodeModuleBytes(ConvLinkPanel&, quint8 first, quint8 second) override {
    modules = {first, second};
  }
  void StartDialerWrite(TCommunication&) override { calls << "dialer write"; }
  void StartDialerRead(TCommunication&) override { calls << "dialer read"; }
  void ChangeAccessCode(TCommunication&) override { calls << "access code"; }
  void HandleReply(TCommunication&, quint8 command) override {
    calls << QStringLiteral("reply %1").arg(command);
  }

  QByteArray block;
  QByteArray decoded;
  bool storable = true;  // what DecodePanelBlock answers
  std::array<quint8, 2> modules = {0xAA, 0xAA};
  QStringList calls;
};

// Every event of the link as one line, in the order raised: "info:<text>",
// "error:<n>:<text>", "popup:<n>:<text>" (a pop-up error), "status", "update", "upload",
// "download"; sent and received frames are counted.
struct ConvRecorder {
  explicit ConvRecorder(TCommunication& link) {
    link.OnInfo = [this](QObject*, const QString& text) { events << "info:" + text; };
    link.OnError = [this](QObject*, int n, const QString& text, bool popUp) {
      events << QStringLiteral("%1:%2:%3").arg(popUp ? "popup" : "error").arg(n).arg(text);
    };
    link.OnPacket = [this](QObject*, const QByteArray&, bool incoming) {
      ++(incoming ? received : sent);
    };
    link.OnUpdateStatus = [this](QObject*, ConvLinkStatus*) { events << "status"; };
    link.OnUpdate = [this](QObject*) { events << "update"; };
    link.OnUpLoad = [this](QObject*) { events << "upload"; };
    link.OnDownLoad = [this](QObject*) { events << "download"; };
  }
  QStringList only(const QString& prefix) const {
    QStringList out;
    for (const QString& e : events)
      if (e.startsWith(prefix)) out << e;
    return out;
  }
  // The error and pop-up lines.
  QStringList errors() const { return only("error:") + only("popup:"); }
  QStringList events;
  int sent = 0;
  int received = 0;
};

// Writes the port settings file `iniFile` for a direct cable on port `com` at device `path`
// (the simulator's side of a pseudo-terminal).
inline void UseDirectPort(const QString& iniFile, const QString& path, const char* com = "COM1") {
  TIniFile ini(iniFile);
  ini.WriteString("Communication", "UseComport", "Yes");
  if (QLatin1String(com) != QLatin1String("COM1"))
    ini.WriteString("Communication", "ComPort", QLatin1String(com));
  ini.WriteString("Ports", QLatin1String(com), path);
  ini.UpdateFile();
}
