#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QTreeWidget;
class TDiagnosticsPage;

// The Advanced Counters page of the diagnostics window: the panel's message and error counts of
// the loops selected by the page's loop boxes, as the last diagnostic upload brought them.
class TAdvancedCountersPage : public QWidget {
 public:
  // `aLoopSelected` tells whether the page's box of loop 1 to 4 is checked.
  TAdvancedCountersPage(TDiagnosticsPage& aPage, std::function<bool(int aLoop)> aLoopSelected);

  void Refresh_MessageCounters();

  QTreeWidget* List() const { return fList; }
  QLabel* LastUpdate() const { return fLastUpdate; }

 private:
  TDiagnosticsPage& fPage;
  std::function<bool(int)> fLoopSelected;
  QTreeWidget* fList = nullptr;
  QLabel* fLastUpdate = nullptr;
};
