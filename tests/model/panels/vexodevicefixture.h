#pragma once

#include <gtest/gtest.h>

#include "model/panels/panelfakes.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/vexo/devicecatalogue.h"
#include "model/properties/vexo/propvexopanel.h"

// A panel of four loops in use, opened from a new document, with the Drosk-series catalogue.
class VexoDevicePanel : public ::testing::Test {
 protected:
  VexoDevicePanel() { panel.PropPanel()->setNumber_of_Loops(TNumLoop::nl4); }

  ProjectFolder folder;
  ProcessCatalogue catalogue;
  OpenedPanel opened{folder, TPanelType::Olvar4};
  TVexoPanel& panel = *opened.panel;

  vexodoc::TXMLLoopType loopElement(int loop) {
    return panel.XMLVexoPanel().Get_Devices().Get_Loops().Get_Loop(loop - 1);
  }
};
