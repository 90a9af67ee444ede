#pragma once

// The objects an in-place editor edits and the value each had when it was bound. Writes go into
// every bound object; an object that refuses a value gets its own old value back and the others
// keep the new one.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class TPropBase;

using TPropList = QList<TPropBase*>;

class TPropBinding {
 public:
  // Binds one object (nullptr unbinds).
  void bindOne(TPropBase* object, const QString& propName);
  // Binds the caller's list, which must outlive the binding; an empty list unbinds.
  void bindList(const TPropList& objects, const QString& propName);
  void unbind();

  bool isBound() const { return first_ != nullptr; }
  TPropBase* first() const { return first_; }
  const TPropList& objects() const { return *objects_; }
  const QString& propName() const { return propName_; }
  // Each object's value when it was bound, in list order.
  const QStringList& oldValues() const { return oldValues_; }

  // Writes `value` into every bound object. An object that refuses it gets its old value back;
  // when that fails too, the failure is raised once the others are written.
  void commit(const QString& value) const;
  // Writes every object's old value back; failures are ignored.
  void restore() const;
  // Takes every object's present value as its old value (a value stored by Return is no
  // longer undone by Escape).
  void keepPresentValues() { readOldValues(); }

 private:
  void readOldValues();

  TPropBase* first_ = nullptr;
  TPropList ownList_;
  const TPropList* objects_ = &ownList_;
  QString propName_;
  QStringList oldValues_;
};

// An in-place editor on a Qt control: binds to one object or a list, keeps the old values and
// carries the navigation and error events every editor has.
template <class Control>
class TPropBoundEditor : public Control {
 public:
  using TNotify = std::function<void(QObject* sender)>;
  using Control::Control;

  // The first bound object (nullptr: unbound).
  TPropBase* Prop() const { return fBinding.first(); }
  // nullptr unbinds; an object binds it under the current property name.
  void setProp(TPropBase* prop) {
    if (prop && !PropName().isEmpty()) {
      SetProp(prop, PropName());
    } else {
      fBinding.unbind();
      OldValues.clear();
    }
  }
  const QString& PropName() const { return fBinding.propName(); }
  const TPropList& Props() const { return fBinding.objects(); }

  // Binds one object.
  virtual void SetProp(TPropBase* aProp, const QString& aPropName) {
    fBinding.bindOne(aProp, aPropName);
    bound();
  }
  // Binds the caller's list, which must outlive the binding; an empty list unbinds.
  virtual void AddProps(const TPropList& aCompList, const QString& aPropName) {
    fBinding.bindList(aCompList, aPropName);
    bound();
  }

  QString OldValue;       // the value shown at binding
  QStringList OldValues;  // each bound object's value at binding, in list order
  TNotify OnError;
  TNotify OnMoveUp;
  TNotify OnMoveDown;

 protected:
  // Shows the first object's value after binding (called bound only).
  virtual void Bound() = 0;
  // Runs an event handler at the edge of Qt's event loop, which must not see an exception: a
  // failure is logged and reported through OnError.
  template <class Handler>
  void guarded(const char* what, Handler&& handler) {
    try {
      handler();
    } catch (const std::exception& error) {
      qWarning("property editor: %s failed: %s", what, error.what());
      if (OnError) OnError(this);
    }
  }

  TPropBinding fBinding;

 private:
  void bound() {
    OldValues = fBinding.oldValues();
    OldValue.clear();
    if (fBinding.isBound()) Bound();
  }
};
