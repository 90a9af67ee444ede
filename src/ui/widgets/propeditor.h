#pragma once

// In-place editors of property values: single-line edit boxes that show one property of one or
// several property objects, filter the keys typed, write the text into every bound object as
// it is typed and check it when the user leaves the box.
//
// Binding reads each object's value once (OldValues); every later restore goes back to those
// values, whatever was written while typing. An object that refuses a value gets its own old
// value back at once and the others keep the new one. Checks on leaving (length, range,
// duplicates, validity) use the limits and error texts of the first object and restore every
// object when they fail. Escape takes the value back to that of binding time and goes no
// further: it never closes the window around the box.
//
// The box's key, focus, change and mouse events are routed through replaceable handlers
// (OnKeyDown, OnKeyPress, OnKeyUp, OnEnter, OnExit, OnChange, OnMouseDown), which the
// constructor points at the editor's own Handle* functions; the frames re-wire them to
// coordinate several boxes. Beeps and message boxes go through prompt().

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/properties/propmeta.h"

class TPropBase;

using TPropList = QList<TPropBase*>;

// Receives the error text of an editor.
using TShowError = std::function<void(QObject* sender, const QString& text)>;
// Asked when a name was changed: true accepts the rename. Both names may be changed.
using TOnExitName = std::function<bool(QString& oldName, QString& newName)>;
// 0: no conflict; 1: the panel's own port; 2: the port of another IP account.
using TIsDuplicatePort = std::function<int(QObject* sender)>;
using TEditorNotify = std::function<void(QObject* sender)>;
// Key codes are Qt::Key values; setting the key to 0 ends its handling.
using TEditorKeyEvent =
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
// The character typed; setting it to a null QChar swallows it, another character replaces it.
using TEditorKeyPress = std::function<void(QObject* sender, QChar& key)>;

// Up and Down ask the host to move a row up or down (each only when assigned).
void MoveOnArrowKey(int key, QObject* sender, const TEditorNotify& onMoveUp,
                    const TEditorNotify& onMoveDown);

class TPropBaseEditor : public QLineEdit {
 public:
  // Control characters the key filters name: Backspace, Ctrl+C, Ctrl+V, Enter.
  static constexpr char16_t kBackspace = 8;
  static constexpr char16_t kCopy = 3;
  static constexpr char16_t kPaste = 22;
  static constexpr char16_t kEnter = 13;
  static constexpr char16_t kSelectAll = 1;

  explicit TPropBaseEditor(QWidget* parent = nullptr);

  // The first bound object (nullptr: unbound).
  TPropBase* Prop() const { return fProp; }
  // With nullptr the editor is unbound and its exit processing removed; with an object, as
  // SetProp with the current property name (unbound while it has none).
  void setProp(TPropBase* prop);
  // The bound objects: the editor's own one-object list, or the caller's list.
  const TPropList& Props() const { return *fProps; }
  const QString& PropName() const { return fPropName; }

  // Attaches (true) or removes (false) HandleExit as the exit handler.
  bool AllowOnExitProcessing() const { return static_cast<bool>(OnExit); }
  void setAllowOnExitProcessing(bool allow);

  // Binds one object.
  virtual void SetProp(TPropBase* aProp, const QString& aPropName);
  // Binds the objects of the caller's list, which must outlive the binding; later changes of
  // the list are seen. An empty list leaves the editor unbound.
  virtual void AddProps(const TPropList& aCompList, const QString& aPropName);
  // Writes the value into the edited property of every bound object. An object that refuses
  // it gets its own old value back and the others go on; an object that refuses its old value
  // too is reported once, through OnShowError, after the others are written.
  virtual void CommitValue(const QString& aPropName, const QString& aValue);
  // Writes every object's old value back (failures ignored) and shows the first one.
  void RestoreOldValues();
  // The length test against the first object's limits; beeps and, with showErr, reports.
  virtual bool ValidateLength(bool showErr);
  // Reports the first object's message of that kind, restores every object and takes the
  // focus.
  void ShowError(TErrorType aErrorType);

  virtual void HandleKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
  virtual void HandleKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift);
  virtual void HandleKeyPress(QObject* sender, QChar& key);
  virtual void HandleEnter(QObject* sender);
  virtual void HandleExit(QObject* sender);

  QString OldValue;       // the text shown at binding
  QStringList OldValues;  // each bound object's value at binding, in list order

  TEditorNotify OnError;
  TEditorNotify OnMoveUp;
  TEditorNotify OnMoveDown;
  TEditorNotify OnMoveLeft;
  TEditorNotify OnMoveRight;
  TShowError OnShowError;

  // The box's own events.
  TEditorKeyEvent OnKeyDown;
  TEditorKeyEvent OnKeyUp;
  TEditorKeyPress OnKeyPress;
  TEditorNotify OnEnter;
  TEditorNotify OnExit;
  TEditorNotify OnChange;
  TEditorNotify OnMouseDown;

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

  bool isBound() const { return fProp != nullptr; }
  // The text committed; failures ignored.
  void commitText();
  // The text of binding time back, committed, caret at the end.
  void revertToOldValue();
  // Return: the value is checked as on leaving the box, and once stored it is what Escape
  // goes back to.
  void keepReturnedValue();
  QString DefaultErrorText(TErrorType aErrorType) const;
  void focusQuietly();
  static void beep();

  bool fShowErr = false;

 private:
  void readOldValues();
  void unbind();
  void bindList(const TPropList* list, TPropBase* first, const QString& aPropName);

  TPropBase* fProp = nullptr;
  TPropList fOwnList;
  const TPropList* fProps = &fOwnList;
  QString fPropName;
};

// Plain text: every key accepted, committed at each key release and on leaving.
class TPropStringEditor : public TPropBaseEditor {
 public:
  using TPropBaseEditor::TPropBaseEditor;
  void HandleKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleEnter(QObject* sender) override;
  void HandleExit(QObject* sender) override;
};

// A device's ten-digit serial number; leaving it checks the check digit, the family and
// duplicates.
class TPropSerialNumberEditor : public TPropStringEditor {
 public:
  using TPropStringEditor::TPropStringEditor;
  void HandleKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleKeyPress(QObject* sender, QChar& key) override;
  void HandleExit(QObject* sender) override;
};

// A modem's dialling string: digits, "#", "*" and ",". Anything else typed stays in the box,
// marked, and is never stored: leaving the box with it says which characters were refused and
// keeps the text as typed for correcting, while the number stored stays the one of binding time.
// The text stays, bound again to the same number, until it is corrected or undone (Esc).
class TPropModemPhoneEditor : public TPropStringEditor {
 public:
  using TPropStringEditor::TPropStringEditor;
  void HandleKeyPress(QObject* sender, QChar& key) override;
  void HandleKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleExit(QObject* sender) override;
  void SetProp(TPropBase* aProp, const QString& aPropName) override;
  void AddProps(const TPropList& aCompList, const QString& aPropName) override;

  // The characters of `text` a modem cannot dial, each once, in the order typed.
  static QString RefusedCharacters(const QString& text);
  // The box was left with refused characters that are not corrected yet.
  bool HoldsRefusedText() const { return !fRefusedText.isEmpty(); }

 private:
  // Marks the box while its text holds refused characters.
  void markRefused(const QString& refused);
  // The refused text the user was last told about: leaving the box again with it unchanged
  // (the message box taking the window away leaves it too) tells nothing more.
  QString fToldText;
  // The refused text kept for the number it was typed over (object and property).
  QString fRefusedText;
  // Held so that it reads nullptr once the object is freed: an object made later at its
  // address is another number.
  QPointer<const TPropBase> fRefusedProp;
  QString fRefusedPropName;
  // Puts the kept refused text back when bound again to its number; forgets it otherwise.
  void keepRefusedText();
};

// A name: a blank becomes "_", punctuation is dropped; leaving it asks the host to rename.
// The name typed reaches the object only once the host has agreed to the rename: a name
// refused, or still being typed, is in no document that something else may save meanwhile.
class TPropNameEditor : public TPropStringEditor {
 public:
  using TPropStringEditor::TPropStringEditor;
  void HandleKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleKeyPress(QObject* sender, QChar& key) override;
  void HandleExit(QObject* sender) override;

  TOnExitName OnExitName;

 private:
  // Set while the host is asked: the box it may show takes the focus, and leaving the editor
  // that way is no second rename.
  bool fRenaming = false;
};

// A decimal number; leaving it checks range, length and, for ports, conflicts.
class TPropIntegerEditor : public TPropStringEditor {
 public:
  using TPropStringEditor::TPropStringEditor;
  void HandleKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleKeyPress(QObject* sender, QChar& key) override;
  void HandleExit(QObject* sender) override;

  TIsDuplicatePort IsDupPort;
};

// Hexadecimal digits (upper case), with ZoneType also "Z"; a value must have exactly its
// maximum length.
class TPropHexEditor : public TPropStringEditor {
 public:
  using TPropStringEditor::TPropStringEditor;
  void HandleKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleKeyPress(QObject* sender, QChar& key) override;
  void HandleExit(QObject* sender) override;

  bool ZoneType = false;
};

// A comment: the box is read-only and shows "(Memo)"; a double click edits the text in the
// comment dialog, whose lines are stored each followed by the literal text "&#13;&#10;".
class TPropMemoEditor : public TPropBaseEditor {
 public:
  explicit TPropMemoEditor(QWidget* parent = nullptr);
  // The double-click action: the comment dialog over the first object's value; OK commits.
  void EditInDialog();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A Contact ID code: digits committed as typed while the text passes length, range and
// duplicate tests.
class TPropCIDEditor : public TPropBaseEditor {
 public:
  using TPropBaseEditor::TPropBaseEditor;
  void HandleKeyUp(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;
  void HandleKeyPress(QObject* sender, QChar& key) override;
  void HandleExit(QObject* sender) override;
  bool ValidateLength(bool showErr) override;
};

// The texts of a comment as stored ("&#13;&#10;" after every line) and as lines.
QString MemoLinesToValue(const QStringList& lines);
QStringList MemoValueToLines(const QString& value);
