#pragma once

// TFormObjectInspector, the property sheet through which every configurable item is edited.
//
// It shows one property object, or several of one class, as rows of caption and value
// without knowing their classes: the rows, captions, value texts, read-only rows, editor kinds,
// limits and error texts all come from the metadata of the first object, and values are read
// and written by name. Selecting a row opens one in-place editor over its value cell; the
// editor writes into every object on the sheet. Several objects show only the rows they all
// have; the rows hidden for that are shown again in the first object when the sheet is next
// bound. Below the rows a help pane shows the help topic of the selected row.
//
// The main window keeps one inspector for the program's run; the loop configuration form and
// the user manager embed their own.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "model/properties/propmeta.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/panelobjectsnotice.h"
#include "ui/widgets/propframeip.h"
#include "ui/widgets/webhelpform.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QToolButton;
class TControlObj;
class TPropBase;
class TPropDatePicker;
class TPropEnumEditor;
class TPropFrameCoder;
class TPropPhoneEditor;
class TPropSheetModel;
class TPropSheetView;
class TPropTimePicker;
class TVexoPanel;

// Lets the owner veto focusing an editor (aFocus in and out).
using TCanFocus = std::function<void(QObject* sender, bool& aFocus)>;

class TFormObjectInspector : public QWidget {
 public:
  explicit TFormObjectInspector(QWidget* parent = nullptr);
  ~TFormObjectInspector() override;

  // ---- The objects on the sheet ----
  TPropBase* Prop() const { return fProp; }
  // Binds one object, or empties the sheet with nullptr; rows hidden for an earlier second
  // object are shown again and marked controls get their colours back.
  void setProp(TPropBase* prop);
  // Adds an object for common editing; false (nothing changed) for an object whose component
  // name is already listed or, unless AllowSameClass, of another class than the first.
  bool AddProp(TPropBase* aProp);
  // Every object on the sheet, first object first; the editors keep a reference to this list.
  const TPropList& Props() const { return fProps; }
  // The rows: the first object's visible properties, 0 without an object.
  int PropCount() const;
  // The name of row Idx.
  QString GetPropName(int Idx) const;
  int Row() const;
  // Makes a row current and opens its editor (the focus stays where it is).
  void setRow(int row);

  // ---- Marked controls ----
  // Paints a control red while its object is shown (only while NoError); LEDs placed directly
  // on it take its colour as their border.
  void setControl(QWidget* control);
  // Gives every marked control its colour back and forgets the marks.
  void RestoreControlColors();

  // ---- Operations ----
  // The exit checks of the open text editors; the result is NoError.
  bool ValidateValues();
  // Reads every value again and opens the current row's editor again (when visible).
  void Refresh();
  // Shows a help topic in the help window and in the status bar.
  void ShowHelp(const QString& HelpTopic);
  void ShowHelpPanel(bool ShowIt);
  void ShowPanelObjectInspector(bool ShowIt);
  void HideObjectDescriptor();
  // Every row read-only while set: no editor opens and no check box toggles. For an object
  // that must not change for a while (its values are being replaced from elsewhere).
  void setReadOnly(bool readOnly);
  bool ReadOnly() const { return fReadOnly; }
  // Shows or hides all fourteen editors and frames; the button is always hidden.
  void ShowEditors(bool ShowIt);
  // Every editor's Up and Down move the sheet's row.
  void EditorProcessArrowKey();
  void ProcessOnMoveUp(QObject* Sender);
  void ProcessOnMoveDown(QObject* Sender);
  // The port conflict of an IP account's TCP_IP_Port row: 0, 1 (the panel's port) or 2 (another
  // account's port).
  int ProcessIsDuplicatePort(QObject* Sender);
  // The subnet-mask test of the IP frame's four octets.
  bool ProcessOnValidate(QObject* Sender);
  // Whether the IP frame's account has the address of another account of the panel.
  bool ProcessIsDuplicate(QObject* Sender);
  // The window's own focus test for editors: true only while the sheet opens an editor on a
  // user's selection, as the owner's OnCanFocus allows.
  bool CanFocus();
  // A user's selection of a row: hides the editors and opens the row's editor, or none for a
  // read-only row.
  void DrawGridPropValueSelectCell(int row);
  // Navigation keys of the whole window; key 0 when consumed.
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

  // ---- Help window ----
  // The docking event of the help window: a floating window over the inspector is docked into
  // the help panel; one elsewhere is offered to the owner through OnDock.
  void ProcessHelpDock(QWidget* Control, bool& Docked);
  // Floats the help window out at the place of the help panel (when CanFloatHelp).
  void FloatHelp();

  // ---- Settings and events ----
  void setOnShowError(const TShowError& handler);
  TCanFocus OnCanFocus;
  // Lets the owner dock the help window when it is not docked in the inspector.
  TDock OnDock;
  TOnExitName OnExitName;
  // Runs for each object put on the sheet, before its rows show: the owner makes the rows
  // read-only where its user may change nothing.
  std::function<void(TPropBase*)> OnBind;
  bool CanFloatHelp = true;
  TVexoPanel* VexoPanel = nullptr;
  bool NoError = true;
  bool AllowSameClass = false;
  // Passwords always show masked; with this set, a password row's button shows the current
  // row's password in clear until the row is left (the user may read passwords).
  bool CanRevealSecrets = false;
  // Shows (true) or masks again the password of the current row; only with CanRevealSecrets.
  void RevealSecret(bool reveal);

  // ---- Controls ----
  QFrame* PnlObjectInspector;
  QComboBox* cbObjectDesc;
  QWidget* pnlObjectDesc;
  QSplitter* SplitterHelp;
  QWidget* pnlDescValue;
  TPropSheetView* GridProps;  // the caption and value columns of the sheet
  QScrollBar* ScrollBar;
  QPushButton* ButtonInvoke;
  QWidget* pnlHelpBox;  // the help caption bar above the help panel
  QFrame* pnlHelpDesc;
  QLabel* lblAdvisor;
  QToolButton* sbMinimize;
  QToolButton* sbMaxRestore;
  QWidget* pnlHelp;
  QStatusBar* StatusBar;
  // The embedded help window, owned by the inspector.
  TFormWebHelp* FormWebHelp;

  // The in-place editors, one of each kind, children of the sheet and hidden until a row
  // needs them.
  TPropStringEditor* fPropStringEditor;
  TPropSerialNumberEditor* fPropSerialNumberEditor;
  TPropNameEditor* fPropNameEditor;
  TPropIntegerEditor* fPropIntegerEditor;
  TPropHexEditor* fPropHexEditor;
  TPropEnumEditor* fPropEnumEditor;
  TPropPhoneEditor* fPropPhoneEditor;
  TPropModemPhoneEditor* fPropModemPhoneEditor;
  TPropMemoEditor* fPropMemoEditor;
  TPropCIDEditor* fPropCIDEditor;
  TPropFrameCoder* fPropFrameCoder;
  TPropFrameIP* fPropFrameIP;
  TPropDatePicker* fPropDatePicker;
  TPropTimePicker* fPropTimePicker;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  // Which control a row opens and with which button.
  enum class Editor;
  enum class Button { None, Dots, Center, Reveal };
  struct RowEditor;
  static RowEditor rowEditorOf(TPropBase& first, const QString& propName);

  std::vector<QWidget*> editors() const;
  void DetachEditors();
  void HideUncommonRows(TPropBase* obj);
  void ShowHiddenRows();
  void ProcessVisibleUpdate();
  // The object on the sheet showed or hid rows.
  void visibleUpdateArrived();
  void settleShownRows();
  void UpdateLayout();
  void AdjustColumns();
  void ReplaceEditor();
  // Hides the editors, makes the row current in the sheet and the scroll bar, shows its help
  // and opens its editor unless it is read-only; `focus` for a user's selection.
  void selectRow(int row, bool focus);
  void ChooseRowEditor(int row);
  void PlaceEditor(QWidget* editor, Button button);
  void focusIfAllowed(QWidget* control);
  void CenterText();
  void ShowDaylightSavingDialog();
  void ButtonInvokeClick();
  void cellPressed(int row, int column, QPoint at);
  void ToggleCheckBox(int row);
  void ScrollBarChange(int position);
  void addCaption(TPropBase* object);
  void bindFirst(TPropBase* prop);
  void clearSheet();
  // An object on the sheet is being destroyed: the sheet lets go of every object.
  void objectGone(QObject* gone);
  // Another window took over while an editor had the focus.
  void deactivated();
  void watchObject(TPropBase* object);
  void setRowCount(int rows);
  // Puts the help window into the help panel.
  void dockHelp();
  // The sheet takes `share` of the height (1: all but the help caption bar).
  void giveSheet(double share);

  TPropBase* fProp = nullptr;
  TPropList fProps;
  QStringList fHidden;
  std::vector<std::unique_ptr<TControlObj>> fControls;
  std::vector<QMetaObject::Connection> fWatches;
  TPropSheetModel* fModel;
  TShowError fOnShowError;
  Button fButton = Button::None;
  QWidget* fOpenEditor = nullptr;      // the editor placed over the current row
  std::function<void()> fInvoke;       // what ButtonInvoke runs for the current row
  QString fRowName;                    // the property of the current row
  bool fValidating = false;
  bool fFocus = false;
  bool fReadOnly = false;
  // The row cannot be changed: read-only by its object or by the whole sheet.
  bool rowLocked(const QString& propName) const;
  bool fHelpDocked = false;
  bool fVisibleUpdateQueued = false;
  // Whether the sheet shows objects of `panel` (nullptr: of any panel).
  bool HoldsObjectsOf(const TPanelBase* panel) const;
  // The panel's objects about to go: an open editor writes its value and the sheet lets go of
  // every object (they are the shown panel's, or its project's, which go with it).
  // Another panel's objects going (a rename reopens the read and diagnostic companions of the
  // panel shown) leave the sheet as it is.
  PanelObjectsNotice::Listener fPanelObjectsGo{[this](const TPanelBase* panel) {
    if (!HoldsObjectsOf(panel)) return;
    if (fProp || !fProps.isEmpty()) setProp(nullptr);
    VexoPanel = nullptr;
  }};
};

// The main window's inspector: it shows the help topics of the windows that have no sheet of
// their own (the notification grids of the relation editors and of the multi-select dialog).
// Set by the main window; nullptr while there is none.
TFormObjectInspector* MainObjectInspector();
void setMainObjectInspector(TFormObjectInspector* inspector);
