#pragma once

// The project's files as a user who may not save must leave them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <map>

// The documents of a project version, by path below it. What the program keeps of the panel's
// own answers and of its reports (the read panel, the loop status, the traces sent and
// received, the validation's findings) is no part of the project. Every save stamps the time
// it was made; a session records the versions the panel reports, and a write sets the address
// and password the panel record gives (`communicated`).
inline std::map<QString, QString> projectFiles(const QString& folder, bool communicated) {
  static const QRegularExpression stamp(R"( LastModified="[^"]*")");
  static const QRegularExpression password(R"((<VexoPanel [^>]*?) Password="[^"]*")");
  static const QRegularExpression versions(
      R"((<VexoPanel [^>]*?) (PanelFirmwareVersion|DatabaseVersion)="[^"]*")");
  static const QRegularExpression address(R"((<TCPIP) IP="[^"]*")");
  std::map<QString, QString> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(folder).relativeFilePath(path);
    if (relative.startsWith("Downloaded/") || relative.startsWith("Uploaded/")) continue;
    const QString suffix = QFileInfo(relative).suffix().toUpper();
    if (suffix == "ACT" || suffix == "DLS" || suffix == "VAL") continue;
    QFile file(path);
    QString text = QString::fromLatin1(file.open(QIODevice::ReadOnly) ? file.readAll() : "");
    text.remove(stamp);
    if (communicated) {
      text.replace(password, "\\1").replace(address, "\\1");
      // Both versions.
      text.replace(versions, "\\1").replace(versions, "\\1");
    }
    files[relative] = text;
  }
  return files;
}

