#include "foundation/vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>

namespace {

// The size of the table and the digest of all of it, both changed by each text appended.
constexpr qsizetype kVocabularySize = 1756;
const QByteArray kVocabularyDigest =
    "52c3d64479ae8fde3ddfe7c4f06cc449d6482af81dd03603e5d6bf1202304adc";

TEST(Vocabulary, HoldsEveryTextOnceInItsFixedOrder) {
  const QStringList& texts = vocabularyTexts();
  ASSERT_EQ(texts.size(), kVocabularySize);
  EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), kVocabularySize);

  const struct {
    qsizetype position;
    const char* text;
  } anchors[] = {
      {0, "AlarmOn"},
      {1, "Reset Option:"},
      {2, "Event Loop 1 Unconfigured Trouble"},
      {5, "Event Loop 4 Unconfigured Trouble"},
      {204, "Please wait Validation Processing... "},
      {224, "   Follow CO"},
      {1244, "Project"},
      {1245, "Region "},
      {1246, "Date :"},
      {1753, "Preparing Report . . ."},
      {kVocabularySize - 1, "This IP Account is disabled"},
  };
  for (auto a : anchors) EXPECT_EQ(texts[a.position], QString::fromUtf8(a.text)) << a.position;

  // Digests catch any text moved, lost or altered by one character: one over the table as it
  // was first fixed, which later texts only ever follow, and one over the whole table. The
  // first part changes only where its text was wrong (the firmware notices' missing blank
  // before "Either"), with the program's own text.
  const auto digest = [](const QStringList& part) {
    return QCryptographicHash::hash(part.join(QChar(0)).toUtf8(), QCryptographicHash::Sha256)
        .toHex();
  };
  EXPECT_EQ(digest(texts.mid(0, 1246)),
            "7ce99f59bac327e80bdfbb020c1bb0f9010c186fc0180567bbfa65ce5c78bb1e");
  EXPECT_EQ(digest(texts), kVocabularyDigest);
}

TEST(Vocabulary, KeepsSpecialCharacters) {
  const QStringList& texts = vocabularyTexts();
  const QString special[] = {
      QString("To comply with UL 864 10th") + QChar(0xA0) +
          "edition, PHS/PHD and PHCOS/PHCD "
          "devices \r\ncannot be configured as a Smoke Verified device type.\r\nPHS/PHD and "
          "PHCOS/PHCD devices that were previously configured for \r\nSmoke Verified will be "
          "automatically changed to their default setting.",
      QString("You can still select ") + QChar(0x201C) + "Group" + QChar(0x201D) +
          " to disable the Correlation Group.",
      "charger trouble 'charger\ttroub'",
      "aux power overcurrent 'AUX   Power troub'",
      "\r%s are deleted.Please reconfigure from panel again.",
      "User Key 1 function will be defaulted to \"None\" as the\r\nmarket place is no longer "
      "Canada.",
      "Max. quiescent value threshold Ion sensor exceed  - dirtied.",
      "Loop %d Device %3.3d",
      " of Loop %d",
      "-SMK/HEAT ",
      "Site ",
  };
  for (const QString& s : special) {
    const bool found =
        std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(s); });
    EXPECT_TRUE(found) << s.toStdString();
  }
  for (const char* shortName : {"PHCOS", "HCOS", "PCOS", "COS", "PHCD", "HCD", "PCD", "COD"})
    EXPECT_TRUE(texts.contains(shortName)) << shortName;
}

}  // namespace
