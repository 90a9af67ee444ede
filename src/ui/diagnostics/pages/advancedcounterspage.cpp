/*
 * Turns the stored message counter document into a sortable list, one row per counter of a checked
 * loop. The constructor puts the list into the page body and the update time into the page's
 * shared top bar. Each refresh rebuilds the list from the TMessageCounter singleton, which
 * supplies both the counts and the lookup that turns a counter's ID into its text. Nothing is kept
 * between refreshes except the widgets.
 */
#include "ui/diagnostics/pages/advancedcounterspage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnostics/advanced/messagecounter.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/reportlist.h"
#include "ui/diagnostics/pages/statusimages.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/listviewhelpers.h"
#include "ui/widgets/progressform.h"

namespace {

// A counter with errors is drawn as a fault; one without as normal (image 2 is Active, red).
constexpr int kImageErrors = 4;
constexpr int kImageNoErrors = 5;

}  // namespace

TAdvancedCountersPage::TAdvancedCountersPage(TDiagnosticsPage& aPage,
                                             std::function<bool(int aLoop)> aLoopSelected)
    : QWidget(aPage.Body()), fPage(aPage), fLoopSelected(std::move(aLoopSelected)) {
  setObjectName(QStringLiteral("AdvancedCountersBody"));
  aPage.SetContent(this);
  auto* column = new QVBoxLayout(this);

  // The page's bar: its LED, "Message Counters", the loop boxes, the last update, Refresh.
  QHBoxLayout* bar = aPage.TopBar();
  bar->insertWidget(1, new QLabel(TranslateString(QStringLiteral("Message Counters")), &aPage));
  // The position is read after the title went in, since that moved the button. Both labels then go
  // in at the same index, the later one pushing the earlier to the right: with Refresh at 5, the
  // value ends at 6, its caption at 5 and the button at 7.
  const int refreshAt = bar->indexOf(aPage.RefreshButton());
  fLastUpdate = new QLabel(QStringLiteral(" N/A"), &aPage);
  fLastUpdate->setObjectName(QStringLiteral("lblLastUpdateMC_Value"));
  bar->insertWidget(refreshAt, fLastUpdate);
  bar->insertWidget(refreshAt, new QLabel(TranslateString(QStringLiteral("Last Update:")), &aPage));

  fList = MakeReportList(this, QStringLiteral("lvMessageCounters"),
                         {{"Message Description", 410}, {"Loop", 75}, {"Count", 100}, {"Error", 100}},
                         false);
  SortOnColumnClick(fList);
  FitColumnOnResize(fList, 0, 100);
  column->addWidget(fList, 1);
}

void TAdvancedCountersPage::Refresh_MessageCounters() {
  SetProgressText(QStringLiteral("Loading Message Counters"));
  fList->clear();
  fPage.Led(QStringLiteral("ledMessageCounters"))->setValue(true);
  ClearSortMarks(fList);
  TMessageCounter& counters = TMessageCounter::Instance();
  const messagecountersdoc::TXMLMessageCountersType document = counters.XMLMessageCounters();
  // Without a document the list stays empty and the previous update time remains.
  if (document.isNull()) return;
  fLastUpdate->setText(FloatStrToDateTimeStr(document.Get_LastUpdate(), QString()));
  Dataset* lookup = counters.cdsMessageCounters_lookup();
  QList<QTreeWidgetItem*> rows;
  for (int i = 0, count = document.Count(); i < count; ++i) {
    const messagecountersdoc::TXMLMessageCounterType counter = document.Get_MessageCounter(i);
    const int loop = counter.Get_Loop();
    // The range test comes first, so the callback is asked only about loops 1 to 4, the ones it is
    // defined for.
    if (loop < 1 || loop > 4 || !fLoopSelected(loop)) continue;
    auto* row = new QTreeWidgetItem;
    rows << row;
    // The row is already collected, so a counter with an unknown ID still shows, with this text
    // alone. A successful findKey leaves the lookup on the record whose Msg is read below.
    if (!lookup || !lookup->findKey(counter.Get_ID())) {
      row->setText(0, TranslateString(QStringLiteral("Lookup not found")));
      continue;
    }
    const int errors = counter.Get_Error();
    // The document keeps the panel's unsigned count written signed.
    row->setText(0, TranslateString(lookup->text(QStringLiteral("Msg"))));
    row->setText(1, QString::number(loop));
    // The cast restores the unsigned value: a stored -1 shows as 4294967295.
    row->setText(2, QString::number(static_cast<quint32>(counter.Get_Count())));
    row->setText(3, QString::number(errors));
    SetRowImage(row, errors > 0 ? kImageErrors : kImageNoErrors);
  }
  // Adding the rows in one call spares the view an insertion per counter.
  fList->addTopLevelItems(rows);
}
