#include "ui/shell/mainblock.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QThread>
#include <clocale>
#include <future>

#include "foundation/common/globals.h"
#include "foundation/common/heapwarmer.h"
#include "foundation/common/prompt.h"
#include "foundation/settings/datafolder.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/instance.h"
#include "ui/shell/logonpicture.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"

namespace {

// The fresh heap a start fills up to the logon window's first frame, the catalogue read beside
// it included: about 5 MiB on top of what the program had before its first window (the
// window's picture, the menus, the catalogue's tables). More, as the heap's top is not
// on a huge page's edge; what is faulted in and not used by the start is filled by the first
// open.
constexpr std::size_t kStartHeapBytes = std::size_t{8} << 20;

// The instance lock, and the channel's device catalogue being read once the lock holds.
struct HeldInstance {
  std::unique_ptr<QLockFile> lock;
  QLockFile::LockError error = QLockFile::NoError;
  TCatalogueReading catalogue;
};

}  // namespace

int RunMainBlock(const QString& exeName) {
  // The product channel follows from the name the program was started under (the link name,
  // not the file it points to).
  const TChannel channel = ExeNameToChannel(exeName);
  // Fresh memory costs a start more than its instructions on some machines (a fault of a huge
  // page took from a tenth of a millisecond to tens of them on a virtual machine): the heap
  // the start is about to fill is faulted in on a thread of its own while this one loads the
  // fonts.
  HeapWarmer warmer(kStartHeapBytes);
  // The logon window's picture is drawn beside the fonts' load and the main window's making.
  TLogonPictureAhead logonPicture(channel);
  // Taking the instance lock syncs its file to disk (a lock left by a crash must still name the
  // program that held it), a wait of a millisecond to tens of them on a busy disk. It is taken
  // on a thread of its own while this one loads the fonts that any first window (the logon or
  // the message below) needs; that writes nothing of the program's, and nothing else is read
  // or written before the lock's answer. Once the lock holds, that thread starts the reading
  // of the catalogue, which the logon waits for, while this one still loads the fonts.
  std::future<HeldInstance> taking =
      std::async(std::launch::async, [channel, window = QThread::currentThread()] {
        HeldInstance held;
        held.lock = AcquireInstanceMutex(&held.error);
        if (!held.lock) return held;
        try {
          held.catalogue = TFormZorvik::StartDeviceCatalogue(channel, window);
        } catch (const std::exception&) {
          // Left to the window, which starts it again where a failure ends the start.
        }
        return held;
      });
  (void)QFontMetrics(QApplication::font()).height();
  HeldInstance held = taking.get();
  const std::unique_ptr<QLockFile> instance = std::move(held.lock);
  if (!instance) {
    // Only a lock another program holds means another program runs; a lock that cannot be
    // made at all means the data folder takes no file, and the user must hear where.
    const QString text = held.error == QLockFile::LockFailedError
                             ? QString::fromLatin1(kAlreadyRunningText)
                             : QString::fromLatin1(kDataFolderNotWritableText)
                                   .arg(QDir::toNativeSeparators(QuenbyDataFolder()));
    qCritical("%s", qPrintable(text));
    prompt().message(Prompt::Kind::Error, QLatin1String(kAlreadyRunningCaption), text, Prompt::Ok,
                     Prompt::Ok);
    return 1;
  }
  try {
    QApplication::setApplicationDisplayName(TranslateString(QStringLiteral("Quenby")));
    qInfo("Quenby %s, channel %s", qPrintable(QApplication::applicationVersion()),
          qPrintable(enumToStr(channel)));
    // The application object took the locale from the user's environment. Stored numbers
    // and dates keep "." whatever its decimal point; the log names it for a fault report.
    qInfo("Quenby locale %s, decimal point \"%s\"", std::setlocale(LC_ALL, nullptr),
          std::localeconv()->decimal_point);

    TFormZorvik form(channel, nullptr, std::move(held.catalogue));
    // A failed creation or a logon given up ends the program before the window shows; the
    // window's destruction still records the exit.
    if (form.TerminateRequested()) return 0;
    form.ExitProgram = [] { QCoreApplication::exit(0); };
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
