#pragma once

// The progress dialog: a long operation runs while a small borderless dialog shows what it is
// doing, with or without a progress bar. The operation starts from the dialog's own timer once
// the dialog is up, so the dialog is drawn before the work begins; the operation reports its
// progress through SetProgressText, SetProgressMax and SetProgressPosition.

#include <QDialog>
#include <QString>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

class TFormProgress : public QDialog {
 public:
  static constexpr int kHeightWithBar = 46;
  static constexpr int kHeightWithoutBar = 26;
  // Milliseconds from the dialog's creation to the start of the operation.
  static constexpr int kStartDelay = 10;

  // The open progress dialog; nullptr while none is open.
  static TFormProgress* Current();

  TFormProgress();
  ~TFormProgress() override;

  bool ShowProgressBar() const { return FShowProgressBar; }
  void SetShowProgressBar(bool show);
  // Whether the operation ran to its end (false: it raised an error, or never ran).
  bool Completed() const { return fCompleted; }

  // The operation to run.
  std::function<void()> FExecute;

  QLabel* lblInfo;
  QProgressBar* pbProgress;
  QTimer* timExecute;

 private:
  void timExecuteTimer();

  bool FShowProgressBar = false;
  bool fCompleted = false;
  TFormProgress* fPrevious = nullptr;
};

// Runs Method while the progress dialog shows Text, modally, with the screen cursor as an
// hourglass. An error raised by Method is shown to the user and ends the dialog with Cancel.
// Returns whether Method completed. The dialog is freed and the cursor restored either way.
bool ExecuteWithProgress(const QString& Text, bool ShowProgressBar,
                         const std::function<void()>& Method);

// Act on the open progress dialog; nothing while none is open.
void SetProgressText(const QString& Text);
void SetProgressMax(int Value);
void SetProgressPosition(int Value);
