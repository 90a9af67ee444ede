#pragma once

// TFormEventNotification, the grid of event notifications: one row per event and one column
// per setting of the notifications of one or more objects (devices, zones, correlation groups,
// system events). Every bound list adds its notification of the current row to the in-place
// editor over the current cell, so one edit reaches the same notification of every object.
// Settings marked with a warning (the multi-select dialog marks those that differ between
// the objects merged) are drawn in yellow until the user selects their cell.
//
// The window does not own the lists it shows; its owner keeps them alive while bound.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "ui/widgets/propbinding.h"
#include "ui/widgets/panelobjectsnotice.h"

class TMavroColorStringGrid;
class TPropCIDEditor;
class TPropEnumEditor;
class TPropFrameCoder;
class TPropFrameIPAccounts;
class TPropHexEditor;
class TPropIntegerEditor;
class TPropNotification;
class TPropStringEditor;
class TPropVexoNotifications;

using TNotificationList = QList<TPropNotification*>;
// Receives the help topic of a selected cell.
using THelpUpdateNotifyEvent = std::function<void(QObject* sender, const QString& HelpFileName)>;

// The notifications of an object, in its order.
TNotificationList NotificationsOf(const TPropVexoNotifications& owner);

class TFormEventNotification : public QWidget {
 public:
  explicit TFormEventNotification(QWidget* parent = nullptr);
  ~TFormEventNotification() override;

  static constexpr int kDefaultRowHeight = 20;
  // The brush of a setting that carries its warning mark.
  static QColor WarningColor();

  // Binds one more list; the first list bound after Clear chooses the columns.
  void AddProps(const TNotificationList& aNotifications);
  // Hides the editors and unbinds every list; the caption row stays.
  void Clear();
  // The first list bound since the last Clear; empty when there is none.
  TNotificationList GetNotificationsList() const { return fPropNotifications; }
  // The property shown in column Idx.
  QString GetPropName(int Idx) const;
  // The lists bound, in the order they were added.
  const QList<TNotificationList>& BoundLists() const { return fProps; }
  // Reads every shown value again and repaints.
  void Repaint();
  void HideEditors();
  // The editor open over the current cell; nullptr when none is.
  QWidget* OpenEditor() const;

  // The prefix of the help page of an event row, which an owner may set before AddProps. The
  // pages of the notification kinds are one set for every window that lists notifications
  // (devices, zones, groups, system events): without a prefix an event row names no page.
  QString HelpPrefix = QStringLiteral("System_Event");
  THelpUpdateNotifyEvent fOnHelpUpdateNotifyEvent;

  TMavroColorStringGrid* sgEventNotification;
  TPropStringEditor* fPropStringEditor;
  TPropIntegerEditor* fPropIntegerEditor;
  TPropHexEditor* fPropHexEditor;
  TPropEnumEditor* fPropEnumEditor;
  TPropCIDEditor* fPropCIDEditor;
  TPropFrameCoder* fPropFrameCoder;
  TPropFrameIPAccounts* fPropIPAddressSelector;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool hasRows() const { return !fPropNotifications.isEmpty(); }
  void setUpColumns();
  void sizeColumns();
  // The texts of the cells from the first list.
  void fillCells();
  QString cellText(int col, int row) const;
  void selectCell(int col, int row);
  // Gathers the current row's notification of every bound list into fNotifications.
  void CurrentRowNotifications(int row);
  void ShowCellEditor(const QString& propName, int col, int row);
  void placeEditor(QWidget* editor, int col, int row, int width, int height);
  void showHelp(int col, int row);
  void keepInsideParent();

  TPropNotification* fProp = nullptr;
  QList<TNotificationList> fProps;
  TNotificationList fPropNotifications;
  TPropList fNotifications;
  QList<QWidget*> fEditors;
  bool fFilling = false;
  // The panel's objects about to go: an open editor writes its value and the grid lets go of
  // every list (the notifications it shows belong to the panel shown).
  PanelObjectsNotice::Listener fPanelObjectsGo{[this](const TPanelBase*) {
    if (!fProps.isEmpty() || fProp) Clear();
  }};
};
