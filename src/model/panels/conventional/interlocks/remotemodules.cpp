/*
 * Builds the indicators of a Peripherals page from a constant table and tells whether each one is
 * lit. RemoteModuleIndicators picks the page whose model matches and flattens its rows twice, once
 * per group. RemoteModuleShown then takes one such entry and uses its module text as the property
 * name to look up in the status object. That text is the only link between the two steps, and
 * nothing is kept between calls.
 */
#include "model/panels/conventional/interlocks/remotemodules.h"

#include "foundation/enumtype.h"
#include "model/properties/conv/propstatus.h"

namespace {

// One indicator of a page: its label (in the control's name), caption and the modules of
// group 1 and group 2.
struct IndicatorRow {
  // Ends up as the tail of the control's name, so changing it changes the name that is produced;
  // the caption has no such role.
  const char* label;
  const char* caption;
  // Both groups hold property names that are looked up at run time, so the compiler does not catch
  // a misspelt one.
  const char* group1;
  const char* group2;
};

// The order of the rows is the order of the indicators within each group.
struct PageRows {
  TPanelType model;
  std::vector<IndicatorRow> rows;
};

// clang-format off
const PageRows kPages[] = {
    {TPanelType::Brell302, {
        {"RSI", "RSI", "RSI_A", "RSI_B"},
        {"RZI", "RZI", "RZI1_A", "RZI2_A"},
        {"RRMCommon", "RRM (Common)", "RRM4_A", "RRM4_B"},
        {"RRM1_3", "RRM (1-3 Zone)", "RRM1_A", "RRM2_A"}}},
    {TPanelType::Brell502, {
        {"RSI", "RSI", "RSI_A", "RSI_B"},
        {"RZI", "RZI", "RZI1_A", "RZI2_A"},
        {"RRMCommon", "RRM (Common)", "RRM4_A", "RRM4_B"},
        {"RRM1_5", "RRM (1-5 Zone)", "RRM1_A", "RRM2_A"}}},
    {TPanelType::Brell1004, {
        {"RSI", "RSI", "RSI_A", "RSI_B"},
        {"RZI1_5", "RZI 1-5", "RZI1_A", "RZI2_A"},
        {"RZI6_10", "RZI 6-10", "RZI1_B", "RZI2_B"},
        {"RRMCommon", "RRM (Common)", "RRM4_A", "RRM4_B"},
        {"RRM1_5", "RRM 1-5", "RRM1_A", "RRM2_A"},
        {"RRM6_10", "RRM 6-10", "RRM1_B", "RRM2_B"}}},
    {TPanelType::Korr302, {
        {"RSI", "RSI", "RSI_A", "RSI_B"},
        {"RZI", "RZI", "RZI1_A", "RZI2_B"},
        {"RRM1_3", "RRM (1-3 Zone)", "RRM1_A", "RRM1_B"},
        {"RRMMatrix", "RRM (Matrix)", "RRM3_A", "RRM3_B"},
        {"RRMCommon", "RRM (Common)", "RRM4_A", "RRM4_B"}}},
    {TPanelType::Korr502, {
        {"RSI", "RSI", "RSI_A", "RSI_B"},
        {"RZI1_5", "RZI 1-5", "RZI1_A", "RZI1_B"},
        {"RRM1_5", "RRM 1-5", "RRM1_A", "RRM1_B"},
        {"RRMMatrix", "RRM (Matrix)", "RRM3_A", "RRM3_B"},
        {"RRMCommon", "RRM (Common)", "RRM4_A", "RRM4_B"}}},
    {TPanelType::Korr1004, {
        {"RSI", "RSI", "RSI_A", "RSI_B"},
        {"RZI1_5", "RZI 1-5", "RZI1_A", "RZI1_B"},
        {"RZI6_10", "RZI 6-10", "RZI2_A", "RZI2_B"},
        {"RRM1_5", "RRM 1-5", "RRM1_A", "RRM1_B"},
        {"RRM6_10", "RRM 6-10", "RRM2_A", "RRM2_B"},
        {"RRMMatrix", "RRM (Matrix)", "RRM3_A", "RRM3_B"},
        {"RRMCommon", "RRM (Common)", "RRM4_A", "RRM4_B"}}},
};
// clang-format on

}  // namespace

// No page matching the model leaves the list empty, which is a valid result and not an error.
std::vector<TRemoteModuleIndicator> RemoteModuleIndicators(TPanelType aPageModel) {
  std::vector<TRemoteModuleIndicator> indicators;
  for (const PageRows& page : kPages) {
    if (page.model != aPageModel) continue;
    const QString model = enumToStr(page.model);
    // The group is the outer loop so that group 1 comes out whole before group 2: the five Korr302
    // rows give ten entries, the first five for group 1. Its row RSI yields module RSI_A in the
    // first pass and RSI_B in the second.
    for (int group = 1; group <= 2; ++group)
      for (const IndicatorRow& row : page.rows)
        indicators.push_back(
            {group,
             QStringLiteral("pnl%1Group%2%3").arg(model).arg(group).arg(QLatin1String(row.label)),
             QLatin1String(row.caption), QLatin1String(group == 1 ? row.group1 : row.group2)});
  }
  return indicators;
}

// The comparison is exact, case included, so an empty or different text hides the indicator.
bool RemoteModuleShown(TPropRemoteModule& modules, const TRemoteModuleIndicator& indicator) {
  return modules.GetPropValue(indicator.module) == enumToStr(TRemoteModule::Present);
}
