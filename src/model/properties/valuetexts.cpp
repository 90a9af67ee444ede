/*
 * Holds, for a fixed set of enum types, the display text that goes with each listed value name,
 * and hands out one type's list on request. The whole table is built on the first request and is
 * read-only afterwards, so later requests cost one hash lookup. While it is built, each value name
 * is checked against its enum type, and a name the type does not have stops the build with an
 * exception. Lists are keyed by the address of the type's EnumType object, so a caller has to pass
 * that very object and not a copy.
 */
#include "model/properties/valuetexts.h"

#include <QHash>

#include "foundation/quenbyerror.h"
#include "model/properties/propenums.h"

namespace {

using TypeTexts = QHash<const EnumType*, std::vector<TPropValueText>>;

// E appears in no parameter, so it cannot be deduced and each call has to name the type. The check
// runs one way only: a row must name a value of the type, but a value without a row, or one listed
// twice, raises nothing. When an enum gains a value, its row here has to be remembered by hand.
template <typename E>
void add(TypeTexts& table, std::initializer_list<TPropValueText> texts) {
  // The address of this reference becomes the key, so enumType<E>() has to give the same object on
  // each call, and that object has to outlive the table.
  const EnumType& type = enumType<E>();
  for (const TPropValueText& entry : texts) {
    // A negative ordinal means that the type has no value of this name. Only the value name is
    // tested; the display text and the optional flag go into the table unchecked.
    if (type.ordinalOf(QString::fromLatin1(entry.value)) < 0) {
      // The two-argument arg() fills both places in one pass, so a percent sign inside the type
      // name cannot be taken for the second place.
      throw QuenbyError(QStringLiteral("%1: value text '%2' names no value of the type")
                            .arg(type.typeName(), QString::fromLatin1(entry.value)));
    }
  }
  // The rows are copied because the array behind an initializer_list lives only until the add call
  // ends. They keep the order written below. insert replaces what the key already holds, so a
  // second add for the same type would drop the first list instead of extending it; keep all rows
  // of a type in one call.
  table.insert(&type, std::vector<TPropValueText>(texts));
}

const TypeTexts& typeTexts() {
  // A function-local static is initialised once, on the first call, even when several threads
  // arrive together. If add throws, the table counts as not initialised: the exception reaches the
  // caller of EnumValueTexts, and the next call runs the whole build again.
  static const TypeTexts table = [] {
    // This local table hides the static of the same name until the lambda returns; the add calls
    // fill this one.
    TypeTexts table;
    // As the windows show them: the User Manager's user types, the Devices page's fast group
    // ranges, the Communication window's connection methods.
    add<TAuthority>(table, {{"auOperator", "Operator"}});
    // The listed ranges step from 25 straight to 101, so a value for anything between them would
    // have no text here and would raise no error.
    add<TLoopFastGroupRange>(table, {{"grNone", "None"},
                                     {"gr1To25", "1 To 25", false},
                                     {"gr101To125", "101 To 125", false},
                                     {"gr126To150", "126 To 150", false},
                                     {"gr151To175", "151 To 175", false}});
    add<TConnectionType>(table, {{"ctModem", "Modem"},
                                 {"ctComPort", "COM Port", false},
                                 {"ctTcpIp", "TCP/IP", false}});
    // Sixteen rows: Off, then 1 to 15 hours. TAddrACFailDelay further down shows the same texts
    // under its own value names, so a change of wording has to be made in both lists.
    add<TVexoACFailDelay>(table, {{"saOff", "Off"},
                                  {"sa1_hour", "1 hour"},
                                  {"sa2_hours", "2 hours"},
                                  {"sa3_hours", "3 hours"},
                                  {"sa4_hours", "4 hours"},
                                  {"sa5_hours", "5 hours"},
                                  {"sa6_hours", "6 hours"},
                                  {"sa7_hours", "7 hours"},
                                  {"sa8_hours", "8 hours"},
                                  {"sa9_hours", "9 hours"},
                                  {"sa10_hours", "10 hours"},
                                  {"sa11_hours", "11 hours"},
                                  {"sa12_hours", "12 hours"},
                                  {"sa13_hours", "13 hours"},
                                  {"sa14_hours", "14 hours"},
                                  {"sa15_hours", "15 hours"}});
    // After Off the minutes start at 5 and run to 30 without a gap, 27 rows in all. The in-suite
    // timer below starts at 1 and ends at 10, so the two lists cannot stand in for each other.
    add<TVexoAutoSignalSilence>(
        table, {{"siOff", "Off"},       {"si5", "5 Minutes"},   {"si6", "6 Minutes"},
                {"si7", "7 Minutes"},   {"si8", "8 Minutes"},   {"si9", "9 Minutes"},
                {"si10", "10 Minutes"}, {"si11", "11 Minutes"}, {"si12", "12 Minutes"},
                {"si13", "13 Minutes"}, {"si14", "14 Minutes"}, {"si15", "15 Minutes"},
                {"si16", "16 Minutes"}, {"si17", "17 Minutes"}, {"si18", "18 Minutes"},
                {"si19", "19 Minutes"}, {"si20", "20 Minutes"}, {"si21", "21 Minutes"},
                {"si22", "22 Minutes"}, {"si23", "23 Minutes"}, {"si24", "24 Minutes"},
                {"si25", "25 Minutes"}, {"si26", "26 Minutes"}, {"si27", "27 Minutes"},
                {"si28", "28 Minutes"}, {"si29", "29 Minutes"}, {"si30", "30 Minutes"}});
    add<TVexoInSuiteAutoSignalSilenceTimer>(table, {{"isssOff", "Off"},
                                                    {"isss1", "1 Minute"},
                                                    {"isss2", "2 Minutes"},
                                                    {"isss3", "3 Minutes"},
                                                    {"isss4", "4 Minutes"},
                                                    {"isss5", "5 Minutes"},
                                                    {"isss6", "6 Minutes"},
                                                    {"isss7", "7 Minutes"},
                                                    {"isss8", "8 Minutes"},
                                                    {"isss9", "9 Minutes"},
                                                    {"isss10", "10 Minutes"}});
    add<TVexoResetInhibit>(table, {{"riOff", "Off"}, {"ri1_Minute", "1 Minute"}});
    // The texts are plain literals that pass through no translation call here, so each language is
    // listed under its English name.
    add<TLanguage>(
        table,
        {{"EN_US", "English"}, {"FR_CA", "French"}, {"ES_CO", "Spanish"}, {"PT_BR", "Portuguese"}});
    // 120 stands ahead of 110 and stays there, since add does not sort by number or by ordinal.
    add<TVexoVoltage>(table, {{"vo120", "120"},
                              {"vo110", "110"},
                              {"vo115", "115"},
                              {"vo220", "220"},
                              {"vo230", "230"},
                              {"vo240", "240"}});
    add<TEventNotification>(
        table, {{"enZone", "Zone"}, {"enZoneDevice", "Zone/Device"}, {"enDevice", "Device "}});
    add<TNumLoop>(
        table,
        {{"nl1", "1", false}, {"nl2", "2", false}, {"nl3", "3", false}, {"nl4", "4", false}});
    // Value name and text are the same for the weeks, and for the months and weekdays below. The
    // rows still matter: without them EnumValueTexts would return nullptr for these types.
    add<TDSTWeek>(table, {{"First", "First"},
                          {"Second", "Second"},
                          {"Third", "Third"},
                          {"Fourth", "Fourth"},
                          {"Last", "Last"}});
    add<TMonth>(table, {{"January", "January"},
                        {"February", "February"},
                        {"March", "March"},
                        {"April", "April"},
                        {"May", "May"},
                        {"June", "June"},
                        {"July", "July"},
                        {"August", "August"},
                        {"September", "September"},
                        {"October", "October"},
                        {"November", "November"},
                        {"December", "December"}});
    add<TWeekDay>(table, {{"Sunday", "Sunday"},
                          {"Monday", "Monday"},
                          {"Tuesday", "Tuesday"},
                          {"Wednesday", "Wednesday"},
                          {"Thursday", "Thursday"},
                          {"Friday", "Friday"},
                          {"Saturday", "Saturday"}});
    add<TVexoAccountType>(table, {{"atNone", "None", false},
                                  {"atAccount_1", "Account 1"},
                                  {"atAccount_2", "Account 2"},
                                  {"atAccount_1_2", "Account 1 & 2"}});
    add<TParity>(table, {{"prNone", "None"}, {"prOdd", "Odd"}, {"prEven", "Even"}});
    add<TNumExpanders>(table, {{"ne0", "0", false}, {"ne1", "1", false}, {"ne2", "2", false}});
    // The texts cannot be derived from the value names by a rule: ntContinuous_Non_Silenceable
    // ends in "Non-Silenceable", ntTemporal_Non_Silenceable in "Nonsilenceable". Each one is
    // therefore spelled out.
    add<TVexoNACType>(
        table, {{"ntContinuous_Non_Silenceable", "Continuous Non-Silenceable"},
                {"ntContinuous_Silenceable", "Continuous Silenceable"},
                {"ntSorvane_Non_Silenceable", "Sorvane - Non-Silenceable"},
                {"ntSorvane_Audible_Visible_Silence", "Sorvane - Audible Visible Silence"},
                {"ntSorvane_Audible_Silence", "Sorvane - Silenceable"},
                {"ntTemporal_Non_Silenceable", "Temporal - Nonsilenceable"},
                {"ntTemporal_Silenceable", "Temporal - Silenceable"},
                {"ntCoder_Basic", "Coder - Basic"},
                {"ntCoder_Continuous", "Coder - Continuous"},
                {"ntCoder_120_SPM", "Coder - 120 SPM"},
                {"ntCoder_Temporal", "Coder - Temporal"},
                {"ntCity_Tie", "City Tie"},
                {"ntContinuous_Non_Silenceable_Latched", "Continuous Non-Silenceable (Latched)"}});
    add<TPrinterType>(table, {{"ptSupervised", "Supervised"},
                              {"ptUnsupervised", "Unsupervised"},
                              {"ptNone", "None / Zorvik"}});
    add<TVexoZoneType>(table, {{"szAlarm", "Alarm"},
                               {"szMonitor", "Monitor"},
                               {"szSupervisory", "Supervisory"},
                               {"szWaterFlow", "WaterFlow"}});
    add<TDroskSensitivity>(table, {{"sgMost", "Most"},
                                   {"sgMore", "More"},
                                   {"sgNormal", "Normal"},
                                   {"sgLess", "Less"},
                                   {"sgLeast", "Least"}});
    add<TDroskBaseFollowOption>(table, {{"foFollow_Head", "Head"},
                                        {"foFollow_Alarm", "Alarm"},
                                        {"foFollow_Alarm_Verify", "Alarm and Verify"},
                                        {"foFollow_Alarm_PreAlarm", "Alarm and Pre Alarm"},
                                        {"foFollow_Riser", "Riser"},
                                        {"foFollow_None", "None"}});
    // The conventional panels.
    add<TResetInhibit>(table, {{"ssOff", "Off"}, {"ss1Minute", "1 Minute"}});
    add<TAutoSignalSilence>(table, {{"asOff", "Off"}, {"as20Minutes", "20 Minutes"}});
    add<TDialerModel>(table, {{"BrellDACT", "BrellDACT"}, {"KorrDACT", "Ostrel-DACT"}});
    add<TDialerMode>(table, {{"Modem_Only", "Modem/LCD"}});
    add<TACFailDelay>(table, {{"ac6_hours", "6 hours"}, {"ac15_hours", "15 hours"}});
    add<TAddrACFailDelay>(table, {{"fdOff", "Off"},
                                  {"fd1_hour", "1 hour"},
                                  {"fd2_hours", "2 hours"},
                                  {"fd3_hours", "3 hours"},
                                  {"fd4_hours", "4 hours"},
                                  {"fd5_hours", "5 hours"},
                                  {"fd6_hours", "6 hours"},
                                  {"fd7_hours", "7 hours"},
                                  {"fd8_hours", "8 hours"},
                                  {"fd9_hours", "9 hours"},
                                  {"fd10_hours", "10 hours"},
                                  {"fd11_hours", "11 hours"},
                                  {"fd12_hours", "12 hours"},
                                  {"fd13_hours", "13 hours"},
                                  {"fd14_hours", "14 hours"},
                                  {"fd15_hours", "15 hours"}});
    add<TTransmissionTestFrequency>(
        table, {{"tfNone", "None"}, {"tfDaily", "Daily"}, {"tfMonthly", "Monthly"}});
    add<TEventFormat>(table, {{"rf42", "4/2"}, {"rfCID", "CID"}});
    // TVexoAccountType shows this same text for atAccount_1_2. A text is tied to a value only
    // within its own type, so a search from text back to value has to start from the type.
    add<TAccountType>(table, {{"Both", "Account 1 & 2"}});
    add<TOutputType>(table, {{"Temporal", "Temporal (3-3-3)"}});
    add<TKorrZoneType>(table,
                       {{"ppAlarm_unverified", "Alarm unverified"},
                        {"ppAlarm_verified", "Alarm verified"},
                        {"ppWaterFlow_Retard", "WaterFlow Retard"},
                        {"ppWaterFlow_No_Retard", "WaterFlow No Retard"},
                        {"ppWaterFlow_Retard_with_Supervisory", "WaterFlow Retard w/ Supervisory"},
                        {"ppWaterFlow_with_Supervisory", "WaterFlow w/ Supervisory"},
                        {"ppSupervisory", "Supervisory"},
                        {"ppMonitor", "Monitor"},
                        {"ppRemote_Silence_Drill", "Remote Silence Drill"},
                        {"ppRemote_AC_Fail", "Remote AC Fail"},
                        {"ppCross_Zone_Alarm", "Cross Zone Alarm"}});
    // The pp prefix is shared with the zone types above and the output types below. A row put in
    // the wrong list is caught only if that list's type has no value of the same name.
    add<TKorrClassType>(table, {{"ppA", "A"}, {"ppB", "B"}, {"ppParallel", "Parallel"}});
    add<TKorrOutputType>(table, {{"ppContinuous", "Continuous"},
                                 {"ppTemporal", "Temporal (3-3-3)"},
                                 {"ppSorvane", "Sorvane"},
                                 {"ppSorvane_AV_Silence", "Sorvane AV Silence"},
                                 {"ppCoder", "Coder"},
                                 {"ppCity_Tie", "City Tie"}});
    add<TDisableLockOut>(table, {{"loNone", "None"},
                                 {"loIDC_NAC", "IDC/NAC"},
                                 {"loRemote_Disconnect", "Remote Disconnect"},
                                 {"loAll", "All"}});
    // Steps of 5 from 0 to 150 give 150 / 5 + 1 = 31 rows. The number in the value name is the
    // number shown, so wd75 reads "75 Seconds".
    add<TppWaterFlowDelay>(
        table, {{"wd0", "0 Second"},      {"wd5", "5 Seconds"},     {"wd10", "10 Seconds"},
                {"wd15", "15 Seconds"},   {"wd20", "20 Seconds"},   {"wd25", "25 Seconds"},
                {"wd30", "30 Seconds"},   {"wd35", "35 Seconds"},   {"wd40", "40 Seconds"},
                {"wd45", "45 Seconds"},   {"wd50", "50 Seconds"},   {"wd55", "55 Seconds"},
                {"wd60", "60 Seconds"},   {"wd65", "65 Seconds"},   {"wd70", "70 Seconds"},
                {"wd75", "75 Seconds"},   {"wd80", "80 Seconds"},   {"wd85", "85 Seconds"},
                {"wd90", "90 Seconds"},   {"wd95", "95 Seconds"},   {"wd100", "100 Seconds"},
                {"wd105", "105 Seconds"}, {"wd110", "110 Seconds"}, {"wd115", "115 Seconds"},
                {"wd120", "120 Seconds"}, {"wd125", "125 Seconds"}, {"wd130", "130 Seconds"},
                {"wd135", "135 Seconds"}, {"wd140", "140 Seconds"}, {"wd145", "145 Seconds"},
                {"wd150", "150 Seconds"}});
    // The addressable panel's dialer.
    add<TVexoDialerMode>(table, {{"sdSingle_Line", "Single Line"},
                                 {"sdDual_Line", "Dual Line"},
                                 {"sdModem", "Modem"},
                                 {"sdNone", "None", false}});
    add<TDTMLLevel>(table, {{"ml0", "0", false},
                            {"ml1", "1", false},
                            {"ml2", "2", false},
                            {"ml3", "3", false},
                            {"ml4", "4", false},
                            {"ml5", "5", false},
                            {"ml6", "6", false},
                            {"ml7", "7", false},
                            {"ml8", "8", false},
                            {"ml9", "9", false},
                            {"ml10", "10", false}});
    // Same texts as TDTMLLevel, 0 to 10, but with the prefix mt instead of ml.
    add<TDTMTLevel>(table, {{"mt0", "0", false},
                            {"mt1", "1", false},
                            {"mt2", "2", false},
                            {"mt3", "3", false},
                            {"mt4", "4", false},
                            {"mt5", "5", false},
                            {"mt6", "6", false},
                            {"mt7", "7", false},
                            {"mt8", "8", false},
                            {"mt9", "9", false},
                            {"mt10", "10", false}});
    return table;
  }();
  return table;
}

}  // namespace

// Returns nullptr for a type that has no add call above, so the caller has to test the result.
// Otherwise the pointer leads into the static table: it stays valid until the program's statics
// are destroyed, and the caller must not delete it. The first call also builds the table and can
// therefore throw QuenbyError, whichever type was asked for.
const std::vector<TPropValueText>* EnumValueTexts(const EnumType& type) {
  const TypeTexts& table = typeTexts();
  // The lookup compares addresses, not type names or contents.
  const auto found = table.constFind(&type);
  return found == table.constEnd() ? nullptr : &found.value();
}
