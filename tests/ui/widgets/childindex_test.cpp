#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "ui/widgets/childindex.h"

namespace {

QWidget* named(QWidget* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// A tree where names repeat at several depths and with several types: every look-up gives
// what findChild gives, so the index can stand in for it.
TEST(ChildIndex, AnswersEveryNameAsFindChildDoes) {
  QWidget root;
  QWidget* a = named(new QWidget(&root), "a");
  QWidget* b = named(new QWidget(&root), "b");
  named(new QLabel(a), "shared");          // deep in the first child
  named(new QWidget(b), "shared");         // deep in the second
  named(new QWidget(&root), "shared");     // a direct child, made last: findChild takes it
  QWidget* inner = named(new QWidget(a), "inner");
  named(new QLabel(inner), "label");       // deeper, but under the first child: taken...
  named(new QWidget(b), "label");          // ...before this shallower one under the second
  named(new QWidget(inner), "solo");
  new QWidget(&root);                      // unnamed

  const TChildIndex index(&root);
  for (const char* name : {"a", "b", "shared", "inner", "label", "solo", "missing"}) {
    const QString text = QLatin1String(name);
    EXPECT_EQ(index.find<QWidget*>(text), root.findChild<QWidget*>(text)) << name;
    EXPECT_EQ(index.find<QLabel*>(text), root.findChild<QLabel*>(text)) << name;
    EXPECT_EQ(index.find<QObject*>(text), root.findChild<QObject*>(text)) << name;
  }
  // The cases the table is there for: a direct child before deeper ones made earlier, and
  // the type passing over a first match.
  EXPECT_EQ(index.find<QWidget*>("shared")->parent(), &root);
  EXPECT_EQ(index.find<QLabel*>("shared")->parent(), a);
}

// A control deleted after the index was made is no longer found (rather than handed out as a
// dangling pointer); a later one of the same name still is.
TEST(ChildIndex, ForgetsAnObjectDeletedAfterIt) {
  QWidget root;
  QWidget* first = named(new QWidget(&root), "twice");
  QLabel* second = static_cast<QLabel*>(named(new QLabel(&root), "twice"));
  const TChildIndex index(&root);
  delete first;
  EXPECT_EQ(index.find<QWidget*>("twice"), second);
  delete second;
  EXPECT_EQ(index.find<QWidget*>("twice"), nullptr);
}

}  // namespace
