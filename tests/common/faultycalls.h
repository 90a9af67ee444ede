#pragma once

// Saves that meet a full disk, a failing sync or a kill at a chosen system call: the n-th
// write or the n-th sync (0 = the first) of the safe saves and folder syncs an operation makes.
// A kill runs the operation in a child process that is killed (SIGKILL) at that call, as a
// power cut or a kill -9 would end it.

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>

#include <QString>

#include "foundation/files/savefile.h"

namespace faultycalls {

enum class Fault { FullDisk, FailedSync, KilledAtWrite, KilledAtSync };

inline const char* name(Fault fault) {
  switch (fault) {
    case Fault::FullDisk: return "full disk";
    case Fault::FailedSync: return "failed sync";
    case Fault::KilledAtWrite: return "killed at a write";
    case Fault::KilledAtSync: return "killed at a sync";
  }
  return "";
}

struct State {
  Fault fault = Fault::FullDisk;
  int at = -1;
  int writes = 0;
  int syncs = 0;
  int hits = 0;
};

inline State& state() {
  static State s;
  return s;
}

// Whether this call is the one the fault strikes; a kill never returns.
inline bool strikes(bool sync) {
  State& s = state();
  const bool syncFault = s.fault == Fault::FailedSync || s.fault == Fault::KilledAtSync;
  if (sync != syncFault) return false;
  if ((sync ? s.syncs++ : s.writes++) != s.at) return false;
  ++s.hits;
  if (s.fault == Fault::KilledAtWrite || s.fault == Fault::KilledAtSync) ::raise(SIGKILL);
  return true;
}

inline ssize_t write(int fd, const void* data, size_t size) {
  if (strikes(false)) {
    errno = ENOSPC;
    return -1;
  }
  return ::write(fd, data, size);
}

inline int fsync(int fd) {
  if (strikes(true)) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

struct Outcome {
  bool struck = false;  // the fault happened (false: the operation made fewer such calls)
  QString failure;      // what the operation reported ("" for a kill)
};

// Runs `operation` with the fault at call `at`.
inline Outcome run(Fault fault, int at, const std::function<QString()>& operation) {
  const SaveFileCalls saved = saveFileCalls();
  state() = State{fault, at};
  saveFileCalls() = {faultycalls::write, faultycalls::fsync, saved.syncfs};
  Outcome outcome;
  if (fault == Fault::KilledAtWrite || fault == Fault::KilledAtSync) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      operation();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.struck = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!outcome.struck && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      outcome.failure = QStringLiteral("the child process ended abnormally");
  } else {
    outcome.failure = operation();
    outcome.struck = state().hits > 0;
  }
  saveFileCalls() = saved;
  return outcome;
}

}  // namespace faultycalls
