#pragma once

// The small borderless dialog in which a number of at most three digits is typed (a device's
// new address), with an up-down pair that steps it within the limits. OK checks the number
// first: outside the limits it becomes the nearest limit and the dialog stays open for another
// look; a text that is no number is reported and the dialog stays open.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TMySpinButton;

class TFormNumeric : public QDialog {
 public:
  static constexpr int kMaxDigits = 3;

  explicit TFormNumeric(QWidget* parent = nullptr);

  int Min() const { return fMin; }
  int Max() const { return fMax; }
  void setRange(int min, int max);
  // Checks the number as OK does: true when it lies within the limits; otherwise the text is
  // corrected (or the error shown) and false returned.
  bool ValidateNumber();
  // The number typed; valid after OK.
  int Value() const;

  QLabel* lblTitle;
  QLineEdit* edNumeric;
  TMySpinButton* UpDown;
  QPushButton* BitBtnOK;
  QPushButton* BitBtnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void step(int by);

  int fMin = 0;
  int fMax = 999;
};

// Shows the dialog at the screen point (Left, Top) with Title and Value, limited to Min..Max;
// true and the number in Value when OK closed it.
bool ShowNumericDialog(int Top, int Left, const QString& Title, int& Value, int Max, int Min,
                       QWidget* parent = nullptr);
