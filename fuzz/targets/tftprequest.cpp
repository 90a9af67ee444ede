// The first packet of a TFTP exchange, from any host of the network: any bytes are read
// without fault, only a read or write request reads as a request (the server answers nothing
// else), a request read as good names a file, and the name the server would serve never leads
// out of the served folder.

#include "wire/tftp/tftprequest.h"
#include "fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = fuzzBytes(data, size);
  TftpRequest request;
  const TftpRequestResult result = ParseTftpRequest(input, request);
  // The server answers requests only: anything else (an error above all) must read as no
  // request, so that it is never answered.
  if (input.size() >= 2) {
    const int opcode = (static_cast<quint8>(input[0]) << 8) | static_cast<quint8>(input[1]);
    if (opcode != TftpOpcode::ReadRequest && opcode != TftpOpcode::WriteRequest)
      FUZZ_CHECK(result == TftpRequestResult::NotARequest,
                 "a packet of another kind reads as a request");
  }
  if (result == TftpRequestResult::Ok) {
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
