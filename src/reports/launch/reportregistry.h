#pragma once

// Which report form serves which request: each report registers a maker for its kind in
// RegisterReports (reportcatalogue.cpp). A maker builds the form for one request, sets its
// OnStartReport from the request and then its inputs, in the order its report needs them,
// and returns it ready to preview; it returns nullptr when the report has nothing to show.
// The filter dialogs of the addressable panels' reports register the same way.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/panels/base/panelservices.h"
#include "model/panels/vexo/vexoreportlauncher.h"

class ReportForm;

using VexoReportMaker = std::function<std::unique_ptr<ReportForm>(const VexoReportRequest&)>;
using ConvReportMaker = std::function<std::unique_ptr<ReportForm>(const ConvReportRequest&)>;
using ConvHistoryReportMaker =
    std::function<std::unique_ptr<ReportForm>(const ConvHistoryReportRequest&)>;

class ReportRegistry {
 public:
  void registerVexo(VexoReportKind kind, VexoReportMaker maker) { vexo_[kind] = std::move(maker); }
  void registerConv(ConvReportKind kind, ConvReportMaker maker) { conv_[kind] = std::move(maker); }
  void registerConvHistory(ConvHistoryReportMaker maker) { convHistory_ = std::move(maker); }

  // The maker of a kind; a QuenbyError naming the kind when none is registered.
  const VexoReportMaker& vexo(VexoReportKind kind) const;
  const ConvReportMaker& conv(ConvReportKind kind) const;
  const ConvHistoryReportMaker& convHistory() const;
  // The kinds that have a maker, in their order: the program's list of its reports.
  std::vector<VexoReportKind> vexoKinds() const;
  std::vector<ConvReportKind> convKinds() const;

  // The filter dialogs; a dialog nobody registered raises a QuenbyError naming it.
  std::function<bool(THistoryFilterChoice&)> historyFilter;
  std::function<bool(THistoryFilterChoice&)> walkTestFilter;
  std::function<bool(TDeviceStatusFilterChoice&)> deviceStatusFilter;
  std::function<bool(TSensitivityFilterChoice&)> sensitivityFilter;

 private:
  std::map<VexoReportKind, VexoReportMaker> vexo_;
  std::map<ConvReportKind, ConvReportMaker> conv_;
  ConvHistoryReportMaker convHistory_;
};

QString VexoReportKindName(VexoReportKind kind);
QString ConvReportKindName(ConvReportKind kind);

// Registers every report of the program.
void RegisterReports(ReportRegistry& registry);
