// Loads every module of the program the way the program does, through each module's own entry
// type, and says which could not be had. Built in every tree; in the clang tree of the fuzz
// preset its sanitizer stops on an entry called through a pointer to another function's type,
// which the program's compiler lets pass. Started from any folder: the modules are found beside
// this program without an application object, as a fuzz target finds them.

#include <cstdio>

#include "foundation/modules/programmodule.h"
#include "reports/frame/reportxlsx.h"
#include "ui/diagnostics/charts/trendchart.h"
#include "ui/diagnostics/pictures/svgpictures.h"
#include "ui/shell/archive/ziplibrary.h"
#include "ui/shell/training/systemaudio.h"
#include "wire/port/netsockets.h"
#include "wire/port/serialdevices.h"

namespace {

int failures = 0;
int loaded = 0;

template <typename Table>
void load(const char* module, const char* entry, int version) {
  QString failure;
  if (LoadProgramModuleTable<Table>(module, entry, version, failure)) {
    std::printf("%s: loaded\n", module);
    ++loaded;
  } else {
    std::fprintf(stderr, "%s: %s\n", module, qPrintable(failure));
    ++failures;
  }
}

}  // namespace

int main() {
  load<TSystemAudio>(kSystemAudioModule, kSystemAudioEntry, kSystemAudioVersion);
  load<TReportXlsx>(kReportXlsxModule, kReportXlsxEntry, kReportXlsxVersion);
  load<projectarchive::ZipLibrary>(projectarchive::kZipLibraryModule,
                                   projectarchive::kZipLibraryEntry,
                                   projectarchive::kZipLibraryVersion);
  load<netsockets::NetSockets>(netsockets::kNetSocketsModule, netsockets::kNetSocketsEntry,
                              netsockets::kNetSocketsVersion);
  load<serialdevices::SerialDevices>(serialdevices::kSerialDevicesModule,
                                    serialdevices::kSerialDevicesEntry,
                                    serialdevices::kSerialDevicesVersion);
  load<TSvgPictures>(kSvgPicturesModule, kSvgPicturesEntry, kSvgPicturesVersion);
  load<TTrendCharts>(kTrendChartsModule, kTrendChartsEntry, kTrendChartsVersion);
  // A module added to the build and not to this list would go unchecked.
  if (loaded + failures != QUENBY_MODULE_COUNT) {
    std::fprintf(stderr, "%d modules checked, the build makes %d\n", loaded + failures,
                 QUENBY_MODULE_COUNT);
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
