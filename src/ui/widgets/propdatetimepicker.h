#pragma once

// In-place date and time pickers. Every change of the picker is written at once into every
// bound object; Esc writes back each object's value of binding time.

#include <QDateTime>
#include <QDateTimeEdit>
#include <QString>
#include <QStringList>
#include <functional>

#include "ui/widgets/propbinding.h"

// The program's short date format: the locale's, with "/" between day, month and year.
QString ShortDateFormat();
// A stored date, time or date and time text read with the program's formats; raises QuenbyError
// for a text that is none of them.
QDateTime ParseDateTimeText(const QString& text);

// Binding fails with the parse error when the stored text is no date or time.
class TPropDateTimePicker : public TPropBoundEditor<QDateTimeEdit> {
 public:
  explicit TPropDateTimePicker(QWidget* parent = nullptr);

  // Writes the value into every bound object; an object that refuses it keeps its old value.
  virtual void CommitValue(const QString& aPropName, const QString& aValue);
  // Writes every object's old value back; failures ignored.
  void RestoreOldValues();
  virtual void HandleKeyDown(int& key, Qt::KeyboardModifiers shift);

 protected:
  void Bound() override;
  // The format shown and stored.
  virtual QString valueFormat() const = 0;
  // Shows the first object's value (after binding) or, after Esc, the value of binding time.
  virtual void showBoundValue(bool afterEsc) = 0;
  // Shows a moment without writing it.
  void showQuietly(const QDateTime& moment);
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool fShowing = false;
};

class TPropDatePicker : public TPropDateTimePicker {
 public:
  explicit TPropDatePicker(QWidget* parent = nullptr);

 protected:
  QString valueFormat() const override { return ShortDateFormat(); }
  void showBoundValue(bool afterEsc) override;
};

class TPropTimePicker : public TPropDateTimePicker {
 public:
  explicit TPropTimePicker(QWidget* parent = nullptr);

 protected:
  QString valueFormat() const override { return QStringLiteral("HH:mm"); }
  void showBoundValue(bool afterEsc) override;
};
