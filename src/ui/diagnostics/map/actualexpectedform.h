#pragma once

// TFormActualExpected, the comparison window of the loop map: one installed device beside its
// counterpart in the project, one row per property, differences coloured, the expected values
// edited in place. "Accept Actual" takes the installed device into the project; "Select
// Expected" lets the user choose which project device it is.
//
// The loop map creates one with the window and docks it beside the map; it binds the devices of
// each cell the user selects. Without an installed device both commands are disabled.

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "diagnostics/mapping/actualexpected.h"
#include "ui/widgets/propeditor.h"

class QPushButton;
class QTableView;
class TActualExpectedDelegate;
class TActualExpectedModel;
class TFormWebHelp;
class TLoopMapLink;
class TPropDevice;

class TFormActualExpected : public QWidget {
 public:
  // Link: the loop map the window belongs to (not owned; nullptr: none, nothing to compare in).
  explicit TFormActualExpected(TLoopMapLink* Link, QWidget* parent = nullptr);
  ~TFormActualExpected() override;

  // The installed device; its rows become read-only. A device without visible property
  // leaves the window as it was (the commands follow the new device all the same).
  void setActual(TPropDevice* Device);
  // Its counterpart in the project (nullptr: none).
  void setExpected(TPropDevice* Device);
  TPropDevice* Actual() const { return fActual; }
  TPropDevice* Expected() const { return fExpected; }

  // The map recolours the cell of that short address (0: its current cell).
  std::function<void(int ShortAddress)> OnUpdateCellColor;
  // Errors of the integer editor.
  void setOnShowError(const TShowError& handler);

  // The commands, as the buttons run them.
  void AcceptActualClick();
  void SelectExpectedClick();
  // Takes the further address of a two-address module along (see TActualExpected).
  void CleanUpSecondAddress(TAEOperation Operation, TPropDevice* Device);
  void UpdateCellColor(int ShortAddress);
  void ShowHelp(const QString& Topic);

  // The current row; moving beyond the first or last row beeps and stays.
  int Row() const;
  void SelectRow(int row);
  void MoveRow(int delta);
  // A click on a value cell of a check-box row ticks or unticks that device's value.
  void ToggleCheckBox(int row, int column);
  // The values were changed from outside: every cell is drawn anew.
  void Refresh();

  QTableView* Grid;
  QPushButton* btnAcceptActual;
  QPushButton* btnSelectExpected;
  QPushButton* btnHelp;
  TFormWebHelp* FormWebHelp;
  TActualExpectedModel* Model;
  TActualExpectedDelegate* Delegate;

 private:
  TActualExpected operations() const;
  void bindDevices(TPropDevice* actual, TPropDevice* expected);
  void watch(QPointer<TPropDevice>& slot, TPropDevice* device);
  void currentChanged(const QModelIndex& current);
  void commitOpenEditor();

  TLoopMapLink* fLink;
  QPointer<TPropDevice> fActual;
  QPointer<TPropDevice> fExpected;
  QPersistentModelIndex fEditing;  // the expected value whose editor is open
  bool fSelecting = false;
};
