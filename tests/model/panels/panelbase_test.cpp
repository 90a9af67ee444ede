/*
 * Drives the shared panel base and its helpers without a real panel. A recording subclass turns
 * each bridge call into a line of text, so a property set on a shared group can be followed
 * through its bridge to the panel. The bridge table is tested alone against a small XML element,
 * and the status and report tests work on files in a temporary project folder. The recorders for
 * status, reports and shell install themselves as the current service when constructed and clear
 * it when destroyed, so they must outlive the panel calls they observe.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "common/errortext.h"
#include "documents/builtin/smalltemplates.h"
#include "documents/vexo/contact.h"
#include "documents/xml/xmldocument.h"
#include "foundation/common/globals.h"
#include "model/panels/base/panelbase.h"
#include "model/panels/base/panelbridge.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/panelfakes.h"
#include "model/properties/conv/propdialer.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/conv/propzones.h"

namespace {

// A family that only records what reaches its bridges.
class RecordingPanel : public TPanelBase {
 public:
  bool RenamePanel(const QString&, const QString&) override { return false; }
  bool OpenPanel(const QString&) override { return false; }
  bool SavePanel() override { return false; }
  bool SavePanelAs(const QString&) override { return false; }

  // The sender's object name becomes the prefix, so a call that came from the wrong group shows up
  // in the recorded line. The numbered bridges below get no sender and record their number
  // instead.
  bool SetPanelContact(TPropBase* sender, const QString& name, const QString& value) override {
    return record(sender->objectName() + "." + name + "=" + value);
  }
  bool SetDialerConfig(TPropBase* sender, const QString& name, const QString& value) override {
    return record(sender->objectName() + "." + name + "=" + value);
  }
  bool SetDialer(TPropBase* sender, const QString& name, const QString& value) override {
    return record(sender->objectName() + "." + name + "=" + value);
  }
  bool SetAccount(int number, const QString& name, const QString& value) override {
    return record(QStringLiteral("account %1.%2=%3").arg(number).arg(name, value));
  }
  bool SetNACZone(int number, const QString& name, const QString& value) override {
    return record(QStringLiteral("nac %1.%2=%3").arg(number).arg(name, value));
  }
  bool SetLCD(int number, const QString& name, const QString& value) override {
    return record(QStringLiteral("lcd %1.%2=%3").arg(number).arg(name, value));
  }

  // One line per bridge call in call order. Tests compare the whole list, so an extra, missing or
  // reordered write fails too.
  QStringList writes;

 private:
  bool record(const QString& line) {
    writes << line;
    return true;
  }
};

TEST(PanelBase, InitializeCreatesTheSharedGroupsEachWiredToItsOwnBridge) {
  RecordingPanel panel;
  panel.Initialize();

  // QObject lists children in the order they were attached, so this pins the creation order as
  // well as the names.
  QStringList names;
  for (QObject* child : panel.children()) names << child->objectName();
  EXPECT_EQ(names, QStringList({"Panel_Contact", "Account_1", "Account_2",
                                "Dialer_Advanced_Configuration", "Dialer_Basic_Configuration",
                                "NAC_Zone_1", "NAC_Zone_2", "Banner"}));
  EXPECT_EQ(panel.NumNACZones(), 2);
  EXPECT_EQ(panel.NumIDCZones(), 0);
  EXPECT_TRUE(panel.PropDialer()->IsHidden("Addr_Transmission_Test_Frequency"));
  EXPECT_TRUE(panel.PropDialer()->IsHidden("Addr_AC_Fail_Delay"));
  // Callers number accounts and zones from 1, but the error reports the zero-based index: 3
  // becomes 2, and 0 becomes -1.
  EXPECT_EQ(errorText([&] { panel.GetPropAccount(3); }), "List index out of bounds (2)");
  EXPECT_EQ(errorText([&] { panel.GetPropNACZone(0); }), "List index out of bounds (-1)");

  panel.PropPanelContact()->setCity("Ottawa");
  panel.PropDialerConfig()->setDial_Tone_TimeOut(7);
  panel.PropDialer()->setPhone_Number("555");
  panel.GetPropAccount(2)->setRetry_Count(6);
  static_cast<TPropNACZone*>(panel.GetPropNACZone(2))->setSilenceable(TNoYes::Yes);
  // The banner has no number of its own in this call, yet it must reach the LCD bridge as number
  // 2.
  panel.PropBanner()->setLine_2("Lobby");
  EXPECT_EQ(panel.writes,
            QStringList({"Panel_Contact.City=Ottawa",
                         "Dialer_Advanced_Configuration.Dial_Tone_TimeOut=7",
                         "Dialer_Basic_Configuration.Phone_Number=555", "account 2.Retry_Count=6",
                         "nac 2.Silenceable=Yes", "lcd 2.Line_2=Lobby"}));
}

TEST(PanelBase, EnableUpdateSwitchesEverySharedObject) {
  RecordingPanel panel;
  panel.Initialize();
  // Switching off and then on proves both directions, whatever state the objects start in.
  panel.EnableUpdate(false);
  // The unchecked cast relies on each direct child of the panel being a TPropBase.
  for (QObject* child : panel.children())
    EXPECT_FALSE(static_cast<TPropBase*>(child)->EnableUpdate) << child->objectName().toStdString();
  panel.EnableUpdate(true);
  for (QObject* child : panel.children())
    EXPECT_TRUE(static_cast<TPropBase*>(child)->EnableUpdate) << child->objectName().toStdString();
}

// ---- The bridge protocol ----

constexpr TBridgeKey kContactKeys[] = {
    {"Contact_Name", "Name"},
    {"City", "City", TBridgeConversion::Prefix, "as"},
    {"State", "State", TBridgeConversion::Prefix, "isss"},
    {"Phone", "Phone", TBridgeConversion::Cipher},
    {"Comment", "Email", TBridgeConversion::Comment},
};
// The key a property uses and the attribute it lands in may differ: Comment is stored in Email.
// constinit makes the build fail if the table ever needs run-time initialization.
constinit const TBridgeTable kContact(kContactKeys);

// Each call parses a new document with all five attributes present but empty, so no value carries
// over from one case to the next.
vexodoc::TXMLContactType contactElement() {
  return bindRoot<vexodoc::TXMLContactType>(
      XmlDocument::parse(R"(<Contact Name="" City="" State="" Phone="" Email=""/>)"), "Contact");
}

TEST(PanelBridge, ConvertsEachKindOfValueOnTheWayInAndBack) {
  const struct {
    const char* key;
    const char* written;
    const char* stored;  // nullptr: enciphered, so only "not the plain text"
    // May differ from what was written. Writing drops as many characters as the prefix has without
    // comparing them, and reading puts the table's prefix in front, so xy20Minutes returns as
    // as20Minutes. A lone line feed in a comment returns as CR LF, while an existing CR LF is not
    // doubled.
    const char* readBack;
  } cases[] = {
      {"Contact_Name", "Hall A", "Hall A", "Hall A"},
      {"City", "as20Minutes", "20Minutes", "as20Minutes"},
      {"City", "xy20Minutes", "20Minutes", "as20Minutes"},  // any two characters go
      {"State", "isss10", "10", "isss10"},
      {"Phone", "5860", nullptr, "5860"},
      {"Phone", "", "", ""},
      {"Comment", "one\ntwo", "one\ntwo", "one\r\ntwo"},
      {"Comment", "one\r\ntwo", "one\r\ntwo", "one\r\ntwo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.written);
    const auto contact = contactElement();
    ASSERT_TRUE(kContact.Write(contact, c.key, c.written));
    // Find is dereferenced unchecked; the assertion above has already shown that the table holds
    // this key.
    const QString stored =
        GetAttribute(contact, QLatin1String(kContact.Find(c.key)->attribute));
    if (c.stored) {
      EXPECT_EQ(stored, c.stored);
    } else {
      EXPECT_FALSE(stored.isEmpty());
      EXPECT_NE(stored, c.written);
    }
    // The preset text exposes a Read that reports success without assigning anything.
    QString text = "unchanged";
    ASSERT_TRUE(kContact.Read(contact, c.key, text));
    EXPECT_EQ(text, c.readBack);
  }
}

TEST(PanelBridge, AKeyTheTableDoesNotHoldChangesNothing) {
  const auto contact = contactElement();
  const QByteArray before = contact.OwnerDocument().toBytes();
  // The first two differ from real keys only in case, so the lookup must be case-sensitive.
  for (const char* key : {"contact_name", "CITY", "Fax", ""}) {
    EXPECT_FALSE(kContact.Write(contact, key, "x")) << key;
    QString text = "kept";
    EXPECT_FALSE(kContact.Read(contact, key, text)) << key;
    EXPECT_EQ(text, "kept");
  }
  EXPECT_EQ(contact.OwnerDocument().toBytes(), before);
}

// ---- The status document ----

class RecordingStatusModel : public PanelStatusModel {
 public:
  // The destructor sets null rather than the previous model, so two of these must not overlap in
  // lifetime.
  RecordingStatusModel() { setPanelStatusModel(this); }
  ~RecordingStatusModel() override { setPanelStatusModel(nullptr); }
  void SetXMLStatus(const convstatusdoc::IXMLStatus& status) override { bound = status; }
  convstatusdoc::IXMLStatus bound;
};

// For a missing file, NewStatus writes the built-in document, binds it and hands the same element
// to the status model. Indexes count from 0, so StatusNAC 3 is the last of the four.
TEST(PanelBase, NewStatusWritesTheEmptyStatusOnlyWhenTheFileIsMissing) {
  ProjectFolder folder;
  RecordingStatusModel model;
  RecordingPanel panel;

  const QString file = folder.path("Panel1.STA");
  ASSERT_TRUE(panel.NewStatus(file));
  const auto status = panel.XMLStauts();
  EXPECT_EQ(model.bound, status);
  EXPECT_EQ(status.OwnerDocument().fileName(), file);
  ASSERT_EQ(status.Get_StatusIDCs().Count(), 10);
  ASSERT_EQ(status.Get_StatusNACs().Count(), 4);
  EXPECT_EQ(status.Get_StatusNACs().Get_StatusNAC(3).Get_Shorted(), "No");
  EXPECT_EQ(folder.read("Panel1.STA"), NewPanelStatusDocument().toLatin1());

  // This differs from the built-in document in having one named NAC and no IDCs, so an overwrite
  // would show both in the bound element and in the bytes.
  const QByteArray kept = R"(<?xml version="1.0"?><Status><StatusNACs><StatusNAC NACName="Bells"/></StatusNACs></Status>)";
  folder.write("Kept.STA", kept);
  RecordingPanel other;
  ASSERT_TRUE(other.NewStatus(folder.path("Kept.STA")));
  EXPECT_EQ(other.XMLStauts().Get_StatusNACs().Get_StatusNAC(0).Get_NACName(), "Bells");
  EXPECT_EQ(folder.read("Kept.STA"), kept);
}

// The result does not tell whether a file was written: SaveStatus returns false with nothing
// bound, but true when the bound file has since been deleted, and then it does not create the file
// again.
TEST(PanelBase, SaveStatusSavesOnlyAFileThatStillExists) {
  ProjectFolder folder;
  RecordingPanel panel;
  EXPECT_FALSE(panel.SaveStatus());  // nothing bound

  ASSERT_TRUE(panel.NewStatus(folder.path("Panel1.STA")));
  panel.XMLStauts().Get_StatusNACs().Get_StatusNAC(0).Set_Trouble("Yes");
  EXPECT_TRUE(panel.SaveStatus());
  EXPECT_TRUE(folder.read("Panel1.STA").contains("Trouble=\"Yes\""));

  ASSERT_TRUE(QFile::remove(folder.path("Panel1.STA")));
  EXPECT_TRUE(panel.SaveStatus());
  EXPECT_FALSE(QFileInfo::exists(folder.path("Panel1.STA")));
}

// ---- Reports ----

class RecordingReports : public PanelReportLauncher {
 public:
  RecordingReports() { setPanelReportLauncher(this); }
  ~RecordingReports() override { setPanelReportLauncher(nullptr); }
  // Calling back at once plays the start of the report, the moment at which the wait window has to
  // close.
  void ShowConvHistoryReport(const ConvHistoryReportRequest& request) override {
    shown << request.projectName + "|" + request.historyFileName;
    request.onStartReport();
  }
  void ShowConvReport(const ConvReportRequest&) override {}
  QStringList shown;
};

TEST(PanelBase, TheHistoryReportClosesTheWaitWindowWhenItStarts) {
  ProjectFolder folder;
  RecordingShell shell;
  RecordingReports reports;
  RecordingPanel panel;
  // The project name is a global shared with other tests and is put back on the last line. The
  // checks between are EXPECTs because a failing ASSERT would return before that.
  const QString previousProject = std::exchange(CurrentProjectName, QStringLiteral("Site"));

  // With no history file, neither the wait window nor the report may appear.
  panel.ShowHistoryReport(folder.path("Missing.HST"));
  EXPECT_TRUE(shell.calls.isEmpty());
  EXPECT_TRUE(reports.shown.isEmpty());

  const QString history = folder.write("Panel1.HST", "<EventHistories/>");
  panel.ShowHistoryReport(history);
  EXPECT_EQ(reports.shown, QStringList({"Site|" + history}));
  EXPECT_EQ(shell.calls, QStringList({"show wait", "close wait", "forget wait"}));
  CurrentProjectName = previousProject;
}

// ---- Texts ----

TEST(PanelTexts, EnumerationsAndEventTexts) {
  EXPECT_EQ(PanelTypeToStr(static_cast<TPanelType>(22)), "Quarn250");
  EXPECT_EQ(PanelTypeToStr(TPanelType::Brell302), "Brell302");
  QString text;
  PanelTypeToStr(TPanelType::Korr1004, text);
  EXPECT_EQ(text, "Korr1004");
  EXPECT_EQ(BooleanToStr(true), "True");
  EXPECT_EQ(BooleanToStr(false), "False");
  // Model names match without regard to case; a text that names no model raises an error that
  // quotes it.
  EXPECT_EQ(StrToDeviceModel("drosk_phs"), TDeviceModel::Drosk_PHS);
  EXPECT_EQ(errorText([] { StrToDeviceModel("Drosk_None"); }),
            "Invalid property element: Drosk_None");

  // The texts come back with %d unfilled, so putting in the loop number is left to the caller.
  // Index 14 is the last valid one.
  EXPECT_EQ(ExtendedEventTexts(1), "Loop %d Initializing");
  EXPECT_EQ(ExtendedEventTexts(10), "Loop %d Map In Progress");
  EXPECT_EQ(ExtendedEventTexts(14), "Firmware Download Completed");
  EXPECT_EQ(errorText([] { ExtendedEventTexts(15); }), "List index out of bounds (15)");
}

}  // namespace
