#pragma once

#include <memory>

#include "foundation/common/globals.h"
#include "model/panels/panelfakes.h"
#include "model/panels/vexo/vexomodels.h"

// Sets the process-wide four-loop flag as selecting the model does, and puts it back.
class FourLoopScope {
 public:
  explicit FourLoopScope(TPanelType type) : previous_(FourLoopPanel) { SetFourLoopPanel(type); }
  ~FourLoopScope() { FourLoopPanel = previous_; }

 private:
  bool previous_;
};

// A panel of the model opened from a new panel document and initialized.
struct OpenedPanel {
  OpenedPanel(const ProjectFolder& folder, TPanelType type,
              const QString& fileName = QStringLiteral("Panel1.XML"))
      : fourLoop(type), panel(CreateVexoPanel(type)) {
    file = folder.writePanel(type, fileName);
    EXPECT_TRUE(panel->OpenPanel(file));
    panel->Initialize();
  }
  FourLoopScope fourLoop;
  std::unique_ptr<TVexoPanel> panel;
  QString file;
};
