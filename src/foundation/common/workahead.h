#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Pieces of work started ahead of their turn on threads of their own while the calling thread
// does its own part, then taken in their turn on the calling thread as if they had been done
// then: what a piece would show the user is kept and shown when it is taken, in the order it
// was asked, and its exception is thrown then. A question (any box but a message with its one
// OK button) needs the user at once: the piece is stopped there and is to be done again in
// its turn. The pieces share nothing with each other or with what the calling thread does
// meanwhile; what each makes is kept by the piece itself.
class WorkAhead {
 public:
  using Piece = std::function<void()>;

  // Starts the pieces on at most `threads` threads (none: all are left for Finish).
  WorkAhead(std::vector<Piece> pieces, size_t threads);
  // Hands out no further piece and waits for those running.
  ~WorkAhead();
  WorkAhead(const WorkAhead&) = delete;
  WorkAhead& operator=(const WorkAhead&) = delete;

  // Does, on the calling thread, the pieces no thread took yet, then waits for the threads.
  void Finish();
  // After Finish, on the calling thread: shows what piece `index` kept and throws its
  // exception. False, showing nothing, when the piece asked a question and is to be done
  // again.
  bool Take(size_t index);

  // The threads worth starting beside the calling one for `pieces` pieces: no more than the
  // processors this program may use besides its own.
  static size_t ThreadsFor(size_t pieces);

 private:
  class KeptPrompt;
  struct Run;

  void runPieces();
  void join();

  std::vector<std::unique_ptr<Run>> runs_;
  std::atomic<size_t> next_{0};
  std::vector<std::thread> threads_;
};
