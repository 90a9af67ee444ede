/*
 * Checks the cipher for stored texts from its parts upwards: the key digest, two block ciphers,
 * the Base64 decoder, the chained stream, and then EncryptString and DecryptString. Fixed vectors
 * and texts stored earlier pin the results, because a round trip alone would still pass if both
 * directions changed together. Other tests feed damaged or oversized input and fix how it is
 * refused: the lower layers throw QuenbyError, while DecryptString returns an empty text.
 */
#include "foundation/cipher/stringcipher.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/cipher/aesblock.h"
#include "foundation/cipher/base64.h"
#include "foundation/cipher/cipherstream.h"
#include "foundation/cipher/keydigest.h"
#include "foundation/cipher/mixcipher.h"
#include "foundation/quenbyerror.h"

namespace {

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray result;
  for (int v : values) result.append(char(v));
  return result;
}

QByteArray keyDigestOf(const QByteArray& data, std::size_t size) {
  QByteArray digest(int(size), '\0');
  KeyDigest(reinterpret_cast<std::uint8_t*>(digest.data()), size,
            reinterpret_cast<const std::uint8_t*>(data.constData()), data.size());
  return digest;
}

// The other digest tests compare KeyDigest with itself; this one ties it to a fixed value.
TEST(KeyDigest, KnownVector) {
  EXPECT_EQ(keyDigestOf("abc", 32).toHex(),
            "2aa17baa76a4c4cd4b73a5f934b4cc1a6492b853fc94eb88eeb34e7ce128867b");
}

TEST(KeyDigest, UpdatesInPiecesGiveTheSameDigest) {
  const QByteArray data = "a pass phrase long enough to stir the key several times";
  // The splits fall at, just before and just after eight bytes, and 0 makes the first update an
  // empty one.
  for (int split : {0, 1, 7, 8, 9, 30}) {
    // The state is set up anew for each split; the calls go in the order initialise, update,
    // finish.
    KeyDigestState state;
    InitKeyDigest(state);
    UpdateKeyDigest(state, reinterpret_cast<const std::uint8_t*>(data.constData()), split);
    UpdateKeyDigest(state, reinterpret_cast<const std::uint8_t*>(data.constData()) + split,
                    data.size() - split);
    std::uint8_t digest[32];
    FinalKeyDigest(state, digest, sizeof digest);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest), 32), keyDigestOf(data, 32))
        << "split at " << split;
  }
}

TEST(KeyDigest, WritesAtMost256Bytes) {
  // The buffer is longer than the limit and filled with a mark, so a write past byte 255 would
  // show.
  std::vector<std::uint8_t> digest(300, 0xEE);
  const QByteArray data = "abc";
  KeyDigest(digest.data(), digest.size(), reinterpret_cast<const std::uint8_t*>(data.data()), 3);
  // A longer digest begins with the shorter one: asking for more bytes does not change the first
  // 32.
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest.data()), 32), keyDigestOf("abc", 32));
  for (std::size_t i = 256; i < digest.size(); ++i) ASSERT_EQ(digest[i], 0xEE) << i;
}

// Enciphers in place, but in a copy: data() detaches the array passed by value, so the caller's
// text can be used again.
QByteArray mixEnciphered(int count, QByteArray block) {
  const std::uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  MixCipherBlock(MixCipherInit(key, count, true), reinterpret_cast<std::uint8_t*>(block.data()));
  return block;
}

TEST(MixCipher, RoundCountIsLimitedToFourToSixteen) {
  const std::uint8_t key[16] = {};
  const struct { int count, rounds; } cases[] = {{2, 4}, {4, 4}, {8, 8}, {16, 16}, {20, 16}};
  for (auto c : cases) EXPECT_EQ(MixCipherInit(key, c.count, true).RoundCount, c.rounds);

  const QByteArray plain = "sixteen bytes!!!";
  EXPECT_EQ(mixEnciphered(2, plain), mixEnciphered(4, plain));
  EXPECT_EQ(mixEnciphered(20, plain), mixEnciphered(16, plain));
  // Shows that the round count does affect the result; without this, the two equalities above
  // would also hold for a cipher that ignored it.
  EXPECT_NE(mixEnciphered(15, plain), mixEnciphered(16, plain));
}

TEST(MixCipher, DecipheringInvertsEnciphering) {
  const std::uint8_t key[16] = {0xA5, 0, 0xFF, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 99};
  const QByteArray plain = "0123456789abcdef";
  for (int count : {4, 8, 13, 16}) {
    QByteArray block = plain;
    auto* p = reinterpret_cast<std::uint8_t*>(block.data());
    MixCipherBlock(MixCipherInit(key, count, true), p);
    // Without this check, two calls that did nothing would pass as a round trip.
    EXPECT_NE(block, plain);
    MixCipherBlock(MixCipherInit(key, count, false), p);
    EXPECT_EQ(block, plain) << count << " rounds";
  }
}

// The key is the bytes 00 to 1F, as in the AES-256 example of FIPS 197. An AesBlock works in one
// direction, fixed when it is made, so going back takes a second one with the same key.
TEST(AesBlock, FipsVectorBothWays) {
  QByteArray key;
  for (int i = 0; i < 32; ++i) key.append(char(i));
  QByteArray block = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  AesBlock(key, true).apply(reinterpret_cast<std::uint8_t*>(block.data()));
  EXPECT_EQ(block.toHex(), "8ea2b7ca516745bfeafc49904b496089");
  AesBlock(key, false).apply(reinterpret_cast<std::uint8_t*>(block.data()));
  EXPECT_EQ(block.toHex(), "00112233445566778899aabbccddeeff");
}

TEST(Base64Decode, ToleratesEveryCharacterFromPlusToZ) {
  // For "Q[==" the values are 16 and 127, and 16 * 4 + 127 / 16 = 71, which is 0x47. A single
  // character left over, as in "QUJDR", carries just six bits and adds no byte.
  const struct {
    QByteArray text, decoded;
  } cases[] = {
      {"QUJD", "ABC"},         {"QUI=", "AB"}, {"QQ==", "A"},
      {"QQ==QQ==", "AA"},       // padding inside the text ends only its own group
      {"Q[==", bytes({0x47})},  // "[" lies in range and counts 127
      {"QUJDRA", "ABCD"},       // a short last group reads as if padded
      {"QUJDR", "ABC"},        {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.text), c.decoded) << c.text.constData();

  // The blank and "*" come before "+", while "{" and the byte 0xE9 come after "z", so these lie
  // outside the range on both sides.
  for (const QByteArray& bad :
       {QByteArray("QU J"), QByteArray("QUJ*"), QByteArray("QUJ{"), bytes({81, 85, 74, 0xE9})}) {
    try {
      Base64Decode(bad);
      ADD_FAILURE() << "accepted " << bad.toHex().constData();
    } catch (const QuenbyError& e) {
      EXPECT_EQ(e.text(), "Invalid Base64 Character");
    }
  }
}

// Builds a stored stream whose final block deciphers to the given plain block.
QByteArray streamWithFinalBlock(const QByteArray& key, QByteArray finalPlain) {
  const QByteArray first(16, '\x5A');
  // Deciphering a chained block ends by combining it with the stored block before it. Doing the
  // same here first cancels that out, so the given 16 bytes come back exactly.
  for (int i = 0; i < 16; ++i) finalPlain[i] = char(finalPlain[i] ^ first[i]);
  AesBlock(key, true).apply(reinterpret_cast<std::uint8_t*>(finalPlain.data()));
  return first + finalPlain;
}

TEST(CipherStreamCbc, FinalCountBeyondTheBlockIsRefused) {
  const QByteArray key(32, '\x11');
  QByteArray plain = "fifteen bytes!!";
  // The last byte of the final block says how many of its bytes are text. Beside that byte there
  // is room for 15, so 15 is the highest valid count, and 16 and 255 must throw.
  plain.append(char(15));
  EXPECT_EQ(CipherStreamCbc(streamWithFinalBlock(key, plain), key, false), "fifteen bytes!!");

  plain[15] = char(16);
  EXPECT_THROW(CipherStreamCbc(streamWithFinalBlock(key, plain), key, false), QuenbyError);
  plain[15] = char(0xFF);
  EXPECT_THROW(CipherStreamCbc(streamWithFinalBlock(key, plain), key, false), QuenbyError);
}

TEST(CipherStreamCbc, LayoutOfTheStoredBytes) {
  const QByteArray key(32, '\x22');
  for (int n : {0, 1, 15, 16, 17, 32, 47}) {
    const QByteArray plain(n, 'x');
    const QByteArray stored = CipherStreamCbc(plain, key, true);
    // One block goes in front, and the final block always has room for its count: 15 bytes give
    // 32, while 16 fill a block of their own and give 48.
    EXPECT_EQ(stored.size(), 16 * (n / 16 + 2)) << n;
    EXPECT_EQ(CipherStreamCbc(stored, key, false), plain) << n;
    // Bytes past the last whole block are not read.
    EXPECT_EQ(CipherStreamCbc(stored + "tail", key, false), plain) << n;
  }
}

// The lengths follow from the stream in Base64: 1 to 15 characters make 32 bytes and 44
// characters, 16 to 31 make 48 bytes and 64, and 32 make 64 bytes and 88.
TEST(StringCipher, StoredLengths) {
  const QRegularExpression alphabet("^[A-Za-z0-9+/]*=*$");
  const struct {
    int length, stored;
    const char* ending;
  } cases[] = {{1, 44, "="}, {15, 44, "="}, {16, 64, ""}, {31, 64, ""}, {32, 88, "=="}};
  for (auto c : cases) {
    const QString stored = EncryptString(QString(c.length, QChar('p')));
    EXPECT_EQ(stored.size(), c.stored) << c.length;
    EXPECT_TRUE(alphabet.match(stored).hasMatch()) << stored.toStdString();
    const QString tail = stored.right(2);
    // The number of "=" signs must be exact: none at all, or the given ending without one more
    // before it.
    if (*c.ending == 0)
      EXPECT_FALSE(tail.contains('='));
    else
      EXPECT_TRUE(stored.endsWith(c.ending) && !stored.endsWith(QString(c.ending) + "="))
          << stored.toStdString();
  }
}

TEST(StringCipher, RoundTrips) {
  const QString sixteen = "0123456789ABCDEF";
  EXPECT_EQ(DecryptString(EncryptString(sixteen)), sixteen);

  auto* random = QRandomGenerator::global();
  for (int i = 0; i < 1000; ++i) {
    // Lengths run from 1 to 69 and characters from 0 to 255, so zero characters and whole blocks
    // occur too. The global generator gives other texts on each run, which is why a failure prints
    // the stored one.
    QString text(random->bounded(1, 70), QChar());
    for (QChar& ch : text) ch = QChar(random->bounded(0, 256));
    const QString stored = EncryptString(text);
    ASSERT_EQ(DecryptString(stored), text) << "stored as " << stored.toStdString();
  }
}

TEST(StringCipher, TwoEncipheringsDifferAndBothDecipher) {
  const QString first = EncryptString("5860"), second = EncryptString("5860");
  // Equal texts are stored differently, so stored texts cannot be compared to tell whether the
  // plain ones match.
  EXPECT_NE(first, second);
  EXPECT_EQ(DecryptString(first), "5860");
  EXPECT_EQ(DecryptString(second), "5860");
}

// Texts stored by earlier runs must stay readable: these were stored once and kept. The
// longer one chains four full blocks, holds Latin-1 letters and is read in two chunks.
TEST(StringCipher, ReadsTextsStoredEarlier) {
  const struct {
    const char* stored;
    const char* plain;
  } cases[] = {
      {"S4A0y4DtrK+OCPu3aOfGQk2Ds1mOcsd83+0WrgpOkkE=", "8157"},
      {"XB1MxtXBNrqs5wIIYGswmvmbtQz21jfvKouZ9h+Fz6D2YABlBux/hauUbvytoi3qeaWyDPEc5aLjL6xyB2z4xe5"
       "njjFZovBBQnRAZeF4xkGB2iVuow3kLnBM18RRl2uG",
       "Access code 7305862 for the west wing; zones \u00c0 \u00c9 \u00ce \u00d5 \u00dc \u00e7 "
       "\u00f1 \u00df \u00ff, level 2"},
  };
  for (auto c : cases) EXPECT_EQ(DecryptString(c.stored), QString::fromUtf8(c.plain)) << c.plain;
}

TEST(StringCipher, BadInputGivesAnEmptyText) {
  const QString stored = EncryptString("7305862");
  // Two cases replace one character in the middle, first with one beyond "z" and then with one
  // beyond Latin-1. Cutting to 40 characters leaves 30 bytes, short of the 32 that two blocks
  // need.
  const QString cases[] = {
      "",
      "!!!!",
      "AAAA AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",  // a blank is outside the range
      stored.left(20) + QChar(0xE9) + stored.mid(21),
      stored.left(20) + QChar(0x20AC) + stored.mid(21),
      "QUJDREVGR0hJSktMTU5PUA==",  // 16 bytes: too short
      stored.left(40),             // cut below two blocks
  };
  for (const QString& text : cases) {
    // A value that is not empty, so the check fails if DecryptString throws and never assigns a
    // result.
    QString result = "unset";
    EXPECT_NO_THROW(result = DecryptString(text));
    EXPECT_EQ(result, "") << text.toStdString();
  }
  // An empty text is stored as an empty text, not as an enciphered one, so an empty result of
  // DecryptString can mean either nothing stored or bad input.
  EXPECT_EQ(EncryptString(""), "");
}

}  // namespace
