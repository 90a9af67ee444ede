/*
 * Implements the common part of a dialog that assigns detectors, modules, events, zones and NACs
 * to numbered relations of a panel. The left lists offer objects, the right lists hold the members
 * of the relation in FRelationNum, and a move writes the membership into the object and updates
 * the relation's marks. The marks are drawn from the member names kept in a helper on the
 * relation's row. FVexoPanel must be set before the first show, which fills the view, and done
 * saves the state and frees the helpers.
 */
#include "ui/editors/baserelationform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/enumtype.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/relationevents.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/dialogkeys.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/progressform.h"
#include "ui/widgets/rights.h"
#include "ui/widgets/waitcursor.h"

namespace {

// On object rows this role holds the object, in column 0; on relation rows it holds the
// TRelationHelper, in column 1.
constexpr int kObjectRole = Qt::UserRole;
// The image index last given to a relation row, kept because an icon cannot be turned back into
// its index.
constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kTextRole = Qt::UserRole + 2;  // the element a member item stands for
constexpr int kImageRole = Qt::UserRole + 3;

constexpr const char* kDragFormat = "application/x-quenby-relation-items";

// AddMemberItem writes its texts by these positions, HoverHint labels them in the same order, and
// column 1 is compared to find duplicates. A change of order has to be made in those places too.
const char* const kObjectColumns[] = {"Group", "Description", "Loop", "Address",
                                      "Type", "Message line 1", "Message line 2"};

// Relation names: blanks, "#", "*", ",", digits and the letters.
const QRegularExpression kNameCharacters(QStringLiteral("[ #*,0-9A-Za-z]*"));

// What a drag from an object list carries: the list it started from. Only a drag of this
// window is taken; data from elsewhere is no such object.
class TRelationDragData : public QMimeData {
 public:
  // The format carries no bytes. The source list travels as a member of the object, which
  // AcceptsDrop finds with a dynamic_cast.
  explicit TRelationDragData(const QTreeWidget* source) : source(source) {
    setData(QLatin1String(kDragFormat), QByteArray());
  }
  const QTreeWidget* const source;
};

class TObjectListView : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  QStringList mimeTypes() const override { return {QLatin1String(kDragFormat)}; }
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    // With null data Qt starts no drag.
    return items.isEmpty() ? nullptr : new TRelationDragData(this);
  }
};

QTreeWidget* objectList(const char* name, QWidget* parent) {
  auto* list = new TObjectListView(parent);
  list->setObjectName(QLatin1String(name));
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Without tracking, itemEntered and the mouse moves that drive the hover hint would come only
  // while a button is held.
  list->setMouseTracking(true);
  list->setDropIndicatorShown(false);
  QStringList captions;
  for (const char* caption : kObjectColumns) captions << TranslateString(QLatin1String(caption));
  list->setHeaderLabels(captions);
  return list;
}

QTreeWidget* relationList(const char* name, const QString& second, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setRootIsDecorated(false);
  list->setHeaderLabels({TranslateString(QStringLiteral("Number")), TranslateString(second)});
  // The columns take 80 + 268 = 348 of the fixed 370 pixels and leave 22 for the frame and a
  // scroll bar. startRename relies on the 80 as well.
  list->setColumnWidth(0, 80);
  list->setColumnWidth(1, 268);
  list->setFixedWidth(370);
  return list;
}

// The header's clicks sort the list, except on the name column.
void sortOnClickExceptName(QTreeWidget* list) {
  list->header()->setSectionsClickable(true);
  QObject::connect(list->header(), &QHeaderView::sectionClicked, list, [list](int column) {
    if (column != 1) SortListViewByColumn(column, list);
  });
}

// A small badge in the kind's colour with its letter.
QIcon badge(QColor colour, QChar letter) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(colour.darker(150));
  painter.setBrush(colour);
  // The half-pixel inset puts the one-pixel outline on whole pixels, from 0.5 to 15.5 within the
  // 16.
  painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
  return QIcon(pixmap);
}

// The images of the object and relation lists by their index.
QIcon listImage(int index) {
  switch (index) {
    case TFormBaseRelation::kImageDetector:
      return badge(QColor(0xC0, 0x30, 0x30), u'D');
    case TFormBaseRelation::kImageModule:
      return badge(QColor(0x30, 0x60, 0xC0), u'M');
    case TFormBaseRelation::kImageEvent:
      return badge(QColor(0xD0, 0x90, 0x10), u'E');
    case TFormBaseRelation::kImageNAC:
      return badge(QColor(0x80, 0x30, 0xA0), u'N');
    case TFormBaseRelation::kImageZone:
      return badge(QColor(0x20, 0x90, 0x50), u'Z');
    case TFormBaseRelation::kMarkMembers:
      return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    case TFormBaseRelation::kMarkSelected:
      return QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
    // An index without an image, such as the mark -1, gives a null icon and so removes the
    // picture.
    default:
      return {};
  }
}

void setImage(QTreeWidgetItem* item, int index) {
  item->setData(0, kImageRole, index);
  item->setIcon(0, listImage(index));
}

}  // namespace

TFormBaseRelation::TFormBaseRelation(QWidget* parent) : QDialog(parent) {
  FLoopSelected.fill(false);
  buildControls();
  // Reacts to a notice about the panel being edited. The open rename is stored and the dialog
  // closed while FVexoPanel is still set, since reject runs done, which saves the state; only then
  // is the pointer dropped.
  fPanelObjectsGo.emplace([this](const TPanelBase* panel) {
    if (!FVexoPanel || !NoticeConcerns(panel, FVexoPanel)) return;
    if (fRenaming) finishRename(true);
    reject();
    FVexoPanel = nullptr;
  });
}

// The helpers are plain heap objects that the tree does not free. After done the list is already
// empty, and this call finds nothing left to delete.
TFormBaseRelation::~TFormBaseRelation() { ClearRelationList(); }

void TFormBaseRelation::buildControls() {
  auto* root = new QVBoxLayout(this);
  splBottom = new QSplitter(Qt::Vertical, this);
  splBottom->setObjectName(QStringLiteral("splBottom"));
  splBottom->setChildrenCollapsible(false);
  root->addWidget(splBottom);

  pnlRelations = new QWidget(splBottom);
  pnlRelations->setObjectName(QStringLiteral("pnlRelations"));
  auto* top = new QVBoxLayout(pnlRelations);

  // The relation chooser and the panel's reporting mode.
  auto* chooser = new QHBoxLayout;
  lvSelectedCorr = relationList("lvSelectedCorr", QStringLiteral("Description"), pnlRelations);
  lvSelectedCorr->setFixedHeight(44);
  btnExpandList = new QToolButton(pnlRelations);
  btnExpandList->setObjectName(QStringLiteral("btnExpandList"));
  btnExpandList->setArrowType(Qt::DownArrow);
  chooser->addWidget(lvSelectedCorr);
  chooser->addWidget(btnExpandList);
  chooser->addStretch();
  chooser->addWidget(new QLabel(TranslateString(QStringLiteral("Panel reporting:")), pnlRelations));
  lblPanelReportingValue = new QLabel(pnlRelations);
  lblPanelReportingValue->setObjectName(QStringLiteral("lblPanelReportingValue"));
  chooser->addWidget(lblPanelReportingValue);
  top->addLayout(chooser);
  lvRelations = relationList("lvRelations", QStringLiteral("Description"), pnlRelations);
  lvRelations->setMinimumHeight(160);
  lvRelations->hide();
  top->addWidget(lvRelations);
  // The editor is a child of the viewport, so the item rectangle that startRename asks for can be
  // used as its geometry unchanged.
  edEditor = new QLineEdit(lvSelectedCorr->viewport());
  edEditor->setObjectName(QStringLiteral("edEditor"));
  edEditor->setMaxLength(40);
  edEditor->setValidator(new QRegularExpressionValidator(kNameCharacters, edEditor));
  edEditor->hide();
  edEditor->installEventFilter(this);

  // Filters and loops.
  auto* filters = new QHBoxLayout;
  auto box = [this](const char* name, const char* text) {
    auto* check = new QCheckBox(TranslateString(QLatin1String(text)), pnlRelations);
    check->setObjectName(QLatin1String(name));
    check->setChecked(true);
    return check;
  };
  // The filter boxes start checked, so the lists offer every kind until InitializeView or the user
  // unchecks one.
  cbxInputDetector = box("cbxInputDetector", "Detector");
  cbxInputModule = box("cbxInputModule", "Module");
  cbxInputEvent = box("cbxInputEvent", "Event");
  cbxInputZone = box("cbxInputZone", "Zone");
  cbxOutputModule = box("cbxOutputModule", "Module");
  cbxOutputNAC = box("cbxOutputNAC", "NAC");
  cbxRelaySounders = box("cbxRelaySounders", "Relay / Sounders");
  for (QCheckBox* check : {cbxInputDetector, cbxInputModule, cbxInputEvent, cbxInputZone})
    filters->addWidget(check);
  lblLoop = new QLabel(TranslateString(QStringLiteral("Loops :")), pnlRelations);
  lblLoop->hide();
  filters->addStretch();
  filters->addWidget(lblLoop);
  for (int loop = 1; loop <= int(cbxLoops.size()); ++loop) {
    auto* check = new QCheckBox(QString::number(loop), pnlRelations);
    check->setObjectName(QStringLiteral("CheckBox%1").arg(loop));
    // The loop boxes stay hidden until showEvent knows how many loops the panel has.
    check->hide();
    connect(check, &QCheckBox::clicked, this,
            [this, loop](bool checked) { loopBoxChanged(loop, checked); });
    cbxLoops[size_t(loop - 1)] = check;
    filters->addWidget(check);
  }
  filters->addStretch();
  for (QCheckBox* check : {cbxOutputModule, cbxOutputNAC, cbxRelaySounders})
    filters->addWidget(check);
  top->addLayout(filters);
  // The clicked signal comes from the user, not from a check set in code, so InitializeView can
  // change the boxes without a refill. A box refills only its own side.
  for (QCheckBox* check : {cbxInputDetector, cbxInputModule, cbxInputEvent, cbxInputZone})
    connect(check, &QCheckBox::clicked, this, [this] { FillSourceLists(true, false); });
  for (QCheckBox* check : {cbxOutputModule, cbxOutputNAC, cbxRelaySounders})
    connect(check, &QCheckBox::clicked, this, [this] { FillSourceLists(false, true); });

  // The four object lists with their move buttons.
  auto* grid = new QHBoxLayout;
  auto* sources = new QVBoxLayout;
  auto* moves = new QVBoxLayout;
  auto* members = new QVBoxLayout;
  lvSourceInputs = objectList("lvSourceInputs", pnlRelations);
  lvSourceOutputs = objectList("lvSourceOutputs", pnlRelations);
  lvDestinationInputs = objectList("lvDestinationInputs", pnlRelations);
  lvDestinationOutputs = objectList("lvDestinationOutputs", pnlRelations);
  sources->addWidget(lvSourceInputs);
  sources->addWidget(lvSourceOutputs);
  members->addWidget(lvDestinationInputs);
  members->addWidget(lvDestinationOutputs);
  auto button = [this](const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(QString::fromLatin1(text), pnlRelations);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(TranslateString(QLatin1String(hint)));
    b->setFixedWidth(40);
    return b;
  };
  btnAddInput = button("btnAddInput", ">", "Add Input");
  btnDeleteInput = button("btnDeleteInput", "<", "Remove Input");
  btnAddOutput = button("btnAddOutput", ">", "Add Output");
  btnDeleteOutput = button("btnDeleteOutput", "<", "Remove Output");
  moves->addStretch();
  moves->addWidget(btnAddInput);
  moves->addWidget(btnDeleteInput);
  moves->addStretch();
  moves->addWidget(btnAddOutput);
  moves->addWidget(btnDeleteOutput);
  moves->addStretch();
  grid->addLayout(sources, 1);
  grid->addLayout(moves);
  grid->addLayout(members, 1);
  top->addLayout(grid, 1);
  connect(btnAddInput, &QPushButton::clicked, this, [this] { moveItems(lvSourceInputs, true); });
  connect(btnAddOutput, &QPushButton::clicked, this, [this] { moveItems(lvSourceOutputs, true); });
  connect(btnDeleteInput, &QPushButton::clicked, this,
          [this] { moveItems(lvDestinationInputs, false); });
  connect(btnDeleteOutput, &QPushButton::clicked, this,
          [this] { moveItems(lvDestinationOutputs, false); });
  for (QTreeWidget* list : {lvSourceInputs, lvSourceOutputs}) {
    // SetReadOnly disables the buttons and drags but not double clicks, so the right is tested
    // here.
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] {
      if (!IsReadOnlyUser()) moveItems(list, true);
    });
  }
  for (QTreeWidget* list :
       {lvSourceInputs, lvSourceOutputs, lvDestinationInputs, lvDestinationOutputs}) {
    sortOnClickExceptName(list);
    // The filter on the list itself catches the Delete key. Resizes, hovering and drops go to the
    // viewport, which gets the same filter further down.
    list->installEventFilter(this);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] { objectSelected(list); });
    connect(list, &QTreeWidget::itemEntered, this,
            [this, list](QTreeWidgetItem* item) { list->setToolTip(HoverHint(list, item)); });
  }
  sortOnClickExceptName(lvRelations);
  for (QTreeWidget* list : {lvSourceInputs, lvSourceOutputs})
    list->setDragDropMode(QAbstractItemView::DragOnly);
  // Drag events arrive at the viewport, where eventFilter consumes them; the tree widget's own
  // drop handling does not run.
  for (QTreeWidget* list : {lvDestinationInputs, lvDestinationOutputs}) list->setAcceptDrops(true);
  for (QTreeWidget* list :
       {lvSourceInputs, lvSourceOutputs, lvDestinationInputs, lvDestinationOutputs})
    list->viewport()->installEventFilter(this);

  // The button takes no focus, so pressing it does not first close the list by leaving it.
  btnExpandList->setFocusPolicy(Qt::NoFocus);
  connect(btnExpandList, &QToolButton::clicked, this,
          [this] { ShowRelationList(lvRelations->isHidden()); });
  lvRelations->installEventFilter(this);
  // A click chooses the relation and closes the list. Moving with the arrow keys also chooses,
  // through currentItemChanged, but leaves the list open. When a click raises both signals, the
  // second finds the number unchanged and does not refill the member lists.
  connect(lvRelations, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
    relationRowSelected(row);
    ShowRelationList(false);
  });
  // The row is null when the current item goes away, for instance as the list is cleared;
  // relationRowSelected ignores that.
  connect(lvRelations, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* row) { relationRowSelected(row); });
  connect(lvSelectedCorr, &QTreeWidget::itemDoubleClicked, this, [this] { startRename(); });

  pnlProperties = new QWidget(splBottom);
  pnlProperties->setObjectName(QStringLiteral("pnlProperties"));
  // Handle 1 lies between the two panes and exists only now that pnlProperties is in the splitter;
  // handle 0 is never shown.
  splBottom->handle(1)->installEventFilter(this);
  for (QWidget* panel : {pnlRelations, pnlProperties}) panel->installEventFilter(this);
  connect(splBottom, &QSplitter::splitterMoved, this, [this] { splitterMoved(); });

  auto* commands = new QHBoxLayout;
  btnMultiSelectEvents =
      new QPushButton(TranslateString(QStringLiteral("Multi-Select Event Notifications")), this);
  btnMultiSelectEvents->setObjectName(QStringLiteral("btnMultiSelectEvents"));
  btnHelp = new QPushButton(TranslateString(QStringLiteral("&Help")), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  BitBtnClose = new QPushButton(TranslateString(QStringLiteral("Close")), this);
  BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
  connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::accept);
  commands->addWidget(btnMultiSelectEvents);
  commands->addStretch();
  commands->addWidget(btnHelp);
  commands->addWidget(BitBtnClose);
  root->addLayout(commands);
}

// A number without an entry counts as not selected, so callers may pass loops beyond the array.
bool TFormBaseRelation::LoopsSelected(int loopNum) const {
  return loopNum >= 1 && loopNum <= int(FLoopSelected.size()) && FLoopSelected[size_t(loopNum - 1)];
}

void TFormBaseRelation::SetLoopsSelected(int loopNum, bool selection) {
  if (loopNum >= 1 && loopNum <= int(FLoopSelected.size()))
    FLoopSelected[size_t(loopNum - 1)] = selection;
}

bool TFormBaseRelation::IsReadOnlyUser() const { return !HasRight(UserType, TRight::ChangeValues); }

// The view is filled once, on the first show that has a panel. A show without a panel leaves
// fShown false, so a later one can still do the work.
void TFormBaseRelation::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (fShown || !FVexoPanel) return;
  fShown = true;
  lblLoop->show();
  // ElementDescription builds texts from this name, so it has to be set before InitializeView adds
  // rows.
  TCDRName = CurrentChannel == TChannel::Vexo_Tarn || CurrentChannel == TChannel::Vexo_Yorl
                 ? QStringLiteral("T3T4")
                 : QStringLiteral("TCDR");
  SortAscending = true;
  // Loops beyond the available boxes are not selected here, and FillSourceLists passes over
  // unselected loops. FillMemberLists goes through the panel's loops without asking for the
  // selection.
  const int loops = std::min(FVexoPanel->NumOfLoop(), int(cbxLoops.size()));
  for (int loop = 1; loop <= loops; ++loop) {
    SetLoopsSelected(loop, true);
    cbxLoops[size_t(loop - 1)]->show();
    SetCheckedSilently(cbxLoops[size_t(loop - 1)], true);
  }
  ExecuteWithProgress(TranslateString(QStringLiteral("Initializing data please wait...")), false,
                      [this] { InitializeView(); });
  ShowRelationList(false);
}

// Settles the rights and the filter boxes by the panel's reporting mode before it has the relation
// list filled.
void TFormBaseRelation::InitializeView() {
  SetReadOnly(IsReadOnlyUser());
  const TEventNotification mode = FVexoPanel->PropPanel()->Event_Notification();
  const bool known = mode == TEventNotification::enZone ||
                     mode == TEventNotification::enZoneDevice ||
                     mode == TEventNotification::enDevice;
  if (mode == TEventNotification::enZone) lblPanelReportingValue->setText(QStringLiteral("Zone"));
  if (mode == TEventNotification::enZoneDevice)
    lblPanelReportingValue->setText(QStringLiteral("Zone/Device"));
  if (mode == TEventNotification::enDevice)
    lblPanelReportingValue->setText(QStringLiteral("Device "));
  // FillSourceLists reads the check state and not the visibility, so a hidden box must be
  // unchecked too. Zone reporting keeps the four input boxes, device reporting loses Zone, and an
  // unknown mode loses all four, which leaves no inputs to offer.
  if (mode == TEventNotification::enDevice || !known) {
    cbxInputZone->hide();
    if (cbxInputZone->isChecked()) SetCheckedSilently(cbxInputZone, false);
  }
  if (!known) {
    for (QCheckBox* check : {cbxInputDetector, cbxInputModule, cbxInputEvent}) {
      check->hide();
      if (check->isChecked()) SetCheckedSilently(check, false);
    }
  }
  FillRelationList();
}

// Covers drags and buttons only. Double clicks, the Delete key, drops and renaming test
// IsReadOnlyUser where they are handled, and a new way to change members needs such a test as
// well.
void TFormBaseRelation::SetReadOnly(bool Value) {
  for (QTreeWidget* list : {lvSourceInputs, lvSourceOutputs}) list->setDragEnabled(!Value);
  for (QPushButton* b :
       {btnAddInput, btnDeleteInput, btnAddOutput, btnDeleteOutput, btnMultiSelectEvents})
    b->setEnabled(!Value);
}

// FillSourceLists leaves out a device for which this returns false; here every device is offered.
bool TFormBaseRelation::OffersDevice(TPropDevice& /*device*/) { return true; }

// A given element text wins over the model. Without one, a combined head is named by its parent
// address: with TCDRName "TCDR", address 0 gives "TCDR-Fire" and address 12 gives "TCDR-CO".
QString TFormBaseRelation::ElementDescription(TPropDevice& device, const QString& Text) {
  QString description = Text;
  if (description.isEmpty()) {
    const TDeviceModel model = device.Model();
    if (model == TDeviceModel::Drosk2_TCDR || model == TDeviceModel::Tarn_T3T4)
      description = TCDRName + (device.Parent_Address() != 0 ? QStringLiteral("-CO")
                                                              : QStringLiteral("-Fire"));
    else
      description = device.DisplayValue(QStringLiteral("Model"), enumToStr(model));
  }
  // Applies to given texts and to model names alike: "COS-CO" is shown as "COS".
  if (description == QLatin1String("COS-CO")) return QStringLiteral("COS");
  if (description == QLatin1String("COD-CO")) return QStringLiteral("COD");
  return description;
}

// The cast holds because AddMemberItem stores only TPropBase objects in this role. The item does
// not own the object.
TPropBase* TFormBaseRelation::ItemObject(QTreeWidgetItem* item) {
  return item ? static_cast<TPropBase*>(item->data(0, kObjectRole).value<QObject*>()) : nullptr;
}

int TFormBaseRelation::ItemImage(QTreeWidgetItem* item) {
  return item && item->data(0, kImageRole).isValid() ? item->data(0, kImageRole).toInt() : -1;
}

// This name is the key in the helpers' device lists, for example "Device_2_17" for address 17 on
// loop 2. Adding, removing, rebuilding and highlighting find an object only while they all build
// it here.
QString TFormBaseRelation::MemberName(TPropBase* obj) {
  if (auto* device = dynamic_cast<TPropDevice*>(obj))
    return QStringLiteral("Device_%1_%2").arg(device->LoopNum).arg(device->Device_Address());
  return obj ? obj->objectName() : QString();
}

// Returns null when no row was added: for a placeholder, no object, a kind the lists do not show,
// or a duplicate. AddSelectedMembers takes the result as the sign that a membership has to be
// written.
QTreeWidgetItem* TFormBaseRelation::AddMemberItem(QTreeWidget* View, TPropBase* Obj,
                                                  bool CheckDuplicates, bool Placeholder,
                                                  bool ShowBase, const QString& Text) {
  if (Placeholder || !Obj) return nullptr;
  auto* device = dynamic_cast<TPropDevice*>(Obj);
  auto* event = dynamic_cast<TPropVexoEvent*>(Obj);
  auto* zone = dynamic_cast<TPropVexoZone*>(Obj);
  auto* nac = dynamic_cast<TPropVexoNACZone*>(Obj);
  if (!device && !event && !zone && !nac) return nullptr;
  // Made before the duplicate check, which compares it with column 1 of the rows present. One
  // detector can therefore appear several times with different elements, while a zone, event or
  // NAC appears once.
  QString description = device ? ElementDescription(*device, Text) : QString();
  if (CheckDuplicates) {
    for (int i = 0; i < View->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = View->topLevelItem(i);
      if (ItemObject(item) != Obj) continue;
      // A device is there already only with the same element.
      if (!device || item->text(1).compare(description, Qt::CaseInsensitive) == 0) return nullptr;
    }
  }
  // Keeps the view from reporting changes while the row goes in, so no highlighting runs for it.
  const QSignalBlocker quiet(View);
  auto* item = new QTreeWidgetItem;
  auto typeText = [](TPropBase* obj, const char* property) {
    const QString name = QLatin1String(property);
    return obj->DisplayValue(name, obj->GetPropValue(name));
  };
  if (device) {
    // A detector whose element is "ISO" or "IM" is grouped and drawn as a module.
    const bool module = !device->IsDetector() || description == QLatin1String("ISO") ||
                        description == QLatin1String("IM");
    if (ShowBase && device->IsDetector() && device->IsOutput())
      description += u'/' + typeText(device, "Base");
    item->setText(0, TranslateString(module ? QStringLiteral("Module") : QStringLiteral("Detector")));
    item->setText(1, description);
    item->setText(2, QString::number(device->LoopNum));
    item->setText(3, QString::number(device->Device_Address()));
    item->setText(4, typeText(device, "Device_Type"));
    item->setText(5, device->GetPropValue(QStringLiteral("Message_Line_1")));
    item->setText(6, device->GetPropValue(QStringLiteral("Message_Line_2")));
    // The element text as passed in, empty when the description came from the model.
    item->setData(0, kTextRole, Text);
    setImage(item, module ? kImageModule : kImageDetector);
  } else if (event) {
    item->setText(0, TranslateString(QStringLiteral("Event")));
    // An event has no loop, address or type, so its text goes under the first message line and
    // those columns stay empty.
    item->setText(5, event->Event());
    setImage(item, kImageEvent);
  } else if (nac) {
    item->setText(0, TranslateString(QStringLiteral("NAC")));
    item->setText(1, TranslateString(QStringLiteral("Class ")) + enumToStr(nac->NAC_Class()));
    // NACs and zones show their number in the Address column and leave Loop empty.
    item->setText(3, QString::number(nac->ZoneNum));
    item->setText(4, typeText(nac, "NAC_Type"));
    item->setText(5, nac->Message_Line_1());
    item->setText(6, nac->Message_Line_2());
    setImage(item, kImageNAC);
  } else {
    item->setText(0, TranslateString(QStringLiteral("Zone")));
    item->setText(3, QString::number(zone->ZoneNum));
    item->setText(4, typeText(zone, "Zone_Type"));
    item->setText(5, zone->Message_Line_1());
    item->setText(6, zone->Message_Line_2());
    setImage(item, kImageZone);
  }
  // Stored as QObject* because ItemObject asks the variant for exactly that type; another pointer
  // type would read back as null.
  item->setData(0, kObjectRole, QVariant::fromValue<QObject*>(Obj));
  View->addTopLevelItem(item);
  return item;
}

// Adds the object to the lists asked for if it belongs to the current relation. An object can go
// into both lists. The tests stop at the first that fails, so one that is no TPropRelation never
// reaches IsRelationMember.
void TFormBaseRelation::AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates,
                                    bool AsOutput) {
  auto* relation = dynamic_cast<TPropRelation*>(Obj);
  if (FRelationNum < 1 || !relation || GetMembershipText(Obj) == QLatin1String("00") ||
      !IsRelationMember(*relation, RelationKind(), TMemberSlot::msFirst, FRelationNum,
                        RelationCount()))
    return;
  if (AsInput) AddMemberItem(lvDestinationInputs, Obj, CheckDuplicates, false, false, {});
  if (AsOutput) AddMemberItem(lvDestinationOutputs, Obj, CheckDuplicates, false, true, {});
}

// Rebuilds the side or sides asked for from the panel, the filter boxes and the selected loops.
// The other side keeps its rows and selection.
void TFormBaseRelation::FillSourceLists(bool Inputs, bool Outputs) {
  if (!FVexoPanel || (!Inputs && !Outputs)) return;
  const WaitCursor wait;
  if (Inputs) lvSourceInputs->clear();
  if (Outputs) lvSourceOutputs->clear();
  const int loops = FVexoPanel->NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    if (!LoopsSelected(loop)) continue;
    for (auto& [address, device] : FVexoPanel->LoopDevices(loop)) {
      if (!OffersDevice(*device)) continue;
      const bool detector = device->IsDetector();
      if (Inputs && device->IsInput()) {
        if (detector && cbxInputDetector->isChecked()) {
          // A detector gets one row for each available element, so that a single element can be
          // added. With no elements listed it gets one row named by its model.
          const QStringList elements = AvailableElementsOf(*device);
          if (elements.isEmpty()) AddMemberItem(lvSourceInputs, device, false, false, false, {});
          for (const QString& element : elements)
            AddMemberItem(lvSourceInputs, device, false, false, false, element);
        } else if (!detector && cbxInputModule->isChecked() && !IsUnassignedModule(*device)) {
          // A module is checked for duplicates here, so the same object gets no second row.
          AddMemberItem(lvSourceInputs, device, true, false, false, {});
        }
      }
      if (!Outputs || !device->IsOutput()) continue;
      if (!detector && cbxOutputModule->isChecked())
        AddMemberItem(lvSourceOutputs, device, false, false, false, {});
      // Modules fail this cast. A detector is offered through the Relay / Sounders box unless its
      // follow option is foFollow_Head or foFollow_Riser.
      auto* head = dynamic_cast<TPropDetector*>(device);
      if (head && cbxRelaySounders->isChecked() &&
          head->Follow_Option() != TDroskBaseFollowOption::foFollow_Head &&
          head->Follow_Option() != TDroskBaseFollowOption::foFollow_Riser)
        AddMemberItem(lvSourceOutputs, device, false, false, true, {});
    }
  }
  // Zones belong to no loop, so the loop selection does not limit them; the same goes for the NACs
  // below.
  if (Inputs && cbxInputZone->isChecked())
    for (int number = 1; number <= FVexoPanel->NumZones(); ++number)
      AddMemberItem(lvSourceInputs, FVexoPanel->GetPropZone(number), false, false, false, {});
  const auto selected = [this](int loop) { return LoopsSelected(loop); };
  // The loop selection is handed on, so the events offered can follow the checked loops.
  if (Inputs && cbxInputEvent->isChecked())
    for (int position : OfferedRelationEvents(loops, selected))
      AddMemberItem(lvSourceInputs, FVexoPanel->GetPropEvent(position), false, false, false, {});
  if (Outputs && cbxOutputNAC->isChecked())
    for (int number : OfferedNACs())
      AddMemberItem(lvSourceOutputs, FVexoPanel->GetPropVexoNACZone(number), false, false, false,
                    {});
}

// Tells OfferedRelationNACs which NACs are class A, and that function picks the numbers. A number
// without a NAC counts as not class A. FillMemberLists uses the same choice, so a NAC left out
// here is not listed as a member either.
std::vector<int> TFormBaseRelation::OfferedNACs() const {
  return OfferedRelationNACs(FVexoPanel->NumNACZones(), [this](int number) {
    TPropVexoNACZone* nac = FVexoPanel->GetPropVexoNACZone(number);
    return nac && nac->NAC_Class() == TClassType::A;
  });
}

// Lists the members of the current relation whatever the filter boxes and loop boxes say. With no
// relation chosen both lists are left empty.
void TFormBaseRelation::FillMemberLists() {
  const WaitCursor wait;
  lvDestinationInputs->clear();
  lvDestinationOutputs->clear();
  if (FRelationNum < 1 || !FVexoPanel) return;
  // For user keys the members go into the input list alone. For other kinds a device that is both
  // input and output is tested for both lists: one such member fills two rows, but for a user key
  // only one.
  const bool userKey = RelationKind() == TRelationKind::rkUserKey;
  const int loops = FVexoPanel->NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop)
    for (auto& [address, device] : FVexoPanel->LoopDevices(loop))
      AddIfMember(device, userKey || device->IsInput(), false, !userKey && device->IsOutput());
  for (int number = 1; number <= FVexoPanel->NumZones(); ++number)
    AddIfMember(FVexoPanel->GetPropZone(number), true, false, false);
  for (TPropVexoEvent* event : FVexoPanel->PropEvents()) AddIfMember(event, true, false, false);
  for (int number : OfferedNACs())
    AddIfMember(FVexoPanel->GetPropVexoNACZone(number), userKey, false, !userKey);
}

// Makes another relation current: clears the highlight, enables or greys the member lists, and
// refills them. A number below 1 means no relation.
void TFormBaseRelation::SetRelationNum(int Value) {
  // Done while FRelationNum still names the old relation, because the highlighting ends by copying
  // the current row's mark to the chooser.
  if (FRelationNum >= 1) HighlightRelationsOf(nullptr);
  FRelationNum = Value;
  for (QTreeWidget* list : {lvDestinationInputs, lvDestinationOutputs}) {
    list->setEnabled(Value >= 1);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Value >= 1 ? QApplication::palette().color(QPalette::Base)
                                                : QColor(0xC0, 0xC0, 0xC0));
    list->setPalette(palette);
  }
  // For user keys the member lists are not refilled here and the mark is not copied.
  if (RelationKind() == TRelationKind::rkUserKey) return;
  FillMemberLists();
  copySelectedMark();
}

// ---- Memberships ----

void TFormBaseRelation::SetMembershipText(TPropBase* Obj, const QString& Text) {
  const QString property = MembershipPropertyName(RelationKind(), TMemberSlot::msFirst);
  // A kind without a property for the first slot stores nothing. For the masks, text that is no
  // number becomes 0, which is what toLongLong returns for it.
  if (!Obj || property.isEmpty()) return;
  // The masks take the decimal number of the text; the correlation sets take the text.
  Obj->SetPropValue(property, RelationKind() == TRelationKind::rkCorrelation
                                  ? Text
                                  : QString::number(Text.toLongLong()));
}

void TFormBaseRelation::SetMembershipValue(TPropBase* Obj, qint64 Value) {
  SetMembershipText(Obj, QString::number(Value));
}

QString TFormBaseRelation::GetMembershipText(TPropBase* Obj) {
  auto* relation = dynamic_cast<TPropRelation*>(Obj);
  // An object that cannot belong to relations reads as "0".
  return relation ? MembershipText(*relation, RelationKind(), TMemberSlot::msFirst)
                  : QStringLiteral("0");
}

QString TFormBaseRelation::GetDuplicateText(TPropBase* /*Obj*/) { return QStringLiteral("0"); }

// Only the zone kind uses the second slot here; other kinds answer "0", and
// SetSecondaryMembershipValue writes nothing for them.
QString TFormBaseRelation::GetSecondaryMembershipText(TPropBase* Obj) {
  auto* relation = dynamic_cast<TPropRelation*>(Obj);
  return relation && RelationKind() == TRelationKind::rkZone
             ? MembershipText(*relation, RelationKind(), TMemberSlot::msSecond)
             : QStringLiteral("0");
}

void TFormBaseRelation::SetSecondaryMembershipValue(TPropBase* Obj, qint64 Value) {
  const QString property = MembershipPropertyName(RelationKind(), TMemberSlot::msSecond);
  if (Obj && RelationKind() == TRelationKind::rkZone)
    Obj->SetPropValue(property, QString::number(Value));
}

QList<int> TFormBaseRelation::RelationsOf(TPropBase* Obj) {
  auto* relation = dynamic_cast<TPropRelation*>(Obj);
  return relation ? MemberRelationsOf(*relation, RelationKind(), RelationCount()) : QList<int>{};
}

// ---- Moves ----

void TFormBaseRelation::AddMemberName(TPropBase* Obj) {
  if (TRelationHelper* helper = HelperOf(CurrentRelationRow())) {
    const QString name = MemberName(Obj);
    // The name goes in once, even when several elements of one detector are members.
    if (!helper->DeviceList().contains(name)) helper->DeviceList() << name;
  }
}

// Returns the new row, or null when the object has no place in this kind of relation or is already
// listed. The side it came from matters, since a device can be both input and output.
QTreeWidgetItem* TFormBaseRelation::AddToDestination(QTreeWidgetItem* Item) {
  TPropBase* obj = ItemObject(Item);
  if (!obj) return nullptr;
  const bool fromInputs = Item->treeWidget() == lvSourceInputs;
  auto* device = dynamic_cast<TPropDevice*>(obj);
  switch (MemberDestinationOf(RelationKind(), *obj, fromInputs)) {
    case TMemberDestination::mdInputs:
      // A detector joins through the element its entry names.
      if (device && fromInputs && device->IsInput() && IsElementDevice(*device))
        return AddMemberItem(lvDestinationInputs, obj, true, false, false, Item->text(1));
      // Without an element text the row is named by the device's model.
      return AddMemberItem(lvDestinationInputs, obj, true, false, false, {});
    case TMemberDestination::mdOutputs:
      return AddMemberItem(lvDestinationOutputs, obj, true, false, device != nullptr, {});
    case TMemberDestination::mdNone:
      break;
  }
  return nullptr;
}

void TFormBaseRelation::AddSelectedMembers(QTreeWidget* SourceList) {
  // Without a current relation nothing could store the membership: nothing is shown as added.
  if (FRelationNum < 1) return;
  const WaitCursor wait;
  const bool fromInputs = SourceList == lvSourceInputs;
  // Walks the rows by position and tests the selection, so members are added in the order the list
  // shows and deselecting inside the loop does no harm.
  for (int i = 0; i < SourceList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = SourceList->topLevelItem(i);
    if (!item->isSelected()) continue;
    TPropBase* obj = ItemObject(item);
    auto* relation = dynamic_cast<TPropRelation*>(obj);
    // AddToDestination adds the row as part of this test. For a duplicate it returns null, and
    // neither name nor membership is written again.
    if (AddToDestination(item) && relation) {
      AddMemberName(obj);
      // The slot depends on the kind, the object, the side and the element shown in column 1.
      // Without a slot no membership is written.
      if (const auto slot = AddedMemberSlot(RelationKind(), *obj, fromInputs, item->text(1)))
        SetRelationMember(*relation, RelationKind(), *slot, FRelationNum, RelationCount(), true);
    }
    UpdateRelationMark();
    // Deselecting runs objectSelected, which moves the highlight to what is still selected.
    item->setSelected(false);
  }
}

// Clears the memberships behind the selected rows, deletes the rows, and then brings the names and
// marks up to date.
void TFormBaseRelation::RemoveSelectedMembers(QTreeWidget* MemberList) {
  if (FRelationNum < 1) return;
  const WaitCursor wait;
  const bool fromInputs = MemberList == lvDestinationInputs;
  const QList<QTreeWidgetItem*> selected = MemberList->selectedItems();
  TRelationHelper* helper = HelperOf(CurrentRelationRow());
  for (qsizetype i = selected.size() - 1; i >= 0; --i) {
    TPropBase* obj = ItemObject(selected[i]);
    auto* relation = dynamic_cast<TPropRelation*>(obj);
    if (!relation) continue;
    // Removing one row can clear more than one slot, whereas adding sets a single one.
    for (const TMemberSlot slot :
         RemovedMemberSlots(RelationKind(), *obj, fromInputs, selected[i]->text(1)))
      SetRelationMember(*relation, RelationKind(), slot, FRelationNum, RelationCount(), false);
    // The name stays while another element of the object is still a member.
    if (helper && !IsMemberOfRelation(*relation, RelationKind(), FRelationNum, RelationCount()))
      helper->DeviceList().removeAll(MemberName(obj));
  }
  // Deleting an item also takes it out of the list. It comes after the loop, which still reads the
  // object and the element text from the items.
  qDeleteAll(selected);
  // With no member rows left, no name may stay behind, or the relation would keep its mark.
  if (helper && !lvDestinationInputs->topLevelItemCount() &&
      !lvDestinationOutputs->topLevelItemCount())
    helper->DeviceList().clear();
  QTreeWidgetItem* row = CurrentRelationRow();
  setMark(row, helper && helper->HasDevices() ? kMarkMembers : -1);
  copySelectedMark();
}

// ---- The relation list ----

QTreeWidgetItem* TFormBaseRelation::RelationRow(int number) const {
  // The number is looked up in the text because sorting the list changes the row positions.
  for (int i = 0; i < lvRelations->topLevelItemCount(); ++i)
    if (lvRelations->topLevelItem(i)->text(0).toInt() == number) return lvRelations->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* TFormBaseRelation::CurrentRelationRow() const { return RelationRow(FRelationNum); }

// The pointer must be stored as void*, the type asked for here. The row does not free it;
// ClearRelationList does.
TRelationHelper* TFormBaseRelation::HelperOf(QTreeWidgetItem* row) const {
  return row ? static_cast<TRelationHelper*>(row->data(1, kObjectRole).value<void*>()) : nullptr;
}

int TFormBaseRelation::RelationMark(int number) const {
  QTreeWidgetItem* row = RelationRow(number);
  // An unknown number gives -1, but a row that was never marked gives 0, the value of an empty
  // variant.
  return row ? row->data(0, kMarkRole).toInt() : -1;
}

void TFormBaseRelation::setMark(QTreeWidgetItem* row, int mark) {
  if (!row) return;
  row->setData(0, kMarkRole, mark);
  row->setIcon(0, listImage(mark));
}

// The chooser shows a copy of the relation's row, not the row itself, so its mark has to be
// carried over.
void TFormBaseRelation::copySelectedMark() {
  if (QTreeWidgetItem* row = CurrentRelationRow(); row && lvSelectedCorr->topLevelItemCount())
    setMark(lvSelectedCorr->topLevelItem(0), row->data(0, kMarkRole).toInt());
}

// The two marks have different sources: the list row is marked by its helper's names, the chooser
// by whether the member lists hold rows.
void TFormBaseRelation::UpdateRelationMark() {
  QTreeWidgetItem* row = CurrentRelationRow();
  TRelationHelper* helper = HelperOf(row);
  setMark(row, helper && helper->HasDevices() ? kMarkMembers : -1);
  if (lvSelectedCorr->topLevelItemCount()) {
    const bool members =
        lvDestinationInputs->topLevelItemCount() || lvDestinationOutputs->topLevelItemCount();
    setMark(lvSelectedCorr->topLevelItem(0), FRelationNum >= 1 && members ? kMarkMembers : -1);
  }
}

// Rebuilds the names and marks of the relations from the memberships stored in the objects. It is
// the full counterpart of the small updates made when members are added or removed.
void TFormBaseRelation::RebuildRelationMarks() {
  if (!FVexoPanel) return;
  const WaitCursor wait;
  // Indexed by relation number, so entry 0 stays unused: 16 relations need 17 entries.
  std::vector<TRelationHelper*> helpers(size_t(RelationCount()) + 1, nullptr);
  for (int i = 0; i < lvRelations->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvRelations->topLevelItem(i);
    TRelationHelper* helper = HelperOf(row);
    if (helper) helper->DeviceList().clear();
    // Old marks and names go first; only relations that an object below names get them back.
    setMark(row, -1);
    const int number = row->text(0).toInt();
    if (number >= 1 && number < int(helpers.size())) helpers[size_t(number)] = helper;
  }
  auto visit = [&](TPropBase* obj) {
    if (!obj) return;
    const QString name = MemberName(obj);
    for (const int n : RelationsOf(obj)) {
      // A relation beyond the table or without a row has no helper and is passed over.
      TRelationHelper* helper = n < int(helpers.size()) ? helpers[size_t(n)] : nullptr;
      if (!helper) continue;
      if (!helper->DeviceList().contains(name)) helper->DeviceList() << name;
      setMark(RelationRow(n), kMarkMembers);
    }
  };
  const int loops = FVexoPanel->NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop)
    for (auto& [address, device] : FVexoPanel->LoopDevices(loop)) visit(device);
  // Events count only while their filter box is checked, but then for every loop, whatever the
  // loop boxes say.
  if (cbxInputEvent->isChecked())
    for (int position : OfferedRelationEvents(loops, [](int) { return true; }))
      visit(FVexoPanel->GetPropEvent(position));
  for (int number = 1; number <= FVexoPanel->NumNACZones(); ++number)
    visit(FVexoPanel->GetPropVexoNACZone(number));
  for (int number = 1; number <= FVexoPanel->NumZones(); ++number)
    visit(FVexoPanel->GetPropZone(number));
  copySelectedMark();
}

// Marks the relations whose names include the object with kMarkSelected. Rows with other members
// go back to kMarkMembers. Null ends a highlight: a row without names whose mark is above 0 also
// becomes kMarkMembers.
void TFormBaseRelation::HighlightRelationsOf(TPropBase* Obj) {
  const QString name = Obj ? MemberName(Obj) : QString();
  for (int i = 0; i < lvRelations->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvRelations->topLevelItem(i);
    TRelationHelper* helper = HelperOf(row);
    if (Obj && helper && helper->DeviceList().contains(name))
      setMark(row, kMarkSelected);
    else if (helper && helper->HasDevices())
      setMark(row, kMarkMembers);
    else if (!Obj && row->data(0, kMarkRole).toInt() > 0)
      setMark(row, kMarkMembers);
  }
  // While both member lists are empty the chooser keeps its mark.
  if (lvDestinationInputs->topLevelItemCount() || lvDestinationOutputs->topLevelItemCount())
    copySelectedMark();
}

void TFormBaseRelation::objectSelected(QTreeWidget* list) {
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  // Of several selected rows only the first is highlighted; an empty selection ends the highlight.
  HighlightRelationsOf(selected.isEmpty() ? nullptr : ItemObject(selected.first()));
}

// Clearing a list that had a selection runs objectSelected, which also takes the highlight off the
// relation list.
void TFormBaseRelation::ClearAllSelections() {
  for (QTreeWidget* list :
       {lvSourceInputs, lvSourceOutputs, lvDestinationInputs, lvDestinationOutputs})
    list->clearSelection();
}

void TFormBaseRelation::ClearRelationList() {
  // There is nothing to free before buildControls has made the list.
  if (!lvRelations) return;
  for (int i = 0; i < lvRelations->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvRelations->topLevelItem(i);
    delete HelperOf(row);
    // The role is emptied along with the deletion, so code that runs while the list is cleared
    // finds no helper instead of a dangling pointer.
    row->setData(1, kObjectRole, QVariant());
  }
  lvRelations->clear();
}

// The open list takes the focus, since losing it is one of the things that closes it in
// eventFilter.
void TFormBaseRelation::ShowRelationList(bool Visible) {
  lvRelations->setVisible(Visible);
  btnExpandList->setArrowType(Visible ? Qt::UpArrow : Qt::DownArrow);
  if (Visible)
    lvRelations->setFocus();
  else
    lvSelectedCorr->setFocus();
}

// Makes a row of the drop-down list the current relation and shows a copy of it in the chooser.
void TFormBaseRelation::relationRowSelected(QTreeWidgetItem* row) {
  if (!row) return;
  const int number = row->text(0).toInt();
  lvSelectedCorr->clear();
  auto* shown = new QTreeWidgetItem(lvSelectedCorr, {row->text(0), row->text(1)});
  lvSelectedCorr->setCurrentItem(shown);
  // Skipped for the relation already current, which spares refilling the member lists and keeps
  // their selection.
  if (number != FRelationNum) SetRelationNum(number);
  setMark(shown, row->data(0, kMarkRole).toInt());
  // A highlighted row stays highlighted, so the user can step through the relations of the
  // selected object without losing the marks.
  if (row->data(0, kMarkRole).toInt() != kMarkSelected) HighlightRelationsOf(nullptr);
}

void TFormBaseRelation::startRename() {
  // The name is a value like any other: a user who may not change values renames nothing.
  if (IsReadOnlyUser()) return;
  QTreeWidgetItem* shown = lvSelectedCorr->topLevelItemCount() ? lvSelectedCorr->topLevelItem(0)
                                                                : nullptr;
  if (!shown) return;
  // The 80 pixels are the width of the Number column, so the editor covers the name only.
  edEditor->setGeometry(lvSelectedCorr->visualItemRect(shown).adjusted(80, 0, 0, 0));
  edEditor->setText(shown->text(1));
  // Set before the editor gets the focus, because finishRename does nothing without it.
  fRenaming = true;
  edEditor->show();
  edEditor->setFocus();
  edEditor->selectAll();
}

// Ends a rename from Enter, Escape, the loss of focus or the panel's notice. Calls with no rename
// open are harmless.
void TFormBaseRelation::finishRename(bool accept) {

  if (!fRenaming) return;
  fRenaming = false;  // the hiding below takes the focus away: no second rename
  edEditor->hide();
  if (!accept) return;
  // RenameRelation changes the row in the relation list, so the chooser's copy needs the new text
  // as well. A refused name leaves both as they were.
  if (RenameRelation(edEditor->text()) && lvSelectedCorr->topLevelItemCount())
    lvSelectedCorr->topLevelItem(0)->setText(1, edEditor->text().trimmed());
}

// The common path of the buttons, double clicks, drops and the Delete key. The focus goes back to
// the list, as a clicked button has taken it.
void TFormBaseRelation::moveItems(QTreeWidget* list, bool add) {
  if (add)
    AddSelectedMembers(list);
  else
    RemoveSelectedMembers(list);
  ClearAllSelections();
  list->setFocus();
}

void TFormBaseRelation::loopBoxChanged(int loop, bool checked) {
  SetLoopsSelected(loop, checked);
  // Both sides are refilled, since devices of the loop can be offered in either. The member lists
  // do not depend on the loop boxes.
  FillSourceLists(true, true);
}

bool TFormBaseRelation::AcceptsDrop(QTreeWidget* target, const QMimeData* data) const {
  // Data from another program is no TRelationDragData, so the cast gives null and the drop is
  // refused.
  const auto* drag = dynamic_cast<const TRelationDragData*>(data);
  if (!drag || IsReadOnlyUser()) return false;
  // Inputs can be dropped on the input members only, outputs on the output members only.
  return (target == lvDestinationInputs && drag->source == lvSourceInputs) ||
         (target == lvDestinationOutputs && drag->source == lvSourceOutputs);
}

bool TFormBaseRelation::DropOn(QTreeWidget* target, const QMimeData* data) {
  if (!AcceptsDrop(target, data)) return false;
  // AcceptsDrop has already proved the cast, so the pointer is not null. The queued call then
  // moves the rows that are selected when it runs.
  auto* source = const_cast<QTreeWidget*>(dynamic_cast<const TRelationDragData*>(data)->source);
  // A question the addition asks must not run inside the drag's own loop.
  QMetaObject::invokeMethod(
      this, [this, source] { moveItems(source, true); }, Qt::QueuedConnection);
  return true;
}

// Column 1 gets what the others leave, but at least 100. If the other columns take 600, a viewport
// of 900 gives it 300, and one of 650 gives 100 instead of 50.
void TFormBaseRelation::widenDescriptionColumn(QTreeWidget* list) {
  int others = 0;
  for (int column = 0; column < list->columnCount(); ++column)
    if (column != 1) others += list->columnWidth(column);
  list->setColumnWidth(1, std::max(100, list->viewport()->width() - others));
}

void TFormBaseRelation::splitterMoved() {
  const QList<int> sizes = splBottom->sizes();
  const QWidget* panes[] = {pnlRelations, pnlProperties};
  for (int i = 0; i < 2 && i < sizes.size(); ++i) {
    // A pane's own minimum height and its size hint both limit it; the larger one applies.
    const int minimum = std::max(panes[i]->minimumHeight(), panes[i]->minimumSizeHint().height());
    // A move onto a pane's minimum is refused: the panes keep the sizes they had.
    if (sizes[i] == minimum && !fSplitterSizes.isEmpty()) {
      // Setting the sizes in code does not emit splitterMoved, so this does not call itself again.
      splBottom->setSizes(fSplitterSizes);
      return;
    }
  }
}

bool TFormBaseRelation::eventFilter(QObject* watched, QEvent* event) {
  // These are the sizes that splitterMoved goes back to, so they must be taken before the handle
  // moves.
  if (watched == splBottom->handle(1) && event->type() == QEvent::MouseButtonPress)
    fSplitterSizes = splBottom->sizes();
  for (QTreeWidget* list :
       {lvSourceInputs, lvSourceOutputs, lvDestinationInputs, lvDestinationOutputs})
    if (watched == list->viewport()) {
      // The resize is not consumed, and the list still lays itself out.
      if (event->type() == QEvent::Resize) widenDescriptionColumn(list);
      // Over no item the list explains nothing.
      if (event->type() == QEvent::MouseMove &&
          !list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        list->setToolTip({});
    }
  const QEvent::Type type = event->type();
  // Enter or Escape in the drop-down list, leaving it, or a click on the empty parts of the
  // panels closes it.
  if (watched == lvRelations && lvRelations->isVisible()) {
    const int key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
      ShowRelationList(false);
      // The key is used up here; passed on, Escape could close the whole dialog.
      return true;
    }
    // For user keys the list stays open when it loses the focus.
    if (type == QEvent::FocusOut && RelationKind() != TRelationKind::rkUserKey)
      ShowRelationList(false);
  }
  if ((watched == pnlRelations || watched == pnlProperties) &&
      type == QEvent::MouseButtonPress && lvRelations->isVisible())
    ShowRelationList(false);
  if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
    for (QTreeWidget* list : {lvDestinationInputs, lvDestinationOutputs}) {
      if (watched != list->viewport()) continue;
      // Both drag events are drop events; the drop itself adds what was dragged.
      auto* drop = static_cast<QDropEvent*>(event);
      if (type == QEvent::Drop ? DropOn(list, drop->mimeData())
                               : AcceptsDrop(list, drop->mimeData()))
        drop->acceptProposedAction();
      else
        drop->ignore();
      // Consumed in either case, so the tree widget cannot override the answer just given.
      return true;
    }
  }
  if (watched == edEditor) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        finishRename(true);
        // Consumed, because a line edit passes Enter on to the dialog, where it could press a
        // default button. Escape is held back below for the same reason, as it would reject the
        // dialog.
        return true;
      }
      if (key == Qt::Key_Escape) {
        finishRename(false);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the editor keeps the name. After Enter or Escape the flag is already cleared, and
      // the focus lost by hiding does nothing more.
      finishRename(true);
    }
    return false;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      (watched == lvDestinationInputs || watched == lvDestinationOutputs)) {
    if (!IsReadOnlyUser()) moveItems(static_cast<QTreeWidget*>(watched), false);
    // Delete is used up for a read-only user too, just without an effect.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

TFormBaseRelation::TRelationNaming TFormBaseRelation::RelationNaming(int) {
  // Without a name property RenameRelation refuses, so relations can be renamed only where this is
  // overridden.
  return {nullptr, nullptr, nullptr};
}

// Returns true only when the name was taken, which tells finishRename to update the chooser.
// Blanks at both ends are cut off first, so a name of blanks alone is refused with a message.
bool TFormBaseRelation::RenameRelation(const QString& Text) {
  QTreeWidgetItem* row = CurrentRelationRow();
  if (!row) return false;
  const TRelationNaming naming = RelationNaming(row->text(0).toInt());
  if (!naming.nameProperty) return false;
  const QString name = Text.trimmed();
  if (name.isEmpty()) {
    prompt().information(TranslateString(QLatin1String(naming.invalidNameText)));
    return false;
  }
  row->setText(1, name);
  // Without a relation object only the text in the list changes.
  if (naming.relation) naming.relation->SetPropValue(QLatin1String(naming.nameProperty), name);
  return true;
}

// The labels follow the column order of kObjectColumns. Columns that the object leaves empty still
// get their line.
QString TFormBaseRelation::HoverHint(QTreeWidget*, QTreeWidgetItem* item) const {
  QStringList lines;
  const char* const labels[] = {"Group: ",          "Description: ",    "Loop: ",
                                "Address: ",        "Type: ",           "Message Line 1: ",
                                "Message Line 2: "};
  for (int column = 0; column < 7; ++column)
    lines << QLatin1String(labels[column]) + item->text(column);
  return lines.join(u'\r');
}

void TFormBaseRelation::keyPressEvent(QKeyEvent* event) {
  // Such a key is accepted without reaching QDialog, which would otherwise act on Enter or Escape.
  if (KeyBelongsToPropertyEditor(event)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Both accept and reject end here. The state is saved while the relation rows still exist, and
// their helpers are freed before the dialog closes.
void TFormBaseRelation::done(int result) {
  SaveState();
  ClearRelationList();
  QDialog::done(result);
}
