#include "diagnostics/mapping/disabledmap.h"

#include "diagnostics/mapping/mappicture.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"

void TDisabledMap::CreateMapObjects() {
  clearMapObjs();
  MaxRow = 0;
  MaxCol = 0;
  if (!ActualPanel) return;
  for (const auto& [address, device] : ActualPanel->LoopDevices(LoopNumber)) {
    TMapObj* object =
        mapObjAt(QStringLiteral("%1").arg(device->Device_Address(), 3, 10, QChar(u'0')));
    object->Addr = device->Short_Address();
    object->IsDetector = device->IsDetector();
    object->IsModule = device->IsModule();
    object->Picture = MapPictureOf(*device);
  }
  const int count = MapObjCount();
  MaxCol = 2 * fColsPerRow;
  MaxRow = 2 * ((count + fColsPerRow - 1) / fColsPerRow);
  int i = 0;
  for (const auto& [key, object] : MapObjs()) {
    object->Row = 2 * (i / fColsPerRow) + 1;
    object->Col = 2 * (i % fColsPerRow) + 1;
    ++i;
  }
}
