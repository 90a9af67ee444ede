// The comparison window of the loop map, the select-expected dialog and the mismatch list,
// driven through the map window.
#include "ui/diagnostics/map/actualexpectedform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <iostream>

#include "common/channelscope.h"
#include "common/modalscript.h"
#include "diagnostics/mapping/mapcolors.h"
#include "ui/diagnostics/map/actualexpecteddelegate.h"
#include "ui/diagnostics/map/actualexpectedmodel.h"
#include "ui/diagnostics/map/devicemismatchesform.h"
#include "ui/diagnostics/map/mapwindowfixture.h"
#include "ui/diagnostics/map/selectexpectedform.h"
#include "ui/widgets/propeditor.h"
#include "ui/widgets/webhelpform.h"

namespace {

// Sets up installed and project devices, opens the loop map, clicks a cell to load the comparison
// window, then checks its rows, buttons, colours and what its commands do to the project. The
// tests steer which project device is paired with an installed one through the serial numbers they
// give the two. Installed devices sit one after another in columns 1, 3, 5 and so on, whatever
// their addresses, so a click names a position and not an address. Map colours are integers with
// red in the lowest byte, so they are converted before being compared with the QColor of a row.
QColor tcolor(int color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Where the screenshots of the windows go; kept after the test for a look.
QString picturePath(const QString& name) {
  // Being static, the folder is made on the first call and shared by all later pictures of the
  // run; Qt replaces the XXXXXX with random characters, so two runs do not overwrite each other.
  static QTemporaryDir pictures(QDir::tempPath() + "/quenby-comparison-XXXXXX");
  pictures.setAutoRemove(false);
  return pictures.filePath(name);
}

void savePicture(QWidget& window, const QString& name, const char* what) {
  const QString path = picturePath(name);
  // The image format follows from the file suffix. A failed save is reported but does not stop the
  // test, and the path is printed because the folder name differs from run to run.
  EXPECT_TRUE(window.grab().save(path));
  std::cout << what << " picture: " << path.toStdString() << std::endl;
}

class ComparisonWindow : public MapWindowFixture {
 protected:
  // Runs before the test body, so these settings are in place before a test adds devices or opens
  // the map.
  ComparisonWindow() {
    mapping(TNoYes::No);
    mapped.PropPanel()->setDatabase_Version(QStringLiteral("17"));
  }

  // Finds a row by property name, so the tests do not depend on the order of the rows. A missing
  // property fails the test but still returns row 0, because the fatal assertions of GoogleTest
  // cannot be used in a function that returns a value; later failures in the same test may then
  // concern the wrong row.
  static int rowOf(TFormActualExpected& compare, const char* propName) {
    for (int r = 0; r < compare.Model->rowCount(); ++r)
      if (compare.Model->propName(r) == QLatin1String(propName)) return r;
    ADD_FAILURE() << "no row " << propName;
    return 0;
  }
  static QString cell(TFormActualExpected& compare, int row, int column) {
    return compare.Model->index(row, column).data().toString();
  }
};

TEST_F(ComparisonWindow, ASelectedDeviceIsComparedBesideTheMap) {
  TPropDevice* actual = found(1, TDeviceModel::Drosk_PS, "2100000018");
  TPropDevice* expected = detector(1, 1, 1);
  expected->setSerial_Number(QStringLiteral("2100000018"));
  expected->setMessage_Line_1(QStringLiteral("LOBBY"));
  for (TPropDevice* d : {actual, expected}) d->setDevice_Type(TDeviceTypes::dtSmoke_Verified);
  // The stored value is made "Yes" on the installed side, so the "No" expected in its cell below
  // cannot simply be what the device holds.
  actual->SetPropValue(QStringLiteral("Verification"), QStringLiteral("Yes"));
  auto form = open();
  // The dock, made when first asked for, takes no room from the map while it is hidden.
  const QRect mapPlace = form->GridMap()->geometry();
  // Both places are read before the first call of ComparisonDock, since that call creates the dock
  // and could already have moved them.
  const QRect legendPlace = form->Legend()->geometry();
  ASSERT_TRUE(form->ComparisonDock()->isHidden());
  // Creating the dock may leave layout requests queued. Delivering them now, without running the
  // whole event loop, makes the geometry checks below see the layout after it has settled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  EXPECT_EQ(form->GridMap()->geometry(), mapPlace);
  EXPECT_EQ(form->Legend()->geometry(), legendPlace);
  click(*form, 1, 1);

  TFormActualExpected& compare = *form->ActualExpected();
  ASSERT_TRUE(form->ComparisonDock()->isVisible());
  EXPECT_FALSE(form->ComparisonDock()->isFloating());
  EXPECT_EQ(form->ComparisonDock()->windowTitle(), "Setting(s)");
  EXPECT_EQ(qobject_cast<QMainWindow*>(form->ComparisonDock()->parentWidget())
                ->dockWidgetArea(form->ComparisonDock()),
            Qt::LeftDockWidgetArea);
  // The two widgets have different parents, so their positions can be compared only after both are
  // mapped into the map window's coordinates.
  EXPECT_LT(form->ComparisonDock()->mapTo(form.get(), QPoint()).x(),
            form->GridMap()->mapTo(form.get(), QPoint()).x());
  EXPECT_EQ(compare.Actual(), actual);
  EXPECT_EQ(compare.Expected(), expected);
  savePicture(*form, "comparison-window.png", "Comparison window");

  const QColor silver(Qt::lightGray);
  const int line = rowOf(compare, "Message_Line_1");
  const int verification = rowOf(compare, "Verification");
  const int model = rowOf(compare, "Model");
  EXPECT_EQ(compare.Model->rowColor(line), tcolor(mapcolor::Warning));
  EXPECT_EQ(compare.Model->rowTextColor(line), QColor(Qt::black));
  EXPECT_EQ(cell(compare, model, TActualExpectedModel::ActualColumn), "PS");
  // The type makes the verification meaningless: both read "No", as the same.
  EXPECT_EQ(cell(compare, verification, TActualExpectedModel::ActualColumn), "No");
  EXPECT_EQ(cell(compare, verification, TActualExpectedModel::ExpectedColumn), "No");

  // Selected, the yellow row keeps its colour with red text; the row left goes back.
  compare.SelectRow(line);
  EXPECT_EQ(compare.Row(), line);
  EXPECT_EQ(compare.Model->rowColor(verification), silver);
  EXPECT_EQ(compare.Model->rowColor(model), silver);
  EXPECT_EQ(compare.Model->rowColor(line), tcolor(mapcolor::Warning));
  EXPECT_EQ(compare.Model->rowTextColor(line), QColor(Qt::red));
  compare.SelectRow(model);
  EXPECT_EQ(compare.Model->rowTextColor(line), QColor(Qt::black));
  // A row without a difference does take the palette's highlight when selected, unlike the yellow
  // row above.
  EXPECT_EQ(compare.Model->rowColor(model), QApplication::palette().color(QPalette::Highlight));

  // A different model is an identity difference.
  expected->SetPropValue(QStringLiteral("Model"), QStringLiteral("Drosk_PHS"));
  // The model row is still the selected one, so the error colour has to win over the highlight.
  // Nothing is selected again after the change, so the model must take up the new value by itself.
  EXPECT_EQ(compare.Model->rowColor(model), tcolor(mapcolor::Error));
}

TEST_F(ComparisonWindow, TheCommandsFollowTheSelectedDevice) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  // The child address 3 here and the parent address 2 on the next device tie the two together as
  // one module with two addresses.
  found(2, TDeviceModel::Drosk_UM, "2100000026")->setChild_Address(3);
  found(3, TDeviceModel::Drosk_UM, "2100000034")->setParent_Address(2);
  // Makes relays at addresses 4 and 6. Both name start address 4 and 12 addresses, so they belong
  // to one group, and the relay at address 4 is its first.
  for (int k = 0; k < 2; ++k) {
    TPropDevice* relay = found(4 + 2 * k, TDeviceModel::Drosk_REL, k ? "4300000010" : "4300000000");
    relay->setStart_Address(4);
    relay->setNumberAddresses(12);
  }
  auto form = open();
  const struct {
    const char* what;
    // Addresses 1, 2, 3, 4 and 6 lie in columns 1, 3, 5, 7 and 9, so column 5 is the module's
    // second address and column 9 the relay at address 6.
    int col;
    bool accept;
    bool select;
  } cases[] = {
      {"detector", 1, true, true},
      {"further address of a two-address module", 5, false, false},
      {"first relay of its group", 7, false, true},
      {"second relay of its group", 9, false, false},
  };
  TFormActualExpected& compare = *form->ActualExpected();
  // One window serves all the cases, so the buttons must also change correctly from the state the
  // previous device left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    click(*form, c.col, 1);
    ASSERT_NE(compare.Actual(), nullptr);
    EXPECT_EQ(compare.btnAcceptActual->isEnabled(), c.accept);
    EXPECT_EQ(compare.btnSelectExpected->isEnabled(), c.select);
  }
}

TEST_F(ComparisonWindow, AcceptActualTakesTheDeviceIntoTheProject) {
  TPropDevice* actual = found(4, TDeviceModel::Drosk_PS, "2100000018");
  TPropDevice* other = found(6, TDeviceModel::Drosk_PS, "2100000026");
  // Shares its serial number with the installed device at address 6 but stands at address 9, which
  // makes it the counterpart to be moved further down.
  TPropDevice* elsewhere = detector(1, 9, 9);
  elsewhere->setSerial_Number(QStringLiteral("2100000026"));
  auto form = open();
  TFormActualExpected& compare = *form->ActualExpected();
  ASSERT_EQ(form->StatusPanel(3)->text(), "Expected: 1");

  // Without counterpart: a new project device at the installed address, of its model.
  click(*form, 1, 1);
  EXPECT_EQ(compare.Expected(), nullptr);
  QTest::mouseClick(compare.btnAcceptActual, Qt::LeftButton);
  TPropDevice* added = panel.GetDeviceByAddr(1, 4);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Model(), TDeviceModel::Drosk_PS);
  EXPECT_EQ(added->Serial_Number(), "2100000018");
  EXPECT_EQ(compare.Expected(), added);
  EXPECT_TRUE(actual->Reconciled());
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Reconciled);
  EXPECT_EQ(form->StatusPanel(3)->text(), "Expected: 2");

  // A counterpart at another, free address moves to the installed one.
  click(*form, 3, 1);
  EXPECT_EQ(compare.Expected(), elsewhere);
  QTest::mouseClick(compare.btnAcceptActual, Qt::LeftButton);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 6), elsewhere);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 9), nullptr);
  EXPECT_TRUE(other->Reconciled());
  EXPECT_EQ(form->CellColor(3, 1), mapcolor::Reconciled);

  // A counterpart whose installed address is taken stays and only takes the values.
  TPropDevice* third = found(8, TDeviceModel::Drosk_PS, "2100000034");
  third->setMessage_Line_1(QStringLiteral("STAIRS"));
  // Occupies address 8 with a different serial number, so the counterpart at address 12 cannot
  // move there.
  detector(1, 8, 8)->setSerial_Number(QStringLiteral("2100000042"));
  TPropDevice* away = detector(1, 12, 12);
  away->setSerial_Number(QStringLiteral("2100000034"));
  // These devices were added while the window was open. Going to the second loop and back makes
  // the map load the first loop again, so that the new device is there in column 5.
  form->LoopSelection()->setCurrentIndex(1);
  form->LoopSelection()->setCurrentIndex(0);
  click(*form, 5, 1);
  ASSERT_EQ(compare.Expected(), away);
  QTest::mouseClick(compare.btnAcceptActual, Qt::LeftButton);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 12), away);
  EXPECT_EQ(away->Message_Line_1(), "STAIRS");
  // Checked once at the end, so it covers all three ways of accepting: none of them may show a
  // message.
  EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join('|').toStdString();
}

TEST_F(ComparisonWindow, NothingIsAcceptedAfterTheMapRefusedAPairing) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  found(2, TDeviceModel::Drosk_PS, "2100000026");
  // The shared serial number would pair this project module with the installed detector at address
  // 2, a pairing the map has to refuse.
  module(1, 2, 2)->setSerial_Number(QStringLiteral("2100000026"));
  auto form = open();
  TFormActualExpected& compare = *form->ActualExpected();
  // A valid device is selected first, so that there is an old pairing which the refused click must
  // clear.
  click(*form, 1, 1);
  ASSERT_TRUE(compare.btnAcceptActual->isEnabled());
  click(*form, 3, 1);
  EXPECT_TRUE(messages.shown.contains("A module cannot be compared to a detector!"));
  EXPECT_EQ(compare.Actual(), nullptr);
  EXPECT_EQ(compare.Expected(), nullptr);
  EXPECT_FALSE(compare.btnAcceptActual->isEnabled());
  EXPECT_FALSE(compare.btnSelectExpected->isEnabled());
  // Calls the handler directly, since a click on a disabled button would never reach it; the
  // handler itself has to do nothing without an installed device. Had the old selection survived,
  // a device would now stand at address 1.
  compare.AcceptActualClick();
  EXPECT_EQ(panel.GetDeviceByAddr(1, 2)->Model(), TDeviceModel::Drosk_MM1);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 1), nullptr);
}

TEST_F(ComparisonWindow, NothingOfTheLoopLeftCanBeAcceptedIntoAnother) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  auto form = open();
  TFormActualExpected& compare = *form->ActualExpected();
  click(*form, 1, 1);
  ASSERT_TRUE(compare.btnAcceptActual->isEnabled());
  // Index 1 is loop 2. The device selected on loop 1 must be let go, or accepting would add it to
  // a loop where it was not found.
  form->LoopSelection()->setCurrentIndex(1);
  EXPECT_EQ(compare.Actual(), nullptr);
  EXPECT_FALSE(compare.btnAcceptActual->isEnabled());
  compare.AcceptActualClick();
  EXPECT_EQ(panel.GetDeviceByAddr(2, 1), nullptr);
  EXPECT_EQ(panel.GetDeviceByAddr(1, 1), nullptr);
}

TEST_F(ComparisonWindow, TheExpectedValueIsEditedInPlace) {
  found(1, TDeviceModel::Drosk_PS, "2100000018");
  TPropDevice* expected = detector(1, 1, 1);
  expected->setSerial_Number(QStringLiteral("2100000018"));
  auto form = open();
  click(*form, 1, 1);
  TFormActualExpected& compare = *form->ActualExpected();
  const int line = rowOf(compare, "Message_Line_1");
  compare.SelectRow(line);
  // The help pane shows the selected property's topic.
  EXPECT_EQ(compare.FormWebHelp->LastHelpTopic(),
            expected->HelpFileName(QStringLiteral("Message_Line_1")));
  auto* editor = dynamic_cast<TPropStringEditor*>(compare.Delegate->OpenEditor());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->PropName(), "Message_Line_1");
  EXPECT_EQ(editor->Prop(), expected);
  editor->selectAll();
  QTest::keyClicks(editor, "HALL");
  // The text reaches the device as it is typed, without Enter or a change of focus.
  EXPECT_EQ(expected->Message_Line_1(), "HALL");
  // The map hears the edit: the cell turns yellow, and so does the row.
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Warning);
  EXPECT_EQ(compare.Model->rowColor(line), tcolor(mapcolor::Warning));

  // The editor's arrow keys move the row; beyond the first row the window beeps.
  QTest::keyClick(editor, Qt::Key_Up);
  EXPECT_EQ(compare.Row(), line - 1);
  // Only the increase is checked, because earlier steps may have beeped too.
  const int beeps = messages.beeps;
  compare.SelectRow(0);
  compare.MoveRow(-1);
  EXPECT_EQ(compare.Row(), 0);
  EXPECT_EQ(messages.beeps, beeps + 1);

  // A centred text gets the "C" button, which centres what the editor holds.
  expected->AddBaseType(QStringLiteral("Message_Line_2"), TBaseType::btCenter);
  compare.SelectRow(rowOf(compare, "Message_Line_2"));
  auto* centred = dynamic_cast<TPropStringEditor*>(compare.Delegate->OpenEditor());
  ASSERT_NE(centred, nullptr);
  ASSERT_NE(compare.Delegate->InvokeButton(), nullptr);
  EXPECT_EQ(compare.Delegate->InvokeButton()->text(), "C");
  centred->selectAll();
  QTest::keyClicks(centred, "AB");
  QTest::mouseClick(compare.Delegate->InvokeButton(), Qt::LeftButton);
  const int longest = expected->MaxLength(QStringLiteral("Message_Line_2"), 0);
  // Centring only puts spaces in front: half of the room left, rounded down, and nothing after the
  // text. With a longest length of 20, for instance, the two letters get (20 - 2) / 2 = 9 spaces.
  EXPECT_EQ(expected->Message_Line_2(), QString((longest - 2) / 2, u' ') + "AB");

  // A read-only installed value is never toggled; an expected check box is.
  expected->AddBaseType(QStringLiteral("Verification"), TBaseType::btCheckBox);
  const int verification = rowOf(compare, "Verification");
  const QString before = expected->GetPropValue(QStringLiteral("Verification"));
  compare.ToggleCheckBox(verification, TActualExpectedModel::ExpectedColumn);
  EXPECT_NE(expected->GetPropValue(QStringLiteral("Verification")), before);
  // A check box has two states, so a second toggle must bring back the value read before the
  // first.
  compare.ToggleCheckBox(verification, TActualExpectedModel::ExpectedColumn);
  EXPECT_EQ(expected->GetPropValue(QStringLiteral("Verification")), before);
}

TEST_F(ComparisonWindow, SelectExpectedPairsTheChosenProjectDevice) {
  TPropDevice* actual = found(14, TDeviceModel::Drosk_PS, "2100000018");
  actual->setShort_Address(9);
  TPropDevice* first = detector(1, 12, 3);
  TPropDevice* second = detector(1, 20, 4);
  // A module in the project, which must not be offered for an installed detector; that leaves the
  // two detectors as candidates.
  module(1, 30, 5);
  auto form = open();
  TFormActualExpected& compare = *form->ActualExpected();
  click(*form, 1, 1);
  ASSERT_TRUE(compare.btnSelectExpected->isEnabled());

  int rows = 0;
  // The script is prepared before the click, because the click returns only once the modal dialog
  // has closed. A failed ASSERT in it leaves just the lambda, not the test, so the results are
  // checked again after the click.
  ModalScript script({[&](QDialog* dialog) {
    auto* select = dynamic_cast<TFormSelectExpected*>(dialog);
    ASSERT_NE(select, nullptr);
    rows = static_cast<int>(select->Candidates().size());
    EXPECT_EQ(select->DeviceGrid->Cells(0, 0), "Address");
    // Cells takes the column first. Row 0 holds the headings, so row 2 is the second candidate, at
    // address 20, and row 1, chosen below, is the one at address 12.
    EXPECT_EQ(select->DeviceGrid->Cells(0, 2), "20");
    savePicture(*select, "select-expected.png", "Select-expected dialog");
    select->DeviceGrid->setCurrentCellAt(0, 1);
    QTest::mouseClick(select->btnOK, Qt::LeftButton);
  }});
  QTest::mouseClick(compare.btnSelectExpected, Qt::LeftButton);
  EXPECT_EQ(script.unexpected(), 0);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(first->Serial_Number(), "2100000018");
  // The short address is taken over with the highest bit set, so 9 becomes 0x80000009. As an int
  // that is negative, hence the cast.
  EXPECT_EQ(first->Short_Address(), static_cast<int>(0x80000009u));
  EXPECT_NE(second->Serial_Number(), "2100000018");
  EXPECT_EQ(compare.Expected(), first);
  EXPECT_TRUE(actual->Reconciled());
  EXPECT_EQ(form->CellColor(1, 1), mapcolor::Reconciled);
  // The map pairs the cell with the chosen device: its edits reach the map.
  EXPECT_EQ(form->SelectedExpected(), first);
  EXPECT_TRUE(first->OnUpdate);
}

TEST_F(ComparisonWindow, WithoutCandidatesEvenOKChangesNothing) {
  TPropDevice* actual = found(14, TDeviceModel::Drosk_PS, "2100000018");
  module(1, 30, 5);
  auto form = open();
  TFormActualExpected& compare = *form->ActualExpected();
  click(*form, 1, 1);
  // Neither Accepted nor Rejected has the value -1, so a script that never ran cannot pass the
  // check below.
  int result = -1;
  ModalScript script({[&](QDialog* dialog) {
    auto* select = dynamic_cast<TFormSelectExpected*>(dialog);
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->Candidates().isEmpty());
    // Only the heading row is left.
    EXPECT_EQ(select->DeviceGrid->RowCount(), 1);
    QTest::mouseClick(select->btnOK, Qt::LeftButton);
    // Read while the dialog still exists; outside the script the pointer may no longer be valid.
    result = select->result();
  }});
  QTest::mouseClick(compare.btnSelectExpected, Qt::LeftButton);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_FALSE(actual->Reconciled());
  EXPECT_EQ(compare.Expected(), nullptr);
}

TEST_F(ComparisonWindow, TheMismatchesListTheDevicesWithoutCounterpart) {
  found(3, TDeviceModel::Drosk_PS, "2100000018");
  // Same address as the installed device but another serial number. On the first channel below
  // both therefore count as lacking a counterpart, while the other two channels list neither.
  detector(1, 3, 3)->setSerial_Number(QStringLiteral("2100000026"));
  // The expected totals join the texts of both lists with a bar, unconfigured first. Only the
  // column count of the uninstalled list is given, as the unconfigured list has one column fewer.
  const struct {
    TChannel channel;
    QStringList unconfigured;  // the first row, or nothing
    int uninstalledColumns;
    QString totals;
  } cases[] = {
      {TChannel::Vexo_Mavro, {"003", "PS", "2100000018"}, 4, "Total = 001|Total = 001"},
      {TChannel::Vexo_Tarn, {}, 3, "Total = 000|Total = 000"},
      {TChannel::Vexo_Fennic, {}, 4, "Total = 000|Total = 000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.channel).toStdString());
    // Declared before the form, so the window is both built and destroyed while this channel
    // setting is in force.
    ChannelScope channel(c.channel);
    auto form = open();
    ASSERT_TRUE(form->Mismatches()->isEnabled());
    QStringList unconfigured;
    int unconfiguredColumns = 0, uninstalledColumns = 0;
    QString totals;
    ModalScript script({[&](QDialog* dialog) {
      auto* window = dynamic_cast<TFormDeviceMismatches*>(dialog);
      ASSERT_NE(window, nullptr);
      unconfiguredColumns = window->sgUnconfigured->columnCount();
      uninstalledColumns = window->sgUninstalled->columnCount();
      // The row count is part of the condition because an empty table has no items to read; the
      // list then stays empty, as the last two cases expect.
      for (int col = 0; window->sgUnconfigured->rowCount() > 0 && col < unconfiguredColumns; ++col)
        unconfigured << window->sgUnconfigured->item(0, col)->text();
      totals = window->sbUnconfigured->text() + "|" + window->sbUninstalled->text();
      if (c.channel == TChannel::Vexo_Mavro)
        savePicture(*window, "device-mismatches.png", "Device mismatches window");
      QTest::mouseClick(window->btnOK, Qt::LeftButton);
    }});
    QTest::mouseClick(form->Mismatches(), Qt::LeftButton);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(unconfigured, c.unconfigured);
    EXPECT_EQ(unconfiguredColumns, c.uninstalledColumns - 1);
    EXPECT_EQ(uninstalledColumns, c.uninstalledColumns);
    EXPECT_EQ(totals, c.totals);
  }
}

}  // namespace
