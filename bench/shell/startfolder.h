#pragma once

// A data folder holding one administrator, as the program finds it after its first start. While
// it is made, QUENBY_HOME points at it; a folder for this process keeps it pointed there, one
// for other processes gives the previous value back.
#include <QTemporaryDir>

#include "foundation/files/vexofiles.h"
#include "model/properties/users/users.h"

struct StartFolder {
  QTemporaryDir home;
  explicit StartFolder(bool forThisProcess) {
    const QByteArray previous = qgetenv("QUENBY_HOME");
    qputenv("QUENBY_HOME", home.path().toLocal8Bit());
    TUsers users;
    users.OpenUser(VexoFiles().UserFileName());
    users.AddUser(TAuthority::Administrator);
    users.SetUser(0, QStringLiteral("User_Name"), QStringLiteral("Chief"));
    users.SetUser(0, QStringLiteral("Password"), QStringLiteral("s3cret"));
    if (!forThisProcess) qputenv("QUENBY_HOME", previous);
  }
};
