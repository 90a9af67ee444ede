#pragma once

#include <memory>

// The one instance per process of a diagnostic data object: made on first use, reached from
// anywhere, ended when the program ends (or a test starts over). A class derives from
// DiagnosticSingleton<itself>, keeps its constructor private and befriends the base.
template <class T>
class DiagnosticSingleton {
 public:
  static void FreeInstance() { slot().reset(); }

 protected:
  // The instance; nullptr before the first made().
  static T* existing() { return slot().get(); }
  static T& made() {
    if (!slot()) slot().reset(new T());
    return *slot();
  }

 private:
  static std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};
