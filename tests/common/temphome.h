#pragma once

#include <QString>
#include <QTemporaryDir>

// Points QUENBY_HOME at a fresh empty folder for the lifetime of the object and puts the
// previous value back afterwards. Use it in a fixture when a test needs a clean data folder.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  QString path() const { return dir_.path(); }
  // Path of a file or folder inside the temporary data folder.
  QString file(const QString& relative) const { return dir_.filePath(relative); }
  // The content of a file inside the folder; "(missing)" when it cannot be read.
  QByteArray contents(const QString& relative) const;

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};
