#include "ui/widgets/helppages.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"

namespace {

// The help context numbers the windows ask for, and their pages in the program's help file.
struct HelpContextRow {
  int context;
  const char* page;
};

// clang-format off
const HelpContextRow kHelpContexts[] = {
    {1, "Help_topics/Zone_Editor.HTM"},
    {2, "Help_topics/Correlation_Group_Editor.HTM"},
    {3, "Help_topics/User_Key_Editor.HTM"},
    {4, "Help_topics/Connection.HTM"},
    {5, "Help_topics/Loop_Map.HTM"},
    {6, "Help_topics/Diagnostics_Loop_Status.HTM"},
    {7, "Help_topics/Diagnostics_Device_Faults.HTM"},
    {8, "Help_topics/Diagnostics_Analog_Status.HTM"},
    {9, "Help_topics/Diagnostics_Mapping_Errors.HTM"},
    {10, "Help_topics/Device_Mismatches.HTM"},
    {11, "Help_topics/Actual_vs_Expected.HTM"},
    {12, "Help_topics/Diagnostics_Device_History.HTM"},
    {kComPortHelpContext, "Help_topics/COM_Port_Setting.HTM"},
    {kReportPreviewHelpContext, "Help_topics/Report_Preview.HTM"},
    {kUserManagerHelpContext, "Help_topics/About_the_User_Manager.htm"},
    {kDeviceConfigurationHelpContext, "Help_topics/Task_Add_Devices.HTM"},
};
// clang-format on

// `relative` (a path of "/"-separated names) below `folder`, each name matched ignoring
// letter case when no entry has it exactly; names not found are kept as given.
QString findIgnoringCase(const QString& folder, const QString& relative) {
  QString path = folder;
  const QStringList names = relative.split(u'/', Qt::SkipEmptyParts);
  for (const QString& name : names) {
    QString found = name;
    if (!QFileInfo::exists(path + u'/' + name)) {
      const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
      for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
          found = entry;
          break;
        }
    }
    path += u'/' + found;
  }
  return path;
}

}  // namespace

QString HelpPageFile(const QString& address) {
  QString rest = address;
  if (rest.startsWith(QLatin1String("its:"), Qt::CaseInsensitive)) rest.remove(0, 4);
  if (rest.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
    rest = QUrl(rest).toLocalFile();
  const qsizetype separator = rest.indexOf(QLatin1String("::"));
  QString container = separator < 0 ? rest : rest.left(separator);
  QString page = separator < 0 ? QString() : rest.mid(separator + 2);
  const bool helpFile = container.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive);
  if (separator < 0 && !helpFile) {
    // A plain file: its folder contains it.
    if (!QFileInfo(container).isAbsolute()) return {};
    const QFileInfo file(container);
    container = file.path();
    page = file.fileName();
  } else {
    // A help file alone names its default page.
    if (helpFile) container.chop(4);
    if (!QFileInfo(container).isAbsolute()) return {};
  }
  page.replace(u'\\', u'/');
  const QString folder = QDir::cleanPath(container);
  const QString relative = QDir::cleanPath(page.isEmpty() ? QLatin1String(kHelpDefaultPage)
                                                          : page.mid(page.startsWith(u'/')));
  // A page path climbing out of its help folder names no help page.
  if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(u'/') ||
      relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
    return {};
  return findIgnoringCase(folder, relative);
}

QString HelpFileAddress(const QString& page) {
  const QString file = VexoFiles().HelpFile();
  return page.isEmpty() ? file : file + QStringLiteral("::/") + page;
}

QString HelpContextPage(int context) {
  for (const HelpContextRow& row : kHelpContexts)
    if (row.context == context) return QLatin1String(row.page);
  return {};
}

QString ShowHelpPage(QTextBrowser& browser, const QString& address) {
  const QString file = HelpPageFile(address);
  if (!file.isEmpty() && QFileInfo(file).isFile()) {
    browser.setSource(QUrl::fromLocalFile(file), QTextDocument::HtmlResource);
    return file;
  }
  browser.setSource(QUrl());
  browser.setHtml(TranslateString(QStringLiteral("The help page is not installed:")) +
                  QStringLiteral("<p>") + HelpPageTitle(address).toHtmlEscaped());
  return {};
}

QString HelpPageTitle(const QString& address) {
  // The page's own name, the last step of the address after the help file's "::".
  QString page = address.mid(address.lastIndexOf(QLatin1String("::")) + 1);
  page = page.mid(qMax(page.lastIndexOf(u'/'), page.lastIndexOf(u'\\')) + 1);
  if (const int dot = page.lastIndexOf(u'.'); dot > 0) page.truncate(dot);
  page.replace(u'_', u' ');
  return page.trimmed();
}
