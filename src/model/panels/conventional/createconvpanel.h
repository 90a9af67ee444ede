#pragma once

#include <QObject>
#include <memory>

#include "foundation/types.h"
#include "model/panels/base/panelbase.h"

// A new, unopened panel object of a conventional panel type; nullptr for any other type. The
// Tarn and Sundle models are Korr panels of their size: a panel of any conventional type is
// held in the same object whether it is opened to be shown or to be read into.
std::unique_ptr<TPanelBase> CreateConvPanel(TPanelType panelType, QObject* owner = nullptr);
