#pragma once

// Opening a relation editor on a panel as the main window does, and reading its lists.

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "model/panels/vexo/vexopanel.h"

template <class Form>
std::unique_ptr<Form> OpenRelationForm(TVexoPanel& panel, TAuthority user) {
  auto form = std::make_unique<Form>();
  form->setVexoPanel(&panel);
  form->UserType = user;
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  return form;
}

// The texts of one column, row by row.
inline QStringList ListTexts(QTreeWidget* list, int column) {
  QStringList result;
  for (int i = 0; i < list->topLevelItemCount(); ++i) result << list->topLevelItem(i)->text(column);
  return result;
}
