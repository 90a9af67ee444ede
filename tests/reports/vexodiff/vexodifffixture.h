#pragma once

// Two addressable panels of one name in a project folder: the project's (.XML, the fixture's
// panel) and the one read from the hardware (.ACT).

#include "reports/vexo/vexoreportfixture.h"
#include "reports/vexodiff/diffdata.h"

// Two panels of one name: the project's (.XML, the fixture's panel) and the one read from the
// hardware (.ACT), both four loops.
class VexoDiffTest : public VexoReportTest {
 protected:
  VexoDiffTest() {
    actual.PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    setDatabaseVersion("15");
  }

  void setDatabaseVersion(const QString& version) {
    panel.PropPanel()->setDatabase_Version(version);
    actual.PropPanel()->setDatabase_Version(version);
  }
  void addBoth(int loop, int address, TDeviceModel model) {
    ASSERT_NE(panel.AddDevice(loop, address, model, true, 1), nullptr);
    ASSERT_NE(actual.AddDevice(loop, address, model, true, 1), nullptr);
  }
  // Saves both panels and prepares the report's data.
  std::unique_ptr<VexoDiffData> prepare() {
    saveBoth();
    auto data = std::make_unique<VexoDiffData>(&panel);
    data->SetActualPanel(&actual);
    data->Prepare("Panel1");
    return data;
  }
  void saveBoth() {
    panel.SavePanel();
    actual.SavePanel();
  }
  static pugi::xml_document load(const QString& file) {
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(file.toLocal8Bit().constData())) << file.toStdString();
    return document;
  }
  static QStringList numbers(Dataset* rows, const QString& field) {
    QStringList out;
    for (int i = 0; rows && i < rows->recordCount(); ++i)
      out << rows->record(i).text(field).trimmed();
    return out;
  }

  OpenedPanel actualOpened{folder, opened.panel->Panel_Type(), QStringLiteral("Panel1.ACT")};
  TVexoPanel& actual = *actualOpened.panel;
};
