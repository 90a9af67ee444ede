#pragma once

#include <QString>
#include <QWidget>
#include <map>
#include <vector>

class QHBoxLayout;
class QPushButton;
class TALed;
class TLoopCheckBox;

// What a page of the diagnostics window carries besides its lists: its activity LEDs, the
// loop boxes of the pages that can be restricted to some loops, and the Refresh button of the
// pages whose data comes from the diagnostic upload.
struct TDiagnosticsPageLayout {
  const char* name;     // tbsLoopStatus, ...
  const char* caption;  // "Loop Status", ...
  int helpContext;
  std::vector<const char*> leds;  // {object name, hint}, two entries per LED
  const char* loopBoxPrefix;      // "DFLoop", ...; nullptr for none
  bool hasRefreshButton;
};

// The page layouts, in the order of the page control.
const std::vector<TDiagnosticsPageLayout>& DiagnosticsPageLayouts();

// A page of the diagnostics window: a frame with its LEDs at the top, its loop boxes and its
// Refresh button; the page's own lists and charts go in Body().
class TDiagnosticsPage : public QWidget {
 public:
  TDiagnosticsPage(const TDiagnosticsPageLayout& aLayout, QWidget* parent = nullptr);

  const TDiagnosticsPageLayout& Layout() const { return fLayout; }
  // The page's LED of that object name; nullptr when it has none.
  TALed* Led(const QString& aName) const;
  const std::vector<TALed*>& Leds() const { return fLeds; }
  // The box of loop 1 to 4; nullptr on a page without boxes.
  TLoopCheckBox* LoopBox(int aLoop) const;
  QPushButton* RefreshButton() const { return fRefresh; }
  QWidget* Body() const { return fBody; }
  // Makes the widget (a child of Body()) fill the body.
  void SetContent(QWidget* aContent);
  // The bar at the top that holds the LEDs, loop boxes and Refresh button; a page that shows an
  // LED elsewhere takes it out of here.
  QHBoxLayout* TopBar() const { return fTop; }

 private:
  const TDiagnosticsPageLayout& fLayout;
  std::vector<TALed*> fLeds;
  std::vector<TLoopCheckBox*> fLoopBoxes;
  QPushButton* fRefresh = nullptr;
  QWidget* fBody = nullptr;
  QHBoxLayout* fTop = nullptr;
};
