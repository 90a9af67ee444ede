#include "ui/editors/baserelationform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/common/globals.h"
#include "foundation/enumtype.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/relationevents.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/progressform.h"
#include "ui/widgets/waitcursor.h"

namespace {

constexpr int kObjectRole = Qt::UserRole;
constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kTextRole = Qt::UserRole + 2;  // the element a member item stands for

const char* const kObjectColumns[] = {"Group", "Description", "Loop", "Address",
                                      "Type", "Message line 1", "Message line 2"};

// Relation names: blanks, "#", "*", ",", digits and the letters.
const QRegularExpression kNameCharacters(QStringLiteral("[ #*,0-9A-Za-z]*"));

QTreeWidget* objectList(const char* name, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setMouseTracking(true);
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

QIcon markIcon(int mark) {
  if (mark == TFormBaseRelation::kMarkMembers)
    return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
  if (mark == TFormBaseRelation::kMarkSelected)
    return QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
  return {};
}

}  // namespace

TFormBaseRelation::TFormBaseRelation(QWidget* parent) : QDialog(parent) {
  FLoopSelected.fill(false);
  buildControls();
}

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
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this, list] {
      if (!IsReadOnlyUser()) moveItems(list, true);
    });
  }
  for (QTreeWidget* list :
       {lvSourceInputs, lvSourceOutputs, lvDestinationInputs, lvDestinationOutputs}) {
    sortOnClickExceptName(list);
    list->installEventFilter(this);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list] { objectSelected(list); });
    connect(list, &QTreeWidget::itemEntered, this, [list](QTreeWidgetItem* item) {
      QStringList lines;
      const char* const labels[] = {"Group: ",          "Description: ",    "Loop: ",
                                    "Address: ",        "Type: ",           "Message Line 1: ",
                                    "Message Line 2: "};
      for (int column = 0; column < 7; ++column)
        lines << QLatin1String(labels[column]) + item->text(column);
      list->setToolTip(lines.join(u'\r'));
    });
  }
  sortOnClickExceptName(lvRelations);

  connect(btnExpandList, &QToolButton::clicked, this,
          [this] { ShowRelationList(lvRelations->isHidden()); });
  connect(lvRelations, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
    relationRowSelected(row);
    ShowRelationList(false);
  });
  connect(lvRelations, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* row) { relationRowSelected(row); });
  connect(lvSelectedCorr, &QTreeWidget::itemDoubleClicked, this, [this] { startRename(); });

  pnlProperties = new QWidget(splBottom);
  pnlProperties->setObjectName(QStringLiteral("pnlProperties"));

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

bool TFormBaseRelation::LoopsSelected(int loopNum) const {
  return loopNum >= 1 && loopNum <= int(FLoopSelected.size()) && FLoopSelected[size_t(loopNum - 1)];
}

void TFormBaseRelation::SetLoopsSelected(int loopNum, bool selection) {
  if (loopNum >= 1 && loopNum <= int(FLoopSelected.size()))
    FLoopSelected[size_t(loopNum - 1)] = selection;
}

bool TFormBaseRelation::IsReadOnlyUser() const {
  return UserType == TAuthority::auOperator || UserType == TAuthority::Visitor;
}

void TFormBaseRelation::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (fShown || !FVexoPanel) return;
  fShown = true;
  lblLoop->show();
  TCDRName = CurrentChannel == TChannel::Vexo_Tarn || CurrentChannel == TChannel::Vexo_Yorl
                 ? QStringLiteral("T3T4")
                 : QStringLiteral("TCDR");
  SortAscending = true;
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

void TFormBaseRelation::SetReadOnly(bool Value) {
  for (QTreeWidget* list :
       {lvSourceInputs, lvSourceOutputs, lvDestinationInputs, lvDestinationOutputs})
    list->setDragEnabled(!Value);
  for (QPushButton* b :
       {btnAddInput, btnDeleteInput, btnAddOutput, btnDeleteOutput, btnMultiSelectEvents})
    b->setEnabled(!Value);
}

bool TFormBaseRelation::OffersInput(TPropDevice& device) { return device.IsInput(); }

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
  if (description == QLatin1String("COS-CO")) return QStringLiteral("COS");
  if (description == QLatin1String("COD-CO")) return QStringLiteral("COD");
  return description;
}

TPropBase* TFormBaseRelation::ItemObject(QTreeWidgetItem* item) {
  return item ? static_cast<TPropBase*>(item->data(0, kObjectRole).value<QObject*>()) : nullptr;
}

QString TFormBaseRelation::MemberName(TPropBase* obj) {
  if (auto* device = dynamic_cast<TPropDevice*>(obj))
    return QStringLiteral("Device_%1_%2").arg(device->LoopNum).arg(device->Device_Address());
  return obj ? obj->objectName() : QString();
}

QTreeWidgetItem* TFormBaseRelation::AddMemberItem(QTreeWidget* View, TPropBase* Obj,
                                                  bool CheckDuplicates, const QString& Text) {
  auto* device = dynamic_cast<TPropDevice*>(Obj);
  if (!device) return AddOtherMemberItem(View, Obj, CheckDuplicates);
  const QString description = ElementDescription(*device, Text);
  if (CheckDuplicates) {
    for (int i = 0; i < View->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = View->topLevelItem(i);
      if (ItemObject(item) == Obj &&
          item->text(1).compare(description, Qt::CaseInsensitive) == 0)
        return nullptr;
    }
  }
  const QSignalBlocker quiet(View);
  auto* item = new QTreeWidgetItem;
  const bool module = !device->IsDetector() || description == QLatin1String("ISO") ||
                      description == QLatin1String("IM");
  item->setText(0, TranslateString(module ? QStringLiteral("Module") : QStringLiteral("Detector")));
  item->setText(1, description);
  item->setText(2, QString::number(device->LoopNum));
  item->setText(3, QString::number(device->Device_Address()));
  item->setText(4, device->DisplayValue(QStringLiteral("Device_Type"),
                                        device->GetPropValue(QStringLiteral("Device_Type"))));
  item->setText(5, device->GetPropValue(QStringLiteral("Message_Line_1")));
  item->setText(6, device->GetPropValue(QStringLiteral("Message_Line_2")));
  item->setData(0, kObjectRole, QVariant::fromValue<QObject*>(Obj));
  item->setData(0, kTextRole, Text);
  View->addTopLevelItem(item);
  return item;
}

QTreeWidgetItem* TFormBaseRelation::AddOtherMemberItem(QTreeWidget* View, TPropBase* Obj,
                                                       bool CheckDuplicates) {
  auto* event = dynamic_cast<TPropVexoEvent*>(Obj);
  auto* zone = dynamic_cast<TPropVexoZone*>(Obj);
  if (!event && !zone) return nullptr;
  if (CheckDuplicates)
    for (int i = 0; i < View->topLevelItemCount(); ++i)
      if (ItemObject(View->topLevelItem(i)) == Obj) return nullptr;
  const QSignalBlocker quiet(View);
  auto* item = new QTreeWidgetItem;
  if (event) {
    item->setText(0, TranslateString(QStringLiteral("Event")));
    item->setText(5, event->Event());
  } else {
    item->setText(0, TranslateString(QStringLiteral("Zone")));
    item->setText(3, QString::number(zone->ZoneNum));
    item->setText(4, zone->DisplayValue(QStringLiteral("Zone_Type"),
                                        zone->GetPropValue(QStringLiteral("Zone_Type"))));
    item->setText(5, zone->Message_Line_1());
    item->setText(6, zone->Message_Line_2());
  }
  item->setData(0, kObjectRole, QVariant::fromValue<QObject*>(Obj));
  View->addTopLevelItem(item);
  return item;
}

void TFormBaseRelation::AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates,
                                    bool AsOutput) {
  if (FRelationNum < 1 || !IsMemberOf(Obj, FRelationNum)) return;
  if (AsInput) AddMemberItem(lvDestinationInputs, Obj, CheckDuplicates, {});
  if (AsOutput) AddMemberItem(lvDestinationOutputs, Obj, CheckDuplicates, {});
}

void TFormBaseRelation::FillSourceLists(bool Inputs, bool /*Outputs*/) {
  if (!FVexoPanel || !Inputs) return;
  const WaitCursor wait;
  lvSourceInputs->clear();
  const int loops = FVexoPanel->NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    if (!LoopsSelected(loop)) continue;
    for (auto& [address, device] : FVexoPanel->LoopDevices(loop)) {
      if (!device->IsInput() || !OffersInput(*device)) continue;
      if (device->IsDetector()) {
        if (!cbxInputDetector->isChecked()) continue;
        const QStringList elements = AvailableElementsOf(*device);
        if (elements.isEmpty())
          AddMemberItem(lvSourceInputs, device, false, {});
        for (const QString& element : elements) AddMemberItem(lvSourceInputs, device, false, element);
      } else if (cbxInputModule->isChecked()) {
        AddMemberItem(lvSourceInputs, device, true, {});
      }
    }
  }
  if (cbxInputZone->isChecked())
    for (int number = 1; number <= FVexoPanel->NumZones(); ++number)
      AddMemberItem(lvSourceInputs, FVexoPanel->GetPropZone(number), false, {});
  const auto selected = [this](int loop) { return LoopsSelected(loop); };
  if (cbxInputEvent->isChecked())
    for (int position : OfferedRelationEvents(loops, selected))
      AddMemberItem(lvSourceInputs, FVexoPanel->GetPropEvent(position), false, {});
}

void TFormBaseRelation::FillMemberLists() {
  const WaitCursor wait;
  lvDestinationInputs->clear();
  lvDestinationOutputs->clear();
  if (FRelationNum < 1 || !FVexoPanel) return;
  const int loops = FVexoPanel->NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop)
    for (auto& [address, device] : FVexoPanel->LoopDevices(loop))
      AddIfMember(device, device->IsInput(), false, device->IsOutput());
}

void TFormBaseRelation::SetRelationNum(int Value) {
  if (FRelationNum >= 1) HighlightRelationsOf(nullptr);
  FRelationNum = Value;
  for (QTreeWidget* list : {lvDestinationInputs, lvDestinationOutputs}) {
    list->setEnabled(Value >= 1);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Value >= 1 ? QApplication::palette().color(QPalette::Base)
                                                : QColor(0xC0, 0xC0, 0xC0));
    list->setPalette(palette);
  }
  FillMemberLists();
  if (QTreeWidgetItem* row = CurrentRelationRow(); row && lvSelectedCorr->topLevelItemCount())
    setMark(lvSelectedCorr->topLevelItem(0), row->data(0, kMarkRole).toInt());
}

QTreeWidgetItem* TFormBaseRelation::RelationRow(int number) const {
  for (int i = 0; i < lvRelations->topLevelItemCount(); ++i)
    if (lvRelations->topLevelItem(i)->text(0).toInt() == number) return lvRelations->topLevelItem(i);
  return nullptr;
}

QTreeWidgetItem* TFormBaseRelation::CurrentRelationRow() const { return RelationRow(FRelationNum); }

TRelationHelper* TFormBaseRelation::HelperOf(QTreeWidgetItem* row) const {
  return row ? static_cast<TRelationHelper*>(row->data(1, kObjectRole).value<void*>()) : nullptr;
}

int TFormBaseRelation::RelationMark(int number) const {
  QTreeWidgetItem* row = RelationRow(number);
  return row ? row->data(0, kMarkRole).toInt() : -1;
}

void TFormBaseRelation::setMark(QTreeWidgetItem* row, int mark) {
  if (!row) return;
  row->setData(0, kMarkRole, mark);
  row->setIcon(0, markIcon(mark));
}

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

void TFormBaseRelation::RebuildRelationMarks() {
  if (!FVexoPanel) return;
  const WaitCursor wait;
  for (int i = 0; i < lvRelations->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvRelations->topLevelItem(i);
    if (TRelationHelper* helper = HelperOf(row)) helper->DeviceList().clear();
    setMark(row, -1);
  }
  const int loops = FVexoPanel->NumOfLoop();
  for (int loop = 1; loop <= loops; ++loop) {
    for (auto& [address, device] : FVexoPanel->LoopDevices(loop)) {
      for (int n = 1; n <= RelationCount(); ++n) {
        if (!IsMemberOf(device, n)) continue;
        QTreeWidgetItem* row = RelationRow(n);
        TRelationHelper* helper = HelperOf(row);
        if (!helper) continue;
        const QString name = MemberName(device);
        if (!helper->DeviceList().contains(name)) helper->DeviceList() << name;
        setMark(row, kMarkMembers);
      }
    }
  }
  if (QTreeWidgetItem* row = CurrentRelationRow(); row && lvSelectedCorr->topLevelItemCount())
    setMark(lvSelectedCorr->topLevelItem(0), row->data(0, kMarkRole).toInt());
}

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
}

void TFormBaseRelation::objectSelected(QTreeWidget* list) {
  const QList<QTreeWidgetItem*> selected = list->selectedItems();
  HighlightRelationsOf(selected.isEmpty() ? nullptr : ItemObject(selected.first()));
}

void TFormBaseRelation::ClearAllSelections() {
  for (QTreeWidget* list :
       {lvSourceInputs, lvSourceOutputs, lvDestinationInputs, lvDestinationOutputs})
    list->clearSelection();
}

void TFormBaseRelation::ClearRelationList() {
  if (!lvRelations) return;
  for (int i = 0; i < lvRelations->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvRelations->topLevelItem(i);
    delete HelperOf(row);
    row->setData(1, kObjectRole, QVariant());
  }
  lvRelations->clear();
}

void TFormBaseRelation::ShowRelationList(bool Visible) {
  lvRelations->setVisible(Visible);
  btnExpandList->setArrowType(Visible ? Qt::UpArrow : Qt::DownArrow);
  if (Visible)
    lvRelations->setFocus();
  else
    lvSelectedCorr->setFocus();
}

void TFormBaseRelation::relationRowSelected(QTreeWidgetItem* row) {
  if (!row) return;
  const int number = row->text(0).toInt();
  lvSelectedCorr->clear();
  auto* shown = new QTreeWidgetItem(lvSelectedCorr, {row->text(0), row->text(1)});
  lvSelectedCorr->setCurrentItem(shown);
  if (number != FRelationNum) SetRelationNum(number);
  setMark(shown, row->data(0, kMarkRole).toInt());
  if (row->data(0, kMarkRole).toInt() != kMarkSelected) HighlightRelationsOf(nullptr);
}

void TFormBaseRelation::startRename() {

  QTreeWidgetItem* shown = lvSelectedCorr->topLevelItemCount() ? lvSelectedCorr->topLevelItem(0)
                                                                : nullptr;
  if (!shown) return;
  edEditor->setGeometry(lvSelectedCorr->visualItemRect(shown).adjusted(80, 0, 0, 0));
  edEditor->setText(shown->text(1));
  fRenaming = true;
  edEditor->show();
  edEditor->setFocus();
  edEditor->selectAll();
}

void TFormBaseRelation::finishRename(bool accept) {

  if (!fRenaming) return;
  fRenaming = false;  // the hiding below takes the focus away: no second rename
  edEditor->hide();
  if (!accept) return;
  if (RenameRelation(edEditor->text()) && lvSelectedCorr->topLevelItemCount())
    lvSelectedCorr->topLevelItem(0)->setText(1, edEditor->text().trimmed());
}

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
  FillSourceLists(true, true);
}

bool TFormBaseRelation::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edEditor) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        finishRename(true);
        return true;
      }
      if (key == Qt::Key_Escape) {
        finishRename(false);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      finishRename(true);
    }
    return false;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
      (watched == lvDestinationInputs || watched == lvDestinationOutputs)) {
    if (!IsReadOnlyUser()) moveItems(static_cast<QTreeWidget*>(watched), false);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormBaseRelation::done(int result) {
  SaveState();
  ClearRelationList();
  QDialog::done(result);
}
