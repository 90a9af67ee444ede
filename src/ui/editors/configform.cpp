/*
 * Drives a window that configures the addressable devices of a panel, one pair of tabs per loop:
 * detectors on odd grid numbers, modules on even ones. The text in a grid's address column decides
 * which device a row stands for, so the grids must be numbered before they are filled. Picking a
 * row puts its device on the property inspector and the notification grid, opens an in-place
 * editor and hooks the device, whose later edits come back through deviceUpdate and refill the
 * grids. Adding, moving and deleting go through a fresh TDeviceAddressing and end in
 * devicesChanged. The hooks point at the window, so releasePanel must run before the panel or the
 * window goes.
 */
#include "ui/editors/configform.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "diagnostics/mapping/mappingfunctions.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/panels/vexo/deviceeditreactions.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/mavrocolorstringgrid.h"
#include "ui/widgets/numericform.h"
#include "ui/widgets/propenumeditor.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/rights.h"
#include "ui/widgets/waitcursor.h"

namespace {

// Column 0 holds the address and is fixed; columns 1 to 4 are the ones openCellEditor has an
// editor for. RefreshGrid, openCellEditor and ColumnWidths all rely on this order, so a new or
// moved column has to be changed in each of them.
constexpr int kColumns = 5;
const char* const kCaptions[kColumns] = {"Addr", "Model", "Device Type", "Message Line 1",
                                         "Message Line 2"};

// The models a panel type does not offer; every other type offers every catalogue model.
struct ExcludedModels {
  TPanelType panel;
  // An initializer_list only refers to its elements. They last here because the rows are
  // initialised in place in a namespace-scope constant; a row assembled from a temporary at run
  // time would be left pointing at nothing.
  std::initializer_list<TDeviceModel> models;
};
// ModelAllowed stops at the first row of a panel type, so a type must have a single row; models
// put in a second row for it would still be offered.
const ExcludedModels kExcluded[] = {
    {TPanelType::Tarn254,
     {TDeviceModel::Tarn_RZI_NAC, TDeviceModel::Tarn_RZI_OPT, TDeviceModel::Tarn_RZI_IPT,
      TDeviceModel::Tarn_RZI_ACT, TDeviceModel::Tarn_HCD, TDeviceModel::Tarn_PCD,
      TDeviceModel::Tarn_PHCD, TDeviceModel::Tarn_COD, TDeviceModel::Tarn_T3T4}},
    {TPanelType::Pelm500,
     {TDeviceModel::Drosk_RZI_NAC, TDeviceModel::Drosk_RZI_OPT, TDeviceModel::Drosk_RZI_IPT,
      TDeviceModel::Drosk_RZI_ACT}},
    {TPanelType::Olvar2,
     {TDeviceModel::Drosk_RZI_NAC, TDeviceModel::Drosk_RZI_OPT, TDeviceModel::Drosk2_COS,
      TDeviceModel::Drosk2_PHCOS, TDeviceModel::Drosk2_HCOS, TDeviceModel::Drosk_RZI_IPT,
      TDeviceModel::Drosk_RZI_ACT}},
};

// Grid numbers start at 1: grids 1 and 2 are the detectors and modules of loop 1, grids 3 and 4
// those of loop 2.
bool isDetectorGrid(int gridNum) { return gridNum % 2 == 1; }
// The integer division pairs the grids: (3 + 1) / 2 and (4 + 1) / 2 both give loop 2.
int loopOfGrid(int gridNum) { return (gridNum + 1) / 2; }

// Restores a device's before-change event when it leaves scope.
template <typename Event>
class Detached {
 public:
  // The exchange leaves the event empty while this object lives, so nothing done in that scope can
  // fire the handler.
  explicit Detached(Event& event) : event_(event), saved_(std::exchange(event, nullptr)) {}
  // A handler attached meanwhile stays.
  ~Detached() {
    if (!event_) event_ = saved_;
  }
  Detached(const Detached&) = delete;
  Detached& operator=(const Detached&) = delete;

 private:
  // Held by reference and written in the destructor: the device that owns the event has to outlive
  // this object.
  Event& event_;
  Event saved_;
};

// The small pictures of the model lists: a round detector head, a square module.
QIcon deviceIcon(bool module) {
  QPixmap picture(16, 16);
  // A new pixmap has undefined contents, so it is cleared before anything is painted.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
  painter.setBrush(module ? QColor(0xB0, 0xC4, 0xDE) : QColor(0xF5, 0xF5, 0xF0));
  // The half-pixel coordinates centre the one-pixel pen on whole pixels, which keeps the straight
  // edges sharp under antialiasing.
  if (module)
    painter.drawRect(QRectF(2.5, 3.5, 11, 9));
  else
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  painter.setBrush(module ? QColor(0x20, 0x60, 0x20) : QColor(0xC0, 0x20, 0x20));
  painter.drawEllipse(QRectF(6, module ? 6 : 6, 4, 4));
  return QIcon(picture);
}

// A model list whose dragged items carry the list they come from.
class ModelList : public QListWidget {
 public:
  // The grid number travels with the drag, so that the drop knows which list's current item to
  // add.
  explicit ModelList(int gridNum) : gridNum_(gridNum) {}

 protected:
  QStringList mimeTypes() const override {
    return {QString::fromLatin1(TFormConfig::DragData::kFormat)};
  }
  QMimeData* mimeData(const QList<QListWidgetItem*>&) const override {
    // The dragged items themselves are not packed: dropOnGrid reads the model from the source
    // list's current item. The drag takes ownership of the object returned.
    return new TFormConfig::DragData(TFormConfig::DragData::ModelList, gridNum_);
  }

 private:
  int gridNum_;
};

// The part of a variant's model name after the name it shares with its family:
// "Tarn_2_WIRE_A" under "2WIRE" is "A", "Tarn_RZI_OPT" under "RZI" is "OPT".
QString variantPart(const QString& shared, const QString& modelName) {
  // Without an underscore indexOf gives -1, so mid(0) keeps the whole name.
  const QString name = modelName.mid(modelName.indexOf(u'_') + 1);  // without the brand
  const auto plain = [](QChar c) { return c == u'_' || c == u' '; };
  int at = 0;
  for (const QChar c : shared) {
    // Separators are skipped on both sides and case is ignored: "2WIRE" is matched against
    // "2_WIRE_A" up to the E, which leaves "_A".
    if (plain(c)) continue;
    while (at < name.size() && plain(name.at(at))) ++at;
    // The model name does not start with the shared name, so the whole name without its brand
    // serves as the variant, with spaces for underscores.
    if (at >= name.size() || name.at(at).toUpper() != c.toUpper()) return QString(name).replace(u'_', u' ');
    ++at;
  }
  // When the shared name covers the whole model name, nothing is left and the result is empty;
  // oneItemPerModel takes that as having no variant.
  QString rest = name.mid(at);
  while (rest.startsWith(u'_')) rest.remove(0, 1);
  return rest.replace(u'_', u' ');
}

// One item per model that Add Device can add. The variants of a module share its model code,
// and any of them adds the first: they are one item. Items that still share a name (two
// families of "RZI") are told apart by their number of addresses ("RZI (16 addresses)"), or
// where that is the same, by the variants each one covers ("RZI NAC/OPT").
void oneItemPerModel(std::vector<TDefaultDevices::ListedDevice>& list) {
  struct Family {
    TDefaultDevices::ListedDevice item;
    QStringList variants;
  };
  std::vector<Family> families;
  for (const auto& listed : list) {
    // Both the text and the model code must agree. Two devices called "RZI" with different codes
    // stay two families, because Add Device can tell them apart by the code.
    const auto same = std::find_if(families.begin(), families.end(), [&](const Family& f) {
      return f.item.text == listed.text && f.item.device->ModelID() == listed.device->ModelID();
    });
    const QString variant = variantPart(listed.text, enumToStr(listed.device->Model()));
    if (same != families.end()) {
      // The first device met stays the family's item; a later one only contributes its variant
      // name, once.
      if (!variant.isEmpty() && !same->variants.contains(variant)) same->variants << variant;
      continue;
    }
    families.push_back({listed, variant.isEmpty() ? QStringList() : QStringList{variant}});
  }
  list.clear();
  // The names are copied before the loop below extends them. Compared with the changed texts, the
  // second of two "RZI" families would no longer find its twin, already renamed "RZI (16
  // addresses)", and would stay without a suffix.
  QStringList names;
  for (const Family& family : families) names << family.item.text;
  for (size_t i = 0; i < families.size(); ++i) {
    Family& family = families[i];
    const int addresses = family.item.device->NumberAddresses();
    // named tells that another family has the same name; sameAddresses that at least one of those
    // also takes the same number of addresses, so that the number would not tell them apart.
    bool named = false, sameAddresses = false;
    for (size_t j = 0; j < families.size(); ++j) {
      if (j == i || names[qsizetype(j)] != names[qsizetype(i)]) continue;
      named = true;
      sameAddresses = sameAddresses || families[j].item.device->NumberAddresses() == addresses;
    }
    // Two "RZI" families with 16 and 1 addresses get their numbers appended; with 16 each they get
    // their variants instead. A family that has neither a distinct number nor a variant keeps its
    // plain name.
    if (named && !sameAddresses)
      family.item.text += QStringLiteral(" (%1 addresses)").arg(addresses);
    else if (named && !family.variants.isEmpty())
      family.item.text += u' ' + family.variants.join(u'/');
    list.push_back(family.item);
  }
}

// Items of the model lists use three roles: UserRole for the model code, UserRole + 1 for the
// module picture flag, and this one for the name before oneItemPerModel added a suffix, which the
// help page is looked up by.
constexpr int kModelNameRole = Qt::UserRole + 2;

const QString kReaddressQuestion = QStringLiteral(
    "Changing a device address will result in an unconfigured trouble on the panel.\n"
    "Do you want to continue?");

}  // namespace

// Builds the controls without a panel: row numbers, tab titles and model lists depend on the panel
// type and are filled in showEvent.
TFormConfig::TFormConfig(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormConfig"));
  setWindowTitle(QStringLiteral("Configuration"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  SetWindowHelpContext(*this, kDeviceConfigurationHelpContext);

  pcDeviceConfig = new QTabWidget;
  pcDeviceConfig->setObjectName(QStringLiteral("pcDeviceConfig"));
  pcDeviceConfig->setMinimumSize(672, 458);

  pcPropertyCorrelation = new QTabWidget;
  pcPropertyCorrelation->setObjectName(QStringLiteral("pcPropertyCorrelation"));
  tsProperties = new QWidget;
  tsProperties->setObjectName(QStringLiteral("tsProperties"));
  pcPropertyCorrelation->addTab(tsProperties, QStringLiteral("Properties"));
  ObjectInspector = new TFormObjectInspector(tsProperties);
  ObjectInspector->setObjectName(QStringLiteral("ObjectInspector"));
  ObjectInspector->AllowSameClass = true;
  ObjectInspector->EditorProcessArrowKey();
  ObjectInspector->setOnShowError(
      [this](QObject* sender, const QString& text) { InspectorShowError(sender, text); });
  auto* propertiesLayout = new QVBoxLayout(tsProperties);
  propertiesLayout->setContentsMargins(0, 0, 0, 0);
  propertiesLayout->addWidget(ObjectInspector);
  // Keys and the wheel go to the inspector from the moment it takes the focus.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // now is null when the application itself loses the focus; the open editor and the grid's hold
    // on the keys then stay as they are. With fOnEnterGrid false, eventFilter no longer turns keys
    // and wheel turns into row steps.
    if (now && tsProperties->isAncestorOf(now)) {
      fOnEnterGrid = false;
      hideEditors();
    }
  });

  auto* split = new QSplitter(Qt::Horizontal);
  split->addWidget(pcDeviceConfig);
  split->addWidget(pcPropertyCorrelation);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  // A quarter of the window may be too narrow for the captions ("Message Line 1" and "Message
  // Line 2" cut alike): neither pane goes below its least width, the inspector's being what
  // its captions need.
  split->setChildrenCollapsible(false);

  // The notification grid docks here.
  pnlNotification = new QWidget;
  pnlNotification->setObjectName(QStringLiteral("pnlNotification"));
  auto* notificationLayout = new QVBoxLayout(pnlNotification);
  notificationLayout->setContentsMargins(0, 0, 0, 0);
  notificationLayout->addWidget(new QLabel(QStringLiteral("Event Notifications")));
  EventNotification = new TFormEventNotification(pnlNotification);
  EventNotification->setObjectName(QStringLiteral("EventNotification"));
  EventNotification->fOnHelpUpdateNotifyEvent = [this](QObject*, const QString& topic) {
    ObjectInspector->ShowHelp(topic);
  };
  // Room for nine rows with two pixels extra each: a row height of 20 would give (20 + 2) * 9 =
  // 198 pixels.
  EventNotification->setMinimumHeight((TFormEventNotification::kDefaultRowHeight + 2) * 9);
  notificationLayout->addWidget(EventNotification);

  auto* pnlCommand = new QWidget;
  pnlCommand->setObjectName(QStringLiteral("pnlCommand"));
  auto* commands = new QHBoxLayout(pnlCommand);
  auto button = [&](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default otherwise, and Enter could press one of them while
    // the user is working in a grid or field.
    b->setAutoDefault(false);
    commands->addWidget(b);
  };
  button(btbnChangeDevAddr, "btbnChangeDevAddr", "C&hange Address");
  button(BitBtnAddDevice, "BitBtnAddDevice", "&Add Device");
  button(btbnSelectAll, "btbnSelectAll", "&Select All");
  button(btbnDeleteOneDevice, "btbnDeleteOneDevice", "&Delete Selected");
  commands->addStretch();
  button(btbnClose, "btbnClose", "Close");
  // Enabled once the window knows the user may change values (SetReadOnly).
  for (QPushButton* b : {btbnChangeDevAddr, BitBtnAddDevice, btbnDeleteOneDevice})
    b->setEnabled(false);
  connect(BitBtnAddDevice, &QPushButton::clicked, this, [this] { addDeviceClicked(); });
  connect(btbnChangeDevAddr, &QPushButton::clicked, this, [this] { changeAddressClicked(); });
  connect(btbnDeleteOneDevice, &QPushButton::clicked, this, [this] { deleteSelectedClicked(); });
  connect(btbnSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
  connect(btbnClose, &QPushButton::clicked, this, [this] { accept(); });

  fcStatusBar = new QStatusBar;
  fcStatusBar->setSizeGripEnabled(false);
  lblTotals = new QLabel;
  lblTotals->setMinimumWidth(200);
  lblLoop = new QLabel;
  lblLoop->setMinimumWidth(100);
  fcStatusBar->addWidget(lblTotals);
  fcStatusBar->addWidget(lblLoop);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split, 1);
  layout->addWidget(pnlNotification);
  layout->addWidget(pnlCommand);
  layout->addWidget(fcStatusBar);

  // Built in ascending order, so that grid g is the tab at index g - 1. tabChanged and
  // ShowHideTabs calculate with that.
  for (int g = 1; g <= kGrids; ++g) buildTab(g);
  pcDeviceConfig->setCurrentIndex(0);
  // Connected after the tabs are added, since adding the first one already changes the current
  // index.
  connect(pcDeviceConfig, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
  fPanelObjectsGo.emplace([this](const TPanelBase* panel) { panelObjectsGo(panel); });
}

// Unhooks while the inspector and the cell editors still exist; as child widgets they are
// destroyed only after this body. If panelObjectsGo ran earlier, fPanel is null and the call does
// nothing.
TFormConfig::~TFormConfig() { releasePanel(); }

void TFormConfig::releasePanel() {
  if (!fPanel) return;
  // No device keeps an event that reaches the window.
  DetachDeviceEvents(fPanel);
  // Goes through the devices of all four loops, not just those on the inspector: a device once
  // picked stays watched after it is deselected.
  for (int loop = 1; loop <= 4; ++loop)
    for (auto& [address, device] : fPanel->LoopDevices(loop)) TDeviceEditReactions::Unwatch(device);
  // The hidden editors remain bound to the last device they edited, so each one has to let go of
  // it as well.
  for (TPropEnumEditor* editor : fPropEnumEditor)
    if (editor) editor->setProp(nullptr);
  for (TPropStringEditor* editor : fPropStringEditor)
    if (editor) editor->setProp(nullptr);
  clearNotifications();
  ObjectInspector->setProp(nullptr);
  // The reactions were built on *fPanel and must go before the panel does. reactions() makes new
  // ones if they are needed again.
  fReactions.reset();
  fPanel = nullptr;
}

void TFormConfig::panelObjectsGo(const TPanelBase* panel) {
  if (!fPanel || !NoticeConcerns(panel, fPanel)) return;
  // Closed as its own Close closes it: an open cell editor writes its value first.
  hideEditors();
  // Comes before reject: with fPanel null, selection and tab events that the closing still causes
  // return at their first check.
  releasePanel();
  reject();
}

// g counts from 1 while the member arrays count from 0, hence i. Object names are derived from
// both parts: g = 4 gives loop 2 and "tsLoop2Modules".
void TFormConfig::buildTab(int g) {
  const int i = g - 1;
  const int loop = loopOfGrid(g);
  const QString kind = isDetectorGrid(g) ? QStringLiteral("Detectors") : QStringLiteral("Modules");
  auto* tab = new QWidget;
  tab->setObjectName(QStringLiteral("tsLoop%1%2").arg(loop).arg(kind));
  auto* box = new QGroupBox;
  fGroupBoxes[i] = box;
  auto* tabLayout = new QVBoxLayout(tab);
  tabLayout->addWidget(box);

  auto* grid = new TMavroColorStringGrid;
  grid->setObjectName(QStringLiteral("sgLoop%1%2").arg(loop).arg(kind));
  grid->setColCount(kColumns);
  // The fixed address column takes no cell editor; clicks on it are handled in gridMouseDown
  // instead of selectCell.
  grid->setFixedCols(1);
  grid->setFixedColor(palette().color(QPalette::Midlight));
  grid->setTabKeyNavigation(false);
  // The grid number is passed along so that selectCell can ignore events from a grid whose tab is
  // not the current one.
  grid->OnSelectCell = [this, g](TMavroColorStringGrid*, int col, int row, bool&) {
    selectCell(g, col, row);
  };
  grid->OnMouseDown = [this, g](TMavroColorStringGrid*, QMouseEvent* e, bool& handled) {
    gridMouseDown(g, e, handled);
  };
  grid->OnGetCellColor = [this, g](TMavroColorStringGrid*, int row, int col, TGridDrawState,
                                   QColor& brush, QFont&, QColor& fontColor) {
    gridCellColor(g, row, col, brush, fontColor);
  };
  // Both objects are filtered because a scroll area gets keys and focus itself, while mouse, wheel
  // and drag events arrive at its viewport.
  grid->installEventFilter(this);
  grid->viewport()->installEventFilter(this);
  connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, g] {
    // An editor over a cell scrolled out of view is hidden.
    TMavroColorStringGrid* current = Grid(g);
    if (!current->viewport()->rect().intersects(current->CellRect(current->Col(), current->Row()))) {
      hideEditors();
      // Refuses drops until a cell is selected, a model is clicked or the grid loses the focus.
      fGridScrolled = true;
    }
  });
  fGrids[i] = grid;

  auto* models = new ModelList(g);
  models->setObjectName(QStringLiteral("lvLoop%1%2").arg(loop).arg(kind));
  models->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A model dropped on a grid row is added there.
  models->setDragDropMode(QAbstractItemView::DragOnly);
  models->setMaximumWidth(170);
  connect(models, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { modelClicked(item); });
  fModels[i] = models;

  auto* quantity = new QLineEdit(QStringLiteral("1"));
  quantity->setObjectName(QStringLiteral("edGrid%1Quantity").arg(g));
  quantity->setMaxLength(3);
  quantity->installEventFilter(this);
  fQuantity[i] = quantity;
  auto* up = new QToolButton;
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton;
  down->setArrowType(Qt::DownArrow);
  // Kept as a pair so that SetReadOnly can switch both arrows together.
  fUpDown[i] = {up, down};
  const QString upDownName =
      QStringLiteral("UpDownLoop%1%2").arg(loop).arg(isDetectorGrid(g) ? "Detector" : "Module");
  up->setObjectName(upDownName + QStringLiteral("Up"));
  down->setObjectName(upDownName + QStringLiteral("Down"));
  auto step = [this, g](int by) {
    QLineEdit* edit = Quantity(g);
    // An empty field counts as 0, so up gives 1 and down gives -1, clamped to 1. The maximum is
    // read at each click, because the row count is not known until InitGrids has run.
    edit->setText(ClampQuantity(QString::number(edit->text().toInt() + by), 1, QuantityMax(g)));
  };
  connect(up, &QToolButton::clicked, this, [step] { step(1); });
  connect(down, &QToolButton::clicked, this, [step] { step(-1); });

  auto* loopSelection = new QComboBox;
  loopSelection->setObjectName(QStringLiteral("cbGrid%1LoopSelection").arg(g));
  loopSelection->hide();
  fLoopSelection[i] = loopSelection;

  auto* side = new QVBoxLayout;
  side->addWidget(models, 1);
  auto* quantityRow = new QHBoxLayout;
  quantityRow->addWidget(new QLabel(QStringLiteral("Quantity:")));
  quantityRow->addWidget(quantity);
  quantityRow->addWidget(up);
  quantityRow->addWidget(down);
  side->addLayout(quantityRow);
  side->addWidget(loopSelection);
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->addWidget(grid, 1);
  boxLayout->addLayout(side);

  // The in-place editors of the grid's cells, hidden until a cell needs one.
  auto* enumEditor = new TPropEnumEditor(grid->viewport());
  enumEditor->OnTranslate = [](const QString& text) { return TranslateString(text); };
  // An open editor hands its move requests to the same four steps that handleGridKey uses, so both
  // ways of moving stop at the same edges.
  enumEditor->OnMoveUp = [this](QObject*) { PrevRow(); };
  enumEditor->OnMoveDown = [this](QObject*) { NextRow(); };
  enumEditor->OnMoveLeft = [this](QObject*) { PrevCell(); };
  enumEditor->OnMoveRight = [this](QObject*) { NextCell(); };
  enumEditor->hide();
  fPropEnumEditor[i] = enumEditor;
  auto* stringEditor = new TPropStringEditor(grid->viewport());
  // Keeps the field out of the Tab chain; openCellEditor gives it the focus explicitly.
  stringEditor->setFocusPolicy(Qt::ClickFocus);
  stringEditor->OnMoveUp = [this](QObject*) { PrevRow(); };
  stringEditor->OnMoveDown = [this](QObject*) { NextRow(); };
  stringEditor->OnMoveLeft = [this](QObject*) { PrevCell(); };
  stringEditor->OnMoveRight = [this](QObject*) { NextCell(); };
  stringEditor->OnShowError = [this](QObject* sender, const QString& text) {
    InspectorShowError(sender, text);
  };
  stringEditor->hide();
  fPropStringEditor[i] = stringEditor;

  pcDeviceConfig->addTab(tab, QStringLiteral("Loop %1 %2").arg(loop).arg(kind));
}

// ---- Static rules ----

bool TFormConfig::ModelAllowed(TPanelType panelType, TDeviceModel model) {
  // A panel type without a row in kExcluded falls through the loop and allows the model.
  for (const ExcludedModels& row : kExcluded)
    if (row.panel == panelType)
      return std::find(row.models.begin(), row.models.end(), model) == row.models.end();
  return true;
}

std::array<int, 5> TFormConfig::ColumnWidths(int W) {
  // The third column takes what the others leave, so the sum is W - 25 whatever the divisions
  // round off: W = 600 gives 35, 50, 250, 120 and 120, together 575. Small widths go negative (W =
  // 60 gives -1 for the first), which is why SizeColumns sets a floor.
  return {W / 15 - 5, W / 10 - 10, W - W / 15 - W / 10 - 2 * (W / 5) - 10, W / 5, W / 5};
}

QString TFormConfig::ClampQuantity(const QString& text, int min, int max) {
  bool number = false;
  int value = text.toInt(&number);
  // Text that is no number, the empty text included, counts as 1.
  if (!number) value = 1;
  // std::clamp is undefined when the upper bound is below the lower one; the inner max prevents
  // that for a grid that has no rows yet. With bounds 1 and 159, "0" becomes 1 and "500" becomes
  // 159.
  return QString::number(std::clamp(value, min, std::max(min, max)));
}

// The caption row is not an address, so a grid of 160 rows allows 159 devices.
int TFormConfig::QuantityMax(int gridNum) const { return Grid(gridNum)->RowCount() - 1; }

// ---- Panel layout ----

bool TFormConfig::splitGrids() const {
  // Tells whether a loop's modules have a tab of their own. For the other types the first tab of
  // the pair shows the whole loop. Needs a panel.
  switch (fPanel->Panel_Type()) {
    case TPanelType::Tarn1000:
    case TPanelType::Pelm500:
    case TPanelType::Pelm1000:
    case TPanelType::Olvar2:
    case TPanelType::Olvar4:
      return true;
    default:
      return false;
  }
}

int TFormConfig::rowsPerLoop() const {
  const TPanelType type = fPanel->Panel_Type();
  // On a split loop the two grids share its addresses: a maximum of 318 gives 159 rows each.
  // Tarn1000 is the exception, where each grid has the full number because the modules are
  // numbered in a range of their own.
  return splitGrids() && type != TPanelType::Tarn1000 ? fPanel->MaxDevicePerLoop() / 2
                                                      : fPanel->MaxDevicePerLoop();
}

int TFormConfig::addressOfRow(int gridNum, int row) const {
  bool number = false;
  const int address = Grid(gridNum)->Cells(0, row).toInt(&number);
  // 0 stands for "no address": the caption row and cells that InitGrids has not numbered yet.
  // Callers test for it or for a missing device.
  return number ? address : 0;
}

void TFormConfig::InitLoopSelection() {
  const int loops = fPanel->NumOfLoop();
  // Set before the lists below are filled, as LoopsSelected picks their entries. ShowHideTabs
  // needs it too.
  for (int loop = 1; loop <= 4; ++loop) fLoopSelected[loop - 1] = loop <= loops;
  for (QComboBox* list : fLoopSelection) {
    list->clear();
    for (int loop = 1; loop <= 4; ++loop)
      if (LoopsSelected(loop)) list->addItem(QStringLiteral("Loop %1").arg(loop));
    list->setCurrentIndex(0);
  }
}

void TFormConfig::InitGrids() {
  const int P = rowsPerLoop();
  const bool tarn1000 = fPanel->Panel_Type() == TPanelType::Tarn1000;
  for (int g = 1; g <= kGrids; ++g) {
    TMavroColorStringGrid* grid = Grid(g);
    for (int c = 0; c < kColumns; ++c)
      grid->setCells(c, 0, TranslateString(QString::fromLatin1(kCaptions[c])));
    grid->setRowCount(P + 1);
    // Module rows go on where the detector rows end: with P = 159 the first one is 160. On a
    // Tarn1000 they start at 201 whatever P is.
    const int base = isDetectorGrid(g) ? 0 : (tarn1000 ? 200 : P);
    for (int r = 1; r <= P; ++r) grid->setCells(0, r, QString::number(base + r));
  }
}

void TFormConfig::ShowHideTabs() {
  const bool split = splitGrids();
  // Without module tabs the detector tab lists the whole loop, so its title changes to say so.
  if (!split) {
    for (int loop = 1; loop <= 4; ++loop)
      pcDeviceConfig->setTabText(2 * (loop - 1),
                                 TranslateString(QStringLiteral("Loop %1 Devices").arg(loop)));
  }
  const int loops = fPanel->NumOfLoop();
  for (int loop = 1; loop <= 4; ++loop) {
    // Loop 1 is shown whatever the panel reports. The tabs of a loop are at 2 * (loop - 1) and the
    // one after it: loop 3 has indices 4 and 5.
    const bool shown = loop == 1 || (loops >= loop && LoopsSelected(loop));
    pcDeviceConfig->setTabVisible(2 * (loop - 1), shown);
    pcDeviceConfig->setTabVisible(2 * (loop - 1) + 1, shown && split);
  }
}

void TFormConfig::FillModelLists() {
  std::vector<TDefaultDevices::ListedDevice> detectors;
  std::vector<TDefaultDevices::ListedDevice> modules;
  // Without a device catalogue both lists stay empty and the window offers no models.
  if (DefaultDevices) {
    DefaultDevices->GetAllDetectors(detectors);
    DefaultDevices->GetAllModules(modules);
  }
  const TPanelType type = fPanel->Panel_Type();
  // The model's own name of each item, whose help page the item shows.
  QHash<const TCatalogueDevice*, QString> modelNames;
  // The order matters. Excluded models go first, so that none becomes its family's item; the first
  // sort decides which device that is; and the second is needed because the suffixes change the
  // texts.
  auto sorted = [type, &modelNames](std::vector<TDefaultDevices::ListedDevice>& list) {
    std::erase_if(list, [type](const TDefaultDevices::ListedDevice& d) {
      return !ModelAllowed(type, d.device->Model());
    });
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.text < b.text; });
    // Recorded before the merge extends the names. A family keeps the pointer of its first device,
    // so the lookup further down still finds that device's own name.
    for (const auto& d : list) modelNames.insert(d.device, d.text);
    oneItemPerModel(list);
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.text < b.text; });
  };
  sorted(detectors);
  sorted(modules);
  const bool tarnBrand = dynamic_cast<TPanelTarn*>(fPanel) || dynamic_cast<TPanelFennic*>(fPanel);
  const bool tarn1000 = type == TPanelType::Tarn1000;
  const bool small = type == TPanelType::Pelm64 || type == TPanelType::Olvar1;
  const QIcon detectorIcon = deviceIcon(false);
  const QIcon moduleIcon = deviceIcon(true);
  for (int g = 1; g <= kGrids; ++g) {
    QListWidget* list = Models(g);
    list->clear();
    auto add = [&](const TDefaultDevices::ListedDevice& d, bool moduleImage) {
      auto* item = new QListWidgetItem(moduleImage ? moduleIcon : detectorIcon, d.text, list);
      // The model code Add Device and dropping use (a variant's: its family's first).
      item->setData(Qt::UserRole, d.device->ModelID());
      // The picture alone decides this flag: a Drosk_IM comes from the detector catalogue but is
      // shown and flagged as a module.
      item->setData(Qt::UserRole + 1, moduleImage ? 1 : 0);
      item->setData(kModelNameRole, modelNames.value(d.device, d.text));
    };
    auto isIM = [](const TDefaultDevices::ListedDevice& d) {
      return d.device->Model() == TDeviceModel::Drosk_IM;
    };
    const bool detectorTab = isDetectorGrid(g);
    const int loop = loopOfGrid(g);
    if (tarnBrand) {
      // A Tarn1000 lists its modules on the module tabs, the others beside the detectors.
      if (detectorTab)
        for (const auto& d : detectors) add(d, false);
      if (detectorTab != tarn1000)
        for (const auto& d : modules) add(d, true);
    } else if (small) {
      // These panels list both kinds beside the detectors, and for loops 1 and 2 only; the
      // remaining lists stay empty.
      if (detectorTab && loop <= 2) {
        for (const auto& d : detectors) add(d, isIM(d));
        for (const auto& d : modules) add(d, true);
      }
    } else if (detectorTab) {
      for (const auto& d : detectors) add(d, isIM(d));
    } else {
      for (const auto& d : modules) add(d, true);
    }
  }
}

// ---- Showing ----

void TFormConfig::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The set-up runs once, at the first showing with a panel. Showing the window again keeps the
  // tab, the selection and the contents.
  if (fShown || !fPanel) return;
  fShown = true;
  InitLoopSelection();
  hideEditors();
  SetReadOnly(!HasRight(UserType, TRight::ChangeValues));
  // Has to precede RefreshGrid, which looks devices up by the numbers written here.
  InitGrids();
  ShowHideTabs();
  ObjectInspector->ShowPanelObjectInspector(false);
  FillModelLists();
  fLoopNum = 1;
  fGridNum = 1;
  pcDeviceConfig->setCurrentIndex(0);
  // Called directly because setting the tab index to 0 emits nothing when that tab is current
  // already.
  RefreshGrid();
  UpdateStatusBar();
  SizeColumns();
}

void TFormConfig::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (fShown) SizeColumns();
}

void TFormConfig::closeEvent(QCloseEvent* e) {
  hideEditors();
  QDialog::closeEvent(e);
}

void TFormConfig::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // QDialog would close on Escape and press the default button on Enter. Both are taken here,
      // so that finishing or leaving a cell edit does not end the window.
      e->accept();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

void TFormConfig::SetReadOnly(bool readOnly) {
  // The click and drop handlers check this flag again themselves, and selectCell opens no cell
  // editor while it is set.
  fReadOnly = readOnly;
  for (QListWidget* list : fModels) list->setEnabled(!readOnly);
  for (QLineEdit* edit : fQuantity) edit->setEnabled(!readOnly);
  for (const auto& [up, down] : fUpDown) {
    up->setEnabled(!readOnly);
    down->setEnabled(!readOnly);
  }
  btbnSelectAll->setEnabled(!readOnly);
  btbnChangeDevAddr->setEnabled(!readOnly);
  BitBtnAddDevice->setEnabled(!readOnly);
  btbnDeleteOneDevice->setEnabled(!readOnly);
  pnlNotification->setEnabled(!readOnly);
  pcPropertyCorrelation->setEnabled(!readOnly);
  for (TMavroColorStringGrid* grid : fGrids) {
    grid->setAcceptDrops(!readOnly);
    grid->viewport()->setAcceptDrops(!readOnly);
  }
  if (readOnly) hideEditors();
}

void TFormConfig::tabChanged(int index) {
  // The index is -1 when there is no current tab; before the first showing the grids have no
  // addresses to fill from.
  if (index < 0 || !fPanel || !fShown) return;
  hideEditors();
  // Index 5 gives loop 3 and grid 6. Both are set before anything below, which works on the
  // current loop and grid.
  fLoopNum = (index / 2) + 1;
  fGridNum = index + 1;
  // fDirty is true for a grid that has been filled and is still current, false for one to be
  // filled again.
  if (!fDirty[index]) RefreshGrid();
  UpdateStatusBar();
  SizeColumns();
  clearNotifications();
  TMavroColorStringGrid* grid = Grid(fGridNum);
  // The new tab's grid has not changed its own current cell and sends no event, so its row is
  // selected by hand to bring the inspector in line.
  if (grid->Row() >= 1) selectCell(fGridNum, grid->Col(), grid->Row());
}

void TFormConfig::RefreshGrid() {
  const WaitCursor busy;
  fDirty[fGridNum - 1] = true;
  TMavroColorStringGrid* grid = Grid(fGridNum);
  for (int r = 1; r < grid->RowCount(); ++r) {
    // Cleared before the lookup, so that a row whose device was moved or deleted does not keep the
    // old texts.
    for (int c = 1; c < kColumns; ++c) grid->setCells(c, r, QString());
    TPropDevice* device = fPanel->GetDeviceByAddr(fLoopNum, addressOfRow(fGridNum, r));
    if (!device) continue;
    // The before-change handler is held off while the row's values are read.
    Detached<TBeforeDeviceTypeChange> quiet(device->OnBeforeDeviceTypeChange);
    grid->setCells(1, r, device->DisplayValue(QStringLiteral("Model"),
                                              device->GetPropValue(QStringLiteral("Model"))));
    grid->setCells(2, r, TranslateString(device->DisplayValue(
                             QStringLiteral("Device_Type"),
                             device->GetPropValue(QStringLiteral("Device_Type")))));
    grid->setCells(3, r, device->Message_Line_1());
    grid->setCells(4, r, device->Message_Line_2());
  }
  grid->viewport()->update();
}

void TFormConfig::deviceChanged() {
  // The current grid is refilled at once, the others the next time they are shown.
  fDirty.fill(false);
  RefreshGrid();
}

void TFormConfig::UpdateStatusBar() {
  int total = 0;
  for (int loop = 1; loop <= fPanel->NumOfLoop(); ++loop) total += fPanel->GetNumDevices(loop);
  lblTotals->setText(TranslateString(QStringLiteral("Total Devices : ")) + QString::number(total));
  // The number replaces %d after translation, so a translated text may put it in another place.
  lblLoop->setText(TranslateString(QStringLiteral("(loop %d) Number of Devices : "))
                       .replace(QStringLiteral("%d"), QString::number(fLoopNum)) +
                   QString::number(fPanel->GetNumDevices(fLoopNum)));
}

void TFormConfig::SizeColumns() {
  // An open editor was placed by the old column widths and would no longer cover its cell.
  hideEditors();
  TMavroColorStringGrid* grid = Grid(fGridNum);
  const std::array<int, 5> widths = ColumnWidths(grid->width());
  for (int c = 0; c < kColumns; ++c) grid->setColumnWidth(c, std::max(1, widths[c]));
}

// ---- Selection ----

bool TFormConfig::IsSelected(int gridNum, int address) const {
  // One bit per address. The range is checked first because test throws on a position outside the
  // set.
  return address >= 0 && address < kSelectionBits && fSelected[gridNum - 1].test(address);
}

void TFormConfig::SelectAddress(int gridNum, int address) {
  if (address < 0 || address >= kSelectionBits || !fPanel) return;
  // An address without a device on the current loop is not marked, so the devices must exist
  // before they are selected.
  if (fPanel->GetDeviceByAddr(fLoopNum, address)) fSelected[gridNum - 1].set(address);
}

void TFormConfig::DeselectAddress(int gridNum, int address) {
  if (address >= 0 && address < kSelectionBits) fSelected[gridNum - 1].reset(address);
}

void TFormConfig::ClearSelection(int gridNum) { fSelected[gridNum - 1].reset(); }

void TFormConfig::SelectAll() {
  if (!fPanel) return;
  hideEditors();
  ClearSelection(fGridNum);
  clearNotifications();
  // Emptied first, because addToSheet replaces or extends depending on whether the inspector
  // already has an object.
  ObjectInspector->setProp(nullptr);
  TMavroColorStringGrid* grid = Grid(fGridNum);
  QSet<int> rows;
  for (int r = 1; r < grid->RowCount(); ++r) rows.insert(addressOfRow(fGridNum, r));
  const TVexoPanel::TLoopDevices& devices = fPanel->LoopDevices(fLoopNum);
  for (const auto& [address, device] : devices) {
    // Marks the whole loop, including devices on the other tab of a split loop; only those with a
    // row in this grid go on to the inspector.
    SelectAddress(fGridNum, address);
    if (!rows.contains(address)) continue;
    addToSheet(device);
  }
  // Set last and cleared again by the next pick. deleteSelectedClicked passes it on to the
  // deletion rules.
  isSelAllDevice = !devices.empty();
  grid->viewport()->update();
}

void TFormConfig::addToSheet(TPropDevice* device) {
  // The first device becomes the inspector's object and the following ones join it, so that
  // several can be edited together.
  if (!ObjectInspector->Prop())
    ObjectInspector->setProp(device);
  else
    ObjectInspector->AddProp(device);
  notify(device);
  watch(device);
}

void TFormConfig::notify(TPropDevice* device) {
  fNotified.append(device);
  EventNotification->AddProps(NotificationsOf(*device));
}

void TFormConfig::clearNotifications() {
  fNotified.clear();
  EventNotification->Clear();
}

TDeviceEditReactions& TFormConfig::reactions() {
  // Created at first use, since it needs the panel, and kept until releasePanel.
  if (!fReactions) {
    fReactions = std::make_unique<TDeviceEditReactions>(*fPanel);
    fReactions->OnNotificationsReset = [this](TPropDevice*) {
      // Hidden and shown again, so that it paints the new settings.
      EventNotification->hide();
      EventNotification->show();
      EventNotification->Repaint();
    };
    fReactions->OnRefreshInspector = [this] { ObjectInspector->Refresh(); };
    fReactions->OnMessage = [this](const QString& text) {
      // The sheet takes no edit while the message is up; its row's editor opens again after.
      ObjectInspector->setEnabled(false);
      prompt().error(text);
      ObjectInspector->setEnabled(true);
      if (ObjectInspector->Row() >= 0) ObjectInspector->DrawGridPropValueSelectCell(ObjectInspector->Row());
    };
  }
  return *fReactions;
}

void TFormConfig::watch(TPropDevice* device) {
  reactions().Watch(device);
  // Assigned after Watch, so the window's handler is the one that stands; it passes each update on
  // to the reactions. Watching a device again just assigns the same handler once more.
  device->OnUpdate = [this](TPropBase* sender, const QString& name) {
    return deviceUpdate(sender, name);
  };
}

bool TFormConfig::deviceUpdate(TPropBase* sender, const QString& name) {
  // Runs before the refill, so the grid also picks up whatever the reactions changed on top of the
  // edit itself.
  const bool handled = reactions().DeviceUpdate(sender, name);
  // Whatever was written, the grids show the device's new values.
  deviceChanged();
  return handled;
}

TDeviceAddressing TFormConfig::addressing() {
  TMavroColorStringGrid* grid = Grid(fGridNum);
  // Made anew for each action, because it carries the current loop, the address range of the
  // current grid and the quantity typed at that moment.
  TDeviceAddressing result(*fPanel, fLoopNum, addressOfRow(fGridNum, 1),
                           addressOfRow(fGridNum, grid->RowCount() - 1));
  result.OnMessage = [](const QString& text) { prompt().error(text); };
  result.OnConfirm = [](const QString& text) {
    // No is the default button, and any answer other than Yes counts as a refusal.
    return prompt().message(Prompt::Kind::Warning, {}, text, Prompt::Yes | Prompt::No,
                            Prompt::No) == Prompt::Yes;
  };
  result.Quantity = TDeviceAddressing::QuantityOf(Quantity(fGridNum)->text());
  // Devices added react to their edits as soon as they are there, selected or not.
  result.OnUpdate = [this](TPropBase* sender, const QString& name) {
    return deviceUpdate(sender, name);
  };
  return result;
}

void TFormConfig::addDeviceClicked() {
  if (!fPanel || fReadOnly) return;
  QListWidgetItem* item = Models(fGridNum)->currentItem();
  if (!item) {
    prompt().information(QStringLiteral("Please select a model first"));
    return;
  }
  TMavroColorStringGrid* grid = Grid(fGridNum);
  if (grid->Row() < 1) {
    prompt().information(QStringLiteral("Please select the device address by click on a row"));
    return;
  }
  // A family's item holds the model code of its first variant, so that is the model added.
  const auto model = static_cast<TDeviceModel>(item->data(Qt::UserRole).toInt());
  if (addModel(model, addressOfRow(fGridNum, grid->Row()))) ObjectInspector->ShowHelpPanel(true);
}

bool TFormConfig::addModel(TDeviceModel model, int address) {
  const WaitCursor busy;
  const int firstAddress = address;
  TDeviceAddressing rules = addressing();
  // Multi-point output models go through a rule of their own; the others are added by the quantity
  // that addressing() took from the field.
  TPropDevice* added = IsMultiPointOutputModel(model) ? rules.AddMultiPoint(model, address)
                                                      : rules.AddDevices(fLoopNum, address, model);
  if (!added) return false;
  // Follows the adding because SelectAddress ignores an empty address. On failure the return above
  // leaves the old selection in place.
  ClearSelection(fGridNum);
  SelectAddress(fGridNum, firstAddress);
  devicesChanged();
  // The first device added is on the inspector, the one returned on the notification grid.
  showSelection();
  clearNotifications();
  notify(added);
  return true;
}

void TFormConfig::changeAddressClicked() {
  if (!fPanel || fReadOnly) return;
  TMavroColorStringGrid* grid = Grid(fGridNum);
  const int row = grid->Row();
  if (row < 1) return;
  const int from = addressOfRow(fGridNum, row);
  if (!fPanel->GetDeviceByAddr(fLoopNum, from)) return;
  // The dialog opens under the current cell: at the row below, or above when that is out of view.
  const int col = std::max(0, grid->Col());
  QRect cell = grid->CellRect(col, row + 1);
  QPoint at;
  // The cell must lie wholly inside the viewport; a row cut off at the bottom counts as out of
  // view.
  if (row + 1 < grid->RowCount() && grid->viewport()->rect().contains(cell)) {
    at = grid->viewport()->mapToGlobal(cell.topLeft());
  } else {
    cell = grid->CellRect(col, row - 1);
    // Above row 1 there is only the caption, which belongs to the header widget, so the position
    // is mapped from there.
    at = row - 1 >= 1 ? grid->viewport()->mapToGlobal(cell.topLeft())
                      : grid->horizontalHeader()->mapToGlobal(cell.topLeft());
  }
  int to = from;
  // The vertical position comes before the horizontal one, and the highest address before the
  // lowest. to goes in as the present address and comes back as the chosen one.
  if (!ShowNumericDialog(at.y(), at.x(), TranslateString(QStringLiteral("Address")), to,
                         addressOfRow(fGridNum, grid->RowCount() - 1), addressOfRow(fGridNum, 1),
                         this))
    return;
  // An unchanged address ends here before the question is asked.
  if (to == from || !confirmAddressChange(Prompt::Yes | Prompt::No, Prompt::Yes)) return;
  moveDeviceBlock(from, to);
}

bool TFormConfig::confirmAddressChange(int buttons, int agree) {
  // Only this channel asks; on the others the change counts as agreed.
  if (CurrentChannel != TChannel::Vexo_Tarn) return true;
  // The agreeing button is also the default one: Yes from the address dialog, Ok from a drop.
  const auto yes = static_cast<Prompt::Button>(agree);
  return prompt().message(Prompt::Kind::Information, {}, TranslateString(kReaddressQuestion),
                          buttons, yes) == yes;
}

void TFormConfig::moveDeviceBlock(int from, int to) {
  TDeviceAddressing rules = addressing();
  if (!rules.MoveDeviceBlock(from, to)) return;
  devicesChanged();
  // Moves the selection along with the device; selectAddressRow does nothing if that address has
  // no row in this grid.
  if (rules.CurrentAddr() > 0) selectAddressRow(rules.CurrentAddr());
}

int TFormConfig::rowOfAddress(int address) const {
  const TMavroColorStringGrid* grid = Grid(fGridNum);
  for (int r = 1; r < grid->RowCount(); ++r)
    if (addressOfRow(fGridNum, r) == address) return r;
  // The address lies in the loop's other grid or outside its range.
  return -1;
}

void TFormConfig::selectAddressRow(int address) {
  const int row = rowOfAddress(address);
  if (row < 1) return;
  TMavroColorStringGrid* grid = Grid(fGridNum);
  // Column 0 is fixed and has no editor, so the cell made current is at least in column 1.
  const int col = std::max(1, grid->Col());
  // Keeps the grid's own event from selecting the cell, since the explicit call below does it
  // exactly once.
  fSelecting = true;
  grid->setCurrentCellAt(col, row);
  fSelecting = false;
  // Handled here even when the row was current already: its device may be another one now.
  CtrlKeyPressed = false;
  selectCell(fGridNum, col, row);
}

bool TFormConfig::acceptsDrag(const QMimeData* data) const {
  // The cast succeeds only for drag data made by the model lists and device grids, so text or
  // files dragged in from elsewhere are refused.
  return dynamic_cast<const DragData*>(data) && fPanel && fShown && !fReadOnly &&
         !fGridScrolled;
}

void TFormConfig::dropOnGrid(const QMimeData* data, QPoint at) {
  const auto* drag = dynamic_cast<const DragData*>(data);
  // The grid number is checked before it is used as an index into the window's lists and grids.
  if (!drag || !acceptsDrag(data) || drag->gridNum < 1 || drag->gridNum > kGrids) return;
  int col = -1;
  int row = -1;
  // Only the height counts: with x fixed at 1, a drop on any column finds the same row.
  Grid(fGridNum)->MouseToCell(QPoint(1, at.y()), col, row);
  if (row < 1) return;  // the caption row or below the last row
  const int to = addressOfRow(fGridNum, row);
  // Copied out because the drag data belongs to the drag and may be gone when the queued call
  // runs.
  const DragData::Source source = drag->source;
  const int fromGrid = drag->gridNum;
  // Handled once the drop has ended, so that the questions and messages do not run inside it.
  QMetaObject::invokeMethod(
      this,
      [this, source, fromGrid, to] {
        if (source == DragData::ModelList) {
          QListWidgetItem* item = Models(fromGrid)->currentItem();
          if (item) addModel(static_cast<TDeviceModel>(item->data(Qt::UserRole).toInt()), to);
          return;
        }
        TMavroColorStringGrid* grid = Grid(fromGrid);
        // gridMouseDown made the dragged row current, so the grid's current row is the source. An
        // unnumbered row gives 0, and a drop on the same address changes nothing.
        const int from = addressOfRow(fromGrid, grid->Row());
        if (from > 0 && from != to && confirmAddressChange(Prompt::Ok | Prompt::Cancel, Prompt::Ok))
          moveDeviceBlock(from, to);
      },
      Qt::QueuedConnection);
}

void TFormConfig::startGridDrag(int gridNum) {
  // Cleared before exec, which runs an event loop of its own: mouse moves arriving there must not
  // start a second drag.
  fDragGrid = 0;
  auto* drag = new QDrag(Grid(gridNum));
  drag->setMimeData(new DragData(DragData::DeviceGrid, gridNum));
  drag->exec(Qt::MoveAction);
}

void TFormConfig::deleteSelectedClicked() {
  if (!fPanel || fReadOnly) return;
  // Only the rows of this grid: after Select All the set also holds the loop's addresses shown
  // on the other tab of a split loop, which this Delete must not touch.
  QSet<int> selected;
  const TMavroColorStringGrid* grid = Grid(fGridNum);
  for (int r = 1; r < grid->RowCount(); ++r) {
    const int address = addressOfRow(fGridNum, r);
    if (IsSelected(fGridNum, address)) selected.insert(address);
  }
  // The inspector and the notification grid let go of the devices before any is deleted, or they
  // would refer to objects that no longer exist.
  ObjectInspector->setProp(nullptr);
  clearNotifications();
  TDeviceAddressing rules = addressing();
  const bool deleted = rules.DeleteSelectedDevices(selected, isSelAllDevice);
  // The marks are built again from the set for this grid, which drops those Select All had put on
  // addresses of the loop's other tab.
  ClearSelection(fGridNum);
  for (int address : selected) fSelected[fGridNum - 1].set(address);
  if (!deleted) {
    // The sheet was emptied above, so a refused deletion has to bring the selected devices back.
    showSelection();
    return;
  }
  isSelAllDevice = false;
  devicesChanged();
}

void TFormConfig::devicesChanged() {
  // The row under an open editor may have lost its device or got another one.
  hideEditors();
  // A module may reach into the loop's other grid: that one is filled again when shown.
  fDirty.fill(false);
  RefreshGrid();
  UpdateStatusBar();
  Grid(fGridNum)->viewport()->update();
}

TPropDevice* TFormConfig::deviceAtRow(int row) {
  const int address = addressOfRow(fGridNum, row);
  return address > 0 ? fPanel->GetDeviceByAddr(fLoopNum, address) : nullptr;
}

void TFormConfig::showSelection() {
  ObjectInspector->setProp(nullptr);
  clearNotifications();
  // Works from the marks in ascending order, so the lowest selected address becomes the
  // inspector's first object. A mark left on an address without a device is passed over.
  for (int address = 0; address < kSelectionBits; ++address) {
    if (!IsSelected(fGridNum, address)) continue;
    TPropDevice* device = fPanel->GetDeviceByAddr(fLoopNum, address);
    if (!device) continue;
    addToSheet(device);
  }
}

void TFormConfig::selectCell(int gridNum, int col, int row) {
  // Also entered while the grids are being set up, from tabs not shown and from within itself;
  // each of these ends here.
  if (!fPanel || !fShown || fSelecting || gridNum != fGridNum) return;
  fOnEnterGrid = true;
  fGridScrolled = false;
  isSelAllDevice = false;
  ObjectInspector->ShowHelpPanel(true);
  if (row < 1) return;
  // The grid's own selection events are held off while this one is handled.
  const QScopedValueRollback<bool> selecting(fSelecting, true);
  // Property access may throw, and an exception must not pass through Qt's event handling, so it
  // is reported here. fSelecting is restored in either case.
  try {
    TPropDevice* device = deviceAtRow(row);
    if (!device) {
      // An empty address: nothing on the sheet, and no help beside it.
      hideEditors();
      ClearSelection(gridNum);
      ObjectInspector->setProp(nullptr);
      clearNotifications();
      ObjectInspector->ShowHelpPanel(false);
      // With no cell editor to take the focus, the grid takes it, so the arrow keys go on working
      // from an empty row.
      if (Grid(gridNum)->isVisible()) Grid(gridNum)->setFocus();
      Grid(gridNum)->viewport()->update();
      return;
    }
    const int address = addressOfRow(gridNum, row);
    // CtrlKeyPressed was noted by the mouse press or key that caused this selection.
    pickDevice(gridNum, address, device, CtrlKeyPressed);
    if (!fReadOnly) openCellEditor(device, col, row);
    Grid(gridNum)->viewport()->update();
  } catch (const std::exception& error) {
    prompt().error(QStringLiteral("sgSelectCell ") + ExceptionText(error));
  }
}

void TFormConfig::pickDevice(int gridNum, int address, TPropDevice* device, bool ctrl) {
  ObjectInspector->ShowHelpPanel(true);
  // A pick ends a Select All: a later Delete deletes what is picked, asking for a module.
  isSelAllDevice = false;
  Detached<TBeforeDeviceTypeChange> quietType(device->OnBeforeDeviceTypeChange);
  // With Ctrl a pick toggles: with 3 and 5 selected, 5 again leaves 3, while 7 gives 3, 5 and 7.
  // Taking a device away rebuilds the whole sheet from the marks; adding one only appends it.
  if (ctrl) {
    if (IsSelected(gridNum, address)) {
      // The sheet and the notifications show exactly the devices still selected.
      DeselectAddress(gridNum, address);
      showSelection();
    } else {
      SelectAddress(gridNum, address);
      addToSheet(device);
    }
  } else {
    clearNotifications();
    ClearSelection(gridNum);
    SelectAddress(gridNum, address);
    ObjectInspector->setProp(device);
    notify(device);
  }
  if (DefaultDevices) {
    DefaultDevices->SetProperties(*device, false);
    if (device->Parent_Address() > 0) {
      // A parent address may name a device that is not on the loop; the link properties are then
      // left alone.
      if (TPropDevice* parent = fPanel->GetDeviceByAddr(fLoopNum, device->Parent_Address()))
        DefaultDevices->SetLinkModuleProperties(*parent, *device);
    }
  }
  // Needed here as well, since the plain pick above does not go through addToSheet.
  watch(device);
}

void TFormConfig::openCellEditor(TPropDevice* device, int col, int row) {
  // Closes the editor of the previous cell before the shared editors are bound to another device
  // or property.
  hideEditors();
  TPropEnumEditor* list = fPropEnumEditor[fGridNum - 1];
  TPropStringEditor* text = fPropStringEditor[fGridNum - 1];
  // Unbound before it is cleared, so the clearing is not tied to the device it edited last.
  text->setProp(nullptr);
  text->clear();
  switch (col) {
    case 1:
      list->SetProp(device, QStringLiteral("Model"));
      placeEditor(list, col, row);
      // Where the model may not be changed the list stays hidden and the cell shows its text.
      // Unlike the other columns, this one does not take the focus.
      list->setVisible(!device->IsDisable(QStringLiteral("Model")));
      break;
    case 2:
      list->SetProp(device, QStringLiteral("Device_Type"));
      placeEditor(list, col, row);
      list->show();
      list->setFocus();
      break;
    case 3:
    case 4:
      text->SetProp(device, col == 3 ? QStringLiteral("Message_Line_1")
                                     : QStringLiteral("Message_Line_2"));
      placeEditor(text, col, row);
      text->show();
      text->setFocus();
      break;
    default:
      break;
  }
}

void TFormConfig::placeEditor(QWidget* editor, int col, int row) {
  TMavroColorStringGrid* grid = Grid(fGridNum);
  const QRect cell = grid->CellRect(col, row);
  // The editors are children of the viewport and CellRect is in its coordinates, so no mapping is
  // needed. The extra pixel extends the editor over the row's lower line.
  editor->setGeometry(cell.left(), cell.top(), grid->columnWidth(col), cell.height() + 1);
}

void TFormConfig::hideEditors() {
  // The pointers are tested because the focus handler is connected before buildTab has made the
  // editors.
  for (TPropEnumEditor* editor : fPropEnumEditor)
    if (editor) editor->hide();
  for (TPropStringEditor* editor : fPropStringEditor)
    if (editor) editor->hide();
}

void TFormConfig::gridMouseDown(int gridNum, QMouseEvent* e, bool& handled) {
  fOnEnterGrid = true;
  // Noted before the grid selects the cell, so that selectCell sees the modifiers of this same
  // click.
  CtrlKeyPressed = e->modifiers().testFlag(Qt::ControlModifier);
  ShiftKeyPressed = e->modifiers().testFlag(Qt::ShiftModifier);
  int col = -1;
  int row = -1;
  Grid(gridNum)->MouseToCell(e->position().toPoint(), col, row);
  // Clicks on other columns go on to the grid, which reports them through OnSelectCell.
  if (col != 0 || row < 1 || gridNum != fGridNum || !fPanel) return;
  // The address cell: its device alone on the inspector, the row current, and the same
  // reactions to its edits as a device picked by any other cell.
  hideEditors();
  TPropDevice* device = deviceAtRow(row);
  if (!device) return;
  handled = true;
  // Moving the mouse on from here drags the device to another row.
  if (e->button() == Qt::LeftButton && !fReadOnly) {
    fDragGrid = gridNum;
    fDragStart = e->position().toPoint();
  }
  // Making the cell current would otherwise run selectCell and open the Model editor over it.
  const QScopedValueRollback<bool> selecting(fSelecting, true);
  try {
    Grid(gridNum)->setCurrentCellAt(1, row);
    pickDevice(gridNum, addressOfRow(gridNum, row), device, false);
  } catch (const std::exception& error) {
    prompt().error(QStringLiteral("sgSelectCell ") + ExceptionText(error));
  }
  Grid(gridNum)->viewport()->update();
}

void TFormConfig::gridCellColor(int gridNum, int row, int col, QColor& brush, QColor& fontColor) {
  // Only address cells carry the highlight; the caption row and unnumbered rows keep their
  // colours.
  if (row < 1 || col != 0 || addressOfRow(gridNum, row) <= 0) return;
  if (IsSelected(gridNum, addressOfRow(gridNum, row))) {
    brush = palette().color(QPalette::Highlight);
    fontColor = palette().color(QPalette::HighlightedText);
  }
}

// ---- Navigation ----

void TFormConfig::NextRow() {
  TMavroColorStringGrid* grid = Grid(fGridNum);
  // Stops at the last row, without wrapping round.
  if (grid->Row() < grid->RowCount() - 1) {
    grid->setRow(grid->Row() + 1);
    grid->scrollTo(grid->currentIndex());
  }
}

void TFormConfig::PrevRow() {
  TMavroColorStringGrid* grid = Grid(fGridNum);
  // From row 2 the step leads to row 1, the first device row; the caption row is never made
  // current.
  if (grid->Row() >= 2) {
    grid->setRow(grid->Row() - 1);
    grid->scrollTo(grid->currentIndex());
  }
}

void TFormConfig::PrevCell() {
  TMavroColorStringGrid* grid = Grid(fGridNum);
  // From the first editable column the step goes up a row but stays in that column, rather than
  // jumping to the end of the row above.
  if (grid->Col() <= 1)
    PrevRow();
  else
    grid->setCol(grid->Col() - 1);
}

void TFormConfig::NextCell() {
  TMavroColorStringGrid* grid = Grid(fGridNum);
  if (grid->Col() >= kColumns - 1) {
    NextRow();
    grid->setCol(1);
  } else {
    grid->setCol(grid->Col() + 1);
  }
}

bool TFormConfig::handleGridKey(int key, Qt::KeyboardModifiers modifiers) {
  // selectCell reads this flag, so an arrow key with Ctrl held toggles the device it reaches.
  CtrlKeyPressed = modifiers.testFlag(Qt::ControlModifier);
  ShiftKeyPressed = modifiers.testFlag(Qt::ShiftModifier);
  // Tab and Shift+Tab keep the cell editor; the arrows hide it first.
  struct Move {
    int key;
    bool hide;
    void (TFormConfig::*step)();
  };
  static const Move kMoves[] = {
      {Qt::Key_Tab, false, &TFormConfig::NextCell}, {Qt::Key_Backtab, false, &TFormConfig::PrevCell},
      {Qt::Key_Left, true, &TFormConfig::PrevCell}, {Qt::Key_Up, true, &TFormConfig::PrevRow},
      {Qt::Key_Right, true, &TFormConfig::NextCell}, {Qt::Key_Down, true, &TFormConfig::NextRow},
  };
  for (const Move& move : kMoves) {
    if (move.key != key) continue;
    if (move.hide) hideEditors();
    (this->*move.step)();
    return true;
  }
  // Any other key goes on to the grid.
  return false;
}

bool TFormConfig::eventFilter(QObject* watched, QEvent* e) {
  const int g = fGridNum;
  // Only the current grid reacts, and only after the first showing.
  const bool onGrid = fShown && (watched == Grid(g) || watched == Grid(g)->viewport());
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(e);
      if (onGrid && fOnEnterGrid) return handleGridKey(key->key(), key->modifiers());
      for (int i = 1; i <= kGrids; ++i) {
        if (watched != Quantity(i)) continue;
        const QString typed = key->text();
        const bool control = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return ||
                             key->key() == Qt::Key_Enter || key->key() == Qt::Key_Left ||
                             key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab ||
                             key->key() == Qt::Key_Delete || key->key() == Qt::Key_Home ||
                             key->key() == Qt::Key_End || key->matches(QKeySequence::SelectAll);
        // Swallows whatever is neither a single digit nor an editing key, so the field can only
        // hold digits typed by key.
        if (!control && !(typed.size() == 1 && typed.at(0).isDigit())) return true;
      }
      break;
    }
    case QEvent::KeyRelease:
      CtrlKeyPressed = false;
      ShiftKeyPressed = false;
      // Checked on release, when the field has already taken the typed digit.
      for (int i = 1; i <= kGrids; ++i)
        if (watched == Quantity(i)) quantityKeyReleased(i);
      break;
    case QEvent::FocusOut:
      // Leaving the grid lets it take drops again after it scrolled.
      if (onGrid) fGridScrolled = false;
      for (int i = 1; i <= kGrids; ++i)
        if (watched == Quantity(i) && Quantity(i)->text().isEmpty())
          Quantity(i)->setText(QStringLiteral("1"));
      break;
    case QEvent::FocusIn:
      if (onGrid) {
        fOnEnterGrid = true;
      }
      break;
    case QEvent::MouseMove:
      // Moves with a drag pending are kept from the grid, which would otherwise treat them as its
      // own mouse selection.
      if (fDragGrid == g && watched == Grid(g)->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        // The button was let go where this filter did not see it, so the pending drag is dropped.
        if (!mouse->buttons().testFlag(Qt::LeftButton)) {
          fDragGrid = 0;
        } else if ((mouse->position().toPoint() - fDragStart).manhattanLength() >=
                   QApplication::startDragDistance()) {
          startGridDrag(g);
        }
        return true;
      }
      break;
    case QEvent::MouseButtonRelease:
      fDragGrid = 0;
      break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
      if (onGrid) {
        // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both kinds of event.
        auto* drag = static_cast<QDragMoveEvent*>(e);
        if (acceptsDrag(drag->mimeData()))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      break;
    case QEvent::Drop:
      if (onGrid) {
        auto* drop = static_cast<QDropEvent*>(e);
        if (acceptsDrag(drop->mimeData())) drop->acceptProposedAction();
        dropOnGrid(drop->mimeData(), drop->position().toPoint());
        return true;
      }
      break;
    case QEvent::Wheel:
      // One wheel event moves the current row by one, whatever the size of the turn, and the grid
      // scrolls along with it.
      if (onGrid && fOnEnterGrid) {
        const auto* wheel = static_cast<QWheelEvent*>(e);
        if (wheel->angleDelta().y() < 0)
          NextRow();
        else if (wheel->angleDelta().y() > 0)
          PrevRow();
        return true;
      }
      // While the inspector has the keys, a grid without the focus does not scroll.
      if (onGrid && !Grid(g)->hasFocus()) return true;
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, e);
}

void TFormConfig::quantityKeyReleased(int gridNum) {
  QLineEdit* edit = Quantity(gridNum);
  if (edit->text().isEmpty()) return;  // left empty, it becomes 1 on leaving
  const QString clamped = ClampQuantity(edit->text(), 1, QuantityMax(gridNum));
  // Written only when different, because setText moves the cursor to the end. "012" also differs
  // and becomes "12".
  if (clamped != edit->text()) edit->setText(clamped);
}

void TFormConfig::modelClicked(QListWidgetItem* item) {
  ObjectInspector->ShowHelpPanel(true);
  fGridScrolled = false;
  if (!item) return;
  QString caption = item->data(kModelNameRole).toString();
  // Help pages are named with underscores: "2 WIRE" leads to "Device_Model_2_WIRE.HTM".
  caption.replace(u' ', u'_');
  ObjectInspector->ShowHelp(QStringLiteral("its:") + VexoFiles().EmbbedTopic() +
                            QStringLiteral("Vexo\\Device_Model_") + caption +
                            QStringLiteral(".HTM"));
}

void TFormConfig::InspectorShowError(QObject*, const QString& text) {
  // Only the latest text is kept. Of two errors reported before the queued call runs, the second
  // is shown, and the second call finds the text empty.
  fError = text;
  // Queued, so that the message box opens after the editor that reported the error has finished
  // its event.
  QMetaObject::invokeMethod(this, [this] { showDeferredError(); }, Qt::QueuedConnection);
}

void TFormConfig::showDeferredError() {
  if (fError.isEmpty()) return;
  // Emptied before the message is shown: the box runs an event loop, in which another queued call
  // could show the same text again.
  const QString text = std::exchange(fError, QString());
  prompt().error(text);
}
