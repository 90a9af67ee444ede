#include <clocale>

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>

#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/types.h"
#include "quenby_version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quenby");
  QApplication::setApplicationVersion(QUENBY_VERSION);

  // The product channel follows from the name the program was started under (the link
  // name, not the file it points to).
  CurrentChannel = ExeNameToChannel(QString::fromLocal8Bit(argc > 0 ? argv[0] : ""));
  qInfo("Quenby %s, channel %s", QUENBY_VERSION, qPrintable(enumToStr(CurrentChannel)));
  // The application object took the locale from the user's environment. Stored numbers and
  // dates keep "." whatever its decimal point; the log names it for a user's fault report.
  qInfo("Quenby locale %s, decimal point \"%s\"", std::setlocale(LC_ALL, nullptr),
        std::localeconv()->decimal_point);

  // The file layout and the translation come first: a language module that cannot be read
  // ends the program here. Then the folders and built-in files the program needs to find in
  // place; a file that cannot be written ends the program too.
  try {
    AppFolder = VexoFiles().AppPath();
    for (const QString& folder : {AppFolder, VexoFiles().ProjectsDir(), VexoFiles().TemplateDir()})
      if (!QDir().mkpath(folder))
        throw QuenbyError(QStringLiteral("Cannot create folder \"%1\"").arg(folder));
    const QStringList written = WriteStartupFiles(CurrentChannel, ProgramFileStamp());
    qInfo("Wrote %lld built-in files", static_cast<long long>(written.size()));
  } catch (const QuenbyError& error) {
    qCritical("%s", qPrintable(error.text()));
    QMessageBox::critical(nullptr, QStringLiteral("Quenby"), error.text());
    return 1;
  }

  QMainWindow window;
  window.setWindowTitle("Quenby");
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
