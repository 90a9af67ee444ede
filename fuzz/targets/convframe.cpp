// The conventional panel's frame: any received bytes are read without fault and never give a
// data stream longer than the frame, any data stream framed and read back comes back whole,
// and the line's frame collector keeps its promises, at the longest frame the line allows and
// at a short one that the input reaches.

#include "framecollectcheck.h"
#include "wire/conventional/convframe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = fuzzBytes(data, size);
  QByteArray parsed;
  const ConvFrameResult result = ParseConvFrame(input, parsed);
  if (result == ConvFrameResult::Ok)
    FUZZ_CHECK(parsed.size() <= input.size(), "a good frame reads longer than it is");

  // The input as a data stream with its own length: framed, it has flags only at its ends.
  QByteArray stream = input.left(250);
  if (stream.isEmpty()) stream.append(char(0));
  stream[0] = static_cast<char>(stream.size() + 2);
  const QByteArray frame = FrameConvDataStream(stream);
  FUZZ_CHECK(frame.size() >= 4 && static_cast<quint8>(frame.front()) == kConvFlag &&
                 static_cast<quint8>(frame.back()) == kConvFlag,
             "a frame does not start and end with the flag");
  FUZZ_CHECK(!frame.mid(1, frame.size() - 2).contains(static_cast<char>(kConvFlag)),
             "a flag byte left unescaped inside a frame");
  const ConvFrameResult back = ParseConvFrame(frame, parsed);
  const bool resendAsked = stream.size() == 3 && static_cast<quint8>(stream[1]) == 0xFF &&
                           static_cast<quint8>(stream[2]) == 1;
  FUZZ_CHECK(back == (resendAsked ? ConvFrameResult::ResendAsked : ConvFrameResult::Ok),
             "a framed data stream does not read back as good");
  if (back == ConvFrameResult::Ok) FUZZ_CHECK(parsed == stream, "a frame reads back other bytes");

  checkFrameCollection(input, kConvFlag, kConvFlag, kConvLongestFrame);
  checkFrameCollection(input, kConvFlag, kConvFlag, 8);
  return 0;
}
