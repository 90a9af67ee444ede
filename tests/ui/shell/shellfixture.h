#pragma once

// What the shell's window tests share: a prompt that records instead of showing, a script
// that answers the modal windows as they open, and a user list written before the start.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <deque>
#include <functional>

#include "common/modalscript.h"
#include "common/recordingprompt.h"
#include "foundation/files/vexofiles.h"
#include "model/properties/users/users.h"

// Typing and clicking as a user does.
inline void typeInto(QWidget* window, const char* edit, const QString& text) {
  auto* field = window->findChild<QLineEdit*>(QLatin1String(edit));
  ASSERT_TRUE(field) << edit;
  field->clear();
  QTest::keyClicks(field, text);
}

inline void click(QWidget* window, const char* button) {
  auto* target = window->findChild<QAbstractButton*>(QLatin1String(button));
  ASSERT_TRUE(target) << button;
  QTest::mouseClick(target, Qt::LeftButton);
}

// An answer to the logon window: the name and password typed, then OK.
// The texts of a list's top-level rows, in order.
inline QStringList rows(const QTreeWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(0);
  return texts;
}

// Makes the one row whose text is `text` the list's current row.
inline void selectRow(QTreeWidget& list, const QString& text) {
  const auto found = list.findItems(text, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text.toStdString();
  list.setCurrentItem(found.first());
}

inline ModalScript::Answer logOnAs(const QString& name, const QString& password) {
  return [name, password](QDialog* window) {
    typeInto(window, "meUserID", name);
    typeInto(window, "mePassword", password);
    click(window, "BitBtnOk");
  };
}

struct SeedUser {
  QString name;
  QString password;
  TAuthority type = TAuthority::Administrator;
  TNoYes changePassword = TNoYes::No;
};

// Writes the user list of the data folder with these users, in order.
inline void seedUsers(const std::vector<SeedUser>& users) {
  TUsers list;
  list.OpenUser(VexoFiles().UserFileName());
  for (const SeedUser& user : users) {
    list.AddUser(user.type);
    const int number = list.NumUsers() - 1;
    ASSERT_TRUE(list.SetUser(number, QStringLiteral("User_Name"), user.name));
    ASSERT_TRUE(list.SetUser(number, QStringLiteral("Password"), user.password));
    ASSERT_TRUE(list.SetUser(number, QStringLiteral("Change_Password"),
                             enumToStr(user.changePassword)));
  }
}
