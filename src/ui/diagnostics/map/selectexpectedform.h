#pragma once

// TFormSelectExpected: the project devices of the loop that could be an installed device, one
// row each (address, serial number, message lines). OK writes the installed identity into the
// chosen device (and over its relay or multi-point group and its further address); without a
// candidate the dialog ends with Cancel, whatever closed it.

#include <QDialog>
#include <QList>

#include "diagnostics/mapping/actualexpected.h"

class QPushButton;
class TMavroColorStringGrid;
class TPropDevice;

class TFormSelectExpected : public QDialog {
 public:
  explicit TFormSelectExpected(QWidget* parent = nullptr);

  // Set before showing: the panels, loop, match mode and group lists, and the installed device.
  TMapLoopScope Scope;
  TPropDevice* ActualDevice = nullptr;

  // The candidates listed, one per row below the header.
  const QList<TPropDevice*>& Candidates() const { return fCandidates; }
  // Writes the identity into the device of the selected row and closes with OK; nothing is
  // written for the header row or without an installed device.
  void OKClick();

  TMavroColorStringGrid* DeviceGrid;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  void FillCandidates();

  QList<TPropDevice*> fCandidates;
  bool fFilled = false;
};
