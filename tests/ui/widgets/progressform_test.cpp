// The progress dialog around an operation, and the waiting window.
#include "ui/widgets/progressform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <stdexcept>

#include "common/recordingprompt.h"
#include "foundation/quenbyerror.h"
#include "ui/widgets/waitingform.h"

namespace {

// What the operation saw of its dialog while it ran.
struct Seen {
  // A QPointer turns null by itself when its dialog is deleted, so the tests can read it after the
  // operation to learn whether the dialog was freed.
  QPointer<TFormProgress> dialog;
  // Neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a dialog that never finished
  // cannot pass for one that did.
  int result = -1;
  bool hourglass = false;
  int height = 0;
  bool barVisible = false;

  // Has to run inside the operation, while there is a current dialog; with none, the defaults
  // stay. The finished handler keeps `this`, so a Seen must outlive its dialog, which is why the
  // tests declare it before they start the operation.
  void look() {
    dialog = TFormProgress::Current();
    if (!dialog) return;
    // The signal comes after the operation has ended, so `result` is still -1 inside the operation
    // and is read once ExecuteWithProgress has returned.
    QObject::connect(dialog, &QDialog::finished, [this](int r) { result = r; });
    const QCursor* cursor = QApplication::overrideCursor();
    hourglass = cursor && cursor->shape() == Qt::WaitCursor;
    height = dialog->height();
    barVisible = dialog->pbProgress->isVisible();
  }
};

}  // namespace

TEST(ProgressDialog, RunsTheOperationAndReportsItsProgress) {
  PromptRecorder messages;
  for (const bool bar : {true, false}) {
    SCOPED_TRACE(bar);
    Seen seen;
    int labelWidth = 0, dialogWidth = 0, maximum = 0, position = 0;
    // An ASSERT that fails in here returns from the lambda alone, not from the test; the checks
    // behind the call still run.
    const bool completed = ExecuteWithProgress("Reading the panel", bar, [&] {
      seen.look();
      ASSERT_TRUE(seen.dialog);
      EXPECT_TRUE(seen.dialog->isVisible());
      EXPECT_EQ(seen.dialog->lblInfo->text(), "Reading the panel");
      // A longer text than the caption makes the label grow. Both widths are taken after it, so
      // the margin of 100 checked below is that of a dialog resized for its new text.
      SetProgressText("Reading the devices of loop 4, please wait");
      labelWidth = seen.dialog->lblInfo->width();
      dialogWidth = seen.dialog->width();
      SetProgressMax(12);
      SetProgressPosition(5);
      // Read while the dialog exists; after the call the pointer is null.
      maximum = seen.dialog->pbProgress->maximum();
      position = seen.dialog->pbProgress->value();
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(seen.result, QDialog::Accepted);
    EXPECT_TRUE(seen.hourglass);
    EXPECT_EQ(seen.height, bar ? TFormProgress::kHeightWithBar : TFormProgress::kHeightWithoutBar);
    EXPECT_EQ(seen.barVisible, bar);
    EXPECT_EQ(dialogWidth, labelWidth + 100);
    EXPECT_EQ(maximum, 12);
    EXPECT_EQ(position, 5);
    EXPECT_FALSE(seen.dialog);  // freed
    EXPECT_EQ(TFormProgress::Current(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
  EXPECT_TRUE(messages.shown.isEmpty());
  // With no dialog open these change nothing and raise nothing.
  SetProgressText("late");
  SetProgressMax(3);
  SetProgressPosition(2);
  EXPECT_EQ(TFormProgress::Current(), nullptr);
}

TEST(ProgressDialog, AnOperationThatFailsEndsWithCancelAndShowsItsError) {
  // One exception of the program's own type and one from the standard library: both must end the
  // same way, with the bare message as the text shown.
  struct Case {
    const char* name;
    std::function<void()> fail;
    QString text;
  };
  const Case cases[] = {
      {"QuenbyError", [] { throw QuenbyError("Transmission Failed", 1); }, "Transmission Failed"},
      {"std::exception", [] { throw std::runtime_error("out of memory"); }, "out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromptRecorder messages;
    Seen seen;
    // The exception must not get out of this call: it comes back as `false`, and the message is
    // recorded by the prompt instead.
    const bool completed = ExecuteWithProgress("Uploading", true, [&] {
      seen.look();
      c.fail();
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(seen.result, QDialog::Rejected);
    EXPECT_TRUE(seen.hourglass);
    EXPECT_FALSE(seen.dialog);
    EXPECT_EQ(TFormProgress::Current(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(messages.shown, QStringList{c.text});
    ASSERT_EQ(messages.kinds.size(), 1u);
    EXPECT_EQ(messages.kinds[0], Prompt::Kind::Error);
  }
}

TEST(ProgressDialog, AnOperationInsideAnotherGivesTheOuterDialogBack) {
  TFormProgress* outer = nullptr;
  TFormProgress* inner = nullptr;
  TFormProgress* after = nullptr;
  // The raw pointers are compared afterwards but not dereferenced, since both dialogs are gone by
  // then. The outer one still exists while the inner is made, so their addresses must differ.
  EXPECT_TRUE(ExecuteWithProgress("outer", false, [&] {
    outer = TFormProgress::Current();
    EXPECT_TRUE(ExecuteWithProgress("inner", true, [&] { inner = TFormProgress::Current(); }));
    after = TFormProgress::Current();
    // Qt keeps override cursors on a stack. The inner run has to take off exactly its own, or the
    // outer operation would go on without its hourglass.
    const QCursor* cursor = QApplication::overrideCursor();
    EXPECT_TRUE(cursor && cursor->shape() == Qt::WaitCursor);
  }));
  ASSERT_TRUE(outer && inner);
  EXPECT_NE(outer, inner);
  EXPECT_EQ(after, outer);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(WaitingWindow, ShowsOnTopUntilClosedAndThenIsGone) {
  CloseWaitingForm();  // none open: nothing happens
  ShowWaitingForm();
  QPointer<TFormWaiting> window = FormWaiting();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Title(), "Preparing Report . . .");
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  // A second request reuses the open window with its new title.
  ShowWaitingForm("Loading panel data. . .");
  // The same object, not merely another window with the new title.
  EXPECT_EQ(FormWaiting(), window);
  EXPECT_EQ(window->lblTitle->text(), "Loading panel data. . .");

  CloseWaitingForm();
  EXPECT_EQ(FormWaiting(), nullptr);
  // FormWaiting() forgets the window at once, but the object itself goes with a deferred delete.
  // No event loop runs here to deliver it, so the test sends it by hand before looking at the
  // QPointer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
  // Closed by its user, it is gone as well.
  ShowWaitingForm();
  window = FormWaiting();
  ASSERT_TRUE(window);
  // Ends the window without CloseWaitingForm(), so the window itself has to see to it that
  // FormWaiting() forgets it.
  window->reject();
  EXPECT_EQ(FormWaiting(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window);
}
