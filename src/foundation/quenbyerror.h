#pragma once

#include <stdexcept>

#include <QString>

// The one exception type that the libraries throw. `code` is the system's own error number
// where it has one (0 otherwise); `text` is the message shown to the user.
class QuenbyError : public std::runtime_error {
 public:
  explicit QuenbyError(const QString& text, int code = 0)
      : std::runtime_error(text.toStdString()), text_(text), code_(code) {}

  const QString& text() const noexcept { return text_; }
  int code() const noexcept { return code_; }

 private:
  QString text_;
  int code_;
};
