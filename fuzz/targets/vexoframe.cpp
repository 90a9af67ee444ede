// The byte rules of the addressable panel's serial frame: any received bytes unstuff without
// fault, stuffing any bytes and unstuffing them gives them back, the packet dump shows every
// byte, and the line's frame collector keeps its promises, at the longest frame the line
// allows and at a short one that the input reaches.

#include "framecollectcheck.h"
#include "wire/vexo/vexoframe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input = fuzzBytes(data, size);
  const QByteArray unstuffed = UnstuffVexo(input, 0);
  FUZZ_CHECK(unstuffed.size() <= input.size(), "unstuffing makes the bytes longer");
  if (!input.isEmpty()) UnstuffVexo(input, input.size() - 1);

  QByteArray stuffed;
  for (const char byte : input) AppendStuffed(stuffed, static_cast<quint8>(byte));
  for (const char byte : stuffed) {
    const auto b = static_cast<quint8>(byte);
    FUZZ_CHECK(b != kVexoFrameStart && b != kVexoFrameEnd, "a frame byte left unescaped");
  }
  FUZZ_CHECK(UnstuffVexo(stuffed, 0) == input, "stuffing does not unstuff to the same bytes");
  VexoCRC(input);

  qsizetype groups = 0;
  for (const QString& line : PacketDumpLines(input)) groups += line.count('[');
  FUZZ_CHECK(groups == input.size(), "the packet dump does not show every byte");

  checkFrameCollection(input, kVexoFrameStart, kVexoFrameEnd, kVexoLongestFrame);
  checkFrameCollection(input, kVexoFrameStart, kVexoFrameEnd, 8);
  return 0;
}
