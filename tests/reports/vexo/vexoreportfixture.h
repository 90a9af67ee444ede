#pragma once

// An addressable panel of four loops in a project folder of its own, with the Drosk-series
// catalogue and the report transformations of the data folder, for the reports that read its
// file; and the tools to edit the saved file where the panel object cannot (stored texts of
// other series) and to read a report as text.

#include <gtest/gtest.h>

#include <QFile>

#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "documents/transforms/dataset.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/files/vexofiles.h"
#include "model/panels/panelfakes.h"
#include "model/panels/savedfile.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexopanel.h"
#include "reports/frame/reportclock.h"
#include "reports/frame/reportform.h"
#include "reports/testreport.h"

inline void WriteReportTransforms() {
  for (const TBuiltinFile& file : BuiltinFiles())
    if (file.when == TBuiltinWhen::Startup) WriteBuiltinFile(file, {}, 0);
}

class VexoReportTest : public ::testing::Test {
 protected:
  VexoReportTest() {
    WriteReportTransforms();
    panel.PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    SetReportClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
  }
  ~VexoReportTest() override { SetReportClock({}); }

  // A device of the model at each address of the model, from `start`.
  void addDevice(int loop, int start, TDeviceModel model, int addresses = 1) {
    for (int position = 1; position <= addresses; ++position)
      ASSERT_NE(panel.AddDevice(loop, start + position - 1, model, true, position), nullptr);
    // The addresses of one module share its first address, as after a read or a mapping.
    if (addresses > 1) panel.MatchDualAddressDevices();
  }
  TPropDevice* device(int loop, int address) { return panel.GetDeviceByAddr(loop, address); }
  TPropVexoEvent* systemEvent(const QString& id) {
    for (TPropVexoEvent* event : panel.PropEvents())
      if (event->ID() == id) return event;
    ADD_FAILURE() << "no system event " << id.toStdString();
    return nullptr;
  }

  // Saves the panel and returns its file.
  QString save() {
    panel.SavePanel();
    return opened.file;
  }
  // Sets an attribute of every element the XPath selects in the saved file.
  void editSaved(const char* xpath, const char* attribute, const char* value) {
    EditSavedFile(opened.file, xpath, attribute, value);
  }
  // The saved file through the panel transformation.
  Dataset panelRows() {
    return OpenTransformedDataset(VexoFiles().VexoPanelTransformFile(), opened.file);
  }

  // The report as pdftotext reads its PDF, pages split; the PDF's name is printed.
  QStringList pdfPages(ReportForm& report, const QString& name) {
    const QString pdf = home.file(name);
    report.SavePdf(pdf);
    std::printf("report PDF: %s\n", qPrintable(pdf));
    QString text = RunPoppler(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    QStringList pages = text.split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
  }

  TempHome home;
  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened{folder, TPanelType::Olvar4};
  TVexoPanel& panel = *opened.panel;
};
