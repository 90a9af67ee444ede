/*
 * Lets the user give each of two keys a function and the groups it works on. SetRelationNum shows
 * a key: it empties the member list, reads the function and adds rows for the key's groups. After
 * that an edit goes to the key at once and to the rows beside it: functionChosen changes the
 * function, AddSelectedMembers and RemoveRows the groups, keyOptionChosen a group's option.
 * fPrevFunction holds the function last accepted, and fOptionRow the row under the floating option
 * box, so hideOptionEditor has to run before rows are deleted. SaveState settles the keys at the
 * end.
 */
#include "ui/editors/userkeysform.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/common/promptcaptions.h"
#include "foundation/enumtype.h"
#include "foundation/quenbyerror.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/correlationmembership.h"
#include "model/panels/vexo/userkeyrules.h"
#include "model/panels/vexo/validateproject.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "ui/widgets/formlayoutadapter.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/progressform.h"
#include "ui/widgets/waitcursor.h"

namespace {

constexpr int kUserKeyHelpContext = 3;
// The layout is loaded and saved under this one name; the two calls must agree.
const QString kFormName = QStringLiteral("TFormUserKeys");

// The selector's items; an item's index is the function's value.
const char* const kFunctionTexts[] = {"None", "Activate", "Disable", "Unlatch", "Restore", "Alarm ON"};

// The option box gets its items in this order, and keyOptionChosen uses the item's index to look
// up the option here.
constexpr TUserKeyOption kOptions[] = {TUserKeyOption::Members, TUserKeyOption::Group,
                                       TUserKeyOption::MembersAndGroup};

bool actsOnGroups(TUserKeyFunction function) {
  return function == TUserKeyFunction::ufActivate || function == TUserKeyFunction::ufDisable ||
         function == TUserKeyFunction::ufRestore;
}

// Not the opposite of actsOnGroups: None belongs to neither, and functionChosen deals with it
// before asking either.
bool withoutGroups(TUserKeyFunction function) {
  return function == TUserKeyFunction::ufUnlatch || function == TUserKeyFunction::ufAlarmOn;
}

// The function is stored as text through the property, so the number is first turned into its
// enumeration name.
void setFunction(TPropUserKey& key, int function) {
  key.SetPropValue(QStringLiteral("User_Key_Function"),
                   enumToStr(static_cast<TUserKeyFunction>(function)));
}

// Tells when a watched widget loses the focus.
class FocusWatcher : public QObject {
 public:
  // The watched widget becomes the parent, so a watcher goes with its widget at the latest; the
  // form deletes it earlier.
  FocusWatcher(QWidget* watched, std::function<void()> left)
      : QObject(watched), left_(std::move(left)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) left_();
    // The event is just observed and goes on to the widget.
    return false;
  }

 private:
  std::function<void()> left_;
};

}  // namespace

TFormUserKeys::TFormUserKeys(QWidget* parent) : TFormBaseRelation(parent) {
  setObjectName(QStringLiteral("FormUserKeys"));
  setWindowTitle(TranslateString(QStringLiteral("User Keys")));
  resize(760, 560);

  // The key buttons and the function above the lists.
  auto* keys = new QWidget(pnlRelations);
  keys->setObjectName(QStringLiteral("pnlUserKeys"));
  keys->setToolTip(TranslateString(QStringLiteral("Select a User Key")));
  auto* row = new QHBoxLayout(keys);
  row->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(this);
  // The captures by reference serve the constructor alone; the click handler outlives it and so
  // takes the button and number by value.
  auto keyButton = [&](const char* name, const char* caption, int number) {
    auto* button = new QToolButton(keys);
    button->setObjectName(QLatin1String(name));
    button->setText(QLatin1String(caption));
    button->setCheckable(true);
    group->addButton(button, number);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, button, number] {
      // A click on the key already shown leaves its button pressed and fills the member list
      // afresh.
      button->setChecked(true);
      SetRelationNum(number);
    });
    return button;
  };
  sbUserKey1 = keyButton("sbUserKey1", "01", 1);
  sbUserKey2 = keyButton("sbUserKey2", "02", 2);
  row->addSpacing(20);
  row->addWidget(new QLabel(TranslateString(QStringLiteral("Function:")), keys));
  cbxUserKeyFunction = new QComboBox(keys);
  cbxUserKeyFunction->setObjectName(QStringLiteral("cbxUserKeyFunction"));
  for (const char* text : kFunctionTexts)
    cbxUserKeyFunction->addItem(TranslateString(QLatin1String(text)));
  row->addWidget(cbxUserKeyFunction);
  row->addStretch();
  // Index 0 puts the key row above everything else in the panel; the cast relies on that panel
  // having a vertical box layout.
  static_cast<QVBoxLayout*>(pnlRelations->layout())->insertWidget(0, keys);

  // The groups on both sides; the output halves, filters and the relation chooser stay away.
  lvSourceInputs->setColumnCount(2);
  lvSourceInputs->setHeaderLabels(
      {TranslateString(QStringLiteral("Number")), TranslateString(QStringLiteral("Description"))});
  // The third column is hidden by ShowOptionColumn unless the key's function is Disable.
  lvDestinationInputs->setColumnCount(3);
  lvDestinationInputs->setHeaderLabels({TranslateString(QStringLiteral("Number")),
                                        TranslateString(QStringLiteral("Description")),
                                        TranslateString(QStringLiteral("Option"))});
  // Hidden, not deleted: lvRelations, for one, is still filled by FillRelationList.
  QWidget* const unused[] = {lvSourceOutputs,  lvDestinationOutputs, btnAddOutput,     btnDeleteOutput,
                             cbxOutputModule,  cbxOutputNAC,         cbxRelaySounders, cbxInputDetector,
                             cbxInputModule,   cbxInputEvent,        cbxInputZone,     lvSelectedCorr,
                             btnExpandList,    lvRelations,          btnMultiSelectEvents,
                             lblPanelReportingValue, pnlProperties};
  for (QWidget* widget : unused) widget->hide();
  // This label is found by its translated text, so the search text has to go through the same
  // translation as the label's.
  for (QLabel* label : pnlRelations->findChildren<QLabel*>())
    if (label->text() == TranslateString(QStringLiteral("Panel reporting:"))) label->hide();

  // As a child of the viewport the box takes its position in the same coordinates as the rows it
  // is laid over.
  cbxKeyOption = new QComboBox(lvDestinationInputs->viewport());
  cbxKeyOption->setObjectName(QStringLiteral("cbxKeyOption"));
  cbxKeyOption->hide();

  // The activated signal comes from the user's choice alone, so setting an index in code does not
  // write to the key.
  connect(cbxUserKeyFunction, &QComboBox::activated, this, [this](int index) { functionChosen(index); });
  connect(cbxKeyOption, &QComboBox::activated, this, [this](int index) { keyOptionChosen(index); });
  connect(lvDestinationInputs, &QTreeWidget::itemSelectionChanged, this, [this] { placeOptionEditor(); });
  // Both widgets are watched because the focus may leave from the list or from the option box on
  // top of it.
  fWatchers = {new FocusWatcher(lvDestinationInputs, [this] { memberListLeft(); }),
                new FocusWatcher(cbxKeyOption, [this] { memberListLeft(); })};
  // The Help button and F1 open the window's page.
  SetWindowHelpContext(*this, kUserKeyHelpContext);
  connect(btnHelp, &QPushButton::clicked, this, [this] { OpenWindowHelp(*this); });
}

TFormUserKeys::~TFormUserKeys() {
  // The lists outlive this part of the window: no focus change may reach it any more.
  for (QObject* watcher : fWatchers) delete watcher;
}

// Key numbers count from 1 and the panel's from 0: number 2 reads GetUserKey(1). Without a panel
// or a valid number there is no key, and callers have to test for that.
TPropUserKey* TFormUserKeys::CurrentKey() const {
  return FVexoPanel && FRelationNum >= 1 && FRelationNum <= 2 ? FVexoPanel->GetUserKey(FRelationNum - 1)
                                                               : nullptr;
}

// Gives 0 for a row that carries no group; group numbers begin at 1, so callers can test for less
// than 1. A placeholder row still gives its group's number.
int TFormUserKeys::RowGroup(QTreeWidgetItem* row) {
  auto* group = dynamic_cast<TPropVexoCorrelation*>(ItemObject(row));
  return group ? group->Correlation_Num : 0;
}

// An empty selector has index -1, which is read as 0, the None entry.
TUserKeyFunction TFormUserKeys::shownFunction() const {
  return static_cast<TUserKeyFunction>(std::max(0, cbxUserKeyFunction->currentIndex()));
}

int TFormUserKeys::RelationCount() { return FVexoPanel ? FVexoPanel->NumUserKey() : 0; }

void TFormUserKeys::showEvent(QShowEvent* event) {
  // The relation window's own showing steps (loops, filters, the chooser) do not apply here.
  QDialog::showEvent(event);
  // Without a panel the flag stays unset, so a later showing can still fill the window.
  if (fShownOnce || !FVexoPanel) return;
  fShownOnce = true;
  ExecuteWithProgress(TranslateString(QStringLiteral("Initializing data please wait...")), false,
                      [this] { InitializeView(); });
  if (shownFunction() == TUserKeyFunction::ufAlarmOn) EnableKeyItems(false);
}

void TFormUserKeys::resizeEvent(QResizeEvent* event) {
  // The option box was placed by hand over a cell and does not follow the layout, so it is taken
  // away before the cells move.
  hideOptionEditor();
  TFormBaseRelation::resizeEvent(event);
}

void TFormUserKeys::InitializeView() {
  LoadWindowLayout(this, kFormName);
  SetReadOnly(IsReadOnlyUser());
  FillRelationList();
  int key = RegIniObj().LastSelUserKey();
  // A stored number that no longer fits falls back to the first key: with two keys, 0 and 3 both
  // give 1.
  if (key < 1 || key > RelationCount()) key = 1;
  (key == 1 ? sbUserKey1 : sbUserKey2)->setChecked(true);
  FillSourceLists(true, false);
  // Filled before SetRelationNum and in the order of kOptions, as the index chosen later is used
  // in that array.
  cbxKeyOption->clear();
  for (const TUserKeyOption option : kOptions)
    cbxKeyOption->addItem(TranslateString(UserKeyOptionName(option)));
  // Comes last, since it needs the source list and the option box filled and shows the key's own
  // state over them.
  SetRelationNum(key);
}

void TFormUserKeys::FillRelationList() {
  ClearRelationList();
  for (int number = 1; number <= RelationCount(); ++number) {
    auto* row = new QTreeWidgetItem(
        lvRelations, {QString::number(number), TranslateString(QStringLiteral("User Key %d"))
                                                   .replace(QLatin1String("%d"), QString::number(number))});
    // The helper is kept as a plain pointer, which the row does not delete with itself.
    row->setData(1, Qt::UserRole, QVariant::fromValue<void*>(new TRelationHelper));
  }
}

// Does nothing: the rows of this window are made by AddGroupItem from the panel's groups.
void TFormUserKeys::AddIfMember(TPropBase* /*Obj*/, bool /*AsInput*/, bool /*CheckDuplicates*/,
                                bool /*AsOutput*/) {}

// Returns nullptr when there is no group or, with CheckDuplicates, when the list already has it.
// Callers use that to tell whether a row was really added.
QTreeWidgetItem* TFormUserKeys::AddGroupItem(QTreeWidget* View, TPropVexoCorrelation* Group,
                                             bool CheckDuplicates, bool Placeholder) {
  if (!Group) return nullptr;
  if (CheckDuplicates)
    for (int i = 0; i < View->topLevelItemCount(); ++i)
      if (ItemObject(View->topLevelItem(i)) == Group) return nullptr;
  // The list sends no signals while the row goes in, so the option box is not placed in the middle
  // of it.
  const QSignalBlocker quiet(View);
  auto* item = new QTreeWidgetItem;
  if (Placeholder) {
    // The blank text is how placeOptionEditor recognises a placeholder, which takes no option.
    item->setText(0, QStringLiteral(" "));
  } else {
    // Padded to three digits: group 7 reads 007.
    item->setText(0, QStringLiteral("%1").arg(Group->Correlation_Num, 3, 10, QLatin1Char('0')));
    item->setText(1, Group->Correlation_Name());
    item->setIcon(0, QApplication::style()->standardIcon(QStyle::SP_FileDialogListView));
    item->setData(0, Qt::UserRole + 1, kGroupImage);
  }
  // The row points to the group without owning it; RowGroup and the duplicate check read it back
  // from here.
  item->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(Group));
  View->addTopLevelItem(item);
  return item;
}

// Both arguments are ignored, as there are only groups to list. Duplicates are refused, so filling
// a list a second time adds only the groups it lacks.
void TFormUserKeys::FillSourceLists(bool /*Inputs*/, bool /*Outputs*/) {
  if (!FVexoPanel) return;
  const WaitCursor wait;
  for (int group = 1; group <= FVexoPanel->NumCorrelation(); ++group)
    AddGroupItem(lvSourceInputs, FVexoPanel->GetCorrelation(group - 1), true, false);
}

void TFormUserKeys::SetRelationNum(int Value) {
  // Runs before the list is cleared, or fOptionRow would point to a deleted row.
  hideOptionEditor();
  TFormBaseRelation::SetRelationNum(Value);
  lvDestinationInputs->clear();
  // CurrentKey goes by FRelationNum, so it is asked after the base class has taken the new number.
  TPropUserKey* key = CurrentKey();
  if (!key) {
    EnableKeyItems(false);
    return;
  }
  (Value == 1 ? sbUserKey1 : sbUserKey2)->setChecked(true);
  const TUserKeyFunction function = key->User_Key_Function();
  {
    // Showing the stored function is no choice by the user, so the selector stays quiet.
    const QSignalBlocker quiet(cbxUserKeyFunction);
    cbxUserKeyFunction->setCurrentIndex(static_cast<int>(function));
  }
  // functionChosen compares with this value and returns to it when the user refuses a change.
  fPrevFunction = static_cast<int>(function);
  ShowOptionColumn(function == TUserKeyFunction::ufDisable);
  if (function == TUserKeyFunction::ufUnlatch) {
    // Unlatch shows one blank row in place of numbered groups, and only if the key has that
    // group's bit.
    if (HasGroupBit(key->Correlation_Devices(), kCorrelationOutputBits, kCorrelationOutputBits))
      AddGroupItem(lvDestinationInputs, FVexoPanel->GetCorrelation(kCorrelationOutputBits - 1), false,
                   true);
    EnableKeyItems(false);
    return;
  }
  // None and Alarm ON end here with an empty, greyed list.
  if (!actsOnGroups(function)) {
    EnableKeyItems(false);
    return;
  }
  for (const int group : UserKeyGroups(*key)) {
    QTreeWidgetItem* item =
        AddGroupItem(lvDestinationInputs, FVexoPanel->GetCorrelation(group - 1), false, false);
    // The item is missing when the panel has no group of that number; that group is passed over.
    if (item && function == TUserKeyFunction::ufDisable) item->setText(kOptionColumn, UserKeyOptionText(*key, group));
  }
  EnableKeyItems(true);
}

void TFormUserKeys::EnableKeyItems(bool Enable) {
  fItemsEnabled = Enable;
  // For a read-only user these controls are left as SetReadOnly put them, so choosing a function
  // cannot enable them.
  if (!IsReadOnlyUser()) {
    for (QWidget* control : std::initializer_list<QWidget*>{lvSourceInputs, btnAddInput, btnDeleteInput})
      control->setEnabled(Enable);
  }
  if (!Enable) hideOptionEditor();
  QPalette palette = lvDestinationInputs->palette();
  // The member list itself stays enabled, so its rows can still be looked at; the grey ground
  // marks it as not to be changed.
  palette.setColor(QPalette::Base, Enable ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
  lvDestinationInputs->setPalette(palette);
}

QString TFormUserKeys::HoverHint(QTreeWidget* list, QTreeWidgetItem* item) const {
  QStringList lines;
  // Hidden columns are left out: the option line appears only while the key's function is Disable.
  // A group gives lines such as Number: 007.
  for (int column = 0; column < list->columnCount(); ++column)
    if (!list->isColumnHidden(column))
      lines << list->headerItem()->text(column) + QStringLiteral(": ") + item->text(column);
  return lines.join(u'\r');
}

void TFormUserKeys::ShowOptionColumn(bool Visible) {
  lvDestinationInputs->setColumnHidden(kOptionColumn, !Visible);
  if (Visible) lvDestinationInputs->setColumnWidth(kOptionColumn, kOptionWidth);
}

void TFormUserKeys::functionChosen(int index) {
  const int previousIndex = fPrevFunction;
  TPropUserKey* key = CurrentKey();
  if (index == previousIndex || !key || index < 0) return;
  hideOptionEditor();
  // Stored before any question is asked; a refusal further down puts the previous function back.
  setFunction(*key, index);
  const auto function = static_cast<TUserKeyFunction>(index);
  const auto previous = static_cast<TUserKeyFunction>(previousIndex);
  // None asks no question: the rows go at once, through SetKeyEnabled.
  if (function == TUserKeyFunction::ufNone) {
    // Brings back groups the source list may lack; those already there are not doubled.
    if (previous == TUserKeyFunction::ufUnlatch) FillSourceLists(true, false);
    SetKeyEnabled(false);
    EnableKeyItems(false);
    fPrevFunction = index;
    return;
  }
  // The user is asked only when there are groups to affect. From Activate to Restore they are kept
  // under the new function, from Disable to Alarm ON they are removed, and the question says
  // which.
  if (lvDestinationInputs->topLevelItemCount() > 0 && actsOnGroups(previous)) {
    const QString question =
        actsOnGroups(function)
            ? TranslateString(QStringLiteral("All items in User Key %1 will change to function %2. Continue?"))
                  .arg(FRelationNum)
                  .arg(cbxUserKeyFunction->itemText(index))
            : TranslateString(QStringLiteral("All items assigned to User Key %1 will be removed. Continue?"))
                  .arg(FRelationNum);
    if (prompt().message(Prompt::Kind::Information, {}, question, Prompt::Yes | Prompt::No,
                         Prompt::Yes) != Prompt::Yes) {
      // Key and selector both go back; fPrevFunction has not been changed yet, so the three agree
      // again.
      setFunction(*key, previousIndex);
      const QSignalBlocker quiet(cbxUserKeyFunction);
      cbxUserKeyFunction->setCurrentIndex(previousIndex);
      return;
    }
  }
  fPrevFunction = index;
  if (!withoutGroups(function)) EnableKeyItems(true);
  SetKeyEnabled(true);
  // The row left by Unlatch is a placeholder, so it is removed, its group taken off the key,
  // before the new function gets groups of its own.
  if (withoutGroups(previous)) RemoveAllKeyItems();
  switch (function) {
    case TUserKeyFunction::ufDisable: {
      lvDestinationInputs->clearSelection();
      QList<QTreeWidgetItem*> sounding;
      // The rows are only gathered here; they are removed after the answer, so the indexes hold
      // during the loop.
      for (int i = lvDestinationInputs->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = lvDestinationInputs->topLevelItem(i);
        if (HasRelDeviceInCorrelation(RowGroup(row), key, FVexoPanel)) sounding << row;
      }
      // Cancel does not take back the change to Disable: it removes the rows gathered above and
      // keeps the others. Continue keeps them all.
      if (!sounding.isEmpty() &&
          AskWithCaptions(Prompt::Kind::Information, TranslateString(RelaySounderQuestionText()),
                          Prompt::Ok | Prompt::Cancel, Prompt::Ok,
                          {{Prompt::Ok, TranslateString(QStringLiteral("Continue"))},
                           {Prompt::Cancel, TranslateString(QStringLiteral("Cancel"))}}) ==
              Prompt::Cancel) {
        for (QTreeWidgetItem* row : sounding) row->setSelected(true);
        RemoveRows(sounding);
      }
      ShowOptionColumn(true);
      // Follows the removal, so that options are stored just for the groups that remain.
      SetAllOptionsMembers();
      break;
    }
    case TUserKeyFunction::ufUnlatch:
      ShowOptionColumn(false);
      SetUnlatchAll();
      break;
    case TUserKeyFunction::ufAlarmOn:
      ShowOptionColumn(false);
      // Takes the groups off the key as well as the rows off the list, unlike a plain clear.
      RemoveAllKeyItems();
      EnableKeyItems(false);
      break;
    // Activate and Restore keep the rows as they are; they have no options to show.
    default:
      ShowOptionColumn(false);
      break;
  }
}

void TFormUserKeys::SetKeyEnabled(bool Value) {
  if (!FVexoPanel || FRelationNum < 1) return;
  // Enabling leaves the rows alone; disabling empties the list first, the option box before it.
  if (!Value) {
    hideOptionEditor();
    lvDestinationInputs->clear();
  }
  SetUserKeyEnabled(*FVexoPanel, FRelationNum - 1, Value);
}

void TFormUserKeys::SetUnlatchAll() {
  try {
    ::SetUnlatchAll(*FVexoPanel, FRelationNum - 1);
  } catch (const QuenbyError& error) {
    // After an error the rows are left as they were.
    prompt().error(TranslateString(error.text()));
    return;
  }
  // The key's sets are settled: only the rows go.
  hideOptionEditor();
  lvDestinationInputs->clear();
  // The same blank row that SetRelationNum makes for a key with this function.
  AddGroupItem(lvDestinationInputs, FVexoPanel->GetCorrelation(kCorrelationOutputBits - 1), false,
               true);
  EnableKeyItems(false);
}

void TFormUserKeys::SetAllOptionsMembers() {
  TPropUserKey* key = CurrentKey();
  for (int i = 0; i < lvDestinationInputs->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = lvDestinationInputs->topLevelItem(i);
    // The text has to match an item of the option box exactly, as placeOptionEditor finds the
    // option by it.
    row->setText(kOptionColumn, TranslateString(UserKeyOptionName(TUserKeyOption::Members)));
    // The option shown is the option stored.
    if (key && RowGroup(row) >= 1) SetUserKeyOption(*key, RowGroup(row), TUserKeyOption::Members);
  }
}

void TFormUserKeys::AddSelectedMembers(QTreeWidget* SourceList) {
  TPropUserKey* key = CurrentKey();
  const TUserKeyFunction function = shownFunction();
  // Groups can be added from the source list alone, and not while the function is None or Unlatch.
  if (!key || SourceList != lvSourceInputs || function == TUserKeyFunction::ufNone ||
      function == TUserKeyFunction::ufUnlatch)
    return;
  const WaitCursor wait;
  setFunction(*key, static_cast<int>(function));
  // The selected rows are gathered first, because the loop below deselects them as it goes.
  QList<QTreeWidgetItem*> items;
  for (int i = 0; i < SourceList->topLevelItemCount(); ++i)
    if (SourceList->topLevelItem(i)->isSelected()) items << SourceList->topLevelItem(i);
  // The question is put once for each call, and its answer holds for the later groups too.
  bool asked = false;
  bool skipSounding = false;
  for (QTreeWidgetItem* item : items) {
    const int group = RowGroup(item);
    if (group < 1) continue;
    // A refused group ends the whole run. With 003, 005 and 009 selected and 005 refused, 003 is
    // added, while 005 and 009 stay selected and are not added.
    if (GroupHoldsRelDevice(*FVexoPanel, group)) {
      prompt().information(TranslateString(UserKeyRelRefusalText(group)));
      break;
    }
    if (HasRelDeviceInCorrelation(group, key, FVexoPanel)) {
      if (!asked) {
        asked = true;
        skipSounding =
            AskWithCaptions(Prompt::Kind::Information, TranslateString(RelaySounderQuestionText()),
                            Prompt::Ok | Prompt::Cancel, Prompt::Ok,
                            {{Prompt::Ok, TranslateString(QStringLiteral("Continue"))},
                             {Prompt::Cancel, TranslateString(QStringLiteral("Cancel"))}}) ==
            Prompt::Cancel;
      }
      if (skipSounding) {
        // A group left out by the user is deselected like an added one, so that it is not offered
        // again by the next press.
        item->setSelected(false);
        continue;
      }
    }
    // A group already in the list gives no new row, so its stored option is not reset and the key
    // is not written again.
    if (QTreeWidgetItem* added = AddGroupItem(lvDestinationInputs, FVexoPanel->GetCorrelation(group - 1),
                                              true, false)) {
      if (function == TUserKeyFunction::ufDisable)
        added->setText(kOptionColumn, TranslateString(UserKeyOptionName(TUserKeyOption::Members)));
      AddUserKeyGroup(*key, group);
    }
    item->setSelected(false);
  }
}

void TFormUserKeys::RemoveSelectedMembers(QTreeWidget* MemberList) {
  // The row shown for Unlatch stands for the function itself and cannot be removed by hand.
  if (MemberList != lvDestinationInputs || shownFunction() == TUserKeyFunction::ufUnlatch) return;
  RemoveRows(MemberList->selectedItems());
}

void TFormUserKeys::RemoveRows(const QList<QTreeWidgetItem*>& rows) {
  hideOptionEditor();
  TPropUserKey* key = CurrentKey();
  if (!key) return;
  // The group numbers are read from the rows, so the key is changed before the rows are deleted.
  // Deleting a row also takes it out of the list.
  for (QTreeWidgetItem* row : rows) RemoveUserKeyGroup(*key, RowGroup(row));
  qDeleteAll(rows);
}

void TFormUserKeys::RemoveAllKeyItems() {
  // Gathered first, since deleting while counting would shift the indexes.
  QList<QTreeWidgetItem*> rows;
  for (int i = 0; i < lvDestinationInputs->topLevelItemCount(); ++i)
    rows << lvDestinationInputs->topLevelItem(i);
  RemoveRows(rows);
}

void TFormUserKeys::placeOptionEditor() {
  QTreeWidgetItem* row = lvDestinationInputs->currentItem();
  // The box appears only over a selected row of a key set to Disable, in an enabled list that the
  // user may change, and not over a placeholder.
  if (!row || !row->isSelected() || shownFunction() != TUserKeyFunction::ufDisable ||
      !fItemsEnabled || IsReadOnlyUser() || lvDestinationInputs->topLevelItemCount() == 0 ||
      lvDestinationInputs->topLevelItem(0)->text(0).trimmed().isEmpty())
    return;
  const QRect cell = lvDestinationInputs->visualItemRect(row);
  // Laid over the option column: a cell with its top at 40 puts the box at 38, with the column's
  // width and the box's own height.
  cbxKeyOption->setGeometry(lvDestinationInputs->header()->sectionViewportPosition(kOptionColumn),
                            cell.top() - 2, lvDestinationInputs->columnWidth(kOptionColumn),
                            cbxKeyOption->sizeHint().height());
  const int option = cbxKeyOption->findText(row->text(kOptionColumn));
  if (option >= 0)
    cbxKeyOption->setCurrentIndex(option);
  else
    row->setText(kOptionColumn, cbxKeyOption->currentText());
  // The choice goes to the row the box was placed on, even if the current row changes meanwhile.
  fOptionRow = row;
  cbxKeyOption->show();
  cbxKeyOption->raise();
}

void TFormUserKeys::hideOptionEditor() {
  // With no row remembered, keyOptionChosen does nothing, so a late choice cannot reach a deleted
  // row.
  fOptionRow = nullptr;
  if (cbxKeyOption) cbxKeyOption->hide();
}

void TFormUserKeys::keyOptionChosen(int index) {
  TPropUserKey* key = CurrentKey();
  if (!fOptionRow || !key || index < 0 || index >= int(std::size(kOptions))) return;
  // Row and key are changed together, so the text shown stays the option stored.
  fOptionRow->setText(kOptionColumn, cbxKeyOption->itemText(index));
  SetUserKeyOption(*key, RowGroup(fOptionRow), kOptions[index]);
}

void TFormUserKeys::memberListLeft() {
  // Decided once the focus has moved: going over to the option editor is no leaving.
  QTimer::singleShot(0, this, [this] {
    QWidget* focus = QApplication::focusWidget();
    // The box's drop-down list is a window of its own, so focus in another window counts as
    // staying. With no focus widget at all the box is hidden.
    const bool stays = focus && (focus == lvDestinationInputs || focus == cbxKeyOption ||
                                 cbxKeyOption->isAncestorOf(focus) ||
                                 focus->window() != window());
    if (!stays) hideOptionEditor();
  });
}

void TFormUserKeys::SetReadOnly(bool Value) {
  TFormBaseRelation::SetReadOnly(Value);
  // The selector belongs to this window, so it is switched here after the base class has handled
  // its own controls.
  cbxUserKeyFunction->setEnabled(!Value);
}

void TFormUserKeys::SaveState() {
  hideOptionEditor();
  SaveWindowLayout(this, kFormName);
  // InitializeView opens the window on this key next time, or on the first key if the number does
  // not fit.
  RegIniObj().SetLastSelUserKey(FRelationNum);
  if (FVexoPanel) SettleUserKeysOnClose(*FVexoPanel);
}
