#include "ui/widgets/propdatetimepicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "foundation/quenbyerror.h"
#include "model/properties/propbase.h"

QString ShortDateFormat() {
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  for (QChar& c : format) {
    if (!c.isLetter() && c != QLatin1Char('\'')) c = QLatin1Char('/');
  }
  return format;
}

QDateTime ParseDateTimeText(const QString& text) {
  const QString trimmed = text.trimmed();
  const QString date = ShortDateFormat();
  // A two-digit year of the short format lies between 1950 and 2049.
  const bool twoDigitYear = !date.contains(QStringLiteral("yyyy"));
  const auto inCentury = [twoDigitYear](QDate d) {
    return twoDigitYear && d.year() < 1950 ? d.addYears(100) : d;
  };
  for (const QString& time : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
    const QTime t = QTime::fromString(trimmed, time);
    if (t.isValid()) return QDateTime(QDate(1899, 12, 30), t);
    const QDateTime dt = QDateTime::fromString(trimmed, date + QLatin1Char(' ') + time);
    if (dt.isValid()) return QDateTime(inCentury(dt.date()), dt.time());
  }
  const QDate d = QDate::fromString(trimmed, date);
  if (d.isValid()) return QDateTime(inCentury(d), QTime(0, 0));
  throw QuenbyError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

TPropDateTimePicker::TPropDateTimePicker(QWidget* parent)
    : TPropBoundEditor<QDateTimeEdit>(parent) {
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& moment) {
    if (fShowing || !Prop()) return;
    guarded("writing the date", [&] { CommitValue(PropName(), moment.toString(valueFormat())); });
  });
}

void TPropDateTimePicker::Bound() {
  OldValue = OldValues.value(0);
  setDisplayFormat(valueFormat());
  showBoundValue(false);
}

void TPropDateTimePicker::showQuietly(const QDateTime& moment) {
  fShowing = true;
  setDateTime(moment);
  fShowing = false;
}

void TPropDateTimePicker::CommitValue(const QString&, const QString& aValue) {
  fBinding.commit(aValue);
}

void TPropDateTimePicker::RestoreOldValues() { fBinding.restore(); }

void TPropDateTimePicker::HandleKeyDown(int& key, Qt::KeyboardModifiers) {
  if (!hasFocus()) return;
  // With a host that moves between rows, Up and Down move instead of stepping the value.
  if (key == Qt::Key_Up && OnMoveUp) {
    OnMoveUp(this);
    key = 0;
  } else if (key == Qt::Key_Down && OnMoveDown) {
    OnMoveDown(this);
    key = 0;
  } else if (key == Qt::Key_Escape && Prop()) {
    RestoreOldValues();
    showBoundValue(true);
    key = 0;
  } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && Prop()) {
    // Return stores the value shown: Escape afterwards changes nothing.
    fBinding.keepPresentValues();
    OldValues = fBinding.oldValues();
    OldValue = OldValues.value(0);
  }
}

void TPropDateTimePicker::keyPressEvent(QKeyEvent* e) {
  // With the whole value selected (Ctrl+A), what is typed replaces it from its first part on;
  // the control would otherwise refuse a key typed over several parts at once.
  const QString typed = e->text();
  if (typed.size() == 1 && typed.at(0).isDigit() && lineEdit()->hasSelectedText() &&
      lineEdit()->selectedText() == lineEdit()->text()) {
    setCurrentSectionIndex(0);
    setSelectedSection(sectionAt(0));
  }
  int key = e->key();
  guarded("key", [&] { HandleKeyDown(key, e->modifiers()); });
  if (key == 0) {
    e->accept();
    return;
  }
  QDateTimeEdit::keyPressEvent(e);
}

TPropDatePicker::TPropDatePicker(QWidget* parent) : TPropDateTimePicker(parent) {
  setDisplayFormat(ShortDateFormat());
}

void TPropDatePicker::showBoundValue(bool) {
  // After Esc the object's own value again, as restored.
  showQuietly(ParseDateTimeText(Prop()->GetPropValue(PropName())));
}

TPropTimePicker::TPropTimePicker(QWidget* parent) : TPropDateTimePicker(parent) {
  setDisplayFormat(valueFormat());
}

void TPropTimePicker::showBoundValue(bool afterEsc) {
  showQuietly(ParseDateTimeText(afterEsc ? OldValue : Prop()->GetPropValue(PropName())));
}
