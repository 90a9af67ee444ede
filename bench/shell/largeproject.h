/*
 * Sets up one administrator, builds the main window while a queued timer answers its logon dialog,
 * then creates a project and opens it in that window. The user comes first because the logon needs
 * it, and the project comes last because it is reached through the window. A failed logon is not
 * reported here, so callers check form->LoggedOn() before adding panels.
 */
#pragma once

// A logged-on main window of the Tarn channel in a data folder of its own, with one open
// project that benchmarks fill with panels.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <memory>

#include "common/temphome.h"
#include "documents/project/project.h"
#include "foundation/files/savestring.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"
#include "ui/shell/zorvikform.h"

class LargeProject {
 public:
  LargeProject() {
    TUsers users;
    users.OpenUser(VexoFiles().UserFileName());
    users.AddUser(TAuthority::Administrator);
    users.SetUser(0, QStringLiteral("User_Name"), QStringLiteral("admin"));
    users.SetUser(0, QStringLiteral("Password"), QStringLiteral("pass"));
    users.SetUser(0, QStringLiteral("Change_Password"), QStringLiteral("No"));
    // The logon window is answered once it runs.
    QTimer::singleShot(0, [] { answerLogon(); });
    form = std::make_unique<TFormZorvik>(TChannel::Vexo_Tarn);
    const QString version = QStringLiteral("01_00_00");
    VexoFiles().CreateNewProjFolder(kName, version);
    SaveStringToFile(VexoFiles().ProjFileName(kName, version),
                     projectdoc::NewProjectDocument(kName, version).toLatin1());
    project().OpenProject(VexoFiles().ProjFileName(kName, version));
    project().setFolder(VexoFiles().ProjectVersionPath(kName, version));
  }

  // Needs a live form: after form.reset() this would dereference null.
  TPropProject& project() { return *form->PropProject(); }

  // Retries every 10 ms until a modal dialog is active, the timers firing in that dialog's own
  // event loop, then enters user 0's credentials.
  static void answerLogon() {
    QWidget* window = QApplication::activeModalWidget();
    if (!window) {
      QTimer::singleShot(10, [] { answerLogon(); });
      return;
    }
    window->findChild<QLineEdit*>(QStringLiteral("meUserID"))->setText(QStringLiteral("admin"));
    window->findChild<QLineEdit*>(QStringLiteral("mePassword"))->setText(QStringLiteral("pass"));
    window->findChild<QAbstractButton*>(QStringLiteral("BitBtnOk"))->click();
  }

  static inline const QString kName = QStringLiteral("Large");
  // Declared before form, so it is built first and destroyed after the window.
  TempHome home;
  std::unique_ptr<TFormZorvik> form;
};
