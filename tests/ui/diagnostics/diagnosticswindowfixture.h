#pragma once

// The diagnostics window over a fake main window and session, bound to the fixture's panel.

#include <QPointer>

#include "diagnostics/devicestatus/devicestatehistory.h"
#include "diagnostics/diagnosticsfixture.h"
#include "model/properties/vexo/proptcpip.h"
#include "ui/diagnostics/fakediagnosticshost.h"
#include "ui/diagnostics/frame/formdiagnostics.h"

class DiagnosticsWindowFixture : public DiagnosticsFixture {
 protected:
  void SetUp() override {
    DiagnosticsFixture::SetUp();
    panel->PropPanel()->setConnection_Type(TConnectionType::ctTcpIp);
    panel->PropTCPIP()->setRefresh_Rate(3);
    host.current = panel.get();
    host.diagnostic = panel.get();
    host.session.diagnosticPanel = panel.get();
  }
  void TearDown() override {
    delete form.data();
    FreeDeviceStateHistory();
    DiagnosticsFixture::TearDown();
  }

  // Binds the window to the panel and shows it, as the main window opens it.
  void show(TFormDiagnostics* window) {
    form = window;
    EXPECT_TRUE(window->SetDiagnosticsPanel(panel.get()).isEmpty());
    window->show();
  }
  TFormDiagnostics& open() {
    show(new TFormDiagnostics(host));
    return *form;
  }

  FakeHost host;
  QPointer<TFormDiagnostics> form;
};
