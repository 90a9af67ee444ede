// The copies of the records that crossed the link, kept under the data folder.
#include "model/panels/records/recordcopies.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/temphome.h"

namespace {

// A folder the run wrote into before and that went away since, or that a file took the place
// of, is looked at again: the copy is written or its failure logged, never lost in silence.
TEST(RecordCopies, AFolderThatWentAwayIsMadeAgain) {
  TempHome home;
  KeepRecordCopy("Uploaded", "Panel.bin", "first");
  EXPECT_EQ(home.contents("Uploaded/Panel.bin"), "first");

  ASSERT_TRUE(QDir(home.file("Uploaded")).removeRecursively());
  KeepRecordCopy("Uploaded", "Panel.bin", "second");
  EXPECT_EQ(home.contents("Uploaded/Panel.bin"), "second");

  ASSERT_TRUE(QDir(home.file("Uploaded")).removeRecursively());
  QFile blocker(home.file("Uploaded"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  testing::internal::CaptureStderr();
  KeepRecordCopy("Uploaded", "Panel.bin", "third");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Uploaded/Panel.bin"), std::string::npos) << log;
  EXPECT_NE(log.find("the folder cannot be created"), std::string::npos) << log;
}

}  // namespace
