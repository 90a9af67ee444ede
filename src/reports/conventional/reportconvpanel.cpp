/*
 * Builds the whole configuration report in the constructor, as a sequence of calls on a local
 * ConvReportLayout; the base class's setters supply the data later. The sections of both dialers
 * are laid out together, and the IsBrellDACT and IsKorrDACT tests decide at print time which of
 * them appear. The zone tables and the peripherals do not depend on the dialer. Sections and
 * tables print in the order of the calls, ending with the peripherals, whose callback starts the
 * report.
 */
#include "reports/conventional/reportconvpanel.h"

#include "documents/transforms/dataset.h"
#include "foundation/files/vexofiles.h"
#include "reports/conventional/convpanelrows.h"
#include "reports/conventional/convreportlayout.h"

namespace {

constexpr ValueText Tr = ValueText::Translated;

// The sixteen dialer settings of either dialer: the built-in one's fields, or the Korr-type
// one's (`KorrDialer_` fields and the second set of advanced fields).
std::vector<ValueColumn> dialerColumns(bool korr) {
  const auto f = [korr](const char* brell, const char* korrField) { return korr ? korrField : brell; };
  return {
      {nullptr,
       {{"Mode", f("Dialer_Mode", "KorrDialer_Mode"), Tr},
        {"Phone Number", f("Dialer_PhoneNumber", "KorrDialer_PhoneNumber"), Tr},
        {"Callback Enable", f("Dialer_CallBackRequired", "KorrDialer_CallBackRequired"), Tr},
        {"Callback Number", f("Dialer_CallBackPhone", "KorrDialer_CallBackPhone"), Tr},
        {"AC Fail Delay", f("Dialer_AC_Fail_Delay", "KorrDialer_AC_Fail_Delay"), Tr},
        {"Line 1 Dialing", f("Dialer_PulseDialing1", "KorrDialer_PulseDialing1"), Tr},
        {"Line 2 Dialing", f("Dialer_PulseDialing2", "KorrDialer_PulseDialing2"), Tr},
        {"Swinger Shutdown", f("Dialer_SwingerShutdown", "KorrDialer_SwingerShutdown"), Tr}}},
      {nullptr,
       {{"Transmission Test Time", f("Dialer_SelfCheckTimeOfDay", "KorrDialer_SelfCheckTimeOfDay"),
         Tr},
        {"Transmission Test Frequency", f("Dialer_SelfCheckDelay", "KorrDialer_SelfCheckDelay"),
         Tr},
        {"Ring Type", f("Dialer_RingTypeToAnswer", "KorrDialer_RingTypeToAnswer"), Tr},
        {"Rings To Answer", f("Dialer_AnswerOnRingNumber", "KorrDialer_AnswerOnRingNumber"), Tr},
        {"Dialer Line 1 Cut Duration", f("LineCut1Duration1", "LineCut1Duration2"), Tr},
        {"Dialer Line 2 Cut Duration", f("LineCut2Duration1", "LineCut2Duration2"), Tr},
        {"Calling Party Disconnect", f("CallingPartyDisconnect1", "CallingPartyDisconnect2"), Tr},
        {"Dial Tone TimeOut", f("DialToneTimeOut1", "DialToneTimeOut2"), Tr}}},
  };
}

}  // namespace

TFormReportConvPanel::TFormReportConvPanel()
    : ConvPanelReportForm(QStringLiteral("Conventional Panel Configuration Report"),
                          VexoFiles().ConvPanelTransformFile()) {
  startReportOnPrepare = false;  // the peripherals section starts it
  // The layout goes when the constructor ends, but the bands keep copies of this lambda. It holds
  // `this`, so the form must stay at its address, and it asks for the rows at each call because
  // none have been read yet.
  ConvReportLayout layout(engine(), [this] { return panelRows(); });
  projectName_ = &layout.AddPageHeader(QStringLiteral("Panel Configuration Report"),
                                       QStringLiteral("Date:"));
  // Both tests run at print time, when a document can have been read. A model that matches neither
  // makes both false, and the dialer, account and event sections of both kinds are left out.
  const auto brell = [this] { return IsBrellDACT(); };
  const auto korr = [this] { return IsKorrDACT(); };

  layout.AddPanelBand({
      {"Info",
       {{"Market", "MarketCode", Tr},
        {"Model", "Model"},
        {"Version", "Version"},
        {"Dialer Version", "Dialer_Version1"},
        {"Revision Level", "Revision_Level"},
        {"Start Date", "StartDate", ValueText::Date},
        {"Last Modified", "LastModified", ValueText::Date}}},
      {"Comment", {}, "Comment"},
      {"Contact",
       {{"Contact Name", "Name1"},
        {"Address Line 1", "Address1"},
        {"Address Line 2", "Address2"},
        {"City", "City"},
        {"State", "State"},
        {"Postal Code", "PostalCode"},
        {"Country", "Country", Tr},
        {"Phone", "Phone2"},
        {"Fax", "FAX"},
        {"E-Mail Address", "Email"}}},
      {"Operation",
       {{"Banner Line 1", "LCDMessage1"},
        {"Banner Line 2", "LCDMessage2"},
        {"Reset Inhibit", "ResetInhibit", Tr},
        {"Auto Signal Silence", "autoSignalSilenceTimer", Tr},
        {"Aux Power Reset", "auxPowerReset", Tr},
        {"Dialer Mode", nullptr, Tr,
         [this](PrintText& print) {
           // Only the Brell test decides, so a Korr panel and one without a recognised model print
           // the same second text.
           print.text = TranslateReportText(IsBrellDACT() ? QStringLiteral("BrellDACT")
                                                          : QStringLiteral("Ostrel-DACT"));
         }}}},
  });

  // NAC 3 and NAC 4 of a zone print only for a panel of exactly ten IDC zones.
  const PrintHandler nac34 = [this](PrintText& print) {
    Dataset* panel = panelRows();
    if (!panel || panel->nested(QStringLiteral("IDCZone")).recordCount() != 10)
      print.text = QStringLiteral("n/a");
    // A custom handler replaces the one `Tr` would give, so the translation is done here, for
    // "n/a" as well as for the field's own value.
    print.text = TranslateReportText(print.text);
  };
  // The "NAC" group starts at 30 + 150 + 120 + 40 + 120 + 120 = 580 and spans four columns of 35,
  // 140 in all; it has to move with any width changed before it.
  layout.AddTable({.headings = {"IDC Zones"},
                   .nested = "IDCZone",
                   .groups = {{580, 140, "NAC"}},
                   .columns = {{30, "#", {"Number"}},
                               {150, "Description", {"IDCName"}},
                               {120, "Zone Type", {"ReportType"}, Tr},
                               {40, "Class", {"IDCClass"}, Tr},
                               {120, "Act Reporting", {"Act_Reporting"}, Tr},
                               {120, "Trbl Reporting", {"Trbl_Reporting"}, Tr},
                               {35, "1", {"NAC1"}, Tr},
                               {35, "2", {"NAC2"}, Tr},
                               {35, "3", {"NAC3"}, Tr, nullptr, nac34},
                               {35, "4", {"NAC4"}, Tr, nullptr, nac34}},
                   .newPage = true});
  layout.AddTable({.headings = {"NAC Zones"},
                   .nested = "NACZone",
                   .columns = {{30, "#", {"Number"}},
                               {180, "Description", {"NACName"}},
                               {150, "Output Type", {"NACType"}, Tr},
                               {50, "Class", {"NACClass"}, Tr},
                               {190, "Trbl Reporting", {"CMS_Trouble_Reporting"}, Tr},
                               {120, "Silenceable", {"Silenceable"}, Tr}}});

  // The section and the account table are separate bands, so each is given the test; otherwise one
  // could print without the other.
  layout.AddColumns(layout.AddSection({"Dialer", "Operation"}, true, brell), dialerColumns(false));
  layout.AddTable(AccountsTable("Account", brell));

  ReportBand& korrDialer = layout.AddSection({"Dialer", "Operation"}, false, korr);
  layout.AddColumns(korrDialer, dialerColumns(true));
  layout.AddColumns(korrDialer, {{nullptr,
                                  {{"Ground Fault", "GroundFault", Tr},
                                   {"Blind Call Dial", "BlindCallDial", Tr}}},
                                 {nullptr,
                                  {{"Account 1 Restore", "Account1Restore", Tr},
                                   {"Account 2 Restore", "Account2Restore", Tr}}}});
  layout.AddHeading(korrDialer, QStringLiteral("Daylight Saving"), false);
  // AddValues takes its top as an argument, unlike the other helpers used on this band, so the
  // height is read here, after the heading has raised it.
  layout.AddValues(korrDialer, 0, korrDialer.height, layout.width(),
                   {{"Adjustment", "DSTAdjustment"}});
  layout.AddStartEnd(korrDialer, {{"Month", "DSTStartMonth", "DSTEndMonth", Tr},
                                  {"Week", "DSTStartWeek", "DSTEndWeek", Tr},
                                  {"Day", "DSTStartDay", "DSTEndDay", Tr},
                                  {"Hour", "DSTStartHour", "DSTEndHour", Tr}});
  layout.AddTable(AccountsTable("KorrAccount", korr));

  // These columns serve the event tables of both dialers, so a field renamed here has to exist in
  // each nested set that uses it, and in the panel row for the table that names no set.
  const TableColumn event{250, "Event", {"Name"}, Tr};
  const TableColumn cid{60, "CID", {"CID"}};
  const TableColumn digits{130, "4/2 Event Digits", {"Event_Digit_1", "Event_Digit_2"}};
  layout.AddTable({.headings = {"Events", "System Events"},
                   .nested = "SystemEvent",
                   .columns = {event, cid, digits, {200, "Account", {"Dialer"}, Tr}},
                   .newPage = true,
                   .when = brell});
  layout.AddTable({.headings = {"IDC Events"},
                   .nested = "IDCEvent",
                   .columns = {event, cid, digits},
                   .newPage = true,
                   .when = brell});
  // No nested set is named, so this table is a single line, and `Name2`, `CID` and the two digits
  // are read from the panel row itself.
  layout.AddTable({.headings = {"NAC Events"},
                   .columns = {{250, "Event", {"Name2"}, Tr}, cid, digits},
                   .when = brell});
  // The first column has no fields and prints a fixed word. That word is translated while the
  // report is built, so `Tr` has no effect on it.
  layout.AddTable({.headings = {"Restore Events"},
                   .columns = {{130, "Event", {}, Tr, "Restore"},
                               {190, "NAC 4/2 Restore First Digit", {"NAC_Restore_Code"}},
                               {190, "IDC 4/2 Restore First Digit", {"IDC_Restore_Code"}},
                               {210, "System 4/2 Restore First Digit", {"System_Restore_Code"}}},
                   .when = brell});

  const TableColumn active{130, "Active 4/2 Digits", {"Act_42_Digit_1", "Act_42_Digit_2"}};
  const TableColumn restore{130, "Restore 4/2 Digits", {"Res_42_Digit_1", "Res_42_Digit_2"}};
  // Of the three Korr event tables only this one starts a page; the other two follow on below it.
  layout.AddTable({.headings = {"Events", "System Events"},
                   .nested = "KorrSystemEvent",
                   .columns = {event, cid, active, restore, {150, "Account", {"Dialer"}, Tr}},
                   .newPage = true,
                   .when = korr});
  layout.AddTable({.headings = {"IDC Events"},
                   .nested = "KorrIDCEvent",
                   .columns = {event, cid, active, restore},
                   .when = korr});
  layout.AddTable({.headings = {"NAC Events"},
                   .nested = "KorrNACEvent",
                   .columns = {event, cid, active, restore},
                   .when = korr});

  // This section has to stay last and unconditional: with `startReportOnPrepare` off, its callback
  // is what calls StartReport, once the sections before it have been gone through. The false
  // leaves out the "RRM Matrix" row.
  layout.AddPeripherals([this] { StartReport(); }, "RZI (Zone 1 - 5)", false);
  layout.AddPageFooter();
}


// The leading `::` picks the free function; without it the name would resolve to this member,
// which takes no argument, and the call would not compile.
bool TFormReportConvPanel::IsBrellDACT() const { return ::IsBrellDACT(panelRows()); }

bool TFormReportConvPanel::IsKorrDACT() const { return ::IsKorrDACT(panelRows()); }
