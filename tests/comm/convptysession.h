#pragma once

// A conventional session over a pseudo-terminal: a private data folder, the panel simulator
// on a pseudo-terminal that the settings name COM3 (used directly, or behind a modem the test
// puts on the line), and the link of a fake panel with its status and the memory map the test
// gives. Each operation runs from the dial until its last request is answered.

#include <gtest/gtest.h>

#include <memory>

#include "comm/convfakes.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "foundation/settings/inifile.h"
#include "sim/convsimulator.h"
#include "wire/linkfakes.h"
#include "wire/port/seriallinkport.h"

// Runs operation `code` on the link from the session on and waits until its last request is
// answered; the requests and events of earlier operations are cleared first.
inline void RunConvOperation(TCommunication& link, ConvRecorder& recorder, ConvSimulator& simulator,
                             quint8 code) {
  simulator.panel.clearRequests();
  recorder.events.clear();
  link.SetCommand(code);
  link.Dial();
  // Its end: no request awaits an answer, and no success waits for the line to stay quiet.
  ASSERT_TRUE(waitUntil([&] { return !link.RequestInFlight() && !link.Settling(); }))
      << recorder.events.join('|').toStdString();
  drainEvents();
}

class ConvPtySession : public ::testing::Test {
 protected:
  using Family = ConvLinkPanel::Family;

  // The simulator's own line, used directly.
  void SetUp() override { UsePort(simulator.openPty(), true); }
  // The link goes before the memory map and window a test class declares.
  void TearDown() override {
    VexoFiles().SetPropProject(nullptr);
    recorder.reset();
    link.reset();
    panel.reset();
  }

  // Makes `path` the COM3 of the data folder's settings, used directly or through a modem.
  void UsePort(const QString& path, bool direct) {
    VexoFiles().SetPropProject(&folder);
    ASSERT_FALSE(path.isEmpty());
    TIniFile ini(home.file("Zorvik.INI"));
    ini.WriteString("Communication", "UseComport", direct ? "Yes" : "No");
    ini.WriteString("Communication", "ComPort", "COM3");
    ini.WriteString("Ports", "COM3", path);
    ini.UpdateFile();
  }
  // A link serving a fake panel of the family and type, with the memory map given.
  void StartLink(Family family, TPanelType type, ConvMemoryMap* map) {
    panel = std::make_unique<FakeConvPanel>(family, type, status);
    link = std::make_unique<TCommunication>(&port, nullptr, 0);
    link->Panel = panel.get();
    link->Status = &status;
    link->MemoryMap = map;
    recorder = std::make_unique<ConvRecorder>(*link);
  }
  void run(quint8 code) { RunConvOperation(*link, *recorder, simulator, code); }

  TempHome home;
  FixedFolder folder{home.path() + '/'};
  ConvSimulator simulator;
  SerialLinkPort port;
  FakeConvStatus status;
  std::unique_ptr<FakeConvPanel> panel;
  std::unique_ptr<TCommunication> link;
  std::unique_ptr<ConvRecorder> recorder;
};
