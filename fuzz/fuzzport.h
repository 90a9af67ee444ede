#pragma once

// What the targets that drive a link share: a port that opens at once, writes nowhere and
// delivers the batches a target hands it, and the application object links need.

#include <QCoreApplication>

#include "wire/port/linkport.h"

class SilentPort : public ILinkPort {
 public:
  void setSettings(const LinkPortSettings& settings) override { settings_ = settings; }
  const LinkPortSettings& settings() const override { return settings_; }
  void open() override {
    open_ = true;
    emit opened();
  }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  void write(const QByteArray&) override {}
  void deliver(const QByteArray& batch) { emit received(batch); }

 private:
  LinkPortSettings settings_;
  bool open_ = false;
};

// Makes the process's application object once, for the whole run.
inline void fuzzApplication() {
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}
