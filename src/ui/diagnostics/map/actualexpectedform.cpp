/*
 * Shows a device's actual and expected properties side by side, with help for the current row
 * below, and lets the expected side be edited or replaced. Devices enter through setActual and
 * setExpected, and bindDevices passes them to the model and selects the first row. Selecting a row
 * leads to currentChanged, which shows the help and keeps one persistent editor over the expected
 * value. Device callbacks, closing editors and the delegate's actions all lead back to a redraw.
 * Accept Actual and Select Expected run through a TActualExpected set up from the optional map
 * link, then bind the resulting pair.
 */
#include "ui/diagnostics/map/actualexpectedform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <exception>

#include "diagnostics/mapping/mapdeviceupdate.h"
#include "foundation/common/prompt.h"
#include "model/properties/vexo/propdevice.h"
#include "ui/diagnostics/map/actualexpecteddelegate.h"
#include "ui/diagnostics/map/actualexpectedmodel.h"
#include "ui/diagnostics/map/loopmaplink.h"
#include "ui/diagnostics/map/selectexpectedform.h"
#include "ui/editors/propsheetmodel.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/helpwindow.h"
#include "ui/widgets/webhelpform.h"

namespace {

constexpr int kRowHeight = 20;
constexpr int kHelpContext = 11;

}  // namespace

TFormActualExpected::TFormActualExpected(TLoopMapLink* Link, QWidget* parent)
    : QWidget(parent), fLink(Link) {
  setObjectName(QStringLiteral("FormActualExpected"));
  setWindowTitle(QStringLiteral("Actual vs Expected Data"));

  Model = new TActualExpectedModel(this);
  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("GridActualExpected"));
  Grid->setModel(Model);
  Delegate = new TActualExpectedDelegate(Grid);
  Grid->setItemDelegate(Delegate);
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  // The view never opens an editor by itself; currentChanged does so explicitly, which keeps it to
  // one at a time.
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->setMinimumWidth(300);

  FormWebHelp = new TFormWebHelp(this);
  // Plain widget flags let the help form sit inside the splitter instead of opening as a window of
  // its own.
  FormWebHelp->setWindowFlags(Qt::Widget);
  FormWebHelp->SetDocked(true);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(Grid);
  split->addWidget(FormWebHelp);
  // Extra height is shared 3 to 1: of 400 additional pixels the grid takes about 300 and the help
  // 100.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);

  btnAcceptActual = new QPushButton(QStringLiteral("Accept Actual"), this);
  btnAcceptActual->setObjectName(QStringLiteral("btnAcceptActual"));
  btnSelectExpected = new QPushButton(QStringLiteral("Select Expected"), this);
  btnSelectExpected->setObjectName(QStringLiteral("btnSelectExpected"));
  btnHelp = new QPushButton(QStringLiteral("&Help"), this);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnAcceptActual);
  buttons->addWidget(btnSelectExpected);
  buttons->addStretch(1);
  buttons->addWidget(btnHelp);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(split, 1);
  layout->addLayout(buttons);

  Delegate->OnMoveUp = [this](QObject*) { MoveRow(-1); };
  Delegate->OnMoveDown = [this](QObject*) { MoveRow(1); };
  Delegate->OnValuesChanged = [this] { Refresh(); };
  connect(Delegate, &QAbstractItemDelegate::closeEditor, this, [this] { Refresh(); });
  // The selection model comes into being with setModel, so this connection has to follow it;
  // giving the grid another model would need a new connection.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { currentChanged(current); });
  connect(Grid, &QAbstractItemView::pressed, this,
          [this](const QModelIndex& index) { ToggleCheckBox(index.row(), index.column()); });
  connect(btnAcceptActual, &QPushButton::clicked, this, [this] { AcceptActualClick(); });
  connect(btnSelectExpected, &QPushButton::clicked, this, [this] { SelectExpectedClick(); });
  // The Help button and F1 open the window's page.
  SetWindowHelpContext(*this, kHelpContext);
  connect(btnHelp, &QPushButton::clicked, this, [this] { OpenWindowHelp(*this); });

  // Comes last because binding already uses the grid, the model and the delegate.
  bindDevices(nullptr, nullptr);
}

TFormActualExpected::~TFormActualExpected() {
  // The devices outlive the window: none may call back into it.
  watch(fActual, nullptr);
  // When one device stands on both sides, the first call leaves its callback in place because this
  // side still holds it; this second call removes it.
  watch(fExpected, nullptr);
}

// An integer editor copies the handler as it is created, so one already open keeps the handler it
// started with.
void TFormActualExpected::setOnShowError(const TShowError& handler) {
  Delegate->OnShowError = handler;
}

// Built afresh for each operation so that it carries the link's present scope and update object.
// Without a link both keep their defaults.
TActualExpected TFormActualExpected::operations() const {
  TActualExpected ops;
  if (fLink) {
    ops.Scope = fLink->MapScope();
    ops.DeviceUpdate = fLink->DeviceUpdate();
  }
  ops.OnUpdateCellColor = OnUpdateCellColor;
  return ops;
}

void TFormActualExpected::watch(QPointer<TPropDevice>& slot, TPropDevice* device) {
  TPropDevice* old = slot;
  // The slot changes before the test below, which asks whether either side still holds the old
  // device. Binding the same device again therefore keeps its callback.
  slot = device;
  // The device let go stops calling back, unless the window still shows it on the other side.
  if (old && old != fActual && old != fExpected) old->OnVisibleUpdate = nullptr;
  if (!device) return;
  // The callback lives in the device, which may outlast the window, so it holds a guarded pointer
  // rather than a bare this.
  QPointer<TFormActualExpected> self(this);
  device->OnVisibleUpdate = [self](TPropBase*) {
    if (self) self->Model->refreshRows();
  };
}

void TFormActualExpected::commitOpenEditor() {
  // An editor still open writes what it holds before the devices change.
  if (QWidget* editor = Delegate->OpenEditor(); editor && editor->hasFocus()) editor->clearFocus();
}

// The order matters: the open editor is left while the old pair is still bound, then the callbacks
// move, then the model changes, and finally row 0 is selected so that help and editor follow the
// new devices.
void TFormActualExpected::bindDevices(TPropDevice* actual, TPropDevice* expected) {
  commitOpenEditor();
  watch(fActual, actual);
  watch(fExpected, expected);
  Model->setDevices(actual, expected);
  SelectRow(0);
}

// The buttons are set before anything else, so they change even when the device has no properties
// and the earlier pair stays on show. Null unbinds the actual side and keeps the expected one.
void TFormActualExpected::setActual(TPropDevice* Device) {
  TActualExpectedCommands commands;
  if (Device) {
    const TMapLoopScope scope = fLink ? fLink->MapScope() : TMapLoopScope{};
    commands = ActualExpectedCommands(Device, scope.RelModules, scope.RZIModules);
  }
  btnAcceptActual->setEnabled(commands.AcceptActual);
  btnSelectExpected->setEnabled(commands.SelectExpected);
  if (Device) {
    Device->DisableAll();
    if (Device->PropCount() == 0) return;
  }
  bindDevices(Device, fExpected);
}

// Null clears the expected side, while a device without properties is ignored and the former one
// stays.
void TFormActualExpected::setExpected(TPropDevice* Device) {
  if (Device && Device->PropCount() == 0) return;
  bindDevices(fActual, Device);
}

int TFormActualExpected::Row() const { return Model->currentRow(); }

void TFormActualExpected::SelectRow(int row) {
  // A row outside the model, including row 0 of an empty one, only causes a repaint.
  if (row < 0 || row >= Model->rowCount()) {
    Grid->viewport()->update();
    return;
  }
  const QModelIndex target = Model->index(row, TActualExpectedModel::ExpectedColumn);
  // Qt reports a current-cell change only when the index really differs, so the handler is called
  // directly for an unchanged one.
  if (Grid->currentIndex() != target)
    Grid->setCurrentIndex(target);
  else
    currentChanged(target);  // after a rebinding the row current already opens its editor anew
}

void TFormActualExpected::currentChanged(const QModelIndex& current) {
  // Opening an editor can move the current cell and re-enter this method; fSelecting makes such a
  // nested call return at once.
  if (!current.isValid() || fSelecting) return;
  const int row = current.row();
  if (current.column() != TActualExpectedModel::ExpectedColumn) {
    // The row is what is selected; its expected value is where editing happens.
    Grid->setCurrentIndex(Model->index(row, TActualExpectedModel::ExpectedColumn));
    return;
  }
  Model->setCurrentRow(row);
  if (fActual) ShowHelp(fActual->HelpFileName(Model->propName(row)));
  // One editor at a time, over the current row's expected value.
  if (fEditing.isValid() && Grid->isPersistentEditorOpen(fEditing)) {
    // The editor for this cell is already open; reopening it would throw away what is being typed.
    if (fEditing == current) {
      Grid->viewport()->update();
      return;
    }
    Grid->closePersistentEditor(fEditing);
  }
  // Cleared first, so that a row without an editor leaves no stale index behind.
  fEditing = QPersistentModelIndex();
  TPropDevice* expected = Model->Expected();
  if ((Model->flags(current) & Qt::ItemIsEditable) && expected &&
      TActualExpectedDelegate::EditorOf(*expected, Model->propName(row)).editor !=
          TActualExpectedDelegate::Editor::None) {
    fSelecting = true;
    Grid->openPersistentEditor(current);
    fSelecting = false;
    // Asked again because the delegate can still refuse, for example when the stored value makes
    // the editor throw.
    if (Grid->isPersistentEditorOpen(current)) {
      fEditing = current;
      if (QWidget* editor = Grid->indexWidget(current)) editor->setFocus(Qt::OtherFocusReason);
    }
  }
  Grid->viewport()->update();
}

// Steps from the current row and beeps instead of leaving the table: from row 0 a delta of -1
// gives -1, which is refused. Without an actual device it also just beeps.
void TFormActualExpected::MoveRow(int delta) {
  const int row = Row() + delta;
  if (!fActual || row < 0 || row >= Model->rowCount()) {
    prompt().beep();
    return;
  }
  SelectRow(row);
}

// Runs for a press on any cell, so it first filters out cells without a device, a matching
// property, the check-box type or permission to change. The values are written as the texts Yes
// and No; a checked cell becomes No.
void TFormActualExpected::ToggleCheckBox(int row, int column) {
  TPropDevice* device = Model->deviceOf(column);
  const QString propName = Model->propName(row);
  if (!device || propName.isEmpty() || !device->HasProperty(propName) ||
      device->BaseType(propName) != TBaseType::btCheckBox || device->IsDisable(propName))
    return;
  try {
    device->SetPropValue(propName, PropCellChecked(*device, propName) ? QStringLiteral("No")
                                                                      : QStringLiteral("Yes"));
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
  }
  Refresh();
}

void TFormActualExpected::Refresh() {
  Model->refreshRows();
  Grid->viewport()->update();
}

void TFormActualExpected::ShowHelp(const QString& Topic) { FormWebHelp->ShowHelp(Topic); }

void TFormActualExpected::UpdateCellColor(int ShortAddress) {
  if (OnUpdateCellColor) OnUpdateCellColor(ShortAddress);
}

// A failure is shown to the user and goes no further, so the caller cannot tell it from success.
void TFormActualExpected::CleanUpSecondAddress(TAEOperation Operation, TPropDevice* Device) {
  try {
    operations().CleanUpSecondAddress(Operation, Device);
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
  }
}

void TFormActualExpected::AcceptActualClick() {
  if (!fActual || !btnAcceptActual->isEnabled()) return;
  // The operation may cause the device to be deleted; the guarded pointer makes that visible
  // before the pair is bound again.
  QPointer<TPropDevice> actual = fActual;
  try {
    TPropDevice* expected = operations().AcceptActual(actual, fExpected);
    // The map may have bound its cell anew meanwhile; the accepted pair is what is shown.
    if (expected && actual) {
      bindDevices(actual, expected);
    }
  } catch (const std::exception& error) {
    // What was taken until the failure stays taken; the user learns where it stopped.
    prompt().error(ExceptionText(error));
  }
  Refresh();
}

void TFormActualExpected::SelectExpectedClick() {
  if (!fActual || !btnSelectExpected->isEnabled()) return;
  QPointer<TPropDevice> actual = fActual;
  // Taken before the dialog opens, so the choice and the steps after it work with the same scope.
  TActualExpected ops = operations();
  TFormSelectExpected dialog(this);
  dialog.Scope = ops.Scope;
  dialog.ActualDevice = actual;
  // The dialog runs its own event loop, during which the actual device may disappear.
  if (dialog.exec() != QDialog::Accepted || !actual) return;
  try {
    TPropDevice* expected = ops.SelectedExpected(actual);
    // Reconciling precedes the binding, so the window shows the pair as it stands afterwards. If a
    // step throws, the later ones are skipped, yet the final Refresh still runs.
    ops.ReconcileSelection(actual);
    bindDevices(actual, expected);
    // The map pairs its cell anew, so that edits of the chosen device reach it.
    if (fLink) fLink->Reselect();
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
  }
  Refresh();
}
