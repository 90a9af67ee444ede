/*
 * Edits one correlation group at a time and writes each change straight into the group's
 * properties. SetRelationNum puts a group's values on the controls while fLoading is set, which
 * keeps the two number edits from writing them back; later changes go from the handlers to the
 * group through SetPropValue. Adding or removing members also refreshes the limit of the
 * activation count and the Reset option, since both depend on the inputs the group has. Relation
 * numbers start at 1, while the panel's GetCorrelation takes an index starting at 0.
 */
#include "ui/editors/correlationform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/correlationmembership.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/zonemembership.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "ui/editors/dialogkeys.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/evnotificationmultiselectform.h"
#include "ui/widgets/formlayoutadapter.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/mavrospinedit.h"
#include "ui/widgets/waitcursor.h"

namespace {

constexpr int kCorrelationHelpContext = 2;
constexpr int kMaxDelay = 300;

const QString kFormName = QStringLiteral("TFormCorrelation");

// The option buttons' ids.
constexpr int kResetActivate = 0;
constexpr int kResetRestore = 1;

// Runs at the end of a scope, also when it is left by an exception.
struct Restore {
  bool& flag;
  bool old;
  explicit Restore(bool& f) : flag(f), old(f) { flag = true; }
  // Puts back the earlier value instead of false, so a guard opened while the flag is already set
  // leaves it set when it ends.
  ~Restore() { flag = old; }
};

}  // namespace

TFormCorrelation::TFormCorrelation(QWidget* parent) : TFormBaseRelation(parent) {
  setObjectName(QStringLiteral("FormCorrelation"));
  setWindowTitle(TranslateString(QStringLiteral("Correlations")));
  resize(900, 680);

  auto* row = new QHBoxLayout(pnlProperties);
  auto* values = new QGridLayout;
  edtActivationCount = new TMavroSpinEdit(pnlProperties);
  edtActivationCount->setObjectName(QStringLiteral("edtActivationCount"));
  // Both limits start at 1, which pins the count to 1 until UpdateMaxActivationCount sets a
  // maximum that fits the group's inputs.
  edtActivationCount->setMinValue(1);
  edtActivationCount->setMaxValue(1);
  edtActivationCount->setValue(1);
  edtDelay = new TMavroSpinEdit(pnlProperties);
  edtDelay->setObjectName(QStringLiteral("edtDelay"));
  edtDelay->setMinValue(0);
  edtDelay->setMaxValue(kMaxDelay);
  edtDelay->setValue(0);
  for (TMavroSpinEdit* spin : {edtActivationCount, edtDelay}) {
    spin->setFixedWidth(80);
    // Restoring the text writes it, as typing does.
    UndoLineOnEscape(spin);
  }
  chkISSignalSilence =
      new QCheckBox(TranslateString(QStringLiteral("In Suite Signal Silence")), pnlProperties);
  chkISSignalSilence->setObjectName(QStringLiteral("chkISSignalSilence"));
  grpResetOption = new QGroupBox(TranslateString(QStringLiteral("Reset Option")), pnlProperties);
  grpResetOption->setObjectName(QStringLiteral("grpResetOption"));
  auto* options = new QHBoxLayout(grpResetOption);
  rbResetActivate = new QRadioButton(TranslateString(QStringLiteral("Activate")), grpResetOption);
  rbResetActivate->setObjectName(QStringLiteral("rbResetActivate"));
  rbResetRestore = new QRadioButton(TranslateString(QStringLiteral("Restore")), grpResetOption);
  rbResetRestore->setObjectName(QStringLiteral("rbResetRestore"));
  options->addWidget(rbResetActivate);
  options->addWidget(rbResetRestore);
  fResetButtons = new QButtonGroup(this);
  fResetButtons->addButton(rbResetActivate, kResetActivate);
  fResetButtons->addButton(rbResetRestore, kResetRestore);
  grpResetOption->hide();
  values->addWidget(new QLabel(TranslateString(QStringLiteral("Activation Count")), pnlProperties), 0, 0);
  values->addWidget(edtActivationCount, 0, 1);
  values->addWidget(new QLabel(TranslateString(QStringLiteral("Delay")), pnlProperties), 1, 0);
  values->addWidget(edtDelay, 1, 1);
  values->addWidget(chkISSignalSilence, 2, 0, 1, 2);
  values->addWidget(grpResetOption, 3, 0, 1, 2);
  // Row 4 is empty and takes the spare height, which keeps the four rows above it together at the
  // top.
  values->setRowStretch(4, 1);
  row->addLayout(values);

  auto* notifications =
      new QGroupBox(TranslateString(QStringLiteral("Event notifications ")), pnlProperties);
  pnlEventNotificationsMain = notifications;
  pnlEventNotificationsMain->setObjectName(QStringLiteral("pnlEventNotificationsMain"));
  auto* host = new QVBoxLayout(pnlEventNotificationsMain);
  host->setContentsMargins(0, 0, 0, 0);
  EventNotification = new TFormEventNotification(pnlEventNotificationsMain);
  host->addWidget(EventNotification);
  EventNotification->hide();
  row->addWidget(pnlEventNotificationsMain, 1);

  // Connected after the starting values are set, so building the window runs no handler.
  // textChanged also fires when code changes the text, which is why these two handlers test
  // fLoading.
  connect(edtActivationCount, &QLineEdit::textChanged, this, [this] { activationCountChanged(); });
  connect(edtDelay, &QLineEdit::textChanged, this, [this] { delayChanged(); });
  // clicked and idClicked are not emitted by setChecked(), so showing a group's values does not
  // run these handlers and they need no fLoading test. The price is that code which changes the
  // option must call resetOptionChosen itself.
  connect(chkISSignalSilence, &QCheckBox::clicked, this, [this] { inSuiteClicked(); });
  connect(fResetButtons, &QButtonGroup::idClicked, this, [this] { resetOptionChosen(); });
  connect(btnMultiSelectEvents, &QPushButton::clicked, this, [this] { multiSelect(); });
  // The Help button and F1 open the window's page.
  SetWindowHelpContext(*this, kCorrelationHelpContext);
  connect(btnHelp, &QPushButton::clicked, this, [this] { OpenWindowHelp(*this); });
}

TFormCorrelation::~TFormCorrelation() = default;

// Group 1 is read at index 0. A number outside 1 to kCorrelationInputBits, or no panel, gives
// nullptr, so callers test the result before they use it.
TPropVexoCorrelation* TFormCorrelation::CurrentCorrelation() const {
  return FVexoPanel && FRelationNum >= 1 && FRelationNum <= kCorrelationInputBits
             ? FVexoPanel->GetCorrelation(FRelationNum - 1)
             : nullptr;
}

int TFormCorrelation::RelationCount() { return FVexoPanel ? FVexoPanel->NumCorrelation() : 0; }

void TFormCorrelation::showEvent(QShowEvent* event) {
  // A show without a panel does not count as the first one, so the saved layout and the remembered
  // group are still applied once a panel is there.
  const bool first = !fShownOnce && FVexoPanel;
  if (first) LoadWindowLayout(this, kFormName);
  TFormBaseRelation::showEvent(event);
  if (!first) return;
  fShownOnce = true;
  const int remembered = RegIniObj().LastSelCorr();
  QTreeWidgetItem* row = remembered >= 1 ? RelationRow(remembered) : nullptr;
  // The remembered number may be 0 or may have no row on this panel; the first row is taken then,
  // and with an empty list nothing is selected.
  if (!row && lvRelations->topLevelItemCount()) row = lvRelations->topLevelItem(0);
  if (row) lvRelations->setCurrentItem(row);
  if (grpResetOption->isVisible()) resetOptionChosen();
}

void TFormCorrelation::InitializeView() {
  TFormBaseRelation::InitializeView();
  FillSourceLists(true, true);
  RebuildRelationMarks();
  EventNotification->show();
}

// Rows are added in number order, so a row's position is its group number less 1; group 7 is the
// row at position 6 and reads "007". A missing group still gets a row, with an empty name, to keep
// that match.
void TFormCorrelation::FillRelationList() {
  ClearRelationList();
  for (int number = 1; number <= RelationCount(); ++number) {
    TPropVexoCorrelation* group = FVexoPanel->GetCorrelation(number - 1);
    auto* row = new QTreeWidgetItem(
        lvRelations, {QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')),
                      group ? group->Correlation_Name() : QString()});
    // The helper is stored as a bare pointer, so deleting the row alone does not free it.
    row->setData(1, Qt::UserRole, QVariant::fromValue<void*>(new TRelationHelper));
  }
}

QString TFormCorrelation::GetDuplicateText(TPropBase* Obj) {
  auto* member = dynamic_cast<TPropRelation*>(Obj);
  return member ? CorrelationDuplicateText(*member) : QStringLiteral("0");
}

// The same object can land on both member lists. As an input it is added once for each text
// CorrelationInputEntriesOf gives for this group; as an output it is added at most once, when the
// group's bit is set in its Correlation_OUT.
void TFormCorrelation::AddIfMember(TPropBase* Obj, bool AsInput, bool CheckDuplicates,
                                   bool AsOutput) {
  auto* member = dynamic_cast<TPropRelation*>(Obj);
  if (!member || FRelationNum < 1) return;
  if (AsInput)
    for (const QString& text : CorrelationInputEntriesOf(*member, FRelationNum))
      AddMemberItem(lvDestinationInputs, Obj, CheckDuplicates, false, false, text);
  if (AsOutput && HasGroupBit(member->Correlation_OUT(), FRelationNum, kCorrelationInputBits))
    AddMemberItem(lvDestinationOutputs, Obj, CheckDuplicates, false, true, {});
}

void TFormCorrelation::SetRelationNum(int Value) {
  // Held for the whole load, the base class's part included: the edits change one after another,
  // and a handler running in between would store a mix of the old and the new group's values.
  Restore loading(fLoading);
  TFormBaseRelation::SetRelationNum(Value);
  TPropVexoCorrelation* group = CurrentCorrelation();
  if (!group) {
    EventNotification->hide();
    ShowResetOption(false);
    return;
  }
  EventNotification->show();
  EventNotification->Clear();
  EventNotification->AddProps(NotificationsOf(*group));
  // The buttons must be set before UpdateMaxActivationCount below, because the limit depends on
  // whether Restore is chosen.
  switch (ResetOptionOf(*FVexoPanel, Value)) {
    case TResetOption::Activate: SetResetOptionIndex(kResetActivate); break;
    case TResetOption::Restore: SetResetOptionIndex(kResetRestore); break;
    case TResetOption::None: SetResetOptionIndex(-1); break;
  }
  UpdateMaxActivationCount();
  edtActivationCount->setValue(group->Activation_Count());
  edtDelay->setValue(group->Delay());
  chkISSignalSilence->setChecked(group->InSuite_Signal_Silence());
  // The option belongs to the view in which the list of groups is hidden, the same condition that
  // ShowRelationList applies.
  ShowResetOption(lvRelations->isHidden());
}

// checkedId() is -1 when no button is checked, which is the value for no option.
int TFormCorrelation::ResetOptionIndex() const { return fResetButtons->checkedId(); }

// A negative index means no option. Any other index has to be one of the two button ids, since
// button() returns null for an id it does not know.
void TFormCorrelation::SetResetOptionIndex(int index) {
  if (index < 0) {
    // An exclusive group keeps one button checked; none is chosen only with it lifted.
    fResetButtons->setExclusive(false);
    rbResetActivate->setChecked(false);
    rbResetRestore->setChecked(false);
    fResetButtons->setExclusive(true);
    return;
  }
  fResetButtons->button(index)->setChecked(true);
}

// Asks the panel's stored option and not the buttons, so after members were added or removed it
// already tells the new state while the buttons still show the old one.
bool TFormCorrelation::ResetEventIsInput() {
  return FVexoPanel && FRelationNum >= 1 &&
         ResetOptionOf(*FVexoPanel, FRelationNum) != TResetOption::None;
}

// A request to show the box is granted only when the Reset event is an input of the group; a
// request to hide it is always carried out.
void TFormCorrelation::ShowResetOption(bool Visible) {
  grpResetOption->setVisible(Visible && ResetEventIsInput());
}

// Counts the rows of the input list, not the stored members, so it has to run after that list was
// changed and after the reset buttons were set.
void TFormCorrelation::UpdateMaxActivationCount() {
  const int inputs = lvDestinationInputs->topLevelItemCount();
  edtActivationCount->setMaxValue(MaxActivationCount(inputs, ResetOptionIndex() == kResetRestore));
}

void TFormCorrelation::resetOptionChosen() {
  if (!FVexoPanel || FRelationNum < 1) return;
  UpdateMaxActivationCount();
  const int option = ResetOptionIndex();
  // With no button checked this stores None, which RemoveSelectedMembers uses to clear the option.
  ApplyResetOption(*FVexoPanel, FRelationNum,
                   option == kResetActivate   ? TResetOption::Activate
                   : option == kResetRestore ? TResetOption::Restore
                                             : TResetOption::None);
  // Restore can bring the maximum down, and a count left above it is lowered by one: a count of 3
  // under a new maximum of 2 becomes 2.
  if (option == kResetRestore && edtActivationCount->Value() > edtActivationCount->MaxValue())
    edtActivationCount->setValue(edtActivationCount->Value() - 1);
  if (TPropVexoCorrelation* group = CurrentCorrelation())
    group->SetPropValue(QStringLiteral("Activation_Count"),
                        QString::number(edtActivationCount->Value()));
}

// Only informs the user. Both callers go on and store the change after the message is closed.
void TFormCorrelation::warnInSuite() {
  prompt().warning(TranslateString(QStringLiteral(
      "In Suite Signal Silence may not work as intended when the Activation Count is greater than 1")));
}

// Typing 9 while the maximum is 4 shows 4 and stores 4. A value below 1 is stored as 1, and this
// method leaves the edit's text as it is. Also called directly by ShowRelationList, with the text
// unchanged.
void TFormCorrelation::activationCountChanged() {
  TPropVexoCorrelation* group = CurrentCorrelation();
  if (fLoading || !group) return;
  const int value = edtActivationCount->Value();
  if (value > 1 && chkISSignalSilence->isChecked()) warnInSuite();
  UpdateMaxActivationCount();
  if (value > edtActivationCount->MaxValue()) {
    // Lowered to what the members allow; the lowered value comes back here as a change.
    const Restore quiet(fLoading);
    edtActivationCount->setValue(edtActivationCount->MaxValue());
  }
  group->SetPropValue(QStringLiteral("Activation_Count"),
                      QString::number(std::max(1, edtActivationCount->Value())));
}

// Typing 450 shows 300 and stores 300. The edit is corrected under the guard, so the nested
// textChanged returns at once and the value is written a single time, below. The limits hold even
// when there is no group to write to.
void TFormCorrelation::delayChanged() {
  TPropVexoCorrelation* group = CurrentCorrelation();
  if (fLoading) return;
  const int typed = edtDelay->Value();
  const int value = std::clamp(typed, 0, kMaxDelay);
  if (value != typed) {
    // A typed value beyond the limits is shown as the limit it was brought to.
    const Restore quiet(fLoading);
    edtDelay->setValue(value);
  }
  if (group) group->SetPropValue(QStringLiteral("Delay"), QString::number(value));
}

void TFormCorrelation::inSuiteClicked() {
  TPropVexoCorrelation* group = CurrentCorrelation();
  if (!group) return;
  // The box has already changed when clicked arrives, so isChecked() is the new state and the
  // warning comes only when the option is being switched on.
  if (edtActivationCount->Value() > 1 && chkISSignalSilence->isChecked()) warnInSuite();
  group->SetPropValue(QStringLiteral("InSuite_Signal_Silence"),
                      chkISSignalSilence->isChecked() ? QStringLiteral("True")
                                                      : QStringLiteral("False"));
}

void TFormCorrelation::AddSelectedMembers(QTreeWidget* SourceList) {
  if (FRelationNum < 1 || !FVexoPanel) return;
  const WaitCursor wait;
  const QList<QTreeWidgetItem*> selected = SourceList->selectedItems();
  // In list order, as the user sees them.
  QList<QTreeWidgetItem*> items;
  for (int i = 0; i < SourceList->topLevelItemCount(); ++i)
    if (selected.contains(SourceList->topLevelItem(i))) items << SourceList->topLevelItem(i);
  std::vector<TPropBase*> objects;
  for (QTreeWidgetItem* item : items) objects.push_back(ItemObject(item));
  TRelationHelper* helper = HelperOf(CurrentRelationRow());
  // The rules see the whole selection together with the devices the group's row already lists. One
  // refusal turns down the entire selection, and this happens before the base class adds anything,
  // so no part of it is left behind in the group.
  const QString refusal =
      CheckRelRules(*FVexoPanel, FRelationNum, objects, helper ? helper->DeviceList() : QStringList());
  if (!refusal.isEmpty()) {
    prompt().information(TranslateString(refusal));
    return;
  }
  TFormBaseRelation::AddSelectedMembers(SourceList);
  UpdateMaxActivationCount();
  // With the box on show, the chosen option is applied again to the changed members. With it
  // hidden while the Reset event is now an input, the option starts as Activate; setting the
  // button does not emit idClicked, so the handler is called by hand, and the box is shown last.
  if (grpResetOption->isVisible()) {
    resetOptionChosen();
  } else if (ResetEventIsInput()) {
    SetResetOptionIndex(kResetActivate);
    resetOptionChosen();
    UpdateMaxActivationCount();
    ShowResetOption(true);
  }
}

void TFormCorrelation::RemoveSelectedMembers(QTreeWidget* MemberList) {
  if (FRelationNum < 1 || !FVexoPanel) return;
  TFormBaseRelation::RemoveSelectedMembers(MemberList);
  TPropVexoCorrelation* group = CurrentCorrelation();
  if (!group) return;
  // Read after the base class has taken the rows out, so this is the number of inputs that remain.
  const int inputs = lvDestinationInputs->topLevelItemCount();
  // A group without inputs goes back to its starting values: count 1, delay 0, silence off. The
  // controls change under the guard so that no handler runs halfway through, and the three
  // properties are then written explicitly because those handlers stayed silent.
  if (inputs == 0) {
    {
      const Restore quiet(fLoading);
      edtActivationCount->setMinValue(1);
      edtActivationCount->setMaxValue(1);
      edtActivationCount->setValue(1);
      edtDelay->setValue(0);
      chkISSignalSilence->setChecked(false);
    }
    group->SetPropValue(QStringLiteral("Activation_Count"), QStringLiteral("1"));
    group->SetPropValue(QStringLiteral("Delay"), QStringLiteral("0"));
    // With a count of 4 and 2 inputs left, the count is set to 2. The guard is not used here on
    // purpose of the flow: the change runs activationCountChanged, which stores the value and
    // lowers it further if the maximum is smaller still.
    group->SetPropValue(QStringLiteral("InSuite_Signal_Silence"), QStringLiteral("False"));
  } else if (inputs < edtActivationCount->Value()) {
    UpdateMaxActivationCount();
    edtActivationCount->setValue(std::max(1, inputs));
  }
  // Once the Reset event is no longer an input, the buttons are cleared first, so that
  // resetOptionChosen finds -1 and stores None.
  if (!ResetEventIsInput()) {
    SetResetOptionIndex(-1);
    resetOptionChosen();
    grpResetOption->hide();
  } else if (grpResetOption->isVisible()) {
    resetOptionChosen();
  }
}

TFormBaseRelation::TRelationNaming TFormCorrelation::RelationNaming(int number) {
  return {FVexoPanel ? FVexoPanel->GetCorrelation(number - 1) : nullptr, "Correlation_Name",
          "Invalid Correlation Name"};
}

void TFormCorrelation::ShowRelationList(bool Visible) {
  TFormBaseRelation::ShowRelationList(Visible);
  for (QWidget* control : std::initializer_list<QWidget*>{edtActivationCount, edtDelay, chkISSignalSilence})
    control->setVisible(!Visible);
  if (FRelationNum >= 1) ShowResetOption(!Visible);
  // Called by hand because the text did not change: the maximum is taken afresh from the input
  // list and the count is brought within it and stored.
  activationCountChanged();
}

void TFormCorrelation::SetReadOnly(bool Value) {
  TFormBaseRelation::SetReadOnly(Value);
  pnlEventNotificationsMain->setEnabled(!Value);
  edtActivationCount->setReadOnly(Value);
  edtDelay->setReadOnly(Value);
  grpResetOption->setEnabled(!Value);
  // Silencing in the suite depends on the panel's timer, so the box stays disabled for a user who
  // may edit when the timer is off or there is no panel.
  const bool timer = FVexoPanel && FVexoPanel->PropPanel()->In_Suite_Auto_Signal_Silence_Timer() !=
                                       TVexoInSuiteAutoSignalSilenceTimer::isssOff;
  chkISSignalSilence->setEnabled(!Value && timer);
}

void TFormCorrelation::multiSelect() {
  QTreeWidgetItem* row = CurrentRelationRow();
  // The position in the list counts from 0, so group 5 is passed as 4, and -1 stands for no
  // current row. The grid is repainted only after the dialog was accepted.
  const int index = row ? lvRelations->indexOfTopLevelItem(row) : -1;
  if (TFormEvNotificationMultiSelect::ShowForm(FVexoPanel, TRelationListType::rltCorrelation, index,
                                               UserType) == QDialog::Accepted)
    EventNotification->Repaint();
}

void TFormCorrelation::SaveState() {
  SaveWindowLayout(this, kFormName);
  // showEvent reads this number back; a value below 1 makes it fall back to the first row.
  RegIniObj().SetLastSelCorr(FRelationNum);
}
