// The serial frame, the request data streams of the command set and the password packing.
// Every expected frame here was worked out by hand: length, tag, command and payload, then
// the checksum (reflected 0xA001, start 0x2112) computed bit by bit, then the escaping.
#include <gtest/gtest.h>

#include "wire/vexo/vexoframe.h"
#include "wire/vexo/vexoserialcommunication.h"
#include "wire/linkfakes.h"
#include "foundation/settings/reginiobj.h"

namespace {

// Builds requests on a link over a fake port and compares them at two depths: the frame the port
// received, escaped and with its checksum, and the unframed data stream the link still holds. The
// frame helpers and the digit packing are also called directly, without a connected link. Tags are
// state of the link, so expected bytes depend on how many requests that link has built before;
// tests that need tag 1 in every row create a new link per row.
struct SerialLinkFixture : ::testing::Test {
  void SetUp() override {
    link.SetVexoPanel(&panel);
    link.Connect();
    // A fatal failure in SetUp makes gtest skip the test body, so no request test runs on a link
    // that did not connect.
    ASSERT_TRUE(link.Connected());
    window.link = &link;
  }
  // The data stream of the last request built.
  QByteArray lastWrite() const { return port.writes.empty() ? QByteArray() : port.writes.back(); }

  // The port stands before the link because the link is constructed with its address; members are
  // destroyed in reverse order, so the link also goes first.
  FakePort port;
  FakeLinkPanel panel;
  FakeMainWindow window;
  TVexoSerialCommunication link{&port};
};

TEST(VexoFrame, ChecksumOfTheCheckStringIsCF2A) {
  EXPECT_EQ(VexoCRC("123456789"), 0xCF2A);
  // With no bytes the start value comes back unchanged, so nothing is inverted or added at the
  // end.
  EXPECT_EQ(VexoCRC(QByteArray()), 0x2112);
}

TEST(VexoFrame, EscapesTheThreeFrameBytesAndUndoesIt) {
  QByteArray out;
  // An escaped byte becomes 0x7D followed by the byte with bit 0x20 flipped: 0x7C gives 7d 5c.
  // 0x7B and 0x5E pass unchanged, although 0x5E also occurs as the second half of an escape.
  for (const quint8 b : {0x7C, 0x7D, 0x7E, 0x7B, 0x5E}) AppendStuffed(out, b);
  EXPECT_EQ(out, hex("7d5c7d5d7d5e7b5e"));
  // The 1 is the index to start at; it skips the leading 7e, which is no content.
  EXPECT_EQ(UnstuffVexo(hex("7e7d5c7d5d7d5e7b"), 1), hex("7c7d7e7b"));
  // An escape before any other byte gives 0x00 and consumes both; a trailing escape too.
  EXPECT_EQ(UnstuffVexo(hex("7e017d4102"), 1), hex("010002"));
  EXPECT_EQ(UnstuffVexo(hex("7e017d"), 1), hex("0100"));
}

using VexoRequests = SerialLinkFixture;

TEST_F(VexoRequests, GoldenFramesOfTheFirstRequest) {
  struct Case {
    const char* name;
    std::function<void(TVexoBaseCommunication&)> build;
    const char* frame;
  };
  // The length counts itself, tag, command and payload, but not the checksum: 2 + 1 + 1 = 4 for
  // the status request. The checksum follows high byte first, and escaping comes last, so it
  // changes neither length nor checksum.
  const Case cases[] = {
      {"status request, tag 1", [](auto& l) { l.Get_Status_Request(); },
       "7e 00 04 01 81 43 d5 7c"},
      // Checksum 0x7E58: its high byte is escaped.
      {"read of destination 2, loop 1, device 41", [](auto& l) { l.ConfigurationUpload(2, 1, 41); },
       "7e 00 08 01 84 02 01 00 29 7d 5e 58 7c"},
      {"initiate session, empty password", [](auto& l) { l.Do_Initiate_Session(); },
       "7e 00 08 01 86 00 00 00 00 18 b0 7c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TVexoSerialCommunication fresh(&port);  // a new link: its first request carries tag 1
    fresh.SetVexoPanel(&panel);
    c.build(fresh);
    EXPECT_EQ(lastWrite().toHex(' '), QByteArray(c.frame));
  }
}

TEST_F(VexoRequests, DataStreamsOfTheCommandSet) {
  struct Case {
    std::function<void(TVexoBaseCommunication&)> build;
    const char* dataStream;  // length, tag, command, payload
  };
  // All rows run on one link, so the tags climb from 01 to 0f and a row added in the middle shifts
  // every tag after it. Numbers wider than a byte go high byte first: 0x0123 becomes 01 23.
  const Case cases[] = {
      {[](auto& l) { l.ConfigurationUpload(1, 2, 0x0123); }, "0008 01 84 01020123"},
      {[](auto& l) { l.VexoEventHistory(0x0102); }, "0007 02 82 010203"},
      {[](auto& l) { l.WalkTestReport(7); }, "0007 03 90 000703"},
      {[](auto& l) { l.DeviceStatusUpload(TVexoDeviceStatus::dsSupervisory, 2, 0x0105); },
       "0009 04 91 0302010504"},
      {[](auto& l) { l.DeviceSensitivityUpload(TVexoDeviceSensitivity::dsGT80, 1, 1); },
       "0009 05 92 0201000104"},
      {[](auto& l) { l.AnalogStatusRequest(); }, "0004 06 93"},
      {[](auto& l) { l.Get_Device_Actual_Configuration(3, 0x00FF); }, "0007 07 97 0300ff"},
      {[](auto& l) { l.Get_Loop_Progress_Record(4); }, "0005 08 98 04"},
      {[](auto& l) { l.Get_Mapping_Errors_Record(2); }, "0005 09 9a 02"},
      {[](auto& l) { l.Get_Message_Counters_Record(1, 9); }, "0006 0a 9b 0109"},
      {[](auto& l) { l.Get_Valid_Device_List(3); }, "0005 0b 9c 03"},
      {[](auto& l) { l.LoopDeviceStatus(1, 0x0200); }, "0007 0c 9e 010200"},
      {[](auto& l) { l.InternalPointRange(5); }, "0005 0d 9f 05"},
      {[](auto& l) { l.GetPanelDBVersion(); }, "0004 0e a0"},
      {[](auto& l) { l.TerminateCommunications(1); }, "0005 0f 85 01"},
  };
  for (const Case& c : cases) {
    c.build(link);
    EXPECT_EQ(link.DataStream(), QByteArray::fromHex(QByteArray(c.dataStream).replace(' ', "")))
        << c.dataStream;
  }
  // Later rows pass 1 and 5 to other requests, and the loop must still be 3 after them.
  EXPECT_EQ(link.CurrentLoop(), 3) << "the valid-device-list wrapper keeps its loop";
}

TEST_F(VexoRequests, ConfigurationDownloadCountsItsBlockAndMarksAWrite) {
  EXPECT_FALSE(link.WriteToPanel());
  // Eight bytes precede the block: length, tag, command and four of payload. With 120 data bytes
  // that makes 128, or 0x0080 in the length field.
  link.ConfigurationDownload(0, QByteArray(120, '\x11'), 0, 0);
  EXPECT_EQ(link.DataStream().left(8), hex("0080 01 83 00 00 0000"));
  EXPECT_EQ(link.DataStream().size(), 128);
  EXPECT_TRUE(link.WriteToPanel());
}

TEST_F(VexoRequests, PasswordPackingFirstCharacterInTheLowNibble) {
  struct Case {
    const char* password;
    const char* dataStream;
  };
  // Two characters share a byte, the first in the low nibble: "12" becomes 0x21. Short passwords
  // are filled with zeros to four bytes, while ten characters take five and raise the length from
  // 8 to 9.
  const Case cases[] = {
      {"", "0008 01 86 00000000"},
      {"1234", "0008 01 86 21430000"},
      {"ABCDEFGH", "0008 01 86 badcfe00"},       // G and H are no digits: 0
      {"123456789", "0008 01 86 21436587"},      // the odd ninth character is dropped
      {"1234567890", "0009 01 86 2143658709"},   // longer passwords stay whole
  };
  for (const Case& c : cases) {
    TVexoSerialCommunication fresh(&port);
    fresh.SetVexoPanel(&panel);
    // Set after SetVexoPanel, so the request has to read the password from the panel when it is
    // built.
    panel.password = c.password;
    fresh.InitiateSession();
    EXPECT_EQ(fresh.DataStream(), QByteArray::fromHex(QByteArray(c.dataStream).replace(' ', "")))
        << c.password;
  }
}

TEST_F(VexoRequests, TagsCountFromOneAndWrapAfter255) {
  for (int i = 1; i <= 257; ++i) {
    link.Get_Status_Request();
    if (i == 1 || i == 255 || i == 256 || i == 257) {
      // Byte 2 follows the two length bytes. The cast is needed because 255 held in a signed char
      // compares as -1; request 256 carries tag 0 and 257 carries tag 1 again.
      EXPECT_EQ(link.DataStream()[2], static_cast<char>(i & 0xFF)) << "request " << i;
    }
  }
}

TEST(VexoCommandNames, CodesWithoutANameAreUnknown) {
  EXPECT_EQ(TVexoBaseCommunication::GetCommandFromByte(0x81), "Status Request");
  EXPECT_EQ(TVexoBaseCommunication::GetCommandFromByte(0x92), "Device Sensitivity/Maintenance Report");
  EXPECT_EQ(TVexoBaseCommunication::GetCommandFromByte(0xA1), "Device Diagnostics Report");
  // 0x99 lies between codes that are in use, 0x98 and 0x9A, so a plain range check could not tell
  // it apart.
  EXPECT_EQ(TVexoBaseCommunication::GetCommandFromByte(0x99), "Unknown Command");
  EXPECT_EQ(TVexoBaseCommunication::GetCommandFromByte(0x00), "Unknown Command");
}

TEST(VexoDigits, BcdAndFormatRetryRoundTrip) {
  FakePort port;
  TVexoBaseCommunication link(&port);
  link.WriteHexAsByteToDataStream("1A2");  // the odd last character is dropped
  // The flag is bit 4 and the count sits in the low nibble: true with 7 gives 0x17, false with 9
  // gives 0x09.
  link.WriteFormatRetryToDataStream(true, 7);
  link.WriteFormatRetryToDataStream(false, 9);
  EXPECT_EQ(link.DataStream(), hex("a1 17 09"));
  link.SeekDataStream(0);
  // The length of the string passed in sets how many digits are read: three characters hold one
  // pair, so one byte is consumed and the next read starts at 0x17.
  QString text = "xxx";  // only the complete pair is read
  link.ReadBCDAsStrFromDataStream(text);
  EXPECT_EQ(text, "1Ax");
  bool format = false;
  quint8 count = 0;
  link.ReadFormatRetryFromDataStream(format, count);
  EXPECT_TRUE(format);
  EXPECT_EQ(count, 7);
  link.ReadFormatRetryFromDataStream(format, count);
  EXPECT_FALSE(format);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(link.ReadFromDataStream(), 0) << "reading past the end gives 0";
}

TEST_F(VexoRequests, PacketDisplayShowsSixteenBytesToALine) {
  QStringList shown;
  link.OnDisplayInfo = [&](const QString& line, bool) { shown << line; };
  RegIniObj().SetDisplayPacket(false);
  RegIniObj().SetDebug(false);
  // Nothing is shown, but the request still uses tag 1, which is why the next frame carries 02.
  link.ConfigurationUpload(1, 2, 3);
  EXPECT_TRUE(shown.isEmpty());

  RegIniObj().SetDisplayPacket(true);
  // Each byte takes four characters, as in "[7E]". The 20 bytes split into a line of 16 and one of
  // 4: the last data byte, the two checksum bytes and the end byte.
  link.ConfigurationDownload(1, QByteArray(8, '\x11'), 0, 0);  // 16-byte stream, 20-byte frame
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0], "Configuration Download");
  EXPECT_EQ(shown[1].size(), 16 * 4);
  EXPECT_TRUE(shown[1].startsWith("[7E][00][10][02][83][01][00][00]"));
  EXPECT_EQ(shown[2].size(), 4 * 4);
  EXPECT_EQ(shown[2], "[11][5C][DE][7C]");

  shown.clear();
  // The length says 4, which leaves a single byte for the checksum. The bytes are displayed all
  // the same, between a heading and an empty line.
  port.deliver(hex("7e 00 04 02 00") + QByteArray(1, '\x12') + hex("7c"));  // a bad frame
  EXPECT_EQ(shown, (QStringList{"Received:", "[7E][00][04][02][00][12][7C]", ""}));
  RegIniObj().SetDisplayPacket(false);
}

}  // namespace
