/*
 * Sets up two panels for the loop map window: the inherited one, given as expected, and a second
 * one opened from its own file, given as actual. A test fills the second panel with found() and
 * mapping(), then open() hands both to the window, and click() drives its grid.
 */
#pragma once

// The loop map window on a project panel and the panel it was mapped into.

#include <QTest>
#include <memory>

#include "common/recordingprompt.h"
#include "diagnostics/mapping/mappingfixture.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/diagnostics/map/formmap.h"
#include "ui/widgets/mavrocolorstringgrid.h"

class MapWindowFixture : public MappingPanel {
 protected:
  MapWindowFixture() { mapped.PropPanel()->setNumber_of_Loops(TNumLoop::nl4); }

  // A device the panel found on loop 1, its short address its device address.
  TPropDevice* found(int address, TDeviceModel model, const char* serial, bool isMapped = true) {
    // The address goes in twice, as position on the loop and as short address.
    TPropDevice* d = place(mapped, 1, address, model, address);
    d->setSerial_Number(QLatin1String(serial));
    d->setCommunicating(TNoYes::Yes);
    d->setMapped(isMapped ? TNoYes::Yes : TNoYes::No);
    return d;
  }
  void mapping(TNoYes on) { mapped.GetPropLoop(1)->setMapping(on); }

  std::unique_ptr<TFormMap> open(TAuthority user = TAuthority::Editor, bool serials = true) {
    auto form = std::make_unique<TFormMap>(user, serials);
    form->setExpectedPanel(&panel);
    form->setActualPanel(&mapped);
    form->show();
    return form;
  }

  static void click(TFormMap& form, int col, int row) {
    TMavroColorStringGrid* grid = form.GridMap();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(col, row).center());
  }

  PromptRecorder messages;
  OpenedPanel mappedFile{folder, TPanelType::Olvar4, QStringLiteral("Panel1.AMP")};
  // Bound to the panel mappedFile holds, so it must stay declared after it.
  TVexoPanel& mapped = *mappedFile.panel;
};
