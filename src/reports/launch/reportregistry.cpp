/*
 * Finds the maker registered for a report kind and turns a missing one into a QuenbyError that
 * names the kind. The launcher asks for the maker before it starts the caller sequence, so an
 * unregistered report fails before anything is built or shown. An entry that holds an empty
 * function counts as missing, both in the lookups and in the lists of kinds.
 */
#include "reports/launch/reportregistry.h"

#include "foundation/quenbyerror.h"

namespace {

QuenbyError noReport(const QString& kind) {
  return QuenbyError(QStringLiteral("No report is registered for %1").arg(kind));
}

}  // namespace

QString VexoReportKindName(VexoReportKind kind) {
  switch (kind) {
    case VexoReportKind::History: return QStringLiteral("History");
    case VexoReportKind::WalkTest: return QStringLiteral("WalkTest");
    case VexoReportKind::DeviceStatus: return QStringLiteral("DeviceStatus");
    case VexoReportKind::Sensitivity: return QStringLiteral("Sensitivity");
    case VexoReportKind::ProjectValidation: return QStringLiteral("ProjectValidation");
    case VexoReportKind::Panel: return QStringLiteral("Panel");
    case VexoReportKind::REL: return QStringLiteral("REL");
    case VexoReportKind::Dialer: return QStringLiteral("Dialer");
    case VexoReportKind::PanelDiff: return QStringLiteral("PanelDiff");
  }
  // Reached for a value that no case lists, so an error can still name it: 42 gives "Vexo report
  // 42".
  return QStringLiteral("Vexo report %1").arg(int(kind));
}

QString ConvReportKindName(ConvReportKind kind) {
  switch (kind) {
    case ConvReportKind::BrellPanel: return QStringLiteral("BrellPanel");
    case ConvReportKind::KorrPanel: return QStringLiteral("KorrPanel");
    case ConvReportKind::PanelStatus: return QStringLiteral("PanelStatus");
    case ConvReportKind::BrellPanelDiff: return QStringLiteral("BrellPanelDiff");
    case ConvReportKind::KorrPanelDiff: return QStringLiteral("KorrPanelDiff");
  }
  return QStringLiteral("conventional report %1").arg(int(kind));
}

const VexoReportMaker& ReportRegistry::vexo(VexoReportKind kind) const {
  const auto found = vexo_.find(kind);
  // Testing the function as well as the entry gives an error with the kind's name, where calling
  // an empty std::function would throw std::bad_function_call.
  if (found == vexo_.end() || !found->second) throw noReport(VexoReportKindName(kind));
  // A reference into the map: registering other kinds leaves it valid, but registering this kind
  // again replaces the maker behind it.
  return found->second;
}

const ConvReportMaker& ReportRegistry::conv(ConvReportKind kind) const {
  const auto found = conv_.find(kind);
  if (found == conv_.end() || !found->second) throw noReport(ConvReportKindName(kind));
  return found->second;
}

const ConvHistoryReportMaker& ReportRegistry::convHistory() const {
  if (!convHistory_) throw noReport(QStringLiteral("ConvHistory"));
  return convHistory_;
}

std::vector<VexoReportKind> ReportRegistry::vexoKinds() const {
  std::vector<VexoReportKind> kinds;
  // A std::map iterates by ascending key, so the list follows the enumeration's values, not the
  // order of registration.
  for (const auto& [kind, maker] : vexo_)
    if (maker) kinds.push_back(kind);
  return kinds;
}

std::vector<ConvReportKind> ReportRegistry::convKinds() const {
  std::vector<ConvReportKind> kinds;
  for (const auto& [kind, maker] : conv_)
    if (maker) kinds.push_back(kind);
  return kinds;
}
