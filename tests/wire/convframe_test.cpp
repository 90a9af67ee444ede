// The conventional frame: its checksum, escaping and the reading of received frames.
#include <gtest/gtest.h>

#include "wire/conventional/convframe.h"

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(ConvFrame, XmodemChecksumOfTheCheckString) {
  EXPECT_EQ(XmodemCRC("123456789"), 0x31C3);
  EXPECT_EQ(XmodemCRC({}), 0x0000);
}

// Frames worked out by hand from the frame rules, each sent and read back.
TEST(ConvFrame, GoldenFramesRoundTrip) {
  struct Case {
    const char* what;
    const char* dataStream;
    const char* frame;
  } const cases[] = {
      {"status request", "04 81", "7E 04 81 4D 6D 7E"},
      {"Brell block read", "08 84 00 23 00 00", "7E 08 84 00 23 00 00 79 02 7E"},
      {"history at offset 31 (checksum byte 7D escaped)", "06 82 00 1F",
       "7E 06 82 00 1F 91 7D 5D 7E"},
      {"7C travels as it is, 7D is escaped", "06 83 7C 7D", "7E 06 83 7C 7D 5D A7 9D 7E"},
      {"both frame bytes in the data", "05 7E 7D", "7E 05 7D 5E 7D 5D 6F 9C 7E"},
      {"session accepted", "05 00 01", "7E 05 00 01 FB D1 7E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray stream = hex(c.dataStream);
    EXPECT_EQ(FrameConvDataStream(stream).toHex(' '), hex(c.frame).toHex(' '));
    QByteArray parsed;
    EXPECT_EQ(ParseConvFrame(hex(c.frame), parsed), ConvFrameResult::Ok);
    EXPECT_EQ(parsed.toHex(' '), stream.toHex(' '));
  }
}

TEST(ConvFrame, ReceivedFramesThatFail) {
  struct Case {
    const char* what;
    const char* frame;
    ConvFrameResult result;
  } const cases[] = {
      {"a byte missing", "7E 05 00 FB D1 7E", ConvFrameResult::SizeError},
      {"a byte too many", "7E 05 00 01 01 FB D1 7E", ConvFrameResult::SizeError},
      {"an empty frame", "7E 7E", ConvFrameResult::SizeError},
      {"checksum low byte wrong", "7E 05 00 01 FB D0 7E", ConvFrameResult::CrcError},
      // Too short to hold a checksum: the escape eats the closing flag, len reads 0 and would
      // pass the size test with a checksum of 00 00 read from beyond the end.
      {"no room for the checksum", "7E 7D 7E", ConvFrameResult::CrcError},
      {"a length of one", "7E 01 7E", ConvFrameResult::CrcError},
      {"a data byte changed", "7E 05 00 02 FB D1 7E", ConvFrameResult::CrcError},
      {"refusal asking for a resend", "7E 05 FF 01 F8 2E 7E", ConvFrameResult::ResendAsked},
      {"refusal with another reason goes to the handler", "7E 05 FF 03 D8 6C 7E",
       ConvFrameResult::Ok},
      // An escape before a byte other than 5D or 5E reads as 0: this is 05 00 01.
      {"unknown escape", "7E 05 7D 41 01 FB D1 7E", ConvFrameResult::Ok},
  };
  for (const Case& c : cases) {
    QByteArray parsed;
    EXPECT_EQ(ParseConvFrame(hex(c.frame), parsed), c.result) << c.what;
  }
  QByteArray parsed;
  ParseConvFrame(hex("7E 05 7D 41 01 FB D1 7E"), parsed);
  EXPECT_EQ(parsed, hex("05 00 01"));
}

}  // namespace
