#pragma once

// Property objects and a shown inspector for the object inspector's tests.

#include <QMap>
#include <QStringList>
#include <QTest>
#include <functional>

#include "common/recordingprompt.h"
#include "model/properties/propbase.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/editors/propsheetview.h"

// One row of every editor kind, in the order of the kinds (Coder2-4, IP2-4 and Mask2-4 hidden:
// their frames edit them from the first row).
class TInspectorTestItem : public TPropBase {
 public:
  using TPropBase::TPropBase;
  // clang-format off
  QUENBY_PROPERTIES(TInspectorTestItem, TPropBase,
                    (QString, Description),
                    (int, Count),
                    (TNoYes, Enabled),
                    (QString, Notes),
                    (QString, Phone),
                    (QString, Dial),
                    (QString, Code),
                    (QString, Installed),
                    (QString, Start_Time),
                    (int, Coder1), (int, Coder2), (int, Coder3), (int, Coder4),
                    (int, IP1), (int, IP2), (int, IP3), (int, IP4),
                    (int, Mask1), (int, Mask2), (int, Mask3), (int, Mask4),
                    (QString, Groups),
                    (QString, Area),
                    (QString, CID),
                    (QString, Banner),
                    (QString, DST),
                    (QString, Armed),
                    (QString, Item_Name),
                    (QString, Serial_Number),
                    (QString, Address))
  // clang-format on
  QUENBY_DECLARES_META(TInspectorTestItem)
};

// The same rows in another class.
class TInspectorOtherItem : public TInspectorTestItem {
 public:
  using TInspectorTestItem::TInspectorTestItem;
  QUENBY_PROPERTIES(TInspectorOtherItem, TInspectorTestItem)
  QUENBY_DECLARES_META(TInspectorOtherItem)
};

// An owner keeping the written texts; it refuses the values `refuses` names.
class InspectorDocument : public TPropOwner {
 public:
  QString GetProperty(TPropBase*, const QString& propName) override {
    return stored.value(propName);
  }
  bool SetProperty(TPropBase*, const QString& propName, const QString& propValue) override {
    if (refuses && refuses(propValue)) throw QuenbyError(QStringLiteral("Value refused"));
    stored[propName] = propValue;
    return true;
  }

  QMap<QString, QString> stored;
  std::function<bool(const QString&)> refuses;
};

// A shown inspector, its beeps and messages, and two objects of the test class.
struct InspectorSheet {
  InspectorSheet() {
    first.setObjectName("Item_A");
    second.setObjectName("Item_B");
    first.ConnectOwner(&firstDocument);
    second.ConnectOwner(&secondDocument);
    inspector.resize(320, 700);
    inspector.EditorProcessArrowKey();
  }
  // Shows the inspector and waits until it is the active window.
  bool show() {
    inspector.show();
    inspector.activateWindow();
    return QTest::qWaitForWindowActive(&inspector);
  }
  // The row of a property on the sheet, -1 when it is not shown.
  int rowOf(const QString& propName) const {
    for (int row = 0; row < inspector.PropCount(); ++row)
      if (inspector.GetPropName(row) == propName) return row;
    return -1;
  }
  // The centre of a cell of the sheet, in the sheet's viewport.
  QPoint cellCentre(int row, int column) const {
    return inspector.GridProps->visualRect(inspector.GridProps->model()->index(row, column))
        .center();
  }
  void click(int row, int column) {
    QTest::mouseClick(inspector.GridProps->viewport(), Qt::LeftButton, {},
                      cellCentre(row, column));
  }
  QString cellText(int row) const {
    return inspector.GridProps->model()->index(row, 1).data().toString();
  }

  PromptRecorder prompt;
  InspectorDocument firstDocument, secondDocument;
  TInspectorTestItem first, second;
  TFormObjectInspector inspector;
};
