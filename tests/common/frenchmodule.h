#pragma once

#include <QFile>
#include <QLocale>
#include <QString>
#include <optional>

#include "common/temphome.h"
#include "foundation/translation/resstrings.h"
#include "foundation/vocabulary/vocabulary.h"

// A French language module in a private data folder that translates the first program text
// as "[fr] " + that text. The program runs in English until switchTo() makes the module the
// active language, and again after switchBack(); the end of the object restores the locale in
// force before. Without a folder given the module lives in a data folder of its own; with one
// it is written into that data folder, which stays the program's.
class FrenchModule {
 public:
  FrenchModule() : FrenchModule(nullptr) {}
  explicit FrenchModule(const TempHome& home) : FrenchModule(&home) {}
  ~FrenchModule() { useLocale(saved_); }
  FrenchModule(const FrenchModule&) = delete;
  FrenchModule& operator=(const FrenchModule&) = delete;

  // Whether the module was written; a test asserts it first.
  bool ready() const { return ready_; }
  // The translated program text.
  const QString& english() const { return english_; }

  void switchTo() { useLocale(QLocale("fr_CA")); }
  void switchBack() { useLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }

 private:
  explicit FrenchModule(const TempHome* home) : english_(vocabularyTexts().value(0)) {
    if (!home) home = &ownHome_.emplace();
    QFile module(home->file("Quenby.FRC"));
    ready_ = !english_.isEmpty() && module.open(QIODevice::WriteOnly) &&
             module.write("QUENBY LANGUAGE MODULE 1\n[fr] " + english_.toUtf8() + "\n") > 0;
    useLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  std::optional<TempHome> ownHome_;
  QString english_;
  QLocale saved_;
  bool ready_ = false;

  static void useLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
    TResStrings::ResetInstance();
  }
};
