// Device records as a panel sends them: any bytes, read as a configuration record of any
// database version or as an installed-device record, either fill a device or are refused
// with QuenbyError, and never read outside the record. A configuration record a device took
// in, written out and read once more, writes out the same bytes again.
//
// Input: byte 0 picks the database version (12 to 21), byte 1 bit 0 a detector or a module
// and bit 1 the configuration or the installed-device record; the rest is the record.

#include "foundation/quenbyerror.h"
#include "fuzzcheck.h"
#include "model/panels/records/actualdevicerecord.h"
#include "model/panels/records/configureddevice.h"
#include "model/panels/records/devicerecordcodec.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propmodule.h"
#include "model/properties/vexo/vexofakes.h"

namespace {

std::unique_ptr<TPropDevice> makeDevice(bool detector, QObject* panel) {
  if (detector) return std::make_unique<TPropDetector>(panel);
  return std::make_unique<TPropModule>(panel);
}

void readInto(TPropDevice& device, TConfiguredDevice& codec, const QByteArray& record) {
  codec.UseCorrelationConfigData = false;
  codec.Reset();
  codec.ReadStream(record);
  LoadExpectedDevice(device, codec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  fuzzFolder();  // the record copies go to a private data folder
  static FakeVexoPanel panel;
  // The fake panel records every read and write for the tests; across millions of inputs
  // that record alone would grow without end, so each input starts it afresh.
  for (RecordingOwner* document : {&panel.panelDocument, &panel.groupDocument,
                                   &panel.userKeyDocument, &panel.loopDocument}) {
    document->reads.clear();
    document->writes.clear();
  }
  const int version = 12 + data[0] % 10;
  const bool detector = data[1] & 1;
  const bool installed = data[1] & 2;
  const QByteArray record = fuzzBytes(data + 2, size - 2);
  panel.panelDocument.stored["Database_Version"] = QString::number(version);
  TConfiguredDevice codec;
  codec.StartConfigurationRead(version);

  std::unique_ptr<TPropDevice> device = makeDevice(detector, &panel);
  if (installed) {
    try {
      LoadActualDevice(*device, TActualDeviceRecord(record));
    } catch (const QuenbyError&) {
      return 0;  // too short, or naming a model or type that does not exist
    }
    FUZZ_CHECK(record.size() >= TActualDeviceRecord::kSize, "a short installed record was taken");
    std::unique_ptr<TPropDevice> configured = makeDevice(detector, &panel);
    device->AcceptActual(configured.get());
    return 0;
  }

  try {
    readInto(*device, codec, record);
  } catch (const QuenbyError&) {
    return 0;  // too short for the version, or naming a model or type that does not exist
  }
  FUZZ_CHECK(codec.Size() > 0 && record.size() >= codec.Size(), "a record was taken that has no size");
  const QByteArray first = SaveExpectedDevice(*device, version);
  FUZZ_CHECK(first.size() == codec.Size(), "the written record is not the version's size");
  std::unique_ptr<TPropDevice> again = makeDevice(detector, &panel);
  readInto(*again, codec, first);
  FUZZ_CHECK(SaveExpectedDevice(*again, version) == first, "a written record does not read back to itself");
  return 0;
}
