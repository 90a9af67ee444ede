#pragma once

// The loop map: one loop of an addressable panel as the panel wired it, each device the panel
// found coloured by how it compares with the device the project expects in its place.

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "diagnostics/mapping/matchmode.h"
#include "documents/xml/xmlsweepahead.h"
#include "model/properties/propenums.h"
#include "ui/diagnostics/map/loopmaplink.h"
#include "ui/widgets/panelobjectsnotice.h"

class QButtonGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QWidget;
class MappingSession;
class TMap;
class TCoder1Rows;
class TMapObj;
class TMapDeviceUpdate;
struct TMapKnownReads;
class TMavroColorStringGrid;
class TDeviceEditReactions;
class TFormActualExpected;
class TPropDevice;
class TVexoPanel;

class TFormMap : public QDialog, public TLoopMapLink {
 public:
  // User: who is logged on; users who may not change values only look at the map.
  TFormMap(TAuthority User, bool SerialNumbersSupported, QWidget* parent = nullptr);
  ~TFormMap() override;

  // The project panel: the loop box offers only its loops.
  void setExpectedPanel(TVexoPanel* Panel);
  // The mapped panel whose loops are shown.
  void setActualPanel(TVexoPanel* Panel);
  TVexoPanel* ExpectedPanel() const { return fExpectedPanel; }
  TVexoPanel* ActualPanel() const { return fActualPanel; }
  // The session that retrieves the mapped panel; not owned, it outlives the window. The window
  // holds the session's close-communication handler until it goes. Without a session (or a
  // panel) "Retrieve Data" stays disabled.
  void setSession(MappingSession* Session);
  QPushButton* RetrieveData() const { return fRetrieveData; }

  const QStringList& RelModules() const { return fRelModules; }
  const QStringList& RZIModules() const { return fRZIModules; }

  // What the comparison window works in: the panels, the loop shown, the match mode and the
  // group lists; and the handler of edits of expected devices.
  TMapLoopScope MapScope() const override;
  TMapDeviceUpdate* DeviceUpdate() const override { return fDeviceUpdate.get(); }
  void Reselect() override;
  // The comparison window, docked beside the map ("Setting(s)") once a device is selected;
  // made when first asked for, as the dock that holds it.
  TFormActualExpected* ActualExpected() { return Compare(); }
  QDockWidget* ComparisonDock();
  QPushButton* Mismatches() const { return fMismatches; }

  int LoopNumber() const { return fLoopNumber; }
  TMatchMode MatchMode() const { return fMatchMode; }
  bool ShowDevicesAsMapped() const { return fShowDevicesAsMapped; }
  TMap* Map() const { return fMap.get(); }
  // The map object's cell colour, red in the low byte; white for a cell without device.
  int CellColor(int Col, int Row) const;
  // The expected device of the cell selected last; nullptr when it has none.
  TPropDevice* SelectedExpected() const;

  TMavroColorStringGrid* GridMap() const { return fGrid; }
  QComboBox* LoopSelection() const { return fLoopSelection; }
  QWidget* Legend() const { return fLegend; }
  QWidget* MatchBy() const { return fMatchBy; }
  QLabel* StatusPanel(int index) const { return fStatus[index]; }

  // The user's commands, as the buttons and the loop box run them.
  void LoopSelectionChange(int index);
  void MatchByClick(int index);
  void AcceptAllClick();
  // Starts the mapping upload into the mapped panel.
  void RetrieveDataClick();
  // The devices of the loop without counterpart, in their own modal window.
  void MismatchesClick();
  // One wheel step on the grid: down or up by one device row.
  void GridWheel(bool down);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;
  // Closing saves the mapped panel.
  void done(int result) override;

 private:
  void FormShow();
  void BuildMap();
  bool MappingComplete() const;
  // Rows and columns for the map's MaxRow and MaxCol (raised to the least the map shows);
  // keepWider: columns beyond MaxCol stay.
  void SizeGrid(bool keepWider);
  void ClearGrid();
  void FillCells();
  void ShowCounts();
  void ShowExpectedCounts();
  // The cells of the map that show a device, in the map's order, with their devices and the
  // devices' stored elements for a sweep over them.
  struct CellDevices {
    std::vector<TMapObj*> objects;
    std::vector<TPropDevice*> devices;
    XmlSweepAhead elements;
  };
  // Each cell of the map with its device among Devices (LoopDevices).
  CellDevices CellsOf(const QHash<int, TPropDevice*>& Devices) const;
  void RecolorAll();
  // Addresses and Serials: each cell device's, as read in map order (nullptr: read here);
  // Known: what the pass read of each cell device already, in map order.
  void RecolorAll(CellDevices& Cells, const QList<int>* Addresses = nullptr,
                  const QStringList* Serials = nullptr,
                  const std::vector<TMapKnownReads>* Known = nullptr);
  TPropDevice* ActualDevice(const TMapObj* Obj) const;
  // The object of the map at the cell, the first in key order there (as TMap::FindColRow).
  TMapObj* ObjectAt(int Col, int Row) const;
  // The devices of the loop shown under their short addresses, as ActualDevice finds them.
  QHash<int, TPropDevice*> LoopDevices() const;
  void SelectCell(int Col, int Row, bool& CanSelect);
  void ShowComparison(TPropDevice* Actual, TPropDevice* Expected);
  // The comparison window, made and docked at the first call.
  TFormActualExpected* Compare();
  void BindExpected(TPropDevice* Expected);
  void RefreshCell(int ShortAddress);
  void MappingUploadDone();
  void SaveActualPanel();
  // Clears the grid and maps the loop of the loop box's index again.
  void RebuildLoop(int index);
  void EnableRetrieveData();

  TAuthority fUser;
  bool fSerialNumbersSupported;
  // The Coder1 rows hidden while the window is open, shown again when it goes.
  std::unique_ptr<TCoder1Rows> fCoder1Rows;
  TVexoPanel* fExpectedPanel = nullptr;
  TVexoPanel* fActualPanel = nullptr;
  std::unique_ptr<TMap> fMap;
  // The object standing in each cell that holds one, by cell in row order (see BuildMap).
  std::vector<std::pair<quint64, TMapObj*>> fCellObjects;
  int fLoopNumber = 1;
  TMatchMode fMatchMode = TMatchMode::mmBySerial;
  bool fShowDevicesAsMapped = false;
  bool fShown = false;
  bool fIsMouseScrolled = false;
  bool fFilling = false;
  int fLastCol = -1;
  int fLastRow = -1;
  // The column count the grid was last sized for; it may hold more.
  int fLaidOutCols = 0;
  // The width of a device column's widest name in the grid's font, measured once for it (every
  // sizing of the grid asks for it).
  QFont fMeasuredFont;
  int fNameWidth = -1;
  QStringList fRelModules, fRZIModules;
  std::unique_ptr<TMapDeviceUpdate> fDeviceUpdate;
  std::unique_ptr<TDeviceEditReactions> fGuards;
  // A device of the project panel, which a read taken into the project makes anew while the
  // window is open: held as the window's other project devices are, so that it is not reached
  // once gone.
  QPointer<TPropDevice> fSelectedExpected;
  MappingSession* fSession = nullptr;
  std::function<void()> fOnCloseCommunication;
  // Lets go of both panels: no device keeps an event or a hidden row of the window's.
  void releasePanels();
  // The objects of either panel about to go: the window closes as its Close closes it (what
  // was mapped kept) and lets go of them.
  std::optional<PanelObjectsNotice::Listener> fPanelObjectsGo;

  TMavroColorStringGrid* fGrid = nullptr;
  QComboBox* fLoopSelection = nullptr;
  QWidget* fLegend = nullptr;
  QWidget* fMatchBy = nullptr;
  QButtonGroup* fMatchByItems = nullptr;
  QPushButton* fAcceptAll = nullptr;
  QPushButton* fRetrieveData = nullptr;
  QPushButton* fMismatches = nullptr;
  QMainWindow* fMapArea = nullptr;
  QDockWidget* fDock = nullptr;             // nullptr until ComparisonDock() makes it
  TFormActualExpected* fCompare = nullptr;  // nullptr until Compare() makes it
  QProgressBar* fProgress = nullptr;
  QLabel* fStatus[6] = {};
};
