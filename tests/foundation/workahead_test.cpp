// Work done ahead of its turn on other threads, taken in its turn on the calling thread.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "foundation/common/prompt.h"
#include "foundation/common/workahead.h"
#include "common/recordingprompt.h"

// Whatever thread did a piece and whenever, its messages come when it is taken, in the order
// asked, its exception after them; a question stops it, to be done again in its turn.
TEST(WorkAhead, WhatAPieceShowsAndThrowsComesInItsTurn) {
  for (const size_t threads : {size_t{0}, size_t{1}, size_t{3}}) {
    SCOPED_TRACE(threads);
    PromptRecorder messages;
    std::atomic<bool> afterQuestion{false};
    std::vector<std::thread::id> ranOn(3);
    WorkAhead work({[&] {
                      ranOn[0] = std::this_thread::get_id();
                      prompt().error("first 1");
                      prompt().beep();
                      prompt().warning("first 2");
                    },
                    [&] {
                      ranOn[1] = std::this_thread::get_id();
                      prompt().information("second");
                      throw std::runtime_error("second failed");
                    },
                    [&] {
                      ranOn[2] = std::this_thread::get_id();
                      prompt().information("third");
                      if (prompt().confirm("third asks")) afterQuestion = true;
                      prompt().information("never");
                    }},
                   threads);
    prompt().information("caller");
    work.Finish();
    EXPECT_EQ(messages.shown, QStringList{"caller"});
    EXPECT_FALSE(afterQuestion);

    EXPECT_TRUE(work.Take(0));
    EXPECT_EQ(messages.shown, (QStringList{"caller", "first 1", "first 2"}));
    EXPECT_EQ(messages.beeps, 1);
    try {
      work.Take(1);
      ADD_FAILURE() << "the piece's exception was not thrown";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "second failed");
    }
    EXPECT_EQ(messages.shown, (QStringList{"caller", "first 1", "first 2", "second"}));
    EXPECT_FALSE(work.Take(2));
    EXPECT_EQ(messages.shown.size(), 4);
    // The calling thread's prompt is its own again wherever it ran pieces.
    prompt().information("after");
    EXPECT_EQ(messages.shown.last(), "after");
    if (threads == 0) {
      for (const std::thread::id id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    }
  }
}

// Work left before Finish (an exception of the caller's own part) is not started.
TEST(WorkAhead, LeftUnfinishedNoFurtherPieceStarts) {
  std::atomic<int> ran{0};
  {
    WorkAhead work({[&] { ++ran; }, [&] { ++ran; }}, 0);
  }
  EXPECT_EQ(ran, 0);
}
