#include "ui/diagnostics/map/formmap.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringBuilder>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "diagnostics/mapping/acceptall.h"
#include "diagnostics/mapping/disabledmap.h"
#include "diagnostics/mapping/enabledmap.h"
#include "diagnostics/mapping/map.h"
#include "diagnostics/mapping/mapcolors.h"
#include "diagnostics/mapping/mapdeviceupdate.h"
#include "diagnostics/mapping/mapgroups.h"
#include "diagnostics/mapping/mappingfunctions.h"
#include "diagnostics/mapping/storedelement.h"
#include "foundation/common/displaymsg.h"
#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/deviceeditreactions.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexoloop.h"
#include "ui/diagnostics/map/actualexpectedform.h"
#include "ui/diagnostics/map/devicemismatchesform.h"
#include "ui/diagnostics/map/mappingsession.h"
#include "ui/diagnostics/pictures/pictures.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/keptcombobox.h"
#include "ui/widgets/keptgroupbox.h"
#include "ui/widgets/keptlabel.h"
#include "ui/widgets/keptpushbutton.h"
#include "ui/widgets/keptradiobutton.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/rights.h"
#include "ui/widgets/waitcursor.h"

namespace {

constexpr int kMaxLoops = 4;
// The window's own message that a mapping upload has finished.
const QEvent::Type kMappingUploadMessage = static_cast<QEvent::Type>(QEvent::User + 1);
constexpr int kLegendWidth = 152;
constexpr int kStatusWidth = 150;
constexpr int kNarrow = 15;

QColor toQColor(int color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

struct LegendRow {
  const char* caption;
  int color;
  bool whiteText;
};
constexpr std::array<LegendRow, 7> kLegend{{
    {"Matched", mapcolor::Matched, false},
    {"Error", mapcolor::Error, false},
    {"Warning", mapcolor::Warning, false},
    {"Reconciled", mapcolor::Reconciled, false},
    {"Unconfigured", mapcolor::Unconfigured, false},
    {"Comm Fault", mapcolor::CommFault, true},
    {"Releasing", mapcolor::Releasing, true},
}};

// The wire style each connector code is drawn with.
constexpr std::array<TPlimWireStyle, 10> kWireStyles{{
    TPlimWireStyle::wsVERT_BAR, TPlimWireStyle::wsHORI_BAR, TPlimWireStyle::wsT,
    TPlimWireStyle::wsT_NO_RIGHT, TPlimWireStyle::wsT_NO_BOTTOM, TPlimWireStyle::wsSIDEWAYS_T,
    TPlimWireStyle::wsSIDEWAYS_T_NO_RIGHT, TPlimWireStyle::wsSIDEWAYS_T_NO_BOTTOM,
    TPlimWireStyle::wsSIDEWAYS_L, TPlimWireStyle::wsMULTI_LINK,
}};

// The pictures of the map, in the order of TMapPicture, then the main and the further
// addresses of a device of several addresses.
constexpr int kMultiMainPicture = 6;
constexpr int kMultiFurtherPicture = 7;

// The legend's boxes, the window's buttons and its labels lie on the window's plain fill: each
// fills that ground itself (the same pixels), so that it paints from its kept picture
// (PaintsOnOwnGround) every time the map is painted again.
template <class Widget>
Widget* onWindowGround(Widget* widget) {
  widget->setBackgroundRole(QPalette::Window);
  widget->setAutoFillBackground(true);
  return widget;
}

QList<QPixmap> mapImages() {
  QList<QPixmap> images;
  for (const char* name : {"map-panel", "map-detector", "map-heat", "map-module", "map-relay",
                           "map-sounder", "map-multi-main", "map-multi-further"})
    // The grid shows the cell's colour where a picture is white, as it did for its own.
    images.append(DrawnPicture(QLatin1String(name), 32, 32, Qt::white));
  return images;
}

// A cell of the map as one number, the cells in row order: a plain map's objects, made row by
// row, come in that order.
quint64 cellKey(int col, int row) {
  return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
}

bool cellBefore(const std::pair<quint64, TMapObj*>& a, const std::pair<quint64, TMapObj*>& b) {
  return a.first < b.first;
}

// The picture of a cell's object.
int mapImage(const TMapObj& obj) {
  if (obj.IsSubModule()) return kMultiFurtherPicture;
  if (obj.IsMultiLinkModule()) return kMultiMainPicture;
  return static_cast<int>(obj.Picture);
}

// The devices, detectors and modules of a panel's loop in three labels (0 without panel).
void showLoopCounts(TVexoPanel* panel, int loop, std::array<QString, 3> captions,
                    QLabel* const* labels) {
  // The modules counted as GetNumModules counts them, without going through the loop again.
  const int detectors = panel ? panel->GetNumDetectors(loop) : 0;
  const int modules = panel ? panel->GetNumDevices(loop) - detectors : 0;
  const int counts[] = {detectors + modules, detectors, modules};
  for (int i = 0; i < 3; ++i)
    labels[i]->setText(captions[size_t(i)] + QString::number(counts[i]));
}

}  // namespace

TFormMap::TFormMap(TAuthority User, bool SerialNumbersSupported, QWidget* parent)
    : QDialog(parent),
      fUser(User),
      fSerialNumbersSupported(SerialNumbersSupported),
      fCoder1Rows(std::make_unique<TCoder1Rows>()) {
  setObjectName(QStringLiteral("FormMap"));
  setWindowTitle(QStringLiteral("Map"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);

  fLoopSelection = new KeptComboBox(this);
  fLoopSelection->setObjectName(QStringLiteral("cbLoopSelection"));
  // Added at once: the box's list tells of one insertion rather than one for each loop.
  QStringList loops;
  for (int loop = 1; loop <= kMaxLoops; ++loop) loops << QStringLiteral("Loop %1").arg(loop);
  fLoopSelection->addItems(loops);

  fLegend = new QWidget(this);
  fLegend->setObjectName(QStringLiteral("pnlLegend"));
  fLegend->setFixedWidth(kLegendWidth);
  auto* legendLayout = new QVBoxLayout(fLegend);
  auto* matchBy = onWindowGround(new KeptGroupBox(QStringLiteral("Match by"), fLegend));
  matchBy->setObjectName(QStringLiteral("rgMatchby"));
  fMatchBy = matchBy;
  fMatchByItems = new QButtonGroup(matchBy);
  auto* matchLayout = new QVBoxLayout(matchBy);
  int id = 0;
  for (const char* caption : {"Serial Number", "Address"}) {
    auto* item = new KeptRadioButton(QLatin1String(caption), matchBy);
    fMatchByItems->addButton(item, id++);
    matchLayout->addWidget(item);
  }
  fMatchByItems->button(0)->setChecked(true);
  connect(fMatchByItems, &QButtonGroup::idClicked, this, [this](int item) { MatchByClick(item); });
  legendLayout->addWidget(matchBy);

  fAcceptAll = onWindowGround(new KeptPushButton(QStringLiteral("Accept All"), fLegend));
  fAcceptAll->setObjectName(QStringLiteral("btnAcceptAll"));
  connect(fAcceptAll, &QPushButton::clicked, this, [this] { AcceptAllClick(); });
  legendLayout->addWidget(fAcceptAll);
  fMismatches = onWindowGround(new KeptPushButton(QStringLiteral("Mismatches ..."), fLegend));
  fMismatches->setObjectName(QStringLiteral("btnMismatches"));
  connect(fMismatches, &QPushButton::clicked, this, [this] { MismatchesClick(); });
  legendLayout->addWidget(fMismatches);
  fRetrieveData = onWindowGround(new KeptPushButton(QStringLiteral("Retrieve Data"), fLegend));
  fRetrieveData->setObjectName(QStringLiteral("btnRetrieveData"));
  fRetrieveData->setEnabled(false);
  connect(fRetrieveData, &QPushButton::clicked, this, [this] { RetrieveDataClick(); });
  legendLayout->addWidget(fRetrieveData);
  legendLayout->addStretch(1);
  auto* legendBox = onWindowGround(new KeptGroupBox(QStringLiteral("Legend"), fLegend));
  auto* legendRows = new QVBoxLayout(legendBox);
  for (const LegendRow& row : kLegend) {
    auto* label = new KeptLabel(QLatin1String(row.caption), legendBox);
    label->setPicturesShared(true);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, toQColor(row.color));
    palette.setColor(QPalette::WindowText, row.whiteText ? Qt::white : Qt::black);
    label->setPalette(palette);
    legendRows->addWidget(label);
  }
  legendLayout->addWidget(legendBox);

  fGrid = new TMavroColorStringGrid(this, Qt::lightGray);
  fGrid->setObjectName(QStringLiteral("GridMap"));
  fGrid->setFixedRows(1);
  fGrid->setFixedCols(1);
  fGrid->setShowGrid(false);
  fGrid->setImages(mapImages());
  fGrid->OnGetBitmap = [this](TMavroColorStringGrid*, int ARow, int ACol, TGridDrawState,
                              QPixmap& ABitmap, TMavroAlign& ABitmapAlign, bool& ADrawBackGround,
                              QColor& ABackGroundColor) {
    TMapObj* obj = ObjectAt(ACol, ARow);
    if (!obj) return;
    ADrawBackGround = true;
    ABackGroundColor = toQColor(obj->Color);
    const int image = mapImage(*obj);
    if (image < fGrid->Images().size()) ABitmap = fGrid->Images().at(image);
    ABitmapAlign = fShowDevicesAsMapped && ARow == 1 && ACol == 1 ? TMavroAlign::bBottomCenter
                                                                  : TMavroAlign::bTopCenter;
  };
  fGrid->OnGetBindStyle = [this](TMavroColorStringGrid*, int ARow, int ACol,
                                 TPlimBindStyle& ABindStyle, QColor& ABindColor) {
    if (!fMap) return;
    ABindColor = Qt::black;
    if (TMapObj* obj = ObjectAt(ACol, ARow)) {
      if (obj->IsMultiLinkModule()) ABindStyle = bsBOX_TOP;
      if (obj->IsSubModule()) ABindStyle = bsBOX_BOTTOM;
      return;
    }
    // Only a map of the devices as mapped has connectors (most cells of a map have no object).
    auto* tree = fShowDevicesAsMapped ? dynamic_cast<TEnabledMap*>(fMap.get()) : nullptr;
    int code = -1;
    if (tree && tree->FindConnector(ACol, ARow, code) && code == TConnector::MultiLink)
      ABindStyle = bsBOX_MIDDLE;
  };
  fGrid->OnGetWireStyle = [this](TMavroColorStringGrid*, int ARow, int ACol,
                                 TPlimWireStyle& AWireStyle, QColor& AWireColor) {
    auto* tree = fShowDevicesAsMapped ? dynamic_cast<TEnabledMap*>(fMap.get()) : nullptr;
    TConnector* connector = nullptr;
    if (!tree || !tree->FindConnector(ACol, ARow, connector)) return;
    const int code = connector->WireStyle();
    if (code < 0 || code >= int(kWireStyles.size())) return;
    AWireStyle = kWireStyles[size_t(code)];
    AWireColor = toQColor(connector->WireColor());
  };
  fGrid->OnSelectCell = [this](TMavroColorStringGrid*, int ACol, int ARow, bool& CanSelect) {
    SelectCell(ACol, ARow, CanSelect);
  };
  fGrid->viewport()->installEventFilter(this);

  fProgress = new QProgressBar(this);
  fProgress->setObjectName(QStringLiteral("pbAcceptAll"));
  fProgress->hide();

  auto* statusBar = new QHBoxLayout;
  for (int i = 0; i < 6; ++i) {
    auto* status = onWindowGround(new KeptLabel(QString(), this));
    // The counts come back each time a loop's map is opened.
    status->setDataPicturesShared(true);
    fStatus[i] = status;
    fStatus[i]->setFixedWidth(kStatusWidth);
    fStatus[i]->setFrameShape(QFrame::StyledPanel);
    statusBar->addWidget(fStatus[i]);
  }
  statusBar->addStretch(1);

  auto* helpButton = onWindowGround(new KeptPushButton(QStringLiteral("&Help"), this));
  helpButton->setObjectName(QStringLiteral("btnHelp"));
  // The Help button and F1 open the window's page.
  SetWindowHelpContext(*this, 5);
  connect(helpButton, &QPushButton::clicked, this, [this] { OpenWindowHelp(*this); });
  auto* closeButton = onWindowGround(new KeptPushButton(QStringLiteral("Close"), this));
  closeButton->setObjectName(QStringLiteral("btnClose"));
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

  // The loop box sits beside the legend, not in it, so that it stays usable when the legend
  // is disabled.
  auto* left = new QVBoxLayout;
  auto* loopCaption = onWindowGround(new KeptLabel(QStringLiteral("Loop Selection"), this));
  loopCaption->setPicturesShared(true);
  left->addWidget(loopCaption);
  left->addWidget(fLoopSelection);
  left->addWidget(fLegend, 1);
  // The map sits in an area that docks the comparison window at its left.
  fMapArea = new QMainWindow(this);
  fMapArea->setWindowFlags(Qt::Widget);
  auto* pnlMap = new QWidget(fMapArea);
  pnlMap->setObjectName(QStringLiteral("pnlMap"));
  auto* centre = new QHBoxLayout(pnlMap);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->addLayout(left);
  centre->addWidget(fGrid, 1);
  fMapArea->setCentralWidget(pnlMap);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(fProgress, 1);
  bottom->addWidget(helpButton);
  bottom->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fMapArea, 1);
  layout->addLayout(statusBar);
  layout->addLayout(bottom);

  if (!HasRight(fUser, TRight::ChangeValues)) fLegend->setEnabled(false);
  connect(fLoopSelection, &QComboBox::currentIndexChanged, this,
          [this](int index) { LoopSelectionChange(index); });
  resize(1000, 700);
  fPanelObjectsGo.emplace([this](const TPanelBase* panel) {
    if (!fExpectedPanel && !fActualPanel) return;
    if (panel && panel != fExpectedPanel && panel != fActualPanel) return;
    if (isVisible()) done(QDialog::Rejected);
    releasePanels();
  });
}

TFormMap::~TFormMap() {
  releasePanels();
  if (fSession) fSession->SetOnCloseCommunication(std::move(fOnCloseCommunication));
}

void TFormMap::releasePanels() {
  // The devices outlive the window: none may call back into it or its comparison window.
  BindExpected(nullptr);
  fDeviceUpdate.reset();
  if (fCompare) {
    fCompare->setActual(nullptr);
    fCompare->setExpected(nullptr);
  }
  // The Coder1 rows the map hid show again; every other device is left as the map found it.
  fCoder1Rows->ShowAgain();
  fGuards.reset();
  fExpectedPanel = nullptr;
  fActualPanel = nullptr;
  EnableRetrieveData();
}

void TFormMap::setSession(MappingSession* Session) {
  if (fSession) fSession->SetOnCloseCommunication(std::move(fOnCloseCommunication));
  fSession = Session;
  fOnCloseCommunication = nullptr;
  if (fSession) {
    // Closing the communication must not restore the main window's tool windows over the map.
    fOnCloseCommunication = fSession->OnCloseCommunication();
    fSession->SetOnCloseCommunication(nullptr);
  }
  EnableRetrieveData();
}

void TFormMap::EnableRetrieveData() {
  fRetrieveData->setEnabled(fSession && fExpectedPanel && fActualPanel);
}

void TFormMap::RetrieveDataClick() {
  if (!fSession || !fExpectedPanel || !fActualPanel) return;
  fSession->SetExpectedPanel(fExpectedPanel);
  fSession->SetMappingPanel(fActualPanel);
  // The completion may come after the window closed; then there is nothing left to rebuild.
  QPointer<TFormMap> window(this);
  fSession->Mapping_Upload([window](QObject*) {
    if (window) window->MappingUploadDone();
  });
}

void TFormMap::MappingUploadDone() {
  // The success line goes through the window's own queue, after what is already pending.
  QCoreApplication::postEvent(this, new QEvent(kMappingUploadMessage));
  QCoreApplication::sendPostedEvents(this, kMappingUploadMessage);
  if (!fActualPanel) return;
  SaveActualPanel();
  fCoder1Rows->Hide(fActualPanel);
  RebuildLoop(fLoopSelection->currentIndex());
}

void TFormMap::SaveActualPanel() {
  if (!fActualPanel) return;
  // What the panel reported stays in memory and on the map even when it cannot be saved.
  try {
    if (!fActualPanel->SavePanel())
      prompt().error(QStringLiteral("The mapped panel could not be saved."));
  } catch (const std::exception& error) {
    prompt().error(QStringLiteral("The mapped panel could not be saved: ") + ExceptionText(error));
  }
}

void TFormMap::done(int result) {
  // Every way out of the window (close button, title bar, Escape) keeps what was mapped.
  SaveActualPanel();
  QDialog::done(result);
}

void TFormMap::customEvent(QEvent* event) {
  if (event->type() == kMappingUploadMessage && fSession) {
    fSession->AddCommStatusMessage(QStringLiteral("Mapping upload successful"));
    return;
  }
  QDialog::customEvent(event);
}

void TFormMap::setExpectedPanel(TVexoPanel* Panel) {
  fExpectedPanel = Panel;
  fSelectedExpected = nullptr;
  fDeviceUpdate = std::make_unique<TMapDeviceUpdate>(Panel);
  fDeviceUpdate->OnRefreshCell = [this](int shortAddress) { RefreshCell(shortAddress); };
  fDeviceUpdate->OnError = [](const QString& text) { prompt().error(text); };
  fDeviceUpdate->OnRefreshInspector = [this] {
    if (fCompare) fCompare->Refresh();
  };
  fDeviceUpdate->OnReselect = [this] { Reselect(); };
  fGuards = Panel ? std::make_unique<TDeviceEditReactions>(*Panel) : nullptr;
  fCoder1Rows->Hide(Panel);
  EnableRetrieveData();
  const QSignalBlocker block(fLoopSelection);
  const int loops = Panel ? Panel->GetNumOfLoop() : kMaxLoops;
  if (loops <= 3)
    while (fLoopSelection->count() > loops && fLoopSelection->count() > 1)
      fLoopSelection->removeItem(fLoopSelection->count() - 1);
  fLoopSelection->setCurrentIndex(0);
}

void TFormMap::setActualPanel(TVexoPanel* Panel) {
  fActualPanel = Panel;
  fCoder1Rows->Hide(Panel);
  EnableRetrieveData();
}

void TFormMap::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!fShown) {
    fShown = true;
    FormShow();
  }
}

void TFormMap::FormShow() {
  WaitCursor wait;
  fLoopNumber = 1;
  BuildMap();
  fMatchBy->setVisible(fSerialNumbersSupported);
  fMatchByItems->button(fSerialNumbersSupported ? 0 : 1)->setChecked(true);
  fMatchMode = fSerialNumbersSupported ? TMatchMode::mmBySerial : TMatchMode::mmByAddress;
  FillCells();
}

void TFormMap::LoopSelectionChange(int index) {
  if (index < 0) return;
  RebuildLoop(index);
}

void TFormMap::RebuildLoop(int index) {
  WaitCursor wait;
  // The devices compared belong to the loop left (or to the panel as it was before an upload):
  // nothing of them may be accepted into another loop.
  BindExpected(nullptr);
  if (fCompare) {
    fCompare->setActual(nullptr);
    fCompare->setExpected(nullptr);
  }
  fLoopNumber = index + 1;
  ClearGrid();
  BuildMap();
  FillCells();
  fGrid->viewport()->update();
}

bool TFormMap::MappingComplete() const {
  if (!fActualPanel) return false;
  for (const auto& [address, device] : fActualPanel->LoopDevices(fLoopNumber))
    if (device && device->Mapped() != TNoYes::Yes) return false;
  return true;
}

void TFormMap::BuildMap() {
  if (!fExpectedPanel || !fActualPanel) return;
  fMap.reset();
  fCellObjects.clear();
  fLoopNumber = fLoopSelection->currentIndex() + 1;
  TPropVexoLoop* loop = fActualPanel->GetPropLoop(fLoopNumber);
  fShowDevicesAsMapped = false;
  if (loop && loop->Mapping() == TNoYes::Yes) {
    fShowDevicesAsMapped = MappingComplete();
    if (!fShowDevicesAsMapped)
      prompt().warning(
          QStringLiteral("Although Mapping is enabled for this loop, "
                         "the mapping information retrieved from the panel is incomplete. "
                         "The loop devices will be displayed in an unmapped format.\r\r"
                         "Wait for the panel to finish mapping and retrieve data again "
                         "to display loop devices in a mapped format."));
  }
  if (fShowDevicesAsMapped) {
    auto tree = std::make_unique<TEnabledMap>();
    tree->LoopNumber = fLoopNumber;
    tree->ActualPanel = fActualPanel;
    tree->CreateMapObjects();
    fMap = std::move(tree);
  } else {
    auto plain = std::make_unique<TDisabledMap>();
    plain->LoopNumber = fLoopNumber;
    plain->ActualPanel = fActualPanel;
    fMap = std::move(plain);
    // As many device columns, each with its narrow column, as the grid shows side by side at
    // its least size.
    SizeGrid(true);
    auto* grid = static_cast<TDisabledMap*>(fMap.get());
    grid->setColsPerRow((fGrid->viewport()->width() - 7) / (fGrid->columnWidth(1) + kNarrow + 2));
    grid->CreateMapObjects();
  }
  // Where each object stands is fixed once the map is made; every cell painted asks for it.
  // A cell shows the first object in key order that stands in it.
  fCellObjects.reserve(fMap->MapObjs().size());
  for (const auto& [key, obj] : fMap->MapObjs())
    fCellObjects.emplace_back(cellKey(obj->Col, obj->Row), obj);
  if (std::adjacent_find(fCellObjects.begin(), fCellObjects.end(),
                         [](const auto& a, const auto& b) { return !cellBefore(a, b); }) !=
      fCellObjects.end()) {
    std::stable_sort(fCellObjects.begin(), fCellObjects.end(), cellBefore);
    fCellObjects.erase(std::unique(fCellObjects.begin(), fCellObjects.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       fCellObjects.end());
  }
  BuildMapGroupLists(fActualPanel, fRelModules, fRZIModules);
}

TMapObj* TFormMap::ObjectAt(int Col, int Row) const {
  const std::pair<quint64, TMapObj*> cell{cellKey(Col, Row), nullptr};
  const auto found = std::lower_bound(fCellObjects.begin(), fCellObjects.end(), cell, cellBefore);
  return found == fCellObjects.end() || found->first != cell.first ? nullptr : found->second;
}

void TFormMap::SizeGrid(bool keepWider) {
  if (!fMap) return;
  const QFont& font = fGrid->font();
  const QFontMetrics metrics(font);
  if (fNameWidth < 0 || font != fMeasuredFont) {
    fMeasuredFont = font;
    fNameWidth = metrics.horizontalAdvance(QStringLiteral("RZI16_2"));
  }
  const int w = fNameWidth;
  const int h = metrics.height();
  auto evenAtLeast = [](int value, int least) {
    value = std::max(value, least);
    return value % 2 ? value + 1 : value;
  };
  fMap->MaxRow = evenAtLeast(fMap->MaxRow, 16);
  fMap->MaxCol = evenAtLeast(fMap->MaxCol, 25);
  fGrid->setRowCount(fMap->MaxRow);
  // Every change of the column count lays the whole grid out again and measures every caption.
  // Sized for measuring, the grid keeps the wider columns of the loop shown before, as the
  // next loop mostly takes the same; where the count would have changed, the grid is laid out
  // all the same, so that its scroll bars and its view stand as they would. Sized for the
  // filling, nothing reads the layout before the rows and widths set below stand: the grid is
  // laid out once with them (the row count set here has it laid out again in any case, when
  // the current cell is set after the filling).
  const int columns = fMap->MaxCol;
  if (keepWider && fGrid->ColCount() > columns) {
    if (fLaidOutCols != columns) fGrid->LayOut();
  } else {
    if (fGrid->ColCount() == columns && fLaidOutCols != columns) {
      if (keepWider)
        fGrid->LayOut();
      else
        fGrid->LayOutLater();
    }
    fGrid->setColCount(columns);
  }
  fLaidOutCols = columns;
  // Every setting of a width, even of the width a column has, has the header measure its
  // least section size through the caption row's style sheet; the map sets every column's
  // width at every build and the widths mostly stand. A width is set where the header would
  // change it: as it takes a width, held between its least and greatest section size.
  const QHeaderView* captions = fGrid->horizontalHeader();
  const int least = captions->minimumSectionSize();
  const int most = captions->maximumSectionSize();
  const auto setWidth = [&](int col, int width) {
    const int taken = width > 0 ? std::max(least, std::min(width, most)) : width;
    if (fGrid->columnWidth(col) != taken) fGrid->setColumnWidth(col, width);
  };
  setWidth(0, 22);
  for (int col = 1; col < fMap->MaxCol; ++col) setWidth(col, col % 2 == 1 ? w : kNarrow);
  const int pictureHeight = fGrid->Images().isEmpty() ? 0 : fGrid->Images().first().height();
  for (int row = 1; row < fMap->MaxRow; ++row) {
    const bool deviceRow = row % 2 == 1;
    fGrid->setRowHeight(row - fGrid->FixedRows(), deviceRow ? 3 * h + pictureHeight : kNarrow);
    fGrid->setCells(0, row, deviceRow ? QString::number(row / 2) : QString());
  }
  // Each caption told on its own would have the header lay itself out again (a new window sets
  // them all): the header hears of them once, when they all stand.
  const TMavroColorStringGrid::Updating told(*fGrid);
  fGrid->setCells(0, 0, QString());
  for (int col = 1; col < fMap->MaxCol; ++col)
    fGrid->setCells(col, 0, col % 2 == 1 ? QString::number(col / 2).rightJustified(6) : QString());
}

void TFormMap::ClearGrid() {
  // Without the focus the current cell goes, and goes first: the view repaints the cell it
  // leaves on the rows laid out already, rather than laying out the row left after the removal
  // only to size the rows again at once.
  if (!fGrid->hasFocus()) fGrid->setCurrentCell(-1, -1);
  // Only the first row of cells stays; the rows removed take their texts with them. A current
  // cell among them moves onto the first row: that selects nothing of the loop left.
  const QScopedValueRollback<bool> filling(fFilling, true);
  if (fGrid->RowCount() > 1) {
    const TMavroColorStringGrid::Updating updating(*fGrid);
    for (int col = 0; col < fGrid->ColCount(); ++col) fGrid->setCells(col, 1, QString());
  }
  fGrid->setRowCount(2);
}

TPropDevice* TFormMap::ActualDevice(const TMapObj* Obj) const {
  if (!Obj || !fActualPanel || Obj->Addr <= 0) return nullptr;
  return fActualPanel->GetDeviceByShortAddr(fLoopNumber, Obj->Addr);
}

QHash<int, TPropDevice*> TFormMap::LoopDevices() const {
  // Found as ActualDevice finds each, with every device of the loop read once.
  return fActualPanel ? DevicesByShortAddress(fActualPanel, fLoopNumber)
                      : QHash<int, TPropDevice*>();
}

TFormMap::CellDevices TFormMap::CellsOf(const QHash<int, TPropDevice*>& devices) const {
  CellDevices cells;
  if (!fMap || !fActualPanel) return cells;
  for (const auto& [key, obj] : fMap->MapObjs())
    if (obj->Addr > 0)
      if (TPropDevice* device = devices.value(obj->Addr)) {
        cells.objects.push_back(obj);
        cells.devices.push_back(device);
      }
  cells.elements = StoredElementsAhead(cells.devices);
  return cells;
}

void TFormMap::FillCells() {
  if (!fMap) return;
  fFilling = true;
  // The grid's view hears of the cells set here once, when they are all set.
  std::optional<TMavroColorStringGrid::Updating> updating(std::in_place, *fGrid);
  SizeGrid(false);
  // What making the map read of the devices, for the filling and the colouring to take as
  // read: nothing is written between the map's making and the colouring.
  TMapReads made = fMap->TakeReads();
  // One look-up for the whole pass: filling and colouring only read the devices, so each
  // stands at the short address it had when the pass began (when the map was made).
  const QHash<int, TPropDevice*> devices =
      made.byShortAddressMade ? std::move(made.byShortAddress) : LoopDevices();
  CellDevices cells = CellsOf(devices);
  const QLatin1String lineBreak("\r\n");
  // The device addresses and serial numbers of the cells as read here, in map order: the
  // colouring pairs each device by them, and the linked modules' defaults below take the
  // addresses.
  QList<int> addresses;
  addresses.reserve(static_cast<qsizetype>(cells.devices.size()));
  QStringList serials;
  std::vector<TMapKnownReads> known;
  known.reserve(cells.devices.size());
  const bool bySerial = fMatchMode == TMatchMode::mmBySerial;
  // The model and serial number are not read again where the device holds what its read would
  // store (TMapStoredTexts, ReadSerialNumber).
  TMapStoredTexts storedTexts;
  // The map's making swept these elements in whole a moment ago, and only a few of their
  // attributes are read here: their records alone are asked for ahead (the colouring, which reads
  // every attribute, sweeps them in whole again).
  for (size_t cell = 0; cell < cells.devices.size(); ++cell) {
    cells.elements.recordBefore(cell);
    const TMapObj& obj = *cells.objects[cell];
    TPropDevice& device = *cells.devices[cell];
    // The address, the model and the serial number's middle, a line each, joined at once.
    // An address the map's making read settled is taken as read; any other is read here.
    const TMapDeviceReads* deviceReads = made.find(&device);
    const TNotedRead<int> settled = deviceReads && deviceReads->addressSettled
                                        ? TNotedRead<int>{deviceReads->address, true}
                                        : ReadSettledAddress(device);
    const int address = settled.value;
    addresses.append(address);
    TMapKnownReads& reads = known.emplace_back();
    reads.addressRead = settled.clean;
    reads.address = address;
    if (deviceReads) reads.picture = &deviceReads->picture;
    const QString modelText = storedTexts.modelShown(device);
    const QString serial =
        fSerialNumbersSupported || bySerial ? ReadSerialNumber(device) : QString();
    serials.append(serial);
    // The address's digits as QString::number writes them, joined without a text of their own.
    char digits[16];
    const QLatin1String addressText(
        digits, std::to_chars(digits, digits + sizeof digits, address).ptr - digits);
    if (!fSerialNumbersSupported) {
      fGrid->setCells(obj.Col, obj.Row, addressText % lineBreak % modelText);
      continue;
    }
    fGrid->setCells(obj.Col, obj.Row,
                    addressText % lineBreak % modelText % lineBreak %
                        QStringView(serial).mid(6, 4));
  }
  updating.reset();
  RecolorAll(cells, &addresses, &serials, &known);
  // Counted after the colouring, which goes through the expected devices ahead of its reads:
  // counting them first would wait on each in turn.
  ShowCounts();
  if (fGrid->RowCount() > 1 && fGrid->ColCount() > 1) fGrid->setCurrentCellAt(1, 1);
  fFilling = false;
  if (fDeviceUpdate) fDeviceUpdate->ApplyLinkedModuleDefaults(fLoopNumber, addresses);
}

void TFormMap::ShowCounts() {
  showLoopCounts(fActualPanel, fLoopNumber,
                 {TranslateString(QStringLiteral("Actual: ")),
                  TranslateString(QStringLiteral("Actual Detector: ")),
                  TranslateString(QStringLiteral("Actual Module: "))},
                 fStatus);
  ShowExpectedCounts();
}

void TFormMap::ShowExpectedCounts() {
  showLoopCounts(fExpectedPanel, fLoopNumber,
                 {QStringLiteral("Expected: "), QStringLiteral("Expected Detector: "),
                  QStringLiteral("Expected Module: ")},
                 fStatus + 3);
}

void TFormMap::RecolorAll() {
  CellDevices cells = CellsOf(LoopDevices());
  RecolorAll(cells);
}

void TFormMap::RecolorAll(CellDevices& cells, const QList<int>* addresses,
                          const QStringList* serials, const std::vector<TMapKnownReads>* known) {
  if (!fMap) return;
  const TLoopMatcher expected(fLoopNumber, fExpectedPanel, fMatchMode);
  const size_t count = cells.devices.size();
  // With the addresses and serial numbers read already, finding the counterparts reads
  // nothing: all are found first, so that their elements too are asked for ahead of the
  // colouring. Otherwise each is found, reading the device, just before its colouring.
  const bool readsGiven = addresses && serials && addresses->size() >= qsizetype(count) &&
                          serials->size() >= qsizetype(count);
  std::vector<TPropDevice*> counterparts;
  if (readsGiven) {
    counterparts.reserve(count);
    for (size_t cell = 0; cell < count; ++cell)
      counterparts.push_back(expected.Find(cells.devices[cell], addresses->at(qsizetype(cell)),
                                           serials->at(qsizetype(cell))));
  }
  XmlSweepAhead counterpartElements = StoredElementsAhead(counterparts);
  TMapColouring colouring;
  for (size_t cell = 0; cell < count; ++cell) {
    cells.elements.before(cell);
    counterpartElements.before(cell);
    TPropDevice* device = cells.devices[cell];
    TPropDevice* counterpart = readsGiven ? counterparts[cell] : expected.Find(device);
    const TMapKnownReads* reads = known && cell < known->size() ? &(*known)[cell] : nullptr;
    cells.objects[cell]->Color =
        colouring.DeviceColor(device, counterpart, fSerialNumbersSupported, reads);
  }
  fGrid->viewport()->update();
}

int TFormMap::CellColor(int Col, int Row) const {
  const TMapObj* obj = ObjectAt(Col, Row);
  return obj ? obj->Color : mapcolor::Matched;
}

void TFormMap::SelectCell(int Col, int Row, bool& CanSelect) {
  fLastCol = Col;
  fLastRow = Row;
  const bool wheel = fIsMouseScrolled;
  fIsMouseScrolled = false;
  if (!fMap || wheel || fFilling) return;
  if (!HasRight(fUser, TRight::ChangeValues)) {
    CanSelect = false;
    fLegend->setEnabled(false);
    return;
  }
  TMapObj* obj = ObjectAt(Col, Row);
  CanSelect = obj != nullptr;
  TPropDevice* actual = CanSelect ? ActualDevice(obj) : nullptr;
  if (!actual) return;
  TPropDevice* expected = FindMatchingDevice(fLoopNumber, actual, fExpectedPanel, fMatchMode);
  if (expected && expected->IsDetector() != actual->IsDetector()) {
    // Nothing is paired: an expected device left bound could be overwritten by the actual one,
    // so the comparison window shows nothing and accepts nothing.
    BindExpected(nullptr);
    if (fCompare) {
      fCompare->setActual(nullptr);
      fCompare->setExpected(nullptr);
    }
    prompt().information(QStringLiteral("A module cannot be compared to a detector!"));
    return;
  }
  BindExpected(expected);
  ShowComparison(actual, expected);
}

QDockWidget* TFormMap::ComparisonDock() {
  if (fDock) return fDock;
  // Made when first asked for, as the comparison window in it: most maps are looked at without
  // a device selected, and a window opened again and again would make and destroy it each time.
  // Hidden, it takes no room beside the map; it comes last in the window's tab order either way.
  fDock = new QDockWidget(QStringLiteral("Setting(s)"), fMapArea);
  fDock->setObjectName(QStringLiteral("pnlDock"));
  fDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  fDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  fMapArea->addDockWidget(Qt::LeftDockWidgetArea, fDock);
  fDock->hide();
  // Floating, it is the comparison window of its own; docked, the panel of the settings.
  connect(fDock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
    fDock->setWindowTitle(floating ? QStringLiteral("Actual vs Expected Data")
                                   : QStringLiteral("Setting(s)"));
  });
  return fDock;
}

TFormActualExpected* TFormMap::Compare() {
  if (fCompare) return fCompare;
  ComparisonDock();
  fCompare = new TFormActualExpected(this, fDock);
  fCompare->OnUpdateCellColor = [this](int shortAddress) { RefreshCell(shortAddress); };
  fCompare->setOnShowError([](QObject*, const QString& text) { prompt().error(text); });
  fDock->setWidget(fCompare);
  return fCompare;
}

void TFormMap::ShowComparison(TPropDevice* Actual, TPropDevice* Expected) {
  Compare()->setActual(Actual);
  fCompare->setExpected(Expected);
  if (fDock->isHidden()) fDock->show();
  if (fDock->isFloating()) fDock->raise();
}

void TFormMap::Reselect() {
  bool canSelect = true;
  SelectCell(fLastCol, fLastRow, canSelect);
}

TMapLoopScope TFormMap::MapScope() const {
  TMapLoopScope scope;
  scope.ProjectPanel = fExpectedPanel;
  scope.MappedPanel = fActualPanel;
  scope.LoopNum = fLoopNumber;
  scope.MatchMode = fMatchMode;
  scope.RelModules = fRelModules;
  scope.RZIModules = fRZIModules;
  scope.Coder1Rows = fCoder1Rows.get();
  return scope;
}

void TFormMap::MismatchesClick() {
  TFormDeviceMismatches window(this);
  window.ActualPanel = fActualPanel;
  window.ExpectedPanel = fExpectedPanel;
  window.LoopNumber = fLoopNumber;
  window.exec();
}

TPropDevice* TFormMap::SelectedExpected() const { return fSelectedExpected; }

void TFormMap::BindExpected(TPropDevice* Expected) {
  if (fSelectedExpected && fSelectedExpected != Expected) {
    fSelectedExpected->OnUpdate = nullptr;
    fSelectedExpected->OnBeforeDeviceTypeChange = nullptr;
    if (auto* detector = dynamic_cast<TPropDetector*>(fSelectedExpected.data()))
      detector->OnBeforeBaseTypeChange = nullptr;
  }
  fSelectedExpected = Expected;
  if (!Expected || !fDeviceUpdate) return;
  fDeviceUpdate->Attach(Expected);
  // The detector heads whose type decides their base ask before a type or base change.
  const bool guarded = fGuards && (Expected->Model() == TDeviceModel::Drosk_PHS ||
                                   Expected->Model() == TDeviceModel::Tarn_PHD);
  TDeviceEditReactions* guards = fGuards.get();
  Expected->OnBeforeDeviceTypeChange = nullptr;
  if (guarded)
    Expected->OnBeforeDeviceTypeChange = [guards](TPropBase* sender, TDeviceTypes value, bool& abort) {
      guards->OnBeforeDeviceTypeChange(sender, value, abort);
    };
  if (auto* detector = dynamic_cast<TPropDetector*>(Expected)) {
    detector->OnBeforeBaseTypeChange = nullptr;
    if (guarded)
      detector->OnBeforeBaseTypeChange = [guards](TPropBase* sender, TDroskBaseType value,
                                                  bool& abort) {
        guards->OnBeforeBaseTypeChange(sender, value, abort);
      };
  }
}

void TFormMap::RefreshCell(int ShortAddress) {
  int col = fGrid->Col(), row = fGrid->Row();
  if (ShortAddress > 0 && fMap && !fMap->FindDeviceOnMap(ShortAddress, col, row)) col = row = -1;
  if (TMapObj* obj = fMap ? ObjectAt(col, row) : nullptr)
    if (TPropDevice* device = ActualDevice(obj))
      obj->Color = MapCellColor(fLoopNumber, device, fExpectedPanel, fMatchMode,
                                fSerialNumbersSupported);
  ShowExpectedCounts();
  fGrid->viewport()->update();
  if (fCompare) fCompare->Refresh();
}

void TFormMap::MatchByClick(int index) {
  fMatchMode = index == 0 ? TMatchMode::mmBySerial : TMatchMode::mmByAddress;
  RecolorAll();
}

void TFormMap::AcceptAllClick() {
  if (prompt().message(Prompt::Kind::Warning, {},
                       QStringLiteral("Accepting All may result in the modification of expected "
                                      "devices.\nDo you wish to proceed?"),
                       Prompt::Yes | Prompt::No, Prompt::No) != Prompt::Yes)
    return;
  WaitCursor wait;
  fProgress->setRange(0, fActualPanel ? int(fActualPanel->LoopDevices(fLoopNumber).size()) : 0);
  fProgress->setValue(0);
  fProgress->show();
  bool added = false;
  try {
    added = AcceptAllDevices(
        fLoopNumber, fActualPanel, fExpectedPanel, fMatchMode,
        [this] { fProgress->setValue(fProgress->value() + 1); }, fCoder1Rows.get());
    DisplayMsg().DisplayVerifiedDeviceInformation();
  } catch (const QuenbyError& e) {
    // The devices taken before the failure stay taken; the user learns where it stopped.
    prompt().error(e.text());
  }
  RecolorAll();
  fProgress->hide();
  if (added) ShowExpectedCounts();
}

void TFormMap::GridWheel(bool down) {
  const int row = fGrid->Row();
  const int target = down ? row + 2 : row - 2;
  if (row < 0 || target < 1 || target >= fGrid->RowCount()) return;
  fIsMouseScrolled = true;
  fGrid->setCurrentCellAt(std::max(fGrid->Col(), 0), target);
  fIsMouseScrolled = false;
}

bool TFormMap::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fGrid->viewport() && event->type() == QEvent::Wheel) {
    GridWheel(static_cast<QWheelEvent*>(event)->angleDelta().y() < 0);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
