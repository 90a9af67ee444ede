#include "ui/editors/propsheetview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QStandardItemModel>
#include <QTest>

#include "ui/editors/propsheetdelegate.h"

namespace {

// The divider the captions' fitting gives: the widest caption whole, as the sheet's font
// measures it.
int fittedDivider(const QFont& font, const QStringList& captions) {
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const QString& caption : captions) widest = qMax(widest, metrics.horizontalAdvance(caption));
  return widest + 2 * TPropSheetDelegate::kTextIndent + 4;
}

// Captions measured once are measured again when the sheet's font changes, and another
// object's captions are measured as their own; the sheet's least width follows them, so that
// at that width too every caption reads whole.
TEST(PropSheetView, TheCaptionsAreFittedInTheSheetsFontOfTheMoment) {
  const QStringList shortOnes = {"Name", "Zone"};
  const QStringList longOnes = {"Name", "Remote Disconnect Enabled"};
  QStandardItemModel model(2, 2);
  const auto setCaptions = [&model](const QStringList& captions) {
    for (int row = 0; row < captions.size(); ++row)
      model.setData(model.index(row, 0), captions[row]);
  };
  TPropSheetView view;
  view.setModel(&model);
  view.resize(900, 400);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QFont large = view.font();
  large.setPixelSize(24);
  const struct {
    const QStringList* captions;
    const QFont font;
  } cases[] = {{&shortOnes, view.font()},
               {&longOnes, view.font()},
               {&longOnes, large},
               {&shortOnes, large},
               {&longOnes, view.font()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.captions->join(", ").toStdString() + " " + c.font.toString().toStdString());
    setCaptions(*c.captions);
    view.setFont(c.font);
    view.FitCaptions(10);
    EXPECT_EQ(view.DividerPos(), fittedDivider(c.font, *c.captions));
    view.resize(view.minimumSizeHint().width(), 400);
    EXPECT_EQ(view.DividerPos(), fittedDivider(c.font, *c.captions)) << "at the least width";
    view.resize(900, 400);
  }
}

}  // namespace
