#pragma once

// What every fuzz target shares: the entry point libFuzzer calls, a check that stops the run
// with a message when a promise of the code is broken, and a private scratch folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Aborts, so that the fuzzer keeps the input and the replay test fails, when `ok` is false.
#define FUZZ_CHECK(ok, what)                                                      \
  do {                                                                            \
    if (!(ok)) {                                                                  \
      std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, what); \
      std::abort();                                                               \
    }                                                                             \
  } while (0)

inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A folder of this process that lives as long as it does; QUENBY_HOME points at it.
QString fuzzFolder();
// Writes `bytes` to a file of that folder and returns its path.
QString fuzzFile(const QString& name, const QByteArray& bytes);
