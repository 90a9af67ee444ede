// One running program per data folder.
#include "common/temphome.h"
#include "shellfixture.h"
#include "ui/shell/instance.h"
#include "ui/shell/mainblock.h"

namespace {

TEST(Instance, ASecondStartIsRefusedWithItsMessageUntilTheFirstEnds) {
  TempHome home;
  std::unique_ptr<QLockFile> first = AcquireInstanceMutex();
  ASSERT_TRUE(first);
  EXPECT_TRUE(InstanceLockFileName().startsWith(home.path() + "/Zorvik_"));

  PromptRecorder messages;
  ModalScript script({});
  EXPECT_NE(RunMainBlock("zorvik"), 0);
  EXPECT_TRUE(script.shown().isEmpty());  // no window at all
  ASSERT_EQ(messages.kinds.size(), 1u);
  EXPECT_EQ(messages.kinds[0], Prompt::Kind::Error);
  EXPECT_EQ(messages.titles, QStringList{"Configuration Utility: Error"});
  EXPECT_EQ(messages.shown,
            QStringList{"Application is already running - you cannot start another instance!"});

  first.reset();
  EXPECT_TRUE(AcquireInstanceMutex());
}

TEST(Instance, EachDataFolderHasItsOwnInstance) {
  TempHome one;
  std::unique_ptr<QLockFile> first = AcquireInstanceMutex();
  TempHome two;
  EXPECT_TRUE(first);
  EXPECT_TRUE(AcquireInstanceMutex());
}

}  // namespace
