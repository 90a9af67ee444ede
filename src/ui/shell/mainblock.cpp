#include "ui/shell/mainblock.h"

#include <QApplication>
#include <clocale>

#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/instance.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"

int RunMainBlock(const QString& exeName) {
  const std::unique_ptr<QLockFile> instance = AcquireInstanceMutex();
  if (!instance) {
    qCritical("%s", kAlreadyRunningText);
    prompt().message(Prompt::Kind::Error, QLatin1String(kAlreadyRunningCaption),
                     QLatin1String(kAlreadyRunningText), Prompt::Ok, Prompt::Ok);
    return 1;
  }
  try {
    QApplication::setApplicationDisplayName(TranslateString(QStringLiteral("Quenby")));
    // The product channel follows from the name the program was started under (the link
    // name, not the file it points to).
    const TChannel channel = ExeNameToChannel(exeName);
    qInfo("Quenby %s, channel %s", qPrintable(QApplication::applicationVersion()),
          qPrintable(enumToStr(channel)));
    // The application object took the locale from the user's environment. Stored numbers
    // and dates keep "." whatever its decimal point; the log names it for a fault report.
    qInfo("Quenby locale %s, decimal point \"%s\"", std::setlocale(LC_ALL, nullptr),
          std::localeconv()->decimal_point);

    TFormZorvik form(channel);
    // A failed creation or a logon given up ends the program before the window shows; the
    // window's destruction still records the exit.
    if (form.TerminateRequested()) return 0;
    form.show();
    return QApplication::exec();
  } catch (const std::exception& error) {
    qCritical("Ended by an error: %s", qPrintable(ExceptionText(error)));
    return 1;
  } catch (...) {
    qCritical("Ended by an error of unknown kind");
    return 1;
  }
}
