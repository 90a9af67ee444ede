#pragma once

#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/proptcpip.h"

// A Tarn1000 panel listening on TCP/IP port 3000, its IP account n reporting to port 4000 + n.
struct PortedPanel : OpenedPanel {
  explicit PortedPanel(const ProjectFolder& folder) : OpenedPanel(folder, TPanelType::Tarn1000) {
    panel->PropTCPIP()->setTCP_IP_Port(3000);
    for (int n = 1; n <= 8; ++n) panel->GetPropVexoIPAccounts(n)->setTCP_IP_Port(4000 + n);
  }
};
