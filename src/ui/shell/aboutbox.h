#pragma once

// The about box: the program's name, release and file name, and on request the grid of the
// program releases and the panel firmware each of them serves.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// The short release text of a version "a.b.c[.d]": the first three numbers (each at most 99)
// as two digits each, trailing ".00" fields dropped as the release numbering does, and no
// leading zero: "4.20.0.0" gives "4.2", "4.21.0.0" "4.21", "4.2.1.0" "4.02.01". Throws
// QuenbyError when one of the three is not a number.
QString ShortReleaseText(const QString& version);

class TAboutBox : public QDialog {
 public:
  static constexpr int kCompatibilityRows = 10;
  static constexpr int kExpandedHeight = 455;
  static constexpr int kMinimumHeight = 256;
  static constexpr int kMinimumWidth = 460;

  // `version` is the program's version ("" keeps the design text of the version line).
  // Throws QuenbyError for a version whose release text cannot be read.
  explicit TAboutBox(const QString& version, QWidget* parent = nullptr);

  bool Expanded() const { return bExpand; }

  QLabel* ProgramIcon;
  QLabel* ProductName;
  QLabel* Version;
  QLabel* ProgramName;
  QPushButton* btnProComb;
  QWidget* pnlclient;
  QLabel* HdrCUVersion;
  QLabel* HdrComFWver;
  QTableWidget* sgProdComp;
  QPushButton* btnOK;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void btnProCombClick();

  bool bExpand = false;
  bool fShownOnce = false;
};
