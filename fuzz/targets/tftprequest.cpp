// The first packet of a TFTP exchange, from any host of the network: any bytes are read
// without fault, a request read as good names a file, and the name the server would serve
// never leads out of the served folder.

#include "wire/tftp/tftprequest.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = fuzzBytes(data, size);
  TftpRequest request;
  if (ParseTftpRequest(input, request) == TftpRequestResult::Ok) {
    FUZZ_CHECK(!request.fileName.isEmpty(), "a good request names no file");
    FUZZ_CHECK(request.fileName.size() + request.mode.size() + 4 <= input.size(),
               "a good request reads longer than it is");
  }
  // Every byte sequence, read as a name, reduces to a plain file name or to nothing.
  const QString served = TftpServedFileName(QString::fromLatin1(input));
  FUZZ_CHECK(!served.contains(QLatin1Char('/')) && !served.contains(QLatin1Char('\\')) &&
                 !served.contains(QLatin1Char(':')),
             "a served name keeps a separator");
  FUZZ_CHECK(served != QLatin1String(".") && served != QLatin1String(".."),
             "a served name climbs out of the folder");
  return 0;
}
