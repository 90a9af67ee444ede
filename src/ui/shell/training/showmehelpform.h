#pragma once

#include <QDialog>

class QTextBrowser;
class QUrl;
class TTraining;

// "Show-Me Help": the macros of the training folder as links on the folder's help page.
// Following a macro's link closes the window with that macro chosen; other links open in
// the window. With no macro and no earlier page it says "No Macro File found!" and closes.
class TFormShowMeHelp : public QDialog {
 public:
  TFormShowMeHelp(const QString& trainingDir, QWidget* parent = nullptr);

  // The macro file chosen; empty until a macro's link is followed.
  QString MacroFileName;
  TTraining* Training = nullptr;
  QTextBrowser* WebBrowser = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void WebBrowserBeforeNavigate2(const QUrl& address);

  QString fTrainingDir;
};
