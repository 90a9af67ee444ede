#pragma once

// The caller sequence of every report: the waiting window shown (and drawn), the report made
// with an OnStartReport that closes the waiting window, its inputs set, the preview shown
// modally, the report destroyed. The waiting window is closed and forgotten on every way out,
// also when making the report or setting an input throws; the error then passes on to the
// caller and no preview opens.

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class ReportForm;

struct ReportRunOptions {
  // Shows the waiting window until the report starts.
  bool waitingWindow = true;
  // Shows the busy cursor while the report is made and given its inputs.
  bool busyCursor = false;
  // Disabled while the preview is open (the main window, behind a report kept on top).
  QWidget* disabledMeanwhile = nullptr;
  bool onTop = false;
  // Where the prepared pages are saved before the preview; empty for nowhere.
  QString preparedFileName{};
  QWidget* parent = nullptr;
};

// Makes the report: builds it, sets its OnStartReport to `onStartReport`, then its inputs.
// nullptr when it has nothing to show.
using ReportMaker = std::function<std::unique_ptr<ReportForm>(std::function<void()> onStartReport)>;

// Runs the sequence; false when the maker had nothing to show.
bool RunReport(const ReportMaker& make, const ReportRunOptions& options = {});
