#pragma once

// A frame of in-place editors for a value spread over several properties. It passes the
// editors' binding on: writing Prop binds one object, AddProps the caller's list.

#include <QFontMetrics>
#include <QFrame>
#include <QString>
#include <array>
#include <functional>

#include "ui/widgets/propeditor.h"

using TOnValidate = std::function<bool(QObject* sender)>;
using TIsDuplicate = std::function<bool(QObject* sender)>;

// An IP address or subnet mask held in four integer properties named by the host.
class TPropFrameIP : public QFrame {
 public:
  // The width of one field in a font (three of the widest digits and the box's margins, at
  // least the coder fields' width), and of the four fields with the dots between them.
  static int FieldWidth(const QFontMetrics& metrics);
  static int FramedWidth(const QFontMetrics& metrics);

  explicit TPropFrameIP(QWidget* parent = nullptr);
  ~TPropFrameIP() override;

  TPropBase* Prop() const { return fProp; }
  void setProp(TPropBase* prop);
  void AddProps(const TPropList& aCompList, const QString& aPropName);
  // Leaving the frame: OnValidate refusing the four octets shows "Invalid Subnet Mask" and
  // restores them all; an address IsDuplicate finds taken is warned about and kept.
  virtual void HandleExit(QObject* sender);
  static constexpr const char* kDuplicateAddress =
      "This IP address is already used by another IP account.";

  // The field under the frame's x coordinate, or the nearest one.
  TPropIntegerEditor* FieldAt(int x) const;

  std::array<TPropIntegerEditor*, 4> edCoders{};
  QString PropName1, PropName2, PropName3, PropName4;
  TEditorNotify OnMoveUp;
  TEditorNotify OnMoveDown;
  TOnValidate OnValidate;
  // Attached by hosts that test for duplicate addresses; asked when the frame is left.
  TIsDuplicate IsDuplicate;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  std::array<QString, 4> propNames() const;
  void focusChanged(QWidget* old, QWidget* now);

  std::array<QWidget*, 3> fDots{};
  TPropBase* fProp = nullptr;
  const TPropList* fProps = nullptr;
  QMetaObject::Connection fFocusWatch;
};

// The IP reporting accounts 1 to 8 of an event notification: eight toggle buttons and the
// property IP_Account as text, kept canonical: the pressed numbers ascending, separated by
