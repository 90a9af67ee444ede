#pragma once

#include <QObject>
#include <memory>

#include "foundation/types.h"
#include "model/panels/base/panelbase.h"

// A new, unopened panel object of a Brell or Korr panel type; nullptr for any other type.
std::unique_ptr<TPanelBase> CreateConvPanel(TPanelType panelType, QObject* owner = nullptr);
