#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <QLocale>

// Locales whose numbers use "," as decimal point; scripts/setup installs them.
inline constexpr const char* kCommaDecimalLocales[] = {"fr_CA.UTF-8", "de_DE.UTF-8"};

// Switches the process to a locale ("C" or one of the above) for its lifetime the way a user's
// start does (the C library's locale, as the application object sets it from the environment,
// and Qt's default locale) and puts both back afterwards. A missing locale, or a comma-decimal
// one that does not write ",", fails the test: the checks it guards would prove nothing.
class LocaleGuard {
 public:
  explicit LocaleGuard(const char* name)
      : previousC_(std::setlocale(LC_ALL, nullptr)), previousQt_() {
    if (!std::setlocale(LC_ALL, name)) {
      ADD_FAILURE() << "locale " << name << " is not installed (scripts/setup installs it)";
      return;
    }
    QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
    const char* point = std::localeconv()->decimal_point;
    EXPECT_EQ(QLocale().decimalPoint(), QString::fromLatin1(point)) << name;
    for (const char* comma : kCommaDecimalLocales) {
      if (std::string(comma) == name) {
        EXPECT_STREQ(point, ",") << name;
      }
    }
  }
  ~LocaleGuard() {
    std::setlocale(LC_ALL, previousC_.c_str());
    QLocale::setDefault(previousQt_);
  }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

 private:
  std::string previousC_;
  QLocale previousQt_;
};
