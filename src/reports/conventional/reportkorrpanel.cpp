/*
 * Describes the configuration report of one panel type as tables of captions and field names,
 * which the constructor hands to ConvReportLayout section by section to become bands of engine().
 * The sections follow one another as panel data, output zones, input zones, dialer, accounts,
 * events and peripherals. Values are named by field, not passed in; the callbacks reach the
 * document through panelRows() each time they are called. Starting the report is held back until
 * the peripherals section calls StartReport().
 */
#include "reports/conventional/reportkorrpanel.h"

#include "documents/transforms/dataset.h"
#include "foundation/files/vexofiles.h"
#include "reports/conventional/convreportlayout.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"

namespace {

// Marks values whose text goes through the translation; entries without a kind are names, numbers
// and free text.
constexpr ValueText Tr = ValueText::Translated;

}  // namespace

TFormReportKorrPanel::TFormReportKorrPanel()
    : ConvPanelReportForm(QStringLiteral("Panel Configuration Report"),
                          VexoFiles().KorrPanelTransformFile()) {
  startReportOnPrepare = false;  // the peripherals section starts it
  // The layout helper is gone when the constructor returns, while the bands and handlers stay in
  // use. Callbacks handed to it may therefore capture `this`, but not `layout`. The rows are given
  // as a function so that each call looks them up afresh.
  ConvReportLayout layout(engine(), [this] { return panelRows(); });
  // This keeps the address of the control that AddPageHeader returns, not a copy, so a later
  // change through projectName_ shows in the header.
  projectName_ = &layout.AddPageHeader(TranslateReportText(title()), QStringLiteral("Date :"));

  // Each group is a heading with caption and field pairs. "Comment" is the exception: its pair
  // list is empty and its field stands in the third place. Field names must match the document's
  // exactly, mixed letter case included, as with "FAX" beside "Phone2".
  layout.AddPanelBand({
      {"Info",
       {{"Market", "MarketCode"},
        {"Model", "Model"},
        {"Version", "Version1"},
        {"Dialer Version", "Dialer_Version"},
        {"Revision Level", "Revision_Level"},
        {"Start Date", "StartDate", ValueText::Date},
        {"Last Modified", "LastModified", ValueText::Date}}},
      {"Contact",
       {{"Contact Name", "Name"},
        {"Address Line 1", "Address1"},
        {"Address Line 2", "Address2"},
        {"City", "City"},
        {"State", "State"},
        {"Postal Code", "PostalCode"},
        {"Country", "Country"},
        {"Phone", "Phone2"},
        {"Fax", "FAX"},
        {"E-Mail Address", "Email"}}},
      {"Comment", {}, "Comment"},
      {"Operation",
       {{"Operating Mode", "PanelOperatingMode", Tr},
        {"Banner Line 1", "LCDMessage1"},
        {"Banner Line 2", "LCDMessage2"},
        {"Reset Inhibit", "ResetInhibit", Tr},
        {"Auto Signal Silence", "autoSignalSilenceTimer", Tr},
        {"Daylight Saving", "DST", Tr},
        {"Aux Power Reset", "auxPowerReset", Tr},
        {"AC Fail Delay", "ACFailDelay"},
        {"Auto NAC Silence", "AutoNACSilence"},
        {"RRM Common Mode", "RRMCommonMode", Tr},
        {"Water Flow Delay", "WaterFlowDelay"},
        {"Disable Lockout", "DisableLockOut", Tr}}},
  });

  // The first number of a column is its width; these add up to 720, the same total as the IDC
  // zones and the system events.
  layout.AddTable({.headings = {"NAC Zones"},
                   .nested = "NACZone",
                   .columns = {{30, "#", {"Number"}},
                               {180, "Description", {"NACName"}, Tr},
                               {150, "Output Type", {"NACType"}, Tr},
                               {50, "Class", {"NACClass"}},
                               {190, "Trbl Reporting", {"CMS_Trouble_Reporting"}, Tr},
                               {120, "Silenceable", {"Silenceable"}, Tr}}});

  // The "NAC" group heading spans the last four columns: the six before them take 30 + 150 + 120 +
  // 40 + 120 + 120 = 580, and the four take 4 * 35 = 140. A change to a column width has to be
  // carried into these two numbers. The band is kept by reference because the zone options are
  // added to it below.
  ReportBand& zones =
      layout.AddTable({.headings = {"IDC Zones"},
                       .nested = "IDCZone",
                       .groups = {{580, 140, "NAC"}},
                       .columns = {{30, "#", {"Number"}},
                                   {150, "Description", {"IDCName"}, Tr},
                                   {120, "Zone Type", {"ReportType"}, Tr},
                                   {40, "Class", {"IDCClass"}},
                                   {120, "Act Reporting", {"Act_Reporting"}, Tr},
                                   {120, "Trbl Reporting", {"Trbl_Reporting"}, Tr},
                                   {35, "1", {"NAC1"}, Tr},
                                   {35, "2", {"NAC2"}, Tr},
                                   {35, "3", {"NAC3"}, Tr},
                                   {35, "4", {"NAC4"}, Tr}}});
  // Each zone's options, indented under its line in the same band so that a zone's block
  // stays on one page; the coder digits on one line.
  const PrintHandler coder = [this](PrintText& print) {
    // The digits come from the current row of the same nested list that the zones table names, so
    // they belong to the zone being printed. With no row to read, the text stays as it was.
    Dataset* zone = NestedRows(panelRows(), "IDCZone");
    if (!zone || zone->eof()) return;
    QStringList digits;
    for (const char* field : {"Coder1", "Coder2", "Coder3", "Coder4"})
      digits << zone->text(QLatin1String(field));
    // An empty digit keeps its place: "3", "", "1", "2" gives "3--1-2".
    print.text = digits.join(u'-');
  };
  // The block starts at the band's present height, below the zone line, and gives up on the right
  // the 30 units it is indented on the left. "Coder" has no field, as its handler builds the text;
  // Plain is written out only because the handler comes after it.
  layout.AddValues(zones, 30, zones.height, layout.width() - 30,
                   {{"Service Detector Enable", "ServiceDetectorEnable", Tr},
                    {"Non Latching", "NonLatching", Tr},
                    {"Matrix RRM Relay", "MatrixRRMRelay"},
                    {"Coder", nullptr, ValueText::Plain, coder}});

  ReportBand& dialer = layout.AddSection({"Dialer", "Operation"}, true, {});
  // Two untitled lists side by side, ten entries each, so both end level. The dialer's
  // "AC_Fail_Delay" is a different field from the panel's "ACFailDelay" above, and unlike that one
  // it is translated.
  layout.AddColumns(dialer, {{nullptr,
                              {{"Mode", "Mode", Tr},
                               {"Phone Number", "PhoneNumber"},
                               {"Callback Enable", "CallBackRequired", Tr},
                               {"Callback Number", "CallBackPhone"},
                               {"AC Fail Delay", "AC_Fail_Delay", Tr},
                               {"Line 1 Dialing", "PulseDialing1", Tr},
                               {"Line 2 Dialing", "PulseDialing2", Tr},
                               {"Swinger Shutdown", "SwingerShutdown"},
                               {"Ground Fault", "GroundFault", Tr},
                               {"Blind Call Dial", "BlindCallDial", Tr}}},
                             {nullptr,
                              {{"Transmission Test Time", "SelfCheckTimeOfDay"},
                               {"Transmission Test Frequency", "TestMessageFrequency"},
                               {"Ring Type", "RingTypeToAnswer", Tr},
                               {"Rings To Answer", "AnswerOnRingNumber"},
                               {"Dialer Line 1 Cut Duration", "LineCut1Duration"},
                               {"Dialer Line 2 Cut Duration", "LineCut2Duration"},
                               {"Calling Party Disconnect", "CallingPartyDisconnect"},
                               {"Dial Tone TimeOut", "DialToneTimeOut"},
                               {"Account 1 Restore", "Account1Restore", Tr},
                               {"Account 2 Restore", "Account2Restore", Tr}}}});
  layout.AddHeading(dialer, QStringLiteral("Daylight Saving"), false);
  // dialer.height is read after the heading has been added, which puts the adjustment below it;
  // the order of these calls matters.
  layout.AddValues(dialer, 0, dialer.height, layout.width(), {{"Adjustment", "DSTAdjustment"}});
  // Each line pairs one caption with a start field and an end field. The hours are numbers and
  // stay untranslated.
  layout.AddStartEnd(dialer, {{"Month", "DSTStartMonth", "DSTEndMonth", Tr},
                              {"Week", "DSTStartWeek", "DSTEndWeek", Tr},
                              {"Day", "DSTStartDay", "DSTEndDay", Tr},
                              {"Hour", "DSTStartHour", "DSTEndHour"}});
  layout.AddTable(AccountsTable("Account"));

  // These columns are shared by the three event tables, so a change here reaches all of them. A
  // 4/2 code is stored as two digits in separate fields, hence two field names in one column.
  const TableColumn event{250, "Event", {"Name"}, Tr};
  const TableColumn cid{60, "CID", {"CID"}};
  const TableColumn activation{130, "4/2 Activation", {"Act_42_Digit_1", "Act_42_Digit_2"}};
  const TableColumn restoration{130, "4/2 Restoration", {"Res_42_Digit_1", "Res_42_Digit_2"}};
  layout.AddTable({.headings = {"Events", "System Events"},
                   .nested = "SystemEvent",
                   .columns = {event, cid, activation, restoration,
                               {150, "Account", {"Dialer"}, Tr}},
                   .newPage = true});
  layout.AddTable({.headings = {"IDC Events"},
                   .nested = "IDCEvent",
                   .columns = {event, cid, activation, restoration},
                   .newPage = true});
  layout.AddTable({.headings = {"NAC Events"},
                   .nested = "NACEvent",
                   .columns = {event, cid, activation, restoration}});

  // The callback is the counterpart of startReportOnPrepare = false: without it nothing set up
  // here would start the report.
  layout.AddPeripherals([this] { StartReport(); }, "RZI (zone 1 - 5)", true);
  layout.AddPageFooter();
}
