#include "ui/shell/training/showmehelppage.h"

#include <QDir>

#include "foundation/files/savestring.h"

QString ShowMeHelpPageFile(const QString& trainingDir) {
  return QDir(trainingDir).filePath(QStringLiteral("ShowMeHelp.HTM"));
}

QString MacroLinkText(const QString& fileName) { return fileName.section(u'.', 0, 0); }

bool WriteShowMeHelpPage(const QString& trainingDir, QString* reason) {
  // The search takes either case, the links only the upper-case extension.
  const QStringList found =
      QDir(trainingDir).entryList({QStringLiteral("*.MAC")}, QDir::Files | QDir::Hidden | QDir::System);
  if (found.isEmpty()) return true;
  const QString folder = QDir(trainingDir).absolutePath() + u'/';
  const QString crlf = QStringLiteral("\r\n");
  QString page = QStringLiteral("<HTML>") + crlf + QStringLiteral("<Body>") + crlf;
  for (const QString& name : found) {
    if (!name.contains(QLatin1String(".MAC"))) continue;
    // Escaped, so that a quote or an angle bracket in a file name cannot break the page.
    page += QStringLiteral("<a HREF=\"") + (folder + name).toHtmlEscaped() + QStringLiteral("\">") +
            MacroLinkText(name).toHtmlEscaped() + QStringLiteral("</a><br><br>") + crlf;
  }
  page += QStringLiteral("</Body>") + crlf + QStringLiteral("</HTML>") + crlf;
  return SaveStringToFile(ShowMeHelpPageFile(trainingDir), page.toLatin1(), reason);
}

QString LinkedFileName(const QUrl& address) {
  if (address.isLocalFile()) return address.toLocalFile();
  // A plain path: a "?" or "#" in the file name was read as the address's query or fragment.
  QString path = address.path(QUrl::FullyDecoded);
  if (address.hasQuery()) path += u'?' + address.query(QUrl::FullyDecoded);
  if (address.hasFragment()) path += u'#' + address.fragment(QUrl::FullyDecoded);
  return path;
}
