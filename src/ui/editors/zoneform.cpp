/*
 * Edits the zones of a panel: the type, message lines, coder and event notifications of the
 * selected zone, and the devices that belong to it. FRelationNum is the state everything turns on:
 * SetRelationNum loads the fields from that zone, and the edit handlers look the zone up again
 * through CurrentZone() and write each change straight to the model. The constructor builds the
 * widgets that need no panel; InitializeView adds the coder frame, selects the remembered zone and
 * fills the lists. Adding members is left to TZoneAddition, whose callbacks ask the user and keep
 * the member list and the zone marks in step.
 */
#include "ui/editors/zoneform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/enumtype.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/dialogkeys.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/evnotificationmultiselectform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/formlayoutadapter.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/waitcursor.h"

namespace {

constexpr int kZoneHelpContext = 1;

// The zone types in the order of the type list.
constexpr TVexoZoneType kZoneTypes[] = {TVexoZoneType::szAlarm, TVexoZoneType::szMonitor,
                                        TVexoZoneType::szSupervisory, TVexoZoneType::szWaterFlow};
// Runs parallel to kZoneTypes: the index of a text in the type list is the index of its value
// there, so both arrays must change together.
const char* const kZoneTypeTexts[] = {"Alarm", "Monitor", "Supervisory", "Water Flow"};

// Drops trailing blanks only: "FIRE  " becomes "FIRE", leading and inner spaces stay, and a line
// of nothing but spaces becomes empty.
QString trimmedRight(QString text) {
  while (text.endsWith(u' ')) text.chop(1);
  return text;
}

}  // namespace

TFormZone::TFormZone(QWidget* parent) : TFormBaseRelation(parent) {
  setObjectName(QStringLiteral("FormZone"));
  setWindowTitle(TranslateString(QStringLiteral("Zones")));
  resize(830, 634);
  lvRelations->headerItem()->setText(1, TranslateString(QStringLiteral("Name")));
  lvSelectedCorr->headerItem()->setText(1, TranslateString(QStringLiteral("Name")));
  lvRelations->setColumnWidth(1, 300);

  // The output half is not used by zones.
  QWidget* const outputs[] = {lvSourceOutputs, lvDestinationOutputs, btnAddOutput,
                              btnDeleteOutput, cbxOutputModule,      cbxOutputNAC,
                              cbxRelaySounders};
  for (QWidget* output : outputs) output->setEnabled(false);

  // Columns 0 and 1 hold the labels and fields, columns 2 and 3 the notification pane. Row 4 gets
  // only its label here; InitializeView puts the coder frame into cell (4, 1).
  auto* grid = new QGridLayout(pnlProperties);
  auto* header = new QLabel(TranslateString(QStringLiteral("Properties/ Event notifications for zone ")),
                            pnlProperties);
  lblZoneValue = new QLabel(QStringLiteral("N/A"), pnlProperties);
  lblZoneValue->setObjectName(QStringLiteral("lblZoneValue"));
  auto* title = new QHBoxLayout;
  title->addWidget(header);
  title->addSpacing(20);
  title->addWidget(lblZoneValue);
  title->addStretch();
  grid->addLayout(title, 0, 0, 1, 4);
  cbxZoneType = new QComboBox(pnlProperties);
  cbxZoneType->setObjectName(QStringLiteral("cbxZoneType"));
  for (const char* text : kZoneTypeTexts) cbxZoneType->addItem(TranslateString(QLatin1String(text)));
  edtMessageLine1 = new QLineEdit(pnlProperties);
  edtMessageLine1->setObjectName(QStringLiteral("edtMessageLine1"));
  edtMessageLine2 = new QLineEdit(pnlProperties);
  edtMessageLine2->setObjectName(QStringLiteral("edtMessageLine2"));
  for (QLineEdit* line : {edtMessageLine1, edtMessageLine2}) line->setMaxLength(20);
  grid->addWidget(new QLabel(TranslateString(QStringLiteral("Type")), pnlProperties), 1, 0);
  grid->addWidget(cbxZoneType, 1, 1);
  grid->addWidget(new QLabel(TranslateString(QStringLiteral("Message line 1")), pnlProperties), 2, 0);
  grid->addWidget(edtMessageLine1, 2, 1);
  grid->addWidget(new QLabel(TranslateString(QStringLiteral("Message line 2")), pnlProperties), 3, 0);
  grid->addWidget(edtMessageLine2, 3, 1);
  grid->addWidget(new QLabel(TranslateString(QStringLiteral("Coder")), pnlProperties), 4, 0);
  pnlEventNotifications = new QWidget(pnlProperties);
  pnlEventNotifications->setObjectName(QStringLiteral("pnlEventNotifications"));
  grid->addWidget(pnlEventNotifications, 1, 2, 4, 2);
  grid->setColumnStretch(3, 1);
  EventNotification = new TFormEventNotification(pnlEventNotifications);
  auto* host = new QVBoxLayout(pnlEventNotifications);
  host->setContentsMargins(0, 0, 0, 0);
  host->addWidget(EventNotification);
  // Stays hidden until InitializeView or SetRelationNum shows it.
  EventNotification->hide();

  const std::pair<QLineEdit*, const char*> lines[] = {{edtMessageLine1, "Message_Line_1"},
                                                      {edtMessageLine2, "Message_Line_2"}};
  for (const auto& [line, property] : lines) {
    // A copy, not the binding: Debian 12's clang (the fuzz build's) refuses to capture a binding.
    const auto write = [this, name = QLatin1String(property)](const QString& text) {
      // The zone is looked up at each keystroke, not captured, so the text goes to the zone that
      // is current at that moment; with none it is dropped.
      if (TPropVexoZone* zone = CurrentZone()) zone->SetPropValue(name, text);
    };
    // textEdited reports the user's typing only. The setText calls in SetRelationNum therefore
    // don't write the trimmed text back into the zone.
    connect(line, &QLineEdit::textEdited, this, write);
    UndoLineOnEscape(line, write);
  }
  // activated is raised by the user's choice, not by the setCurrentIndex call that loads a zone.
  connect(cbxZoneType, &QComboBox::activated, this, [this](int index) { zoneTypeChosen(index); });
  // The help pane beside the main inspector explains the zone field that has the focus.
  fFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    // When the focus leaves the application, now is null and matches none of the fields, so the
    // help pane keeps its page.
    if (now == cbxZoneType) showZoneHelp(QStringLiteral("Zone_Type"));
    if (now == edtMessageLine1) showZoneHelp(QStringLiteral("Message_Line_1"));
    if (now == edtMessageLine2) showZoneHelp(QStringLiteral("Message_Line_2"));
  });
  connect(btnMultiSelectEvents, &QPushButton::clicked, this, [this] { multiSelect(); });
  // The Help button and F1 open the window's page.
  SetWindowHelpContext(*this, kZoneHelpContext);
  connect(btnHelp, &QPushButton::clicked, this, [this] { OpenWindowHelp(*this); });

  LoadWindowLayout(this, QStringLiteral("TFormZone"));
}

// The focus moves while the window's widgets go: no longer a zone editor's business.
TFormZone::~TFormZone() { disconnect(fFocusWatch); }

// Returns nullptr without a panel or while no zone is selected (a number below 1); callers have to
// test for it.
TPropVexoZone* TFormZone::CurrentZone() const {
  return FVexoPanel && FRelationNum >= 1 ? FVexoPanel->GetPropZone(FRelationNum) : nullptr;
}

// The two filters are cleared as well as hidden, so that no setting stays on that the user can't
// see or undo. This happens before the base class handles the event.
void TFormZone::showEvent(QShowEvent* event) {
  for (QCheckBox* filter : {cbxInputEvent, cbxInputZone}) {
    SetCheckedSilently(filter, false);
    filter->hide();
  }
  splBottom->setEnabled(true);
  TFormBaseRelation::showEvent(event);
}

// Zero without a panel, which leaves the loop in FillRelationList with nothing to do and makes
// InitializeView ignore a remembered zone.
int TFormZone::RelationCount() { return FVexoPanel ? FVexoPanel->NumZones() : 0; }

void TFormZone::InitializeView() {
  TFormBaseRelation::InitializeView();
  // Created once, however often the view is initialized. It has to come before SetReadOnly, which
  // locks the coder's editors too, and before a zone is selected, because SetRelationNum hands the
  // zone to it.
  if (!fCoder) {
    fCoder = new TPropFrameCoder(pnlProperties);
    fCoder->setObjectName(QStringLiteral("fCoder"));
    static_cast<QGridLayout*>(pnlProperties->layout())->addWidget(fCoder, 4, 1);
  }
  SetReadOnly(IsReadOnlyUser());
  const int remembered = RegIniObj().LastSelZone();
  // The stored number may come from a larger panel: with 50 zones a remembered 120 falls back to
  // zone 1, as does 0.
  const int zone = remembered >= 1 && remembered <= RelationCount() ? remembered : 1;
  if (QTreeWidgetItem* row = RelationRow(zone)) lvRelations->setCurrentItem(row);
  EventNotification->show();
  FillSourceLists(true, false);
  RebuildRelationMarks();
}

void TFormZone::FillRelationList() {
  ClearRelationList();
  for (int number = 1; number <= RelationCount(); ++number) {
    TPropVexoZone* zone = FVexoPanel->GetPropZone(number);
    // Numbers are padded to three digits, so zone 7 reads "007". A zone that can't be found still
    // gets a row with an empty name, which keeps zone n at row index n - 1.
    auto* row = new QTreeWidgetItem(lvRelations, {QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')),
                                                  zone ? zone->ZoneName() : QString()});
    // The row carries a bare pointer that the variant won't delete, so removing a row doesn't free
    // its helper. It is stored as void* and must be read back as that type.
    row->setData(1, Qt::UserRole, QVariant::fromValue<void*>(new TRelationHelper));
  }
}

void TFormZone::FillSourceLists(bool Inputs, bool /*Outputs*/) {
  // The output half is not used by zones: it stays empty.
  TFormBaseRelation::FillSourceLists(Inputs, false);
}

bool TFormZone::OffersDevice(TPropDevice& device) {
  return !IsZoneRefusedType(device) && device.Device_Type() != TDeviceTypes::dtUnlatchOutputs;
}

// A device can give several input rows, one for each entry ZoneMemberEntriesOf returns for this
// zone. Any other relation gives at most one, if either its zone or its second zone matches; as an
// output only the first zone counts. With zone 3 and second zone 5, such a relation is listed as
// an input of both but as an output of 3 alone.
void TFormZone::AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates, bool AsOutput) {
  auto* relation = dynamic_cast<TPropRelation*>(Obj);
  if (!relation || FRelationNum < 1) return;
  const bool inZone = ReadZoneMask(relation->Zone()) & ZoneBit(FRelationNum);
  if (auto* device = dynamic_cast<TPropDevice*>(Obj)) {
    if (AsInput)
      for (const QString& text : ZoneMemberEntriesOf(*device, FRelationNum))
        AddMemberItem(lvDestinationInputs, device, CheckDuplicates, false, false, text);
  } else if (AsInput && (inZone || (ReadZoneMask(relation->SecZone()) & ZoneBit(FRelationNum)))) {
    AddMemberItem(lvDestinationInputs, Obj, CheckDuplicates, false, false, {});
  }
  if (AsOutput && inZone) AddMemberItem(lvDestinationOutputs, Obj, CheckDuplicates, false, true, {});
}

// The base call comes first because CurrentZone() works from FRelationNum. While the fields are
// being loaded fLoading is set, and zoneTypeChosen ignores calls, so showing a zone never changes
// its type.
void TFormZone::SetRelationNum(int Value) {
  TFormBaseRelation::SetRelationNum(Value);
  lvDestinationOutputs->setEnabled(false);  // zones have no outputs
  fLoading = true;
  TPropVexoZone* zone = CurrentZone();
  if (!zone) {
    lblZoneValue->setText(QStringLiteral("N/A"));
    EventNotification->hide();
  } else {
    EventNotification->show();
    // Without this the notifications of the zone shown before would stay beside the new ones.
    EventNotification->Clear();
    EventNotification->AddProps(NotificationsOf(*zone));
    lblZoneValue->setText(QString::number(Value));
    edtMessageLine1->setText(trimmedRight(zone->Message_Line_1()));
    edtMessageLine2->setText(trimmedRight(zone->Message_Line_2()));
    for (int i = 0; i < int(std::size(kZoneTypes)); ++i)
      if (kZoneTypes[i] == zone->Zone_Type()) cbxZoneType->setCurrentIndex(i);
    // Null until InitializeView has run.
    if (fCoder) fCoder->setProp(zone);
    showZoneHelp(QStringLiteral("ZoneName"));
  }
  fLoading = false;
}

// Does nothing unless both the main inspector and a current zone exist; the zone itself supplies
// the help file for the property.
void TFormZone::showZoneHelp(const QString& propName) {
  TFormObjectInspector* main = MainObjectInspector();
  if (TPropVexoZone* zone = CurrentZone(); main && zone) main->ShowHelp(zone->HelpFileName(propName));
}

void TFormZone::zoneTypeChosen(int index) {
  TPropVexoZone* zone = CurrentZone();
  if (!zone || fLoading || index < 0 || index >= int(std::size(kZoneTypes))) return;
  ApplyZoneType(*zone, kZoneTypes[index]);
  // Hidden, shown and repainted so that the pane reflects the zone as it is after the type change.
  EventNotification->hide();
  EventNotification->show();
  EventNotification->Repaint();
}

void TFormZone::AddSelectedMembers(QTreeWidget* SourceList) {
  if (FRelationNum < 1 || !FVexoPanel) return;
  const WaitCursor wait;
  // The two vectors run parallel: sources[i] is the list row that items[i] came from. Both are
  // complete before Add starts and must not grow afterwards, since OnDone compares addresses of
  // elements in items.
  std::vector<TZoneCandidate> items;
  std::vector<QTreeWidgetItem*> sources;
  for (int i = 0; i < SourceList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = SourceList->topLevelItem(i);
    auto* device = dynamic_cast<TPropDevice*>(ItemObject(item));
    if (!item->isSelected() || !device) continue;
    items.push_back({device, item->text(1)});
    sources.push_back(item);
  }
  TZoneAddition addition(*FVexoPanel, FRelationNum, RelationCount());
  addition.OnAsk = [](const QString& text, bool several) {
    // The "to all" answers are offered only when several devices are concerned.
    const int buttons = several ? Prompt::Yes | Prompt::No | Prompt::NoToAll | Prompt::YesToAll
                                : Prompt::Yes | Prompt::No;
    return prompt().message(Prompt::Kind::Information, {}, text, buttons, Prompt::Yes);
  };
  addition.OnMessage = [](const QString& text) { prompt().information(text); };
  addition.OnAddMember = [this](TPropDevice* device, const QString& text) {
    // When no row is added, for instance because the entry is already listed, the name is not
    // recorded either and the addition is told so.
    if (!AddMemberItem(lvDestinationInputs, device, true, false, false, text)) return false;
    AddMemberName(device);
    return true;
  };
  // Keeps the zone a device has left up to date: its name is taken off that zone's helper, and the
  // mark is reset once no devices remain there.
  addition.OnMovedFrom = [this](TPropDevice* device, int fromZone) {
    QTreeWidgetItem* row = RelationRow(fromZone);
    if (TRelationHelper* helper = HelperOf(row)) {
      helper->DeviceList().removeAll(MemberName(device));
      if (!helper->HasDevices()) setMark(row, -1);
    }
  };
  addition.OnDone = [this, &items, &sources](const TZoneCandidate& item) {
    UpdateRelationMark();
    // Found by address, not by device, because rows of one device can differ in their text; only
    // the row just dealt with loses its selection.
    for (size_t i = 0; i < items.size(); ++i)
      if (&items[i] == &item) sources[i]->setSelected(false);
  };
  addition.Add(items);
  RebuildRelationMarks();
}

TFormBaseRelation::TRelationNaming TFormZone::RelationNaming(int number) {
  return {FVexoPanel ? FVexoPanel->GetPropZone(number) : nullptr, "ZoneName", "Invalid Zone Name"};
}

void TFormZone::SetReadOnly(bool Value) {
  TFormBaseRelation::SetReadOnly(Value);
  QWidget* const controls[] = {edtMessageLine1, edtMessageLine2, cbxZoneType,
                               pnlEventNotifications};
  // Disabling pnlEventNotifications disables the whole notification form inside it.
  for (QWidget* control : controls) control->setEnabled(!Value);
  // The coder may not exist yet, and single entries of edCoders can be null, so both are tested.
  if (fCoder)
    for (auto* editor : fCoder->edCoders)
      if (editor) editor->setEnabled(!Value);
}

// Passes the row's zero-based index, not the zone number: zone 5 goes in as 4, and -1 means no row
// is current. The notifications are redrawn only if the dialog was accepted.
void TFormZone::multiSelect() {
  QTreeWidgetItem* row = CurrentRelationRow();
  const int index = row ? lvRelations->indexOfTopLevelItem(row) : -1;
  if (TFormEvNotificationMultiSelect::ShowForm(FVexoPanel, TRelationListType::rltZone, index,
                                               UserType) == QDialog::Accepted)
    EventNotification->Repaint();
}

void TFormZone::SaveState() {
  SaveWindowLayout(this, QStringLiteral("TFormZone"));
  // InitializeView reads this number back and checks its range there, so a 0 stored with no zone
  // selected does no harm.
  RegIniObj().SetLastSelZone(FRelationNum);
}
