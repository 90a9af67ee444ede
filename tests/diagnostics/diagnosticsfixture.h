#pragma once

// A data folder with the built-in lookup tables, a selected addressable panel whose database
// version a test sets, and the loop-status history of that panel in a project folder: the
// setting in which the main window hands replies to the diagnostics.

#include <gtest/gtest.h>

#include <QFile>
#include <initializer_list>
#include <memory>
#include <utility>

#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "diagnostics/advanced/analogstatus.h"
#include "diagnostics/advanced/messagecounter.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/loopstatus/loopprogress.h"
#include "diagnostics/mappingerrors/mappingerror.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "documents/builtin/builtinfiles.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propvexopanel.h"

class DiagnosticsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStartupFiles(TChannel::Vexo_Mavro, 0);
    VexoFiles().SetPropProject(&project);
    const QString file = home.file("Panel1.XML");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(NewPanelDocumentText(TPanelType::Olvar4, "Panel1").toLatin1());
    out.close();
    panel = CreateVexoPanel(TPanelType::Olvar4);
    ASSERT_TRUE(panel->OpenPanel(file));
    panel->Initialize();
    DiagnosticsMainWindow().CurrentPanel = [this] { return panel.get(); };
    DiagnosticsMainWindow().UpdateVexoFacia = [this] { ++faciaUpdates; };
    atVersion(18);
  }
  void TearDown() override {
    TPanelStatus::FreeInstance();
    TLoopProgress::FreeInstance();
    TMappingError::FreeInstance();
    TMessageCounter::FreeInstance();
    TAnalogStatus::FreeInstance();
    DiagnosticsMainWindow() = {};
    VexoFiles().SetPropProject(nullptr);
    CurrentChannel = savedChannel;
  }

  // The selected panel's database version; the loop status is created (again) for it, as the
  // main window does when it selects the panel, and bound to the panel's history.
  TPanelStatus& atVersion(int version) {
    panel->PropPanel()->setDatabase_Version(QString::number(version));
    TPanelStatus& status = TPanelStatus::Create();
    status.SetFileName(dls());
    return status;
  }
  // As after a start of the program: the history is read from its file again.
  TPanelStatus& restart(int version) {
    TPanelStatus::FreeInstance();
    return atVersion(version);
  }
  QString dls() const { return home.file("Panel1.DLS"); }
  QString statusCopy() const { return home.file("Uploaded/Status.bin"); }

  // A 65-byte loop-status reply of the layout of `version`: status bytes Bn given as {n,
  // value}, the LED word at its place. Version 18 and later receive the "Mapping Enabled"
  // bits of B5 inverted, earlier versions those of B2: they are given here as stored, and
  // inverted into the reply.
  static QByteArray reply(int version, std::initializer_list<std::pair<int, quint8>> bytes,
                          quint16 led = 0) {
    QByteArray r(65, '\0');
    const bool four = version >= 18;
    r[31 + (four ? 5 : 2)] = static_cast<char>(four ? 0xF0 : 0x60);
    for (const auto& [n, value] : bytes) r[31 + n] = static_cast<char>(static_cast<quint8>(r[31 + n]) ^ value);
    const int ledAt = four ? 60 : 47;
    r[ledAt] = static_cast<char>(led >> 8);
    r[ledAt + 1] = static_cast<char>(led & 0xFF);
    return r;
  }

  // Takes the row of that key out of a lookup table of the data folder ("LoopStatus_Lookup",
  // key attribute and value as `ID="8"`).
  void removeLookupRow(const QString& table, const QByteArray& key) {
    const QString file = home.file(table + ".XML");
    QByteArray text = fileBytes(file);
    const qsizetype at = text.indexOf(key);
    ASSERT_GE(at, 0) << key.constData();
    const qsizetype start = text.lastIndexOf('<', at);
    text.remove(start, text.indexOf('>', at) + 1 - start);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
  }

  static QByteArray fileBytes(const QString& name) {
    QFile in(name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
  }

  TempHome home;
  FixedFolder project{home.path() + u'/'};
  std::unique_ptr<TVexoPanel> panel;
  int faciaUpdates = 0;
  TChannel savedChannel = CurrentChannel;
};
