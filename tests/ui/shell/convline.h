#pragma once

// The main window's conventional link on a direct serial line to the conventional panel
// simulator, which answers as a Korr502 whose passcode is "2468".

#include <QTreeWidgetItem>

#include "comm/conventional/communication.h"
#include "comm/convfakes.h"
#include "model/panels/conventional/korrpanel.h"
#include "projectfixture.h"
#include "sim/convsimulator.h"
#include "wire/linkfakes.h"

inline void LinkToConvSimulator(ShellProject& shell, ConvSimulator& simulator) {
  const QString path = simulator.openPty();
  ASSERT_FALSE(path.isEmpty());
  UseDirectPort(shell.home.file("Zorvik.INI"), path);
  TCommunication* link = shell.window().Communication();
  ASSERT_TRUE(link);
  link->SetUpPauseMs = 0;
  link->InitializeCom();
  simulator.panel.modelCode = 6;
  simulator.panel.setPasscode("2468");
}

// Selects the node of a Korr panel, which the window then shows; the panel's passcode is the
// simulator's. nullptr when the window shows no Korr panel.
inline TKorrPanel* SelectKorrPanel(ShellProject& shell, QTreeWidgetItem* node) {
  shell.root()->setExpanded(true);
  shell.tree().setCurrentItem(node);
  drainEvents();
  auto* korr = dynamic_cast<TKorrPanel*>(shell.window().Panel());
  if (korr) korr->PropPanel()->SetPropValue("Old_Passcode", "2468");
  return korr;
}
