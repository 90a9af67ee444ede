#pragma once

// Property objects and a window for the editor tests.

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <QWidget>
#include <functional>

#include "model/properties/propbase.h"

// One row of each editor kind, with limits and messages:
//   Port      integer 1..1000, 2 to 4 digits
//   Code      hexadecimal, exactly 4 characters
//   Area      hexadecimal with Z
//   Item_Name a name
//   Comment   a comment captioned "Site Notes"
//   CID       a three-digit code 100..899; "666" is a duplicate
//   Coder1-4  0..99; IP1-4 0..255; IP_Account the accounts text
class TPropEditorTestItem : public TPropBase {
 public:
  using TPropBase::TPropBase;
  // clang-format off
  QUENBY_PROPERTIES(TPropEditorTestItem, TPropBase,
                    (QString, Description),
                    (int, Port),
                    (QString, Code),
                    (QString, Area),
                    (QString, Item_Name),
                    (QString, Comment),
                    (QString, CID),
                    (QString, Dial),
                    (int, Coder1), (int, Coder2), (int, Coder3), (int, Coder4),
                    (int, IP1), (int, IP2), (int, IP3), (int, IP4),
                    (QString, IP_Account))
  // clang-format on
  QUENBY_DECLARES_META(TPropEditorTestItem)

  bool CheckDuplicate(const QString& propName) override;
  bool IsDuplicate(const QString& propName, const QString& value) override;
};

// An owner keeping the written texts, which refuses the values `refuses` names.
class TestDocument : public TPropOwner {
 public:
  QString GetProperty(TPropBase*, const QString& propName) override {
    return stored.value(propName);
  }
  bool SetProperty(TPropBase*, const QString& propName, const QString& propValue) override {
    writes << propValue;
    if (refuses && refuses(propValue)) throw QuenbyError(QStringLiteral("Value refused"));
    stored[propName] = propValue;
    return true;
  }

  QMap<QString, QString> stored;
  QStringList writes;
  std::function<bool(const QString&)> refuses;
};

// A shown, active window holding the widget under test and a box to move the focus to.
class TestWindow {
 public:
  TestWindow() {
    elsewhere = new QLineEdit(&window);
    elsewhere->setGeometry(0, 60, 150, 20);
    window.resize(400, 100);
  }
  // Shows the window with `widget` (a child of window) focused.
  bool open(QWidget* widget) {
    widget->move(0, 0);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    widget->setFocus();
    return true;
  }
  void leave() { elsewhere->setFocus(); }

  QWidget window;
  QLineEdit* elsewhere;
};
