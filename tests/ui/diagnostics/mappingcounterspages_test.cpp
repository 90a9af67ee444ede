// The Mapping Errors and Advanced Counters pages: rows per loop from the documents the diagnostic
// upload fills, "Lookup not found" for codes the lookups lack, the explanation of the selected
// error, and the counters of the selected loops.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include "foundation/settings/reginiobj.h"
#include "ui/diagnostics/diagnosticswindowfixture.h"
#include "ui/diagnostics/pages/advancedcounterspage.h"
#include "ui/diagnostics/pages/diagnosticspage.h"
#include "ui/diagnostics/pages/loopcheckbox.h"
#include "ui/diagnostics/pages/mappingerrorspage.h"
#include "ui/diagnostics/pages/statusimages.h"

namespace {

// Both tests write their document first and call open() afterwards, so that the window finds the
// records when it loads.
class MappingAndCounters : public DiagnosticsWindowFixture {
 protected:
  // A document file of the panel: root and items with their attributes.
  void writeDocument(const char* extension, const char* root, const char* item,
                     const std::vector<QByteArray>& attributes) {
    QByteArray text = QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><") + root +
                      " LastUpdate=\"45000\">";
    for (const QByteArray& a : attributes) text += QByteArray("<") + item + ' ' + a + "/>";
    text += QByteArray("</") + root + '>';
    QFile out(home.file(QStringLiteral("Panel1.") + extension));
    // A failed assertion leaves only this helper, and the calling test runs on. The file is
    // flushed and closed when out goes out of scope, before the caller can open the window.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }
  // First column only, in the order the list shows its rows.
  static QStringList captions(QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(0);
    return texts;
  }
};

TEST_F(MappingAndCounters, MappingErrorsGoToTheirLoopsListEvenWhileItIsHidden) {
  // Loop 3 gets two records, one with a code the lookup lacks, and loop 1 gets one. The record of
  // loop 0 belongs to no list, so it must appear in none of the four.
  writeDocument("DME", "MappingErrors", "MappingError",
                {"DateTime=\"45000\" Loop=\"3\" Error=\"1\" Data1=\"5\" Data2=\"0\"",
                 "DateTime=\"45000\" Loop=\"0\" Error=\"1\" Data1=\"5\" Data2=\"0\"",
                 "DateTime=\"45000\" Loop=\"3\" Error=\"250\" Data1=\"0\" Data2=\"0\"",
                 "DateTime=\"45000\" Loop=\"1\" Error=\"0\" Data1=\"0\" Data2=\"0\""});
  open();
  TMappingErrorsPage& page = *form->MappingErrorsPage();
  EXPECT_TRUE(page.LoopPanel(3)->isHidden());
  EXPECT_EQ(captions(page.List(3)), QStringList({"MAP CMD FAILURE", "Lookup not found"}));
  EXPECT_EQ(captions(page.List(1)), QStringList({"NO ERROR"}));
  EXPECT_EQ(page.List(2)->topLevelItemCount() + page.List(4)->topLevelItemCount(), 0);
  EXPECT_EQ(page.Description()->toPlainText(), "No Selection");

  page.ShowLoopList(3, true);
  QTreeWidget* list = page.List(3);
  // The signal is emitted by hand because setCurrentItem() does not send itemClicked; no mouse
  // position is needed this way.
  const auto click = [&](int row) {
    list->setCurrentItem(list->topLevelItem(row));
    emit list->itemClicked(list->topLevelItem(row), 0);
  };
  click(0);
  EXPECT_TRUE(page.Description()->toPlainText().startsWith("The actual mapping command failed"));
  click(1);
  // Code 250 has no explanation, so the text of the row clicked before must be cleared rather than
  // left standing.
  EXPECT_EQ(page.Description()->toPlainText(), "");
}

TEST_F(MappingAndCounters, CountersShowTheSelectedLoopsWithAnImageByTheirErrors) {
  RegIniObj().SetDiagnostics(true);
  // Four records give three rows, as the one of loop 0 is dropped. The count -1 is shown as an
  // unsigned 32-bit number: 2^32 - 1 = 4294967295.
  writeDocument("DMC", "MessageCounters", "MessageCounter",
                {"ID=\"0\" Loop=\"1\" Count=\"7\" Error=\"0\"",
                 "ID=\"3\" Loop=\"2\" Count=\"-1\" Error=\"5\"",
                 "ID=\"999\" Loop=\"2\" Count=\"1\" Error=\"1\"",
                 "ID=\"0\" Loop=\"0\" Count=\"1\" Error=\"0\""});
  atVersion(18).FromStream(reply(18, {{16, 0x40}}));  // loop 2 available
  host.session.status = TConnectionStatusType::ctDisconnected;
  open();
  TAdvancedCountersPage& page = *form->AdvancedCountersPage();
  QTreeWidget* list = page.List();
  // Must stop the test on failure, since rows 0 to 2 are used below without a null check.
  ASSERT_EQ(list->topLevelItemCount(), 3);
  struct Row {
    const char* loop;
    const char* count;
    const char* errors;
    int image;
  };
  // Only the two rows with a known ID; the third is checked on its own below. Without errors the
  // image is 5, with five errors it is 4.
  const Row rows[] = {{"1", "7", "0", 5}, {"2", "4294967295", "5", 4}};
  for (int i = 0; i < 2; ++i) {
    QTreeWidgetItem* row = list->topLevelItem(i);
    EXPECT_EQ(row->text(1), rows[i].loop);
    EXPECT_EQ(row->text(2), rows[i].count);
    EXPECT_EQ(row->text(3), rows[i].errors);
    EXPECT_EQ(RowImage(row), rows[i].image);
  }
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Query new Status Command");
  EXPECT_EQ(list->topLevelItem(2)->text(0), "Lookup not found");
  // The count stays blank for an ID without lookup, although the record carries Count="1".
  EXPECT_EQ(list->topLevelItem(2)->text(2), "");

  // Unchecking loop 2 takes its counters away at once.
  form->PageControl()->setCurrentWidget(form->Page("tbsAdvancedCounters"));
  TLoopCheckBox* loop2 = form->Page("tbsAdvancedCounters")->LoopBox(2);
  ASSERT_TRUE(loop2->isVisibleTo(form.data()));
  QTest::mouseClick(loop2, Qt::LeftButton);
  EXPECT_FALSE(form->ACLoopsSelected(2));
  // Both rows of loop 2 go, the one with ID 3 and the unknown one, which leaves the row of loop 1.
  EXPECT_EQ(captions(list), QStringList({"Query new Status Command"}));
}

}  // namespace
