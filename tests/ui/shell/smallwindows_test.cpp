// The about box and the COM port dialog, clicked as a user does.
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "common/temphome.h"
#include "foundation/settings/reginiobj.h"
#include "model/properties/conv/propcomport.h"
#include "shellfixture.h"
#include "ui/shell/aboutbox.h"
#include "ui/shell/comportform.h"

namespace {

// Whether any pixel of the image's area has exactly this colour.
bool holdsColour(const QImage& image, const QRect& area, QRgb colour) {
  // QRect's bottom() and right() are the last row and column inside the area, hence the <= bounds.
  // The valid() check lets an area reach past the image, and the mask leaves alpha out of the
  // comparison.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

}  // namespace

TEST(AboutBox, ShortReleaseTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"4.20.0.0", "4.2"}, {"4.21.0.0", "4.21"}, {"4.2.1.0", "4.02.01"},
      {"3.40.0.0", "3.4"}, {"1.0.0", "1.0"},     {"12.150.7.1", "12.99.07"},
  };
  for (const auto& [version, release] : cases) {
    SCOPED_TRACE(version);
    EXPECT_EQ(ShortReleaseText(version), release);
    TAboutBox about(version);
    EXPECT_EQ(about.Version->text(), QStringLiteral("Version: ") + release);
  }
  // A version that cannot be read opens no box.
  for (const char* version : {"4.x.0.0", "4.2", ""}) {
    SCOPED_TRACE(version);
    EXPECT_THROW(ShortReleaseText(version), QuenbyError);
  }
  EXPECT_THROW(TAboutBox("4.x.0.0"), QuenbyError);
  EXPECT_EQ(TAboutBox("").Version->text(), "Version");
}

TEST(AboutBox, CompatibilityGridOpensAndClosesWithItsButton) {
  TAboutBox about("4.21.0.0");
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  EXPECT_EQ(about.btnProComb->text(), "Show Product Compatibility");
  EXPECT_FALSE(about.Expanded());
  EXPECT_FALSE(about.sgProdComp->isVisible());
  EXPECT_EQ(about.height(), TAboutBox::kMinimumHeight);
  EXPECT_GE(about.width(), TAboutBox::kMinimumWidth);

  QTest::mouseClick(about.btnProComb, Qt::LeftButton);
  EXPECT_EQ(about.btnProComb->text(), "Hide Product Compatibility");
  EXPECT_EQ(about.height(), TAboutBox::kExpandedHeight);
  ASSERT_TRUE(about.sgProdComp->isVisible());
  QTableWidget& grid = *about.sgProdComp;
  EXPECT_EQ(grid.rowCount(), 10);
  EXPECT_EQ(grid.columnCount(), 3);
  EXPECT_EQ(grid.item(0, 2)->text(), " 4.1x, 4.0x, 2.3x, 2.2, 2.1, 2.0");
  EXPECT_EQ(grid.item(9, 0)->text(), "3.0");
  EXPECT_EQ(grid.columnWidth(0), 140);
  EXPECT_EQ(grid.columnWidth(1), 30);
  EXPECT_EQ(about.HdrCUVersion->text(), "CU Versions");
  EXPECT_EQ(about.HdrComFWver->text(), "Compatible Firmware Versions");

  // The firmware column is drawn in green, the others are not.
  QApplication::processEvents();
  // Grabbing the viewport rather than the whole table leaves the headers out, so the positions
  // from visualRect and columnViewportPosition, which are relative to the viewport, apply to the
  // image as they are.
  const QImage image = grid.viewport()->grab().toImage();
  const QRect firstRow = grid.visualRect(grid.model()->index(0, 0));
  // The strip covers the column's full width and three times the height of the first row, starting
  // at the top of the viewport.
  auto columnArea = [&](int column) {
    const int left = grid.columnViewportPosition(column);
    return QRect(left, 0, grid.columnWidth(column), firstRow.height() * 3);
  };
  // Smoothed text edges blend with the background, so the check asks for just one pixel of the
  // pure colour in the strip.
  const QRgb green = qRgb(0, 128, 0);
  EXPECT_TRUE(holdsColour(image, columnArea(1), green));
  EXPECT_FALSE(holdsColour(image, columnArea(0), green));
  EXPECT_FALSE(holdsColour(image, columnArea(2), green));

  QTest::mouseClick(about.btnProComb, Qt::LeftButton);
  EXPECT_EQ(about.btnProComb->text(), "Show Product Compatibility");
  EXPECT_FALSE(about.sgProdComp->isVisible());
  // Closing is only required to make the box lower than its expanded height; the next click checks
  // that it opens again to the full height.
  EXPECT_LT(about.height(), TAboutBox::kExpandedHeight);
  QTest::mouseClick(about.btnProComb, Qt::LeftButton);
  EXPECT_EQ(about.height(), TAboutBox::kExpandedHeight);
}

// Each test stores its settings through open(), works the dialog, and then reads comPort to see
// what was written back. The debug flag goes through RegIniObj() instead of comPort.
class ComportTest : public ::testing::Test {
 protected:
  // The dialog over stored settings: COM port used, network not, the given port.
  std::unique_ptr<TFormComport> open(TComPort port, bool debug) {
    // The settings are stored before the dialog is built on them, and every call resets them, so a
    // test can open a second dialog from a known state.
    comPort.setUseComPort(TNoYes::Yes);
    comPort.setUseNetwork(TNoYes::No);
    comPort.setComPort(port);
    RegIniObj().SetDebug(debug);
    auto dialog = std::make_unique<TFormComport>(comPort);
    dialog->show();
    // An ASSERT macro returns without a value and so cannot be used in a function that returns the
    // dialog.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
  }

  TempHome home;
  TPropComPort comPort;
};

TEST_F(ComportTest, OkWritesThePortChoicesAndUncheckingKeepsTheStoredPort) {
  auto dialog = open(TComPort::COM3, false);
  EXPECT_EQ(dialog->windowTitle(), "COM Port Setting");
  EXPECT_TRUE(dialog->cbUseComPort->isChecked());
  EXPECT_FALSE(dialog->cbUseNetwork->isChecked());
  // The buttons count from zero, so COM3 is the one at index 2.
  EXPECT_TRUE(dialog->rbPorts[2]->isChecked());
  EXPECT_TRUE(dialog->rgComport->isEnabled());

  // Unchecking disables the port group, yet OK must still leave COM3 stored beside the cleared use
  // flag.
  QTest::mouseClick(dialog->cbUseComPort, Qt::LeftButton);
  EXPECT_FALSE(dialog->rgComport->isEnabled());
  QTest::mouseClick(dialog->cbUseNetwork, Qt::LeftButton);
  QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(comPort.UseComPort(), TNoYes::No);
  EXPECT_EQ(comPort.UseNetwork(), TNoYes::Yes);
  EXPECT_EQ(comPort.ComPort(), TComPort::COM3);

  // Another port chosen is taken.
  dialog = open(TComPort::COM3, false);
  // Opening again has set the COM port back to used, so the port group takes the click.
  QTest::mouseClick(dialog->rbPorts[0], Qt::LeftButton);
  QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  EXPECT_EQ(comPort.ComPort(), TComPort::COM1);
}

TEST_F(ComportTest, CancelWritesNothingButKeepsTheDebugClick) {
  auto dialog = open(TComPort::COM2, false);
  EXPECT_FALSE(dialog->cbDebug->isChecked());
  QTest::mouseClick(dialog->cbDebug, Qt::LeftButton);
  EXPECT_TRUE(RegIniObj().Debug());  // at once
  QTest::mouseClick(dialog->cbUseNetwork, Qt::LeftButton);
  // Index 3 stands for COM4; neither it nor the network choice may reach comPort after Cancel.
  QTest::mouseClick(dialog->rbPorts[3], Qt::LeftButton);
  QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_TRUE(RegIniObj().Debug());
  EXPECT_EQ(comPort.UseNetwork(), TNoYes::No);
  EXPECT_EQ(comPort.ComPort(), TComPort::COM2);
}

TEST_F(ComportTest, APortAboveTheFourOfferedSelectsNoneAndOkKeepsIt) {
  auto dialog = open(TComPort::COM6, true);
  EXPECT_TRUE(dialog->cbDebug->isChecked());
  // COM6 has no button here, so the selection is -1, and OK must keep the stored port rather than
  // turn -1 into one.
  EXPECT_EQ(dialog->SelectedPort(), -1);
  QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
  EXPECT_EQ(comPort.ComPort(), TComPort::COM6);
}
