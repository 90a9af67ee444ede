/*
 * Shows four loop lists side by side above a description box and fills them from the XML document
 * that TMappingError hands out. Refresh_MappingErrors sorts the errors of loops 1 to 4 into the
 * lists and stores the untranslated explanation in the row. A later click reads it from there,
 * without going back to the document. The loop panels start hidden and are shown by ShowLoopList;
 * a refresh fills the lists whether they show or not.
 */
#include "ui/diagnostics/pages/mappingerrorspage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnostics/mappingerrors/mappingerror.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/reportlist.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/progressform.h"

namespace {

// A row keeps the explanation of its error; a row the lookup could not name keeps none.
constexpr int kDescriptionRole = Qt::UserRole;

}  // namespace

TMappingErrorsPage::TMappingErrorsPage(TDiagnosticsPage& aPage)
    : QWidget(aPage.Body()), fPage(aPage) {
  setObjectName(QStringLiteral("MappingErrorsBody"));
  aPage.SetContent(this);
  auto* column = new QVBoxLayout(this);

  auto* loops = new QHBoxLayout;
  for (int loop = 1; loop <= 4; ++loop) {
    const QString n = QString::number(loop);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlMapping") + n);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(TranslateString(QStringLiteral("LOOP ")) + n, panel);
    title->setAlignment(Qt::AlignCenter);
    panelColumn->addWidget(title);
    QTreeWidget* list = MakeReportList(panel, QStringLiteral("lvMappingErrorLoop") + n,
                                       {{"Map Error History", 293}}, false);
    // The header takes no clicks, so the rows stay in the document's order.
    list->header()->setSectionsClickable(false);
    // The handler gets the list that was clicked, so one method serves the four lists.
    connect(list, &QTreeWidget::itemClicked, this, [this, list] { lvMappingErrorLoop1Click(list); });
    panelColumn->addWidget(list, 1);
    fPanels[loop - 1] = panel;
    fLists[loop - 1] = list;
    loops->addWidget(panel);
    panel->setVisible(false);
  }
  column->addLayout(loops, 1);

  auto* strip = new QHBoxLayout;
  TALed* led = aPage.Led(QStringLiteral("ledMappingErrors"));
  // The LED is still managed by the page's top bar, and a widget can belong to one layout only.
  // Adding the strip to the column later makes this widget its parent.
  aPage.TopBar()->removeWidget(led);
  strip->addWidget(led);
  strip->addWidget(new QLabel(TranslateString(QStringLiteral("Description")), this));
  strip->addStretch();
  strip->addWidget(new QLabel(TranslateString(QStringLiteral("Last Update:")), this));
  fLastUpdate = new QLabel(QStringLiteral(" N/A"), this);
  fLastUpdate->setObjectName(QStringLiteral("lblLastUpdateME_Value"));
  strip->addWidget(fLastUpdate);
  column->addLayout(strip);

  fDescription = new QPlainTextEdit(TranslateString(QStringLiteral("No Selection")), this);
  fDescription->setObjectName(QStringLiteral("memMappingErrorsDescription"));
  fDescription->setReadOnly(true);
  fDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  fDescription->setMaximumHeight(110);
  column->addWidget(fDescription);
}

// Loop 1 is at index 0; a number outside 1 to 4 is ignored.
void TMappingErrorsPage::ShowLoopList(int aLoop, bool aVisible) {
  if (aLoop >= 1 && aLoop <= 4) fPanels[aLoop - 1]->setVisible(aVisible);
}

void TMappingErrorsPage::Refresh_MappingErrors() {
  SetProgressText(QStringLiteral("Loading Mapping Status"));
  fPage.Led(QStringLiteral("ledMappingErrors"))->setValue(true);
  TMappingError& errors = TMappingError::Instance();
  const mappingerrorsdoc::TXMLMappingErrorsType document = errors.XMLMappingErrors();
  // The lists are emptied before the null check, so without a document they stay empty, while the
  // time of the last update keeps its old text.
  for (QTreeWidget* list : fLists) list->clear();
  if (document.isNull()) return;
  fLastUpdate->setText(FloatStrToDateTimeStr(document.Get_LastUpdate(), QString()));
  const int count = document.Count();
  SetProgressMax(count);
  Dataset* lookup = errors.cdsMappingErrors_Lookup();
  for (int i = 0; i < count; ++i) {
    const mappingerrorsdoc::TXMLMappingErrorType error = document.Get_MappingError(i);
    const int loop = error.Get_Loop();
    SetProgressPosition(i);
    // Checked after the progress moved, so a skipped error still counts in the bar.
    if (loop < 1 || loop > 4) continue;
    auto* row = new QTreeWidgetItem;
    // The text call names only a field, so it depends on findKey having moved the lookup to this
    // error's record.
    if (lookup && lookup->findKey(error.Get_Error())) {
      row->setText(0, TranslateString(lookup->text(QStringLiteral("MapError"))));
      row->setData(0, kDescriptionRole, errors.GetMappingErrorDescription(error));
    } else {
      row->setText(0, TranslateString(QStringLiteral("Lookup not found")));
    }
    fLists[loop - 1]->addTopLevelItem(row);
  }
}

void TMappingErrorsPage::lvMappingErrorLoop1Click(QTreeWidget* aList) {
  const QList<QTreeWidgetItem*> selected = aList->selectedItems();
  // A click with Ctrl held can deselect the row; the description then stays as it was.
  if (selected.isEmpty()) return;
  const QString description = selected.first()->data(0, kDescriptionRole).toString();
  // A row without an explanation blanks the box, so the text of an earlier selection does not
  // remain.
  fDescription->setPlainText(description.isEmpty() ? QString() : TranslateString(description));
}
