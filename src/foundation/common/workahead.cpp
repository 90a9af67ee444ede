/*
 * Runs a list of closures on worker threads and on the calling thread, all of which draw their
 * next index from one atomic counter, so no piece runs twice. While a piece runs, its thread's
 * prompt is a recorder owned by that piece, which keeps messages and ends the piece by an
 * exception when a real answer is needed. Joining the threads is what makes the plain result
 * fields readable by the caller, so Finish has to come before Take.
 */
#include "foundation/common/workahead.h"

#include <QThread>
#include <algorithm>

#include "foundation/common/prompt.h"

class WorkAhead::KeptPrompt final : public Prompt {
 public:
  // Has no std::exception base, so a piece that handles std::exception does not swallow it.
  struct NeedsUser {};

  Button message(Kind kind, const QString& title, const QString& text, int buttons,
                 Button defaultButton) override {
    return keep(kind, title, text, buttons, defaultButton, QString());
  }
  Button messageWithHint(Kind kind, const QString& title, const QString& text, int buttons,
                         Button defaultButton, const QString& firstButtonHint) override {
    return keep(kind, title, text, buttons, defaultButton, firstButtonHint);
  }
  void beep() override {
    Kept kept;
    kept.beep = true;
    kept_.push_back(std::move(kept));
  }

  bool AskedUser() const { return askedUser_; }
  // Shows what was kept through the calling thread's prompt, in the order it was asked.
  void ShowKept() const {
    for (const Kept& kept : kept_) {
      if (kept.beep)
        prompt().beep();
      else if (kept.hint.isEmpty())
        prompt().message(kept.kind, kept.title, kept.text, Ok, kept.defaultButton);
      else
        prompt().messageWithHint(kept.kind, kept.title, kept.text, Ok, kept.defaultButton,
                                 kept.hint);
    }
  }

 private:
  struct Kept {
    bool beep = false;
    Kind kind = Kind::Information;
    QString title, text, hint;
    Button defaultButton = Ok;
  };
  Button keep(Kind kind, const QString& title, const QString& text, int buttons,
              Button defaultButton, const QString& hint) {
    // A message with its one button has one answer; any other box needs the user now.
    if (buttons != Ok) {
      // Set before the throw, so that Take still refuses the piece if the piece itself catches
      // everything.
      askedUser_ = true;
      throw NeedsUser{};
    }
    kept_.push_back(Kept{false, kind, title, text, hint, defaultButton});
    return Ok;
  }
  std::vector<Kept> kept_;
  bool askedUser_ = false;
};

struct WorkAhead::Run {
  Piece piece;
  KeptPrompt shown;
  std::exception_ptr error;
  bool done = false;
};

WorkAhead::WorkAhead(std::vector<Piece> pieces, size_t threads) {
  runs_.reserve(pieces.size());
  for (Piece& piece : pieces) {
    // Every Run must exist before the first thread starts, since the threads index runs_ without a
    // lock.
    runs_.push_back(std::make_unique<Run>());
    runs_.back()->piece = std::move(piece);
  }
  threads = std::min(threads, runs_.size());
  threads_.reserve(threads);
  for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { runPieces(); });
}

WorkAhead::~WorkAhead() {
  // Every later draw from the counter is now past the end; a piece already running still completes
  // before join returns.
  next_.store(runs_.size());
  join();
}

void WorkAhead::Finish() {
  runPieces();
  join();
}

bool WorkAhead::Take(size_t index) {
  const Run& run = *runs_.at(index);
  if (!run.done || run.shown.AskedUser()) return false;
  // Messages come before the exception, as they did when the piece ran.
  run.shown.ShowKept();
  if (run.error) std::rethrow_exception(run.error);
  return true;
}

size_t WorkAhead::ThreadsFor(size_t pieces) {
  // With one processor this is 0, so Finish does all the work; a negative value must be raised to
  // 0 before the cast, or it would become a huge size_t.
  const int spare = QThread::idealThreadCount() - 1;
  return std::min(pieces, static_cast<size_t>(std::max(spare, 0)));
}

void WorkAhead::runPieces() {
  for (size_t i = next_++; i < runs_.size(); i = next_++) {
    Run& run = *runs_[i];
    Prompt* const before = setThreadPrompt(&run.shown);
    try {
      run.piece();
    } catch (const KeptPrompt::NeedsUser&) {
    } catch (...) {
      run.error = std::current_exception();
    }
    // The recorder belongs to this piece alone, and on the calling thread the earlier prompt is
    // needed again by ShowKept.
    setThreadPrompt(before);
    run.done = true;
  }
}

void WorkAhead::join() {
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}
