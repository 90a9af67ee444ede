#pragma once

// Fakes shared by the link tests: a port that records what is written and delivers what a
// test hands it, the expected panel's settings, a main window that records every message
// posted to it and runs the packet handler, a prompt that answers from a script, and a recorder of every
// event a link raises.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/common/prompt.h"
#include "wire/port/linkport.h"
#include "wire/vexo/vexobasecommunication.h"
#include "wire/vexo/vexolinkpanel.h"
#include "wire/vexo/vexomainwindow.h"

class FakePort : public ILinkPort {
 public:
  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override {
    ++opens;
    if (!failText.isEmpty()) {
      emit openFailed(failText);
      return;
    }
    open_ = true;
    emit opened();
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  void write(const QByteArray& bytes) override {
    writes.push_back(bytes);
    emit written(bytes);
  }
  void deliver(const QByteArray& batch) { emit received(batch); }

  QString failText;
  std::vector<QByteArray> writes;
  int opens = 0;

 private:
  LinkPortSettings settings_;
  bool open_ = false;
};

// The settings of a panel as a new project panel has them.
class FakeLinkPanel : public VexoLinkPanel {
 public:
  QString Password() override { return password; }
  std::optional<TConnectionType> ConnectionType() override { return connectionType; }
  std::optional<int> ComPortNumber() override { return comPortNumber; }
  std::optional<QString> TcpAddress() override { return tcpAddress; }
  std::optional<quint16> TcpPort() override { return tcpPort; }
  QString PhoneNumber() override { return phoneNumber; }
  int Panel_Type() override { return panelType; }

  QString password;
  TConnectionType connectionType = TConnectionType::ctModem;
  int comPortNumber = 1;
  QString tcpAddress = QStringLiteral("0.0.0.0");
  quint16 tcpPort = 0;
  QString phoneNumber;
  int panelType = static_cast<int>(TPanelType::Pelm500);
};

class FakeMainWindow : public QObject, public VexoMainWindow {
 public:
  FakeMainWindow() { setVexoMainWindow(this); }
  ~FakeMainWindow() override { setVexoMainWindow(nullptr); }

  QObject* MessageReceiver() override { return this; }
  void PanelMigration(bool aMsg) override { calls << QStringLiteral("PanelMigration(%1)").arg(aMsg); }
  void Connect_Disconnect() override { calls << QStringLiteral("Connect_Disconnect"); }

  bool event(QEvent* e) override {
    const auto* posted = dynamic_cast<WindowMessageEvent*>(e);
    if (!posted) return QObject::event(e);
    messages.push_back(posted->message());
    if (posted->message() == WM_SESSION_PACKET && link) link->ProcessPacket();
    return true;
  }

  TVexoBaseCommunication* link = nullptr;
  std::vector<int> messages;
  QStringList calls;
};

// Every event of a link as one line, in the order raised: "info:<text>", "error:<n>:<text>",
// "com:<name>", "data:<hex>", "connected", "disconnected", "session".
struct LinkRecorder {
  explicit LinkRecorder(TVexoBaseCommunication& link) {
    link.OnInfo = [this](QObject*, const QString& text) { events << "info:" + text; };
    link.OnError = [this](QObject*, int n, const QString& text, bool) {
      events << QStringLiteral("error:%1:%2").arg(n).arg(text);
    };
    link.OnComError = [this](TComErrorType e) { events << "com:" + enumToStr(e); };
    link.OnDataReady = [this](const QByteArray& content) {
      events << "data:" + QString::fromLatin1(content.toHex(' '));
      ++dataReady;
    };
    link.OnConnected = [this](QObject*) { events << "connected"; };
    link.OnDisconnected = [this](QObject*) { events << "disconnected"; };
    link.OnSessionInitialized = [this](QObject*) { events << "session"; };
  }
  // The lines that start with the prefix.
  QStringList only(const QString& prefix) const {
    QStringList out;
    for (const QString& e : events)
      if (e.startsWith(prefix)) out << e;
    return out;
  }
  QStringList events;
  int dataReady = 0;
};

// Runs the event loop until the condition holds; false when it never does (a generous bound
// that only stops a broken test from hanging, never a measure of speed).
inline bool waitUntil(const std::function<bool()>& condition, int boundMs = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > boundMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);
  }
  return true;
}

// Delivers the posted messages, including those posted while the first ones ran.
inline void drainEvents() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }
