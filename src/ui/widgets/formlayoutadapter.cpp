/*
 * Carries window layouts between live widgets and the plain records that LoadFormLayout and
 * SaveFormLayout work on. Saving captures the window and hands over the records; loading captures
 * it too, lets LoadFormLayout work on that capture and applies the result. Controls are matched by
 * object name alone, so a renamed control loses its saved state.
 */
#include "ui/widgets/formlayoutadapter.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include "foundation/common/prompt.h"
#include "foundation/quenbyerror.h"

namespace {

// The named controls whose state is kept, in the window's order.
std::vector<TLayoutControl> captureChildren(QWidget* form) {
  std::vector<TLayoutControl> children;
  // The search goes through all levels, so a combo box deep inside a splitter still gets a record
  // of its own in this flat list.
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty()) continue;
    TLayoutControl c;
    c.Name = widget->objectName();
    c.Windowed = false;  // each record stands alone: no walking into children
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      c.Kind = TLayoutKind::ComboBox;
      c.ItemIndex = combo->currentIndex();
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      c.Kind = TLayoutKind::PageControl;
      c.ActivePage = tabs->currentIndex();
      c.PageCount = tabs->count();
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
      c.Kind = TLayoutKind::ListView;
      c.ColumnLayout = !list->isHeaderHidden();
      for (int column = 0; column < list->columnCount(); ++column)
        c.ColWidths << list->columnWidth(column);
    } else if (auto* splitter = qobject_cast<QSplitter*>(widget)) {
      // A splitter keeps the sizes of its named parts as the bounds of aligned children.
      c.Windowed = true;
      TLayoutControl bar;
      // The bar is named after its splitter: "Main" gives "MainBar". It has no bounds, and
      // ApplyFormLayout sizes only the aligned parts that follow.
      bar.Name = c.Name + QStringLiteral("Bar");
      bar.Kind = TLayoutKind::Splitter;
      bar.Windowed = false;
      c.Children.push_back(bar);
      for (int i = 0; i < splitter->count(); ++i) {
        QWidget* part = splitter->widget(i);
        // Parts are found again by name, so an unnamed one could not be restored.
        if (part->objectName().isEmpty()) continue;
        TLayoutControl p;
        p.Name = part->objectName();
        p.Aligned = true;
        p.Windowed = true;
        p.Top = part->y();
        p.Left = part->x();
        p.Width = part->width();
        p.Height = part->height();
        c.Children.push_back(p);
      }
    } else {
      continue;
    }
    children.push_back(std::move(c));
  }
  return children;
}

}  // namespace

TLayoutForm CaptureFormLayout(QWidget* form, const QString& className) {
  TLayoutForm layout;
  layout.ClassName = className;
  layout.Name = form->objectName();
  // Maximized is tested first, so a window minimized from the maximized state counts as maximized.
  layout.WindowState = form->isMaximized() ? wsMaximized : form->isMinimized() ? wsMinimized : wsNormal;
  // geometry() leaves out the window frame, as does the setGeometry call that restores it.
  const QRect bounds = form->geometry();
  layout.Top = bounds.top();
  layout.Left = bounds.left();
  layout.Width = bounds.width();
  layout.Height = bounds.height();
  layout.Children = captureChildren(form);
  return layout;
}

void ApplyFormLayout(QWidget* form, const TLayoutForm& layout) {
  // Bounds are applied only when not maximizing. A layout saved as minimized also takes this
  // second path, so the window does not open minimized.
  if (layout.WindowState == wsMaximized) {
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
  } else {
    form->setGeometry(layout.Left, layout.Top, layout.Width, layout.Height);
  }
  for (const TLayoutControl& c : layout.Children) {
    QWidget* widget = form->findChild<QWidget*>(c.Name);
    if (!widget) continue;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // -1 is valid and means no selection. A saved 5 in a list that now has 3 items is ignored.
      if (c.ItemIndex >= -1 && c.ItemIndex < combo->count()) combo->setCurrentIndex(c.ItemIndex);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
      if (c.ActivePage >= 0 && c.ActivePage < tabs->count()) tabs->setCurrentIndex(c.ActivePage);
    } else if (auto* list = qobject_cast<QTreeWidget*>(widget)) {
      // Stops at the shorter of the two, as columns may have been added or removed since saving.
      for (int column = 0; column < std::min<int>(list->columnCount(), c.ColWidths.size()); ++column)
        if (c.ColWidths[column] > 0) list->setColumnWidth(column, c.ColWidths[column]);
    } else if (auto* splitter = qobject_cast<QSplitter*>(widget)) {
      // Starts from the present sizes, so parts without a saved record keep theirs.
      QList<int> sizes = splitter->sizes();
      for (const TLayoutControl& part : c.Children) {
        if (!part.Aligned) continue;
        for (int i = 0; i < splitter->count(); ++i) {
          if (splitter->widget(i)->objectName() != part.Name || i >= sizes.size()) continue;
          // Only the extent along the splitter counts: sizes 100 and 300 with a saved width of 150
          // for the first part become 150 and 300, which the splitter then fits to its own width.
          const int size = splitter->orientation() == Qt::Vertical ? part.Height : part.Width;
          if (size > 0) sizes[i] = size;
        }
      }
      splitter->setSizes(sizes);
    }
  }
}

void LoadWindowLayout(QWidget* form, const QString& className) {
  TLayoutForm layout = CaptureFormLayout(form, className);
  LoadFormLayout(layout, loAll);
  ApplyFormLayout(form, layout);
}

void SaveWindowLayout(QWidget* form, const QString& className) {
  // A failed save is reported to the user and does not reach the caller as a QuenbyError.
  try {
    SaveFormLayout(CaptureFormLayout(form, className), loAll);
  } catch (const QuenbyError& error) {
    prompt().error(error.text());
  }
}
