#pragma once

// The daylight-saving rule of panels or dialers in one modal dialog: the clock adjustment in
// minutes and, for the start and the end of summer time, month, week of the month, weekday and
// hour. The fields show the first object's rule; OK writes the nine values into every object
// of CompList.

#include <QDialog>
#include <QList>
#include <QString>

#include "model/properties/propbase.h"
#include "model/properties/propenums.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// Turns the value names of months, weeks of the month and weekdays into list positions and
// back, through a property object of its own ("Month", "Week", "Day").
class TConvDaylightSaving : public TPropBase {
 public:
  using TPropBase::TPropBase;
  QUENBY_PROPERTIES(TConvDaylightSaving, TPropBase, (TMonth, Month), (TDSTWeek, Week),
                    (TWeekDay, Day))

  // The position of a value name of the property; raises QuenbyError for an unknown name.
  static int Ordinal(const QString& propName, const QString& valueName);
  // The value name at a position of the property.
  static QString ValueName(const QString& propName, int ordinal);
};

class TFormDaylightSaving : public QDialog {
 public:
  explicit TFormDaylightSaving(QWidget* parent = nullptr);

  // The objects to show and write; set by the opener before the dialog is shown.
  QList<TPropBase*> CompList;
  TPropBase* Prop = nullptr;
  // The values loaded, put back when an entry is refused.
  QString OldStartHour;
  QString OldEndHour;
  QString OldAdjustment;

  // Loads every field from the first object; runs once, when the dialog is first shown, so that
  // choices not yet confirmed survive the dialog's own message boxes.
  void FormShow();
  // A typed adjustment above the first object's maximum is refused.
  void edDSTAdjustmentChange();
  // An empty adjustment is refused; false when it was.
  bool edDSTAdjustmentExit();
  // An hour outside 0..23 is refused and both hours are loaded again; false when it was.
  bool edDSTHourExit(QLineEdit* hour);
  // Writes the nine values into every object and closes the dialog.
  void BitBtnOkClick();

  QLineEdit* edDSTAdjustment;
  QComboBox* cbDSTStartMonth;
  QComboBox* cbDSTStartWeek;
  QComboBox* cbDSTStartDay;
  QLineEdit* edDSTStartHour;
  QComboBox* cbDSTEndMonth;
  QComboBox* cbDSTEndWeek;
  QComboBox* cbDSTEndDay;
  QLineEdit* edDSTEndHour;
  QPushButton* BitBtnOk;
  QPushButton* BitBtnCancel;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void fillList(QComboBox* list, const QString& propName);
  void selectValue(QComboBox* list, const QString& convName, const QString& propName);
  // The nine properties in the order they are written, with the texts the fields hold.
  QList<QPair<QString, QString>> fieldValues() const;

  bool fLoaded = false;
};
