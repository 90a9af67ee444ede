/*
 * Builds the frame of a diagnostics page from a table: DiagnosticsPageLayouts describes the pages,
 * and the constructor turns one description into LEDs, loop boxes, a Refresh button and an empty
 * body. A page's own content is created as a child of Body() and then handed to SetContent. LEDs
 * and boxes are fetched later by name or loop number, and absent ones give nullptr.
 */
#include "ui/diagnostics/pages/diagnosticspage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/diagnostics/pages/loopcheckbox.h"
#include "ui/widgets/aled.h"

const std::vector<TDiagnosticsPageLayout>& DiagnosticsPageLayouts() {
  // Static, because each TDiagnosticsPage keeps a reference to its entry, which must outlive the
  // page.
  static const std::vector<TDiagnosticsPageLayout> layouts = {
      {"tbsLoopStatus", "Loop Status", 6,
       {"ledLoopStatus", "Refresh on loop status", "ledLoopProgress", "Refresh on loop progress",
        "ledLoop2Progress", "Refresh on loop progress", "ledLoop3Progress",
        "Refresh on loop progress", "ledLoop4Progress", "Refresh on loop progress"},
       nullptr, false},
      {"tbsDeviceTroubles", "Device Faults", 7, {"ledDeviceStatus", "Refresh on device status"},
       "DFLoop", true},
      {"tbsAnalogStatus", "Analog Status", 8, {"ledAnalogStatus", "Refresh on analog status"},
       nullptr, false},
      {"tbsMappingErrors", "Mapping Errors", 9, {"ledMappingErrors", "Refresh on mapping errors"},
       nullptr, true},
      {"tbsAdvancedCounters", "Advanced Counters", 6,
       {"ledMessageCounters", "Refresh on message counters"}, "ACLoop", true},
      {"tbsDeviceHistory", "Device History", 12, {}, "DHLoop", true},
  };
  return layouts;
}

TDiagnosticsPage::TDiagnosticsPage(const TDiagnosticsPageLayout& aLayout, QWidget* parent)
    : QWidget(parent), fLayout(aLayout) {
  setObjectName(QString::fromLatin1(aLayout.name));
  auto* column = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  fTop = top;
  column->addLayout(top);
  // The list holds name and hint in turn, so ten entries make five LEDs; the bound also passes
  // over a name left without its hint.
  for (size_t i = 0; i + 1 < aLayout.leds.size(); i += 2) {
    auto* led = new TALed(this);
    led->setObjectName(QString::fromLatin1(aLayout.leds[i]));
    led->setToolTip(QString::fromLatin1(aLayout.leds[i + 1]));
    led->setValue(false);
    led->setBlink(false);
    led->setBordered(false);
    led->setFixedSize(led->size());  // the face's own size, not the layout's
    top->addWidget(led);
    fLeds.push_back(led);
  }
  if (aLayout.loopBoxPrefix) {
    for (int loop = 1; loop <= 4; ++loop) {
      auto* box = new TLoopCheckBox(loop, QStringLiteral("Loop %1").arg(loop), this);
      box->setObjectName(QString::fromLatin1(aLayout.loopBoxPrefix) + QString::number(loop));
      top->addWidget(box);
      fLoopBoxes.push_back(box);
    }
  }
  top->addStretch();
  if (aLayout.hasRefreshButton) {
    fRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    fRefresh->setObjectName(QStringLiteral("btnRefresh"));
    top->addWidget(fRefresh);
  }
  fBody = new QWidget(this);
  column->addWidget(fBody, 1);
}

void TDiagnosticsPage::SetContent(QWidget* aContent) {
  // A widget takes one layout only, so this is called once per page.
  auto* fill = new QVBoxLayout(fBody);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(aContent);
}

TALed* TDiagnosticsPage::Led(const QString& aName) const {
  for (TALed* led : fLeds)
    if (led->objectName() == aName) return led;
  return nullptr;
}

TLoopCheckBox* TDiagnosticsPage::LoopBox(int aLoop) const {
  // A page has either no boxes or all four, so a loop from 1 to 4 is a valid index once the list
  // is not empty.
  if (fLoopBoxes.empty() || aLoop < 1 || aLoop > 4) return nullptr;
  return fLoopBoxes[aLoop - 1];
}
