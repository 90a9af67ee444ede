#pragma once

// What may be typed or pasted as a project name: a blank becomes "_", and the characters that
// cannot stand in a folder name on every system, or that the program's own files use as
// separators, are dropped. Letters and digits of any script, hyphen, equals sign, square
// brackets, low line and grave accent stay.

#include <QValidator>

class ProjectNameValidator : public QValidator {
 public:
  using QValidator::QValidator;

  // Whether the character is refused as part of a project name.
  static bool IsRefused(QChar c);
  // The text with its blanks made "_" and its refused characters removed.
  static QString Filter(const QString& text);

  State validate(QString& input, int& pos) const override;
};
