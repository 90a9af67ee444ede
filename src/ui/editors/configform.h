#pragma once

// TFormConfig, the window in which the addressable devices of a panel are laid out loop by
// loop.
//
// Every loop has a tab with a grid of its device addresses (split panels have a detector and
// a module tab per loop) beside the catalogue's models. Selecting a row puts its device on the
// object inspector docked on the right (Ctrl adds or takes away devices) and the device's
// event notifications on the notification grid below; the grid's own cells edit the model,
// the device type and the two message lines in place. Every edit goes straight into the
// panel's property objects: the window has no cancel. Users without the right to change
// values browse the grids and the inspector and change nothing.

#include <QDialog>
#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <utility>

#include "model/properties/deviceenums.h"
#include "model/properties/propenums.h"
#include "ui/widgets/panelobjectsnotice.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QComboBox;
class QGroupBox;
class QToolButton;
class TFormEventNotification;
class TFormObjectInspector;
class TMavroColorStringGrid;
class TPropBase;
class TPropDevice;
class TPropEnumEditor;
class TPropStringEditor;
class TVexoPanel;
class TDeviceAddressing;
class TDeviceEditReactions;

class TFormConfig : public QDialog {
 public:
  // What a drag onto a device grid carries: the model list or the device grid it started from.
  // Only a drag of this window is taken; data from elsewhere is no such object.
  class DragData : public QMimeData {
   public:
    enum Source { ModelList, DeviceGrid };
    static constexpr const char* kFormat = "application/x-quenby-loop-device";
    DragData(Source source, int gridNum) : source(source), gridNum(gridNum) {
      setData(QString::fromLatin1(kFormat), QByteArray::number(gridNum));
    }
    const Source source;
    const int gridNum;
  };

  static constexpr int kGrids = 8;
  // Addresses a selection set can hold.
  static constexpr int kSelectionBits = 512;

  explicit TFormConfig(QWidget* parent = nullptr);
  ~TFormConfig() override;

  // The panel whose devices are laid out; set by the opener before the window is shown.
  TVexoPanel* Panel() const { return fPanel; }
  void setPanel(TVexoPanel* panel) { fPanel = panel; }
  // The logged-on user's type, given by the opener.
  TAuthority UserType = TAuthority::Visitor;

  // ---- Tabs and grids (grid numbers 1 to 8: odd detectors, even modules) ----
  int LoopNum() const { return fLoopNum; }
  int GridNum() const { return fGridNum; }
  TMavroColorStringGrid* Grid(int gridNum) const { return fGrids.at(gridNum - 1); }
  QListWidget* Models(int gridNum) const { return fModels.at(gridNum - 1); }
  QLineEdit* Quantity(int gridNum) const { return fQuantity.at(gridNum - 1); }
  // The largest quantity the grid's edit takes: its rows without the caption row.
  int QuantityMax(int gridNum) const;
  bool LoopsSelected(int loop) const { return loop >= 1 && loop <= 4 && fLoopSelected[loop - 1]; }
  bool ReadOnly() const { return fReadOnly; }
  // Whether a model may be offered on a panel of that type.
  static bool ModelAllowed(TPanelType panelType, TDeviceModel model);
  // The widths of the five columns of a grid W pixels wide.
  static std::array<int, 5> ColumnWidths(int W);
  // The quantity text after a key: a number clamped to min..max, 1 when it is none.
  static QString ClampQuantity(const QString& text, int min, int max);

  // ---- Selection ----
  bool IsSelected(int gridNum, int address) const;
  // Only an address with a device on the current loop is selected.
  void SelectAddress(int gridNum, int address);
  void DeselectAddress(int gridNum, int address);
  void ClearSelection(int gridNum);
  // Every device of the current loop: its address selected, and when it is a row of the
  // current grid, on the inspector and the notification grid.
  void SelectAll();
  // The devices whose notifications the notification grid is given, in the order given.
  const QList<TPropDevice*>& NotifiedDevices() const { return fNotified; }

  // ---- Steps the window runs; public for the opener and the tests ----
  void InitLoopSelection();
  void InitGrids();
  void ShowHideTabs();
  void FillModelLists();
  // Fills the current grid's cells from the devices of the current loop.
  void RefreshGrid();
  void UpdateStatusBar();
  void SizeColumns();
  void SetReadOnly(bool readOnly);
  void NextRow();
  void PrevRow();
  void PrevCell();
  void NextCell();
  // Keeps an error of the inspector and shows it once the event that raised it has ended.
  void InspectorShowError(QObject* sender, const QString& text);
  // The grid scrolled its current cell out of view: drops are refused until a cell is selected,
  // a grid is left or a model is clicked.
  bool GridScrolled() const { return fGridScrolled; }

  // ---- Controls ----
  QTabWidget* pcDeviceConfig;
  QTabWidget* pcPropertyCorrelation;
  QWidget* tsProperties;
  TFormObjectInspector* ObjectInspector;
  QWidget* pnlNotification;
  TFormEventNotification* EventNotification;
  QPushButton* btbnChangeDevAddr;
  QPushButton* BitBtnAddDevice;
  QPushButton* btbnSelectAll;
  QPushButton* btbnDeleteOneDevice;
  QPushButton* btbnClose;
  QStatusBar* fcStatusBar;
  QLabel* lblTotals;   // status panel 0
  QLabel* lblLoop;     // status panel 1

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // The window's dialog keys are off: Escape and Enter belong to the cell and row editors
  // (Escape undoes the edit) and neither close the window nor press a button.
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct TabParts;
  bool splitGrids() const;
  // The per-loop row count, and the address of a grid's row.
  int rowsPerLoop() const;
  int addressOfRow(int gridNum, int row) const;
  void buildTab(int gridNum);
  void tabChanged(int index);
  void selectCell(int gridNum, int col, int row);
  // The device at the address of the current grid's row on the current loop (nullptr: none).
  TPropDevice* deviceAtRow(int row);
  // A device picked on a grid's row (with Ctrl: added to or taken from the selection): on the
  // inspector and the notification grid, its catalogue lists refreshed, its edits watched.
  void pickDevice(int gridNum, int address, TPropDevice* device, bool ctrl);
  // Adds a device to the inspector's sheet and the notification grid.
  void addToSheet(TPropDevice* device);
  // The device's edits get the reactions of this window (questions, catalogue, serials).
  void watch(TPropDevice* device);
  // A device's property was written: its reactions run and the grids show the new values.
  bool deviceUpdate(TPropBase* sender, const QString& name);
  TDeviceEditReactions& reactions();
  // Puts exactly the selected devices of the current grid on the inspector and the
  // notification grid.
  void showSelection();
  void hideEditors();
  void placeEditor(QWidget* editor, int col, int row);
  void openCellEditor(TPropDevice* device, int col, int row);
  void gridMouseDown(int gridNum, QMouseEvent* e, bool& handled);
  // A device on the sheet was written: the grids show its new values.
  void deviceChanged();
  void modelClicked(QListWidgetItem* item);
  void quantityKeyReleased(int gridNum);
  // Add Device, Change Address and Delete Selected on the current grid.
  void addDeviceClicked();
  void changeAddressClicked();
  void deleteSelectedClicked();
  // Adds the model by the current tab's quantity from the address on; true when something was.
  bool addModel(TDeviceModel model, int address);
  // Moves the whole module at `from` to start at `to`, then shows the loop again.
  void moveDeviceBlock(int from, int to);
  // On a panel that reports a readdressed device as unconfigured, the user agrees first.
  bool confirmAddressChange(int buttons, int agree);
  // The row of the current grid that shows the address; -1 when none does.
  int rowOfAddress(int address) const;
  // Makes the address's row current as a click on it would.
  void selectAddressRow(int address);
  // Drags from the model lists and the device grids onto the current grid.
  bool acceptsDrag(const QMimeData* data) const;
  void dropOnGrid(const QMimeData* data, QPoint at);
  void startGridDrag(int gridNum);
  // Whatever a device addition, move or deletion changed is shown again.
  void devicesChanged();
  // The addressing rules of the current loop, limited to the current grid's addresses.
  TDeviceAddressing addressing();
  void gridCellColor(int gridNum, int row, int col, QColor& brush, QColor& fontColor);
  bool handleGridKey(int key, Qt::KeyboardModifiers modifiers);
  void showDeferredError();
  // The notification grid shows the device's notifications besides those it shows.
  void notify(TPropDevice* device);
  void clearNotifications();
  // Lets go of every object of the panel: no device keeps an event that reaches the window.
  void releasePanel();

  TVexoPanel* fPanel = nullptr;
  std::array<TMavroColorStringGrid*, kGrids> fGrids{};
  std::array<QListWidget*, kGrids> fModels{};
  std::array<QGroupBox*, kGrids> fGroupBoxes{};
  std::array<QLineEdit*, kGrids> fQuantity{};
  std::array<std::pair<QToolButton*, QToolButton*>, kGrids> fUpDown{};  // up, down
  std::array<QComboBox*, kGrids> fLoopSelection{};
  std::array<TPropEnumEditor*, kGrids> fPropEnumEditor{};
  std::array<TPropStringEditor*, kGrids> fPropStringEditor{};
  std::array<std::bitset<kSelectionBits>, kGrids> fSelected;
  std::array<bool, kGrids> fDirty{};
  std::array<bool, 4> fLoopSelected{};
  QList<TPropDevice*> fNotified;
  int fLoopNum = 1;
  int fGridNum = 1;
  bool isSelAllDevice = false;
  bool CtrlKeyPressed = false;
  bool ShiftKeyPressed = false;
  bool fOnEnterGrid = true;
  bool fReadOnly = false;
  bool fShown = false;
  bool fSelecting = false;
  bool fGridScrolled = false;
  // A press on an address cell that may turn into a drag: its grid (0: none) and point.
  int fDragGrid = 0;
  QPoint fDragStart;
  QString fError;
  std::unique_ptr<TDeviceEditReactions> fReactions;
  // The panel's objects about to go: an open cell editor writes its value, the window lets go
  // of them and closes. Listening from the end of the construction, the window is heard before
  // the grids and editors it made.
  void panelObjectsGo(const TPanelBase* panel);
  std::optional<PanelObjectsNotice::Listener> fPanelObjectsGo;
};
