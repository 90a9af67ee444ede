/*
 * Drives the object inspector as a user would, with clicks, keys and wheel turns, and checks the
 * sheet, the editors laid over it and the bound objects. Most tests bind an object with setProp,
 * some add a second with AddProp, then show the window, select a row and look at which editor
 * opened and what was stored. The stored texts live in the fixture's documents, so a test can also
 * change them without going through the sheet. The last tests bind objects of real panels. Tests
 * that depend on focus wait for an active window first.
 */
#include "ui/editors/objectinspectorform.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>
#include <memory>

#include "common/frenchmodule.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexopanelfixture.h"
#include "ui/editors/portedpanel.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "model/properties/vexo/proptcpip.h"
#include "ui/editors/inspectorfixtures.h"
#include "ui/widgets/aled.h"
#include "ui/widgets/daylightsavingform.h"
#include "ui/widgets/propdatetimepicker.h"
#include "ui/widgets/propenumeditor.h"
#include "ui/widgets/propframecoder.h"
#include "ui/widgets/propmaskeditor.h"
#include "ui/widgets/webhelpform.h"

namespace {

// The editors and frames that are shown, by their place in the inspector.
std::vector<QWidget*> shownEditors(TFormObjectInspector& inspector) {
  // Collects whichever editors are open, so a test can demand exactly one, or none, instead of
  // asking about a single editor and overlooking one left over from another row.
  std::vector<QWidget*> shown;
  for (QWidget* editor : std::initializer_list<QWidget*>{
           inspector.fPropStringEditor, inspector.fPropSerialNumberEditor,
           inspector.fPropNameEditor, inspector.fPropIntegerEditor, inspector.fPropHexEditor,
           inspector.fPropEnumEditor, inspector.fPropPhoneEditor, inspector.fPropModemPhoneEditor,
           inspector.fPropMemoEditor, inspector.fPropCIDEditor, inspector.fPropFrameCoder,
           inspector.fPropFrameIP, inspector.fPropDatePicker, inspector.fPropTimePicker}) {
    // isHidden() tells whether the widget itself was hidden, not whether it can be seen, so an
    // editor still counts when its window is not on the screen.
    if (!editor->isHidden()) shown.push_back(editor);
  }
  return shown;
}

TEST(ObjectInspector, SeveralObjectsShowTheirCommonRowsUntilTheSheetIsBoundAgain) {
  InspectorSheet sheet;
  TFormObjectInspector& inspector = sheet.inspector;
  // Hidden in the second object alone, so the row can disappear from the sheet only because of the
  // object added later.
  sheet.second.Hidden("Count");
  inspector.setProp(&sheet.first);
  // Taken with one object bound and Count still listed; the counts below are measured against it.
  const int rows = inspector.PropCount();
  ASSERT_GE(sheet.rowOf("Count"), 0);

  ASSERT_TRUE(inspector.AddProp(&sheet.second));
  EXPECT_EQ(inspector.Props(), (TPropList{&sheet.first, &sheet.second}));
  EXPECT_EQ(sheet.rowOf("Count"), -1);
  EXPECT_EQ(inspector.PropCount(), rows - 1);
  EXPECT_EQ(inspector.GridProps->model()->rowCount(), rows - 1);
  EXPECT_EQ(inspector.cbObjectDesc->count(), 2);
  // The list shows the component name Item_A in display form, with a blank for the underscore.
  EXPECT_EQ(inspector.cbObjectDesc->itemText(0), "Item A");

  // Another object under a listed component name is the same object to the sheet; another
  // class is refused unless mixed classes are allowed.
  TInspectorTestItem sameName;
  // Differs from Item_B in case alone and has the same class, so a refusal can come only from a
  // comparison of names that ignores case.
  sameName.setObjectName("item_b");
  TInspectorOtherItem other;
  other.setObjectName("Other");
  EXPECT_FALSE(inspector.AddProp(&sameName));
  EXPECT_FALSE(inspector.AddProp(&other));
  EXPECT_EQ(inspector.Props().size(), 2);
  // The object refused just before is offered again unchanged, so the flag alone makes the
  // difference.
  inspector.AllowSameClass = true;
  EXPECT_TRUE(inspector.AddProp(&other));
  EXPECT_EQ(inspector.Props().size(), 3);

  // Binding the sheet again shows the row in the first object again.
  inspector.setProp(&sheet.first);
  // Adding the second object had put the hidden mark on the first one itself. Binding again has to
  // take it back, or the row would stay missing from an object that did not hide it.
  EXPECT_FALSE(sheet.first.IsHidden("Count"));
  EXPECT_EQ(inspector.PropCount(), rows);
  EXPECT_EQ(inspector.Props(), TPropList{&sheet.first});
  EXPECT_EQ(inspector.cbObjectDesc->count(), 1);

  // On an empty sheet an added object becomes the first.
  inspector.setProp(nullptr);
  // Unbinding leaves no rows, and AddProp then does the work of setProp instead of looking for
  // common rows.
  EXPECT_EQ(inspector.PropCount(), 0);
  EXPECT_TRUE(inspector.AddProp(&sheet.second));
  EXPECT_EQ(inspector.Prop(), &sheet.second);
}

TEST(ObjectInspector, ValueCellsShowEachKindsText) {
  InspectorSheet sheet;
  TInspectorTestItem& item = sheet.first;
  // Coder2 to Coder4 are left unset and count as 0, which is why the cell is expected to read
  // 3-0-0-0.
  item.setCoder1(3);
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"IP1", "192"}, {"IP2", "168"}, {"IP3", "1"}, {"IP4", "20"},
           {"Mask1", "255"}, {"Mask2", "255"}, {"Mask3", "240"}, {"Mask4", "0"},
           {"Notes", "A&#13;&#10;"}, {"DST", "60"}, {"Item_Name", "North_Wing"},
           {"Description", "North_Wing"}, {"Enabled", "Yes"}, {"Count", "12"}}) {
    // Values go in as text by property name. This also reaches hidden properties such as IP2,
    // whose values appear in the cell of the first row of their group.
    item.SetPropValue(name, value);
  }
  sheet.inspector.setProp(&item);
  const struct {
    const char* propName;
    const char* text;
  } cases[] = {
      {"Coder1", "3-0-0-0"},
      {"IP1", "192.168.1.20"},
      {"Mask1", "255.255.240.0"},
      {"Notes", "(Memo)"},
      {"DST", "(Daylight Saving)"},
      {"Item_Name", "North_Wing"},    // a name as stored
      {"Description", "North Wing"},  // a text through its display form
      {"Enabled", "Yes"},
      {"Count", "12"},
      {"Armed", ""},  // drawn as a check box
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.propName);
    const int row = sheet.rowOf(c.propName);
    ASSERT_GE(row, 0);
    // cellText reads column 1 of the model, so this tests the text given for the cell and not the
    // pixels drawn.
    EXPECT_EQ(sheet.cellText(row), c.text);
  }
  // Column 0 carries the caption from the row settings, Coder, and not the property name Coder1.
  EXPECT_EQ(sheet.inspector.GridProps->model()->index(sheet.rowOf("Coder1"), 0).data().toString(),
            "Coder");

  // Without an object the sheet draws nothing: one colour over the whole sheet.
  sheet.inspector.setProp(nullptr);
  ASSERT_TRUE(sheet.show());
  EXPECT_EQ(sheet.inspector.GridProps->model()->rowCount(), 0);
  const QImage image = sheet.inspector.GridProps->viewport()->grab().toImage();
  // The top left pixel is the reference for the whole picture; a grid line or a piece of text
  // would differ from it.
  const QRgb ground = image.pixel(0, 0);
  bool uniform = true;
  // One pixel in three is compared in both directions, which keeps the scan short, and the first
  // difference ends both loops.
  for (int y = 0; y < image.height() && uniform; y += 3)
    for (int x = 0; x < image.width() && uniform; x += 3) uniform = image.pixel(x, y) == ground;
  EXPECT_TRUE(uniform);
}

TEST(ObjectInspector, OnlyAnEditableTextIsShownUntranslated) {
  FrenchModule module;
  ASSERT_TRUE(module.ready());
  InspectorSheet sheet;
  const QString english = module.english();
  sheet.first.setDescription(english);
  sheet.first.setCode(english);
  sheet.inspector.setProp(&sheet.first);
  // The language changes after binding, so the cells have to work out their text when it is read
  // and not keep what they had at setProp.
  module.switchTo();
  // The display form is taken after the switch and is the common starting point: the expected cell
  // text is either this or its translation.
  const QString shown = sheet.first.DisplayValue("Description", english);
  EXPECT_EQ(sheet.cellText(sheet.rowOf("Description")), shown);
  // Code is editable too, but its row has the hexadecimal editor. The untranslated form is for a
  // row edited as plain text.
  EXPECT_EQ(sheet.cellText(sheet.rowOf("Code")), TranslateString(shown));
  // The same row and value, now read-only: what is shown can no longer be typed back into the
  // property, and the translated text appears.
  sheet.first.Disable("Description");
  EXPECT_EQ(sheet.cellText(sheet.rowOf("Description")), TranslateString(shown));
  // Keeps the comparisons above meaningful. If the translation equalled the display form, they
  // would hold whichever of the two a cell showed.
  EXPECT_NE(TranslateString(shown), shown);
  module.switchBack();
}

TEST(ObjectInspector, EachKindOpensItsEditorOverTheValueCell) {
  InspectorSheet sheet;
  TFormObjectInspector& in = sheet.inspector;
  // Installed is a string property, so the date is stored as text, in the format ShortDateFormat()
  // gives.
  sheet.first.SetPropValue("Installed", QDate(2026, 3, 4).toString(ShortDateFormat()));
  sheet.first.SetPropValue("Start_Time", "19:05");
  in.setProp(&sheet.first);
  // With two objects bound, the end of the test can tell an editor that writes into both from the
  // IP frame, which works on the first.
  ASSERT_TRUE(in.AddProp(&sheet.second));
  ASSERT_TRUE(sheet.show());
  const struct {
    const char* propName;
    QWidget* editor;     // nullptr: none
    const char* button;  // "": none
    bool focusOnButton;
  } cases[] = {
      {"Description", in.fPropStringEditor, "", false},
      {"Count", in.fPropIntegerEditor, "", false},
      {"Enabled", in.fPropEnumEditor, "", false},
      {"Notes", in.fPropMemoEditor, "...", false},
      {"Phone", in.fPropPhoneEditor, "", false},
      {"Dial", in.fPropModemPhoneEditor, "", false},
      {"Code", in.fPropHexEditor, "", false},
      {"Installed", in.fPropDatePicker, "", false},
      {"Start_Time", in.fPropTimePicker, "", false},
      {"Coder1", in.fPropFrameCoder, "", false},
      {"IP1", in.fPropFrameIP, "", false},
      {"Mask1", in.fPropFrameIP, "", false},
      {"Groups", nullptr, "", false},
      {"Area", in.fPropHexEditor, "", false},
      {"CID", in.fPropCIDEditor, "", false},
      {"Banner", in.fPropStringEditor, "C", true},
      {"DST", in.fPropStringEditor, "...", true},
      {"Armed", nullptr, "", false},
      {"Item_Name", in.fPropNameEditor, "", false},
      {"Serial_Number", in.fPropSerialNumberEditor, "", false},
      {"Address", nullptr, "", false},
  };
  // The rows are visited in turn on one sheet, so every pass also tests that the editor of the row
  // before was put away.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.propName);
    const int row = sheet.rowOf(c.propName);
    ASSERT_GE(row, 0);
    // The click lands on the caption, yet the editor has to open over the value cell. A click
    // there also leaves the check box row untoggled.
    sheet.click(row, 0);
    EXPECT_EQ(in.Row(), row);
    const auto shown = shownEditors(in);
    if (!c.editor) {
      EXPECT_TRUE(shown.empty());
      EXPECT_TRUE(in.ButtonInvoke->isHidden());
      // A row without an editor has no geometry or focus to compare, so the rest of the pass is
      // skipped.
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.editor);
    const QRect cell =
        in.GridProps->visualRect(in.GridProps->model()->index(row, 1));
    const QRect placed = c.editor->geometry();
    EXPECT_EQ(placed.top(), cell.top());
    EXPECT_EQ(placed.left(), cell.left());
    if (*c.button) {
      EXPECT_FALSE(in.ButtonInvoke->isHidden());
      EXPECT_EQ(in.ButtonInvoke->text(), c.button);
      // The button takes its 20 pixels from the cell. In a cell from x = 100 that is 200 wide, the
      // editor covers 100 to 279 and the button starts at 280, one past right(), since QRect
      // counts the last pixel as inside.
      EXPECT_EQ(placed.width(), cell.width() - 20);
      EXPECT_EQ(in.ButtonInvoke->geometry().left(), placed.right() + 1);
      EXPECT_EQ(in.ButtonInvoke->width(), 20);
    } else {
      EXPECT_TRUE(in.ButtonInvoke->isHidden());
      EXPECT_EQ(placed.width(), cell.width());
    }
    QWidget* focus = QApplication::focusWidget();
    if (c.focusOnButton) {
      // On the Banner and DST rows the button is what the user works with, so it gets the focus
      // although a text box is open beside it.
      EXPECT_EQ(focus, in.ButtonInvoke);
    } else {
      // A frame made of several boxes gives the focus to one of its children, so an ancestor of
      // the focused widget is accepted as well.
      EXPECT_TRUE(focus == c.editor || c.editor->isAncestorOf(focus));
    }
  }
  // The IP frames edit the four properties of their row, on the first object; the address
  // row asks for duplicates, the mask row tests the mask.
  sheet.click(sheet.rowOf("IP1"), 0);
  EXPECT_EQ(in.fPropFrameIP->PropName4, "IP4");
  EXPECT_EQ(in.fPropFrameIP->Prop(), &sheet.first);
  // One frame serves both the address and the mask rows, so its names and handlers have to change
  // with the row. A mask handler left over here would judge an ordinary address as a mask.
  EXPECT_FALSE(in.fPropFrameIP->OnValidate);
  EXPECT_TRUE(in.fPropFrameIP->IsDuplicate);
  sheet.click(sheet.rowOf("Mask1"), 0);
  EXPECT_EQ(in.fPropFrameIP->PropName1, "Mask1");
  ASSERT_TRUE(in.fPropFrameIP->OnValidate);
  for (const auto& [octets, valid] : std::initializer_list<std::pair<QStringList, bool>>{
           {{"255", "255", "240", "0"}, true}, {{"255", "0", "255", "0"}, false}}) {
    // Fills the four boxes directly and then calls the handler, so the verdict rests on the texts
    // in the frame and not on stored values.
    for (int k = 0; k < 4; ++k) in.fPropFrameIP->edCoders[k]->setText(octets[k]);
    EXPECT_EQ(in.fPropFrameIP->OnValidate(in.fPropFrameIP), valid);
  }
  // Every other editor writes into both objects.
  sheet.click(sheet.rowOf("Description"), 0);
  EXPECT_EQ(in.fPropStringEditor->Props(), (TPropList{&sheet.first, &sheet.second}));
}

TEST(ObjectInspector, CheckBoxRowsToggleEveryObjectFromTheFirstsValue) {
  InspectorSheet sheet;
  // The two spellings differ on purpose: a lower case yes also has to count as checked, so the
  // click turns it into No.
  sheet.firstDocument.stored["Armed"] = "yes";
  sheet.secondDocument.stored["Armed"] = "Yes";
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.inspector.AddProp(&sheet.second));
  ASSERT_TRUE(sheet.show());
  const int row = sheet.rowOf("Armed");
  sheet.click(row, 1);
  EXPECT_EQ(sheet.firstDocument.stored["Armed"], "No");
  EXPECT_EQ(sheet.secondDocument.stored["Armed"], "No");
  // The first object decides for all; one that refuses keeps its value.
  sheet.secondDocument.stored["Armed"] = "YES";
  // From here the second document throws on every write. The toggle has to get past that exception
  // with the first object's change kept; the capitals of YES show that nothing was rewritten.
  sheet.secondDocument.refuses = [](const QString&) { return true; };
  sheet.click(row, 1);
  EXPECT_EQ(sheet.firstDocument.stored["Armed"], "Yes");
  EXPECT_EQ(sheet.secondDocument.stored["Armed"], "YES");
  // A press on the caption changes nothing.
  sheet.click(row, 0);
  // Column 0 selects the row without toggling it, so the value is still the Yes of the last
  // accepted click.
  EXPECT_EQ(sheet.firstDocument.stored["Armed"], "Yes");
}

TEST(ObjectInspector, AReadOnlyRowShowsItsValueButOpensNothingAndIsNotToggled) {
  InspectorSheet sheet;
  sheet.first.setDescription("Lobby");
  sheet.firstDocument.stored["Armed"] = "No";
  // The objects themselves are made read-only, before binding. The three names cover a plain text,
  // a row with a button and a check box.
  for (const char* name : {"Description", "DST", "Armed"}) sheet.first.Disable(name);
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  for (const char* name : {"Description", "DST", "Armed"}) {
    SCOPED_TRACE(name);
    const int row = sheet.rowOf(name);
    // The click goes to the value column, where an editable check box would toggle, and the row
    // still becomes the selected one.
    sheet.click(row, 1);
    EXPECT_EQ(sheet.inspector.Row(), row);
    EXPECT_TRUE(shownEditors(sheet.inspector).empty());
    EXPECT_TRUE(sheet.inspector.ButtonInvoke->isHidden());
  }
  EXPECT_EQ(sheet.cellText(sheet.rowOf("Description")), "Lobby");
  EXPECT_EQ(sheet.firstDocument.stored["Armed"], "No");

  // An editable daylight-saving row shows a caption in its box, which the checks never write.
  sheet.first.Enable("DST");
  sheet.first.setDST("60");
  sheet.click(sheet.rowOf("DST"), 0);
  ASSERT_EQ(sheet.inspector.fPropStringEditor->text(), "(Daylight Saving)");
  // The open box holds a caption and not a value. If the checks wrote the box back, DST would
  // become (Daylight Saving) instead of staying 60.
  sheet.inspector.ValidateValues();
  EXPECT_EQ(sheet.first.DST(), "60");
}

TEST(ObjectInspector, TheOpenRowStaysOnItsPropertyWhenRowsAboveItHide) {
  InspectorSheet sheet;
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  const int row = sheet.rowOf("Code");
  sheet.click(row, 0);
  // Called on the object and not on the inspector, so the sheet has to learn of it from the object
  // and move its open row.
  sheet.first.Hidden("Description");
  // Code moves up one place, say from row 6 to row 5, and the selection follows the property and
  // not the number.
  EXPECT_EQ(sheet.inspector.Row(), row - 1);
  EXPECT_EQ(sheet.inspector.GetPropName(sheet.inspector.Row()), "Code");
  EXPECT_FALSE(sheet.inspector.fPropHexEditor->isHidden());
  // The editor is a widget of its own laid over the grid, so it has to be moved along with the
  // cell it covers.
  EXPECT_EQ(sheet.inspector.fPropHexEditor->geometry().top(),
            sheet.inspector.GridProps->visualRect(
                sheet.inspector.GridProps->model()->index(row - 1, 1)).top());
  // The open row itself hidden: no editor is left over another row.
  sheet.first.Hidden("Code");
  EXPECT_TRUE(shownEditors(sheet.inspector).empty());
}

TEST(ObjectInspector, ArrowKeysMoveTheRowAndBeepAtEitherEnd) {
  InspectorSheet sheet;
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  sheet.click(0, 0);
  ASSERT_EQ(QApplication::focusWidget(), sheet.inspector.fPropStringEditor);
  // Row 0 has no row above it, so the key has to beep and leave the selection alone.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(sheet.prompt.beeps, 1);
  EXPECT_EQ(sheet.inspector.Row(), 0);

  // The focused widget is looked up again for every key, because each move opens another editor
  // and gives it the focus.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(sheet.inspector.Row(), 1);
  EXPECT_EQ(QApplication::focusWidget(), sheet.inspector.fPropIntegerEditor);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(sheet.inspector.Row(), 2);
  // The enumeration editor hands the key on as well while its list is closed.
  EXPECT_EQ(QApplication::focusWidget(), sheet.inspector.fPropEnumEditor);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(sheet.inspector.Row(), 1);
  // Still the one beep from the top row: moves that find a row are silent.
  EXPECT_EQ(sheet.prompt.beeps, 1);

  const int last = sheet.inspector.PropCount() - 1;
  sheet.click(last, 0);
  // The last row may open no editor and leave nothing focused; the key then goes to the inspector
  // itself.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                              : static_cast<QWidget*>(&sheet.inspector),
                  Qt::Key_Down);
  // One beep from the top end and one from the bottom.
  EXPECT_EQ(sheet.prompt.beeps, 2);
  EXPECT_EQ(sheet.inspector.Row(), last);
  // The scroll bar follows the row.
  EXPECT_EQ(sheet.inspector.ScrollBar->value(), last);
  // The bar counts rows and not pixels: its value is the row number, and a page is five rows.
  EXPECT_EQ(sheet.inspector.ScrollBar->pageStep(), 5);
}

TEST(ObjectInspector, SpaceOpensTheListAndTheWheelScrollsOnlyUpwards) {
  InspectorSheet sheet;
  TFormObjectInspector& inspector = sheet.inspector;
  // Made too low for the rows, so that the sheet has something to scroll.
  inspector.resize(320, 300);
  inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  sheet.click(sheet.rowOf("Enabled"), 0);
  ASSERT_EQ(QApplication::focusWidget(), inspector.fPropEnumEditor);
  QTest::keyClick(inspector.fPropEnumEditor, Qt::Key_Space);
  EXPECT_TRUE(inspector.fPropEnumEditor->view()->isVisible());
  // An open list takes the input of the application, so it is closed before the test goes on to
  // the wheel.
  inspector.fPropEnumEditor->hidePopup();

  // The rows do not fit: the sheet's scroll bar shows, and the last row scrolls the sheet.
  EXPECT_FALSE(inspector.ScrollBar->isHidden());
  // Selecting the last row scrolls the sheet down, which leaves room above for the upward turn
  // tested below.
  inspector.setRow(inspector.PropCount() - 1);
  QScrollBar* rows = inspector.GridProps->verticalScrollBar();
  const int scrolled = rows->value();
  // Without a scrolled sheet the upward turn could not lower the value.
  ASSERT_GT(scrolled, 0);
  // Sends a wheel event straight to the viewport. The vertical delta is in eighths of a degree:
  // 120 is one notch of a usual wheel, positive for scrolling up.
  const auto turn = [&](int delta) {
    QWidget* viewport = inspector.GridProps->viewport();
    const QPointF at(10, 10);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
  };
  turn(-120);
  EXPECT_EQ(rows->value(), scrolled);
  turn(120);
  EXPECT_LT(rows->value(), scrolled);

  // The window stays when asked to close.
  EXPECT_FALSE(inspector.close());
  EXPECT_TRUE(inspector.isVisible());
}

TEST(ObjectInspector, LeavingAnEditorForAnotherWindowRunsItsChecks) {
  InspectorSheet sheet;
  QStringList errors;
  // Messages of failed checks are gathered here, so the test can compare their text and number.
  sheet.inspector.setOnShowError([&](QObject*, const QString& text) { errors << text; });
  // A value within 1 to 50, and the one that has to come back after the rejected entry.
  sheet.first.setCount(7);
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  sheet.click(sheet.rowOf("Count"), 0);
  QLineEdit* editor = sheet.inspector.fPropIntegerEditor;
  ASSERT_EQ(QApplication::focusWidget(), editor);
  editor->selectAll();
  // Each key is written through at once, so Count passes through 9 to 99; the range is not tested
  // until the editor is left.
  QTest::keyClicks(editor, "99");
  EXPECT_EQ(sheet.first.Count(), 99);  // written as typed

  QWidget other;
  other.resize(100, 100);
  other.show();
  // Another window takes the focus, which is what sets off the checks here; no other row is
  // selected.
  other.activateWindow();
  // Activation is finished by the window system, so the test has to wait for it before it looks at
  // the messages.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // The two %d of the message are filled with the limits from the row settings.
  EXPECT_EQ(errors, QStringList{"Count must be between 1 and 50"});
  EXPECT_EQ(sheet.first.Count(), 7);
  // The old value is back in place, so a second run of the checks has nothing to complain about.
  EXPECT_TRUE(sheet.inspector.ValidateValues());
}

TEST(ObjectInspector, TheCentreButtonCentresTheTextInEveryObject) {
  InspectorSheet sheet;
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.inspector.AddProp(&sheet.second));
  ASSERT_TRUE(sheet.show());
  sheet.click(sheet.rowOf("Banner"), 0);
  // The blanks around the word show that the text is trimmed before it is centred; kept, they
  // would count towards its length.
  sheet.inspector.fPropStringEditor->setText(" Hello ");
  QTest::mouseClick(sheet.inspector.ButtonInvoke, Qt::LeftButton);
  // Banner holds 20 characters and Hello has 5, so 15 are free and half of them, rounded down, go
  // in front: 7 blanks. None are added behind.
  const QString centred = QString(7, u' ') + "Hello";
  EXPECT_EQ(sheet.inspector.fPropStringEditor->text(), centred);
  EXPECT_EQ(sheet.first.Banner(), centred);
  EXPECT_EQ(sheet.second.Banner(), centred);
}

TEST(ObjectInspector, AnInspectorThatGoesShowsTheHiddenRowsAgain) {
  TInspectorTestItem first, second;
  first.setObjectName("First");
  second.setObjectName("Second");
  // Adding this object hides Count in the first one too, which gives the inspector a mark to take
  // back when it is destroyed.
  second.Hidden("Count");
  {
    // The inner block ends the inspector while both objects live on, the reverse of the next test.
    TFormObjectInspector inspector;
    inspector.setProp(&first);
    ASSERT_TRUE(inspector.AddProp(&second));
    ASSERT_TRUE(first.IsHidden("Count"));
  }
  EXPECT_FALSE(first.IsHidden("Count"));
  // The object no longer reports to the inspector that is gone.
  first.Hidden("Code");
  EXPECT_TRUE(first.IsHidden("Code"));
}

TEST(ObjectInspector, ADestroyedObjectLeavesTheSheetEmpty) {
  InspectorSheet sheet;
  // Held by pointer so that it can be destroyed in the middle of the test, while it is still
  // bound.
  auto doomed = std::make_unique<TInspectorTestItem>();
  doomed->setObjectName("Doomed");
  doomed->Hidden("Count");
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.inspector.AddProp(doomed.get()));
  ASSERT_TRUE(sheet.first.IsHidden("Count"));
  // Losing one of the bound objects empties the whole sheet and does not fall back to the rest.
  // The first object is let go as well, so the Count row hidden for its partner's sake comes back.
  doomed.reset();
  EXPECT_EQ(sheet.inspector.Prop(), nullptr);
  EXPECT_TRUE(sheet.inspector.Props().isEmpty());
  EXPECT_FALSE(sheet.first.IsHidden("Count"));
  EXPECT_EQ(sheet.inspector.GridProps->model()->rowCount(), 0);
}

TEST(ObjectInspector, SelectingARowShowsItsHelpTopicAndAClickCopiesIt) {
  InspectorSheet sheet;
  sheet.inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  TFormWebHelp* help = sheet.inspector.FormWebHelp;
  // The help window starts out docked: an ordinary child of the help panel and not a window of its
  // own.
  EXPECT_FALSE(help->isWindow());
  EXPECT_EQ(help->parentWidget(), sheet.inspector.pnlHelp);
  // Shown here so that it can carry the topic visibly and take the click below.
  sheet.inspector.StatusBar->show();
  sheet.click(sheet.rowOf("Code"), 0);
  // The expected topic comes from the object, so the test compares the help window and the status
  // bar with the same source.
  const QString topic = sheet.first.HelpFileName("Code");
  EXPECT_EQ(help->LastHelpTopic(), topic);
  EXPECT_EQ(sheet.inspector.StatusBar->currentMessage(), topic);
  QTest::mouseClick(sheet.inspector.StatusBar, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), topic);
}

TEST(ObjectInspector, TheHelpWindowFloatsOutAndDocksBackOverTheSheet) {
  InspectorSheet sheet;
  TFormObjectInspector& inspector = sheet.inspector;
  inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  TFormWebHelp* help = inspector.FormWebHelp;
  // The panel's place is taken in screen coordinates before the help floats out, because the
  // layout changes then and the floating window is expected at this corner.
  const QRect panel(inspector.pnlHelp->mapToGlobal(QPoint(0, 0)), inspector.pnlHelp->size());

  // With floating disallowed the same click on the label must change nothing; the flag is then the
  // one difference between the two clicks.
  inspector.CanFloatHelp = false;
  QTest::mouseClick(inspector.lblAdvisor, Qt::LeftButton);
  EXPECT_FALSE(help->isWindow());
  inspector.CanFloatHelp = true;
  QTest::mouseClick(inspector.lblAdvisor, Qt::LeftButton);
  ASSERT_TRUE(help->isWindow());
  EXPECT_FALSE(help->Docked());
  EXPECT_EQ(help->geometry().topLeft(), panel.topLeft());
  // The sheet takes the height the help panel had.
  EXPECT_GE(inspector.pnlDescValue->mapToGlobal(QPoint(0, inspector.pnlDescValue->height())).y(),
            panel.top());

  // Dropped away from the inspector, the window is offered to the owner.
  QWidget* offered = nullptr;
  // The handler notes the window but leaves its flag alone, so the owner does not take it and the
  // help stays floating.
  inspector.OnDock = [&](QWidget* control, bool&) { offered = control; };
  // Puts the window 400 pixels beyond the right edge, clear of the inspector.
  help->move(inspector.mapToGlobal(QPoint(inspector.width() + 400, 0)));
  // Starts as true so that the false expected below must have been written by ProcessHelpDock.
  bool docked = true;
  inspector.ProcessHelpDock(help, docked);
  EXPECT_FALSE(docked);
  EXPECT_EQ(offered, help);
  EXPECT_TRUE(help->isWindow());

  // Dropped over it, the window is docked into the help panel again.
  help->move(inspector.mapToGlobal(QPoint(20, 20)));
  inspector.ProcessHelpDock(help, docked);
  EXPECT_TRUE(docked);
  EXPECT_FALSE(help->isWindow());
  EXPECT_EQ(help->parentWidget(), inspector.pnlHelp);
}

TEST(ObjectInspector, MovingTheDividerKeepsTheEditorOverTheValueCell) {
  InspectorSheet sheet;
  TFormObjectInspector& inspector = sheet.inspector;
  inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  sheet.click(sheet.rowOf("Notes"), 0);
  QWidget* viewport = inspector.GridProps->viewport();
  // The divider lies where the caption column ends, so the width of column 0 is its x position in
  // the viewport.
  const int divider = inspector.GridProps->columnWidth(0);
  const QPoint grip(divider, 5);
  QTest::mousePress(viewport, Qt::LeftButton, {}, grip);
  // The move is built by hand so that it reports the left button as held; the move is then a drag
  // and not mere hovering.
  QMouseEvent drag(QEvent::MouseMove, QPointF(divider + 40, 5), viewport->mapToGlobal(QPointF(divider + 40, 5)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drag);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(divider + 40, 5));
  // Dragging 40 pixels to the right widens the caption column by the same 40 pixels.
  EXPECT_EQ(inspector.GridProps->columnWidth(0), divider + 40);
  const QRect cell = inspector.GridProps->visualRect(
      inspector.GridProps->model()->index(sheet.rowOf("Notes"), 1));
  // Two edges are compared: the editor starts at the cell's new left edge, and the button, which
  // sits behind it, ends at the cell's right edge.
  EXPECT_EQ(inspector.fPropMemoEditor->geometry().left(), cell.left());
  EXPECT_EQ(inspector.ButtonInvoke->geometry().right(), cell.right());
  // The press on the divider selected no row.
  EXPECT_EQ(inspector.Row(), sheet.rowOf("Notes"));
}

TEST(ObjectInspector, RefreshShowsValuesChangedBehindTheSheet) {
  InspectorSheet sheet;
  TFormObjectInspector& inspector = sheet.inspector;
  sheet.first.setDescription("Lobby");
  inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  sheet.click(sheet.rowOf("Description"), 0);
  // Written into the document's map directly. No setter runs, so the sheet has no notice of the
  // change until Refresh is called.
  sheet.firstDocument.stored["Description"] = "Hall";
  inspector.Refresh();
  // Refresh reads the values again but keeps the selection and the open editor on their row.
  EXPECT_EQ(inspector.Row(), sheet.rowOf("Description"));
  EXPECT_EQ(inspector.fPropStringEditor->text(), "Hall");
  EXPECT_EQ(sheet.cellText(sheet.rowOf("Description")), "Hall");
}

// An editor left open while the inspector was put away (as during a write) on a row whose value
// changed meanwhile shows the new value when the inspector comes back: Return then stores that
// value, not the one shown before.
TEST(ObjectInspector, AnOpenEditorShowsTheValueItsRowGotWhileTheSheetWasAway) {
  InspectorSheet sheet;
  TFormObjectInspector& inspector = sheet.inspector;
  sheet.first.setDescription("Lobby");
  inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  sheet.click(sheet.rowOf("Description"), 0);
  ASSERT_EQ(inspector.fPropStringEditor->text(), "Lobby");
  // The editor is left open with Lobby in its box while the inspector goes away.
  inspector.hide();
  sheet.firstDocument.stored["Description"] = "Hall";
  inspector.show();
  EXPECT_EQ(inspector.fPropStringEditor->text(), "Hall");
  // Return and then Escape, so that an old Lobby still held by the editor would have its chance to
  // be written over Hall.
  QTest::keyClick(inspector.fPropStringEditor, Qt::Key_Return);
  QTest::keyClick(inspector.fPropStringEditor, Qt::Key_Escape);
  EXPECT_EQ(sheet.first.GetPropValue("Description"), "Hall");
}

TEST(ObjectInspector, AMarkedControlIsRedUntilTheSheetIsBoundAgain) {
  InspectorSheet sheet;
  QWidget page;
  auto* panel = new QWidget(&page);
  QPalette grey = panel->palette();
  // A grey of its own, so that the colour coming back later can be told from a default one.
  grey.setColor(panel->backgroundRole(), QColor(0x80, 0x80, 0x80));
  panel->setPalette(grey);
  auto* led = new TALed(panel);
  auto* label = new QLabel("Zone", &page);
  // Read before the label is marked, as the reference for what has to be restored.
  const QColor labelColour = label->palette().color(label->backgroundRole());
  // Ties the LED's border to the panel's background, so it turns red and grey again along with the
  // panel.
  LedsFollowPanelColor(panel);

  sheet.inspector.setProp(&sheet.first);
  sheet.inspector.setControl(panel);
  // Marks add up: the panel marked before stays red, so the inspector has to remember a colour for
  // both controls.
  sheet.inspector.setControl(label);
  EXPECT_EQ(panel->palette().color(panel->backgroundRole()), QColor(0xFF, 0, 0));
  EXPECT_EQ(label->palette().color(label->backgroundRole()), QColor(0xFF, 0, 0));
  EXPECT_EQ(led->BorderColor(), QColor(0xFF, 0, 0));

  // Binding another object is enough to take back the marks, and both controls return to the
  // colour they had before.
  sheet.inspector.setProp(&sheet.second);
  EXPECT_EQ(panel->palette().color(panel->backgroundRole()), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(label->palette().color(label->backgroundRole()), labelColour);
  EXPECT_EQ(led->BorderColor(), QColor(0x80, 0x80, 0x80));

  // After a failed check nothing is marked.
  sheet.inspector.NoError = false;
  sheet.inspector.setControl(label);
  EXPECT_EQ(label->palette().color(label->backgroundRole()), labelColour);
}

// ---- On a panel ----

TEST(ObjectInspector, AnIPAccountsPortIsTestedAgainstThePanelOnlyInItsOwnRow) {
  ProjectFolder folder;
  PortedPanel opened(folder);
  TVexoPanel& panel = *opened.panel;
  TPropVexoIPAccount& account = *panel.GetPropVexoIPAccounts(2);

  PromptRecorder prompt;
  TFormObjectInspector inspector;
  inspector.resize(320, 500);
  // The port test compares against this panel, so the inspector has to know it before a row is
  // opened.
  inspector.VexoPanel = &panel;
  inspector.EditorProcessArrowKey();
  inspector.setProp(&account);
  inspector.show();
  inspector.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&inspector));
  // The row number depends on which rows the account shows, so it is looked up by name; -1 means
  // it was not found.
  int portRow = -1;
  for (int row = 0; row < inspector.PropCount(); ++row)
    if (inspector.GetPropName(row) == "TCP_IP_Port") portRow = row;
  ASSERT_GE(portRow, 0);
  // Opens the row by a direct call, which selects it and focuses its editor as a click would.
  inspector.DrawGridPropValueSelectCell(portRow);
  TPropIntegerEditor* editor = inspector.fPropIntegerEditor;
  ASSERT_EQ(QApplication::focusWidget(), editor);
  for (const auto& [typed, message] : std::initializer_list<std::pair<const char*, const char*>>{
           {"3000", "Port conflicts with Panel's port - should be unique"},
           {"4005", "Port conflicts with one of IP account's port - should be unique"}}) {
    SCOPED_TRACE(typed);
    // Selects the old number so that the typed one replaces it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    // The answer 1 stands for the panel's own port and 2 for another account's. The expected
    // number is taken from the message, since Panel appears in the first text and not in the
    // second.
    EXPECT_EQ(inspector.ProcessIsDuplicatePort(editor), QString(message).contains("Panel") ? 1 : 2);
    // Leaving the row runs the test: the message, and the account's port back.
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(prompt.shown.last(), message);
    EXPECT_EQ(account.TCP_IP_Port(), 4002);
    // The key press left the port row, so it is opened again for the next pass.
    inspector.DrawGridPropValueSelectCell(portRow);
  }
  editor->selectAll();
  QTest::keyClicks(editor, "4002");
  // 4002 is this account's own port and no conflict with itself.
  EXPECT_EQ(inspector.ProcessIsDuplicatePort(editor), 0);
  // Another integer row is not tested.
  inspector.setProp(panel.GetPropVexoIPDialers(1));
  for (int row = 0; row < inspector.PropCount(); ++row) {
    inspector.DrawGridPropValueSelectCell(row);
    // Rows that open another editor say nothing about the integer editor's handler and are passed
    // over.
    if (!inspector.fPropIntegerEditor->isHidden()) {
      EXPECT_FALSE(inspector.fPropIntegerEditor->IsDupPort);
    }
  }
}

TEST(ObjectInspector, TheDaylightSavingButtonOpensTheDialogOnTheSheetsObjects) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn1000);
  PromptRecorder prompt;
  TFormObjectInspector inspector;
  inspector.resize(320, 600);
  inspector.setProp(opened.panel->PropPanel());
  inspector.show();
  int row = -1;
  for (int r = 0; r < inspector.PropCount(); ++r)
    if (inspector.GetPropName(r) == "DST") row = r;
  ASSERT_GE(row, 0);
  inspector.DrawGridPropValueSelectCell(row);
  ASSERT_FALSE(inspector.ButtonInvoke->isHidden());
  EXPECT_EQ(inspector.fPropStringEditor->text(), "(Daylight Saving)");
  // The box holds a fixed caption here, so it is locked against typing and the setting is changed
  // through the button.
  EXPECT_TRUE(inspector.fPropStringEditor->isReadOnly());
  QList<TPropBase*> shownWith;
  // Queued before the click because a modal dialog keeps mouseClick from returning. The timer
  // fires inside the dialog's own event loop, notes its objects and closes it.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<TFormDaylightSaving*>(QApplication::activeModalWidget());
    // If no such dialog is open, the list stays empty and the comparison below fails instead of
    // the test hanging here.
    if (!dialog) return;
    shownWith = dialog->CompList;
    dialog->reject();
  });
  QTest::mouseClick(inspector.ButtonInvoke, Qt::LeftButton);
  EXPECT_EQ(shownWith, inspector.Props());
  // The caption was never written into the panel.
  EXPECT_NE(opened.panel->PropPanel()->GetPropValue("DST"), "(Daylight Saving)");
}

// Counts the paints of one widget.
class PaintCount : public QObject {
 public:
  // Watches the widget from outside through an event filter, so the widget needs no subclass. The
  // filter has to outlive the passes whose paints are counted.
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // The base class does not hold the event back, so the widget still paints; the count does not
    // change what is measured.
    return QObject::eventFilter(watched, event);
  }
};

// A panel's sheet bound after another object's: the captions' column fitted anew and the
// daylight-saving row shown or hidden by the first read of its setting. Both settle before
// the sheet paints: one paint, no rows reset under the painting view, and nothing left to
// paint in the passes after.
TEST(ObjectInspector, ABoundSheetSettlesBeforeItsOnePaint) {
  InspectorSheet sheet;
  TFormObjectInspector& inspector = sheet.inspector;
  // Wide enough for the panel's captions: a narrower window grows to hold them, and a window
  // that grows is painted again.
  inspector.resize(420, 700);
  inspector.setProp(&sheet.first);
  ASSERT_TRUE(sheet.show());
  // Several passes, because handling one event may post others. Afterwards the first sheet is
  // settled and none of its paints fall into the count.
  for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
  const int divider = inspector.GridProps->DividerPos();

  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn1000);
  TPropVexoPanel& panel = *opened.panel->PropPanel();
  int resetsWhilePainting = 0;
  // Painting() adds 1 when the model is reset during a paint and 0 otherwise, so the sum counts
  // just the resets that come at the wrong time.
  QObject::connect(inspector.GridProps->model(), &QAbstractItemModel::modelAboutToBeReset,
                   &inspector, [&] { resetsWhilePainting += inspector.GridProps->Painting(); });
  // Created after the first sheet has settled and before the new binding, so it counts the paints
  // of the second sheet alone.
  PaintCount viewport(inspector.GridProps->viewport());
  inspector.setProp(&panel);
  // Makes sure the case is the intended one: had the divider stayed put, no column would have been
  // fitted anew before the paint.
  ASSERT_NE(inspector.GridProps->DividerPos(), divider);
  for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();

  // One paint over five passes: the binding causes it, and nothing that settles later asks for
  // another.
  EXPECT_EQ(viewport.paints, 1);
  EXPECT_EQ(resetsWhilePainting, 0);
  EXPECT_EQ(inspector.GridProps->model()->rowCount(), panel.PropCount());
  // The DST row has to be present exactly when the panel's setting is Yes, and absent otherwise.
  EXPECT_EQ(sheet.rowOf("DST") >= 0, panel.Daylight_Saving_Time() == TNoYes::Yes);
  EXPECT_EQ(inspector.GetPropName(inspector.Row()), panel.PropName(0));
}

TEST(ObjectInspector, AZoneSheetIsGrabbedForReview) {
  ProjectFolder folder;
  OpenedPanel opened(folder, TPanelType::Tarn1000);
  TPropVexoZone& zone = *opened.panel->GetPropZone(1);
  zone.setZoneName("Lobby");
  zone.setZone_Type(TVexoZoneType::szSupervisory);
  // The object remembers the property written last, so the zone type and not the name is current
  // when the sheet is bound.
  EXPECT_EQ(zone.CurPropName, "Zone_Type");

  PromptRecorder prompt;
  TFormObjectInspector inspector;
  inspector.resize(320, 420);
  inspector.setProp(&zone);
  inspector.show();
  // Being exposed is enough for a picture; unlike the tests that send keys, this one needs no
  // active window.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector));
  inspector.DrawGridPropValueSelectCell(1);
  QTemporaryDir dir(QDir::tempPath() + "/quenby-inspector-XXXXXX");
  // Keeps the folder after the test, because the picture is meant to be opened later from the
  // printed path.
  dir.setAutoRemove(false);
  const QString file = dir.filePath("zone-sheet.png");
  ASSERT_TRUE(inspector.grab().save(file));
  std::cout << "inspector screenshot: " << file.toStdString() << std::endl;
}

}  // namespace
