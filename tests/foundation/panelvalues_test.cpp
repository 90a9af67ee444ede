// Values of panel records: byte order, serial numbers with their check digit, packed dates,
// BCD times and codes, and the user-key association byte.
#include <gtest/gtest.h>

#include "foundation/bits/byteorder.h"
#include "foundation/common/panelvalues.h"
#include "foundation/quenbyerror.h"

namespace {

// A record value whose swapped form has this family and number.
uint32_t recordSerial(uint32_t family, uint32_t number) {
  return Swap32((family << 24) | number);
}

TEST(PanelValues, SerialNumberToStr) {
  struct Case {
    uint32_t recordValue;
    const char* text;
  } cases[] = {
      {recordSerial(18, 1234567), "1812345679"},
      {recordSerial(0, 0), "0000000000"},
      {recordSerial(63, 9999999), "6399999994"},
      // Bits 30 and 31 are no part of the family.
      {Swap32(0xD2000001), "1800000016"},
      // Eight digits of number: eleven characters, the check digit over the first nine.
      {recordSerial(5, 10000000), "05100000002"},
      {recordSerial(1, 0xFFFFFF), "01167772156"},
  };
  for (const Case& c : cases) EXPECT_EQ(SerialNumberToStr(c.recordValue), c.text);
}

TEST(PanelValues, PackedDateToDateTime) {
  struct Case {
    uint16_t packed;
    QDate date;
  } cases[] = {
      {0x1234, QDate(2008, 1, 20)},
      {0xD001, QDate(1980, 1, 1)},   // month 13
      {0x0000, QDate(1980, 1, 1)},
      {0x1220, QDate(1980, 1, 1)},   // day 0
      {0x401F, QDate(1980, 1, 1)},   // 31 April
      {0x2A1D, QDate(2000, 2, 29)},  // leap day
      {0x2B1D, QDate(1980, 1, 1)},   // 29 February 2001
      {0xCFFF, QDate(2117, 12, 31)}, // the largest year
      {0x1001, QDate(1990, 1, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(PackedDateToDateTime(c.packed), c.date) << c.packed;
}

TEST(PanelValues, BcdTimesAndCodes) {
  struct Case {
    const char* text;
    uint16_t time;
    uint16_t code;
  } cases[] = {
      {"07:30", 0x3007, 0x0307},
      {"23:59", 0x5923, 0x0523},
      // Position 2 (":") and the missing position 5 count 0.
      {"7:30", 0x0070, 0x3070},
      {"", 0x0000, 0x0000},
      {"ABCD", 0x0000, 0xCDAB},
      {"abcd", 0x0000, 0xCDAB},
      {"12G4", 0x4012, 0x0412},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeStrToBCD(c.text), c.time) << c.text;
    EXPECT_EQ(BCDStrToWord(c.text), c.code) << c.text;
  }
}

TEST(PanelValues, ByteOrderAndBits) {
  EXPECT_EQ(Swap16(0x1234), 0x3412);
  EXPECT_EQ(Swap32(0x12345678u), 0x78563412u);
  struct Case {
    uint32_t value;
    int bit;
    bool set;
  } cases[] = {{0x80000000u, 31, true}, {0x80000000u, 63, true}, {1, 32, true},
               {2, 0, false},           {2, 1, true},            {0x80000000u, -1, true}};
  for (const Case& c : cases) EXPECT_EQ(TestBit(c.value, c.bit), c.set) << c.value << " " << c.bit;
  uint8_t flags = 0x01;
  SetFlagBits(flags, 0x30);
  EXPECT_EQ(flags, 0x31);
}

TEST(PanelValues, DecodeUserKeyAssociation) {
  struct Case {
    uint8_t association;
    int64_t userKey;
    int64_t function;
  } cases[] = {
      {0x00, 0, 17}, {0x0F, 0, 17},
      {0x80, 1, 49}, {0xA0, 1, 33},  // key 1; bit 5 clears function bit 4
      {0x40, 2, 19}, {0x50, 2, 18},  // key 2; bit 4 clears function bit 0
      {0xC0, 3, 51}, {0xF0, 3, 34},
  };
  for (const Case& c : cases) {
    int64_t key = -1, function = -1;
    DecodeUserKeyAssociation(c.association, key, function);
    EXPECT_EQ(key, c.userKey) << int(c.association);
    EXPECT_EQ(function, c.function) << int(c.association);
  }
}

TEST(PanelValues, SerialNumberKeys) {
  struct Case {
    const char* serial;
    uint32_t naturalKey;
  } cases[] = {
      {"", 0},
      {"0500001231", (5u << 24) | 123},
      // The check digit takes no part.
      {"0500001239", (5u << 24) | 123},
      {"1812345679", (18u << 24) | 1234567},
      {"6399999994", (63u << 24) | 9999999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SerialNumberToKey(c.serial), Swap32(c.naturalKey)) << c.serial;
    // The key reads back as the serial number with its check digit.
    if (*c.serial) {
      EXPECT_EQ(SerialNumberToStr(SerialNumberToKey(c.serial)).left(9), QString(c.serial).left(9));
    }
  }
  for (const char* bad : {"AB12345678", "05ABCDEFG0", "0", "05 0001231"})
    EXPECT_THROW(SerialNumberToKey(bad), QuenbyError) << bad;

  EXPECT_EQ(MakeSerialKey(12, 17), Swap32((12u << 24) | 17));
  EXPECT_EQ(SerialNumberToStr(MakeSerialKey(12, 17)).left(9), "120000017");
}

TEST(PanelValues, PartnerSerialNumberFlipsTheLowestBitOfTheNumber) {
  const QString even = SerialNumberToStr(Swap32((18u << 24) | 1234566));
  const QString odd = SerialNumberToStr(Swap32((18u << 24) | 1234567));
  EXPECT_EQ(PartnerSerialNumber(even), odd);
  EXPECT_EQ(PartnerSerialNumber(odd), even);
  // The check digit of the partner is its own, whatever the given one was.
  EXPECT_EQ(PartnerSerialNumber(even.left(9) + "0"), odd);
  EXPECT_THROW(PartnerSerialNumber("XX"), QuenbyError);
}

TEST(PanelValues, IPAccountBits) {
  struct Case {
    uint8_t bits;
    const char* text;
  } cases[] = {{0x00, "None"}, {0x80, "1"}, {0xA0, "1,3"}, {0x01, "8"}, {0xFF, "1,2,3,4,5,6,7,8"}};
  for (const Case& c : cases) {
    EXPECT_EQ(IPAccountBitsToStr(c.bits), c.text) << int(c.bits);
    EXPECT_EQ(StrToIPAccountBits(c.text), c.bits) << c.text;
  }
  // A trailing comma, numbers outside 1..8 and words are ignored.
  EXPECT_EQ(StrToIPAccountBits("1,"), 0x80);
  EXPECT_EQ(StrToIPAccountBits("0,9,2,x,-1"), 0x40);
  EXPECT_EQ(StrToIPAccountBits(""), 0);
  // One number alone: the first of a list.
  EXPECT_EQ(IPAccountNumberToBit("2"), 64);
  EXPECT_EQ(IPAccountNumberToBit("8,1"), 1);
  EXPECT_EQ(IPAccountNumberToBit("9"), 0);
  EXPECT_EQ(IPAccountNumberToBit("None"), 0);
}

TEST(ByteOrder, ReadsAndWritesMostSignificantByteFirst) {
  QByteArray record(8, '\0');
  byteorder::putBE16(record, 0, 0x1234);
  byteorder::putBE32(record, 2, 0xA1B2C3D4u);
  byteorder::put8(record, 6, 0x7F);
  EXPECT_EQ(record.toHex(' '), "12 34 a1 b2 c3 d4 7f 00");
  EXPECT_EQ(byteorder::getBE16(record, 0), 0x1234);
  EXPECT_EQ(byteorder::getBE32(record, 2), 0xA1B2C3D4u);
  EXPECT_EQ(byteorder::getLE32(record, 2), 0xD4C3B2A1u);
  EXPECT_EQ(byteorder::getLE16(record, 0), 0x3412);
  byteorder::putLE32(record, 2, 0xA1B2C3D4u);
  EXPECT_EQ(record.mid(2, 4).toHex(), "d4c3b2a1");

  // Reading past the end fails, at any offset and width; a write past the end extends.
  EXPECT_THROW(byteorder::get8(record, 8), QuenbyError);
  EXPECT_THROW(byteorder::getBE16(record, 7), QuenbyError);
  EXPECT_THROW(byteorder::getBE32(record, -1), QuenbyError);
  EXPECT_THROW(byteorder::getBytes(record, 4, 5), QuenbyError);
  byteorder::putBE16(record, 10, 0xBEEF);
  EXPECT_EQ(record.size(), 12);
  EXPECT_EQ(record.mid(8).toHex(), "0000beef");

  // A byte field is cut or zero-filled to its width.
  byteorder::putBytes(record, 0, 4, "AB");
  EXPECT_EQ(record.left(4), QByteArray("AB\0\0", 4));
  byteorder::putBytes(record, 0, 2, "WXYZ");
  EXPECT_EQ(record.left(4), QByteArray("WX\0\0", 4));
}

}  // namespace
