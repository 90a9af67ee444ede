#include "model/panels/conventional/convcommon.h"

#include <QDateTime>
#include <QFile>

#include "foundation/common/textroutines.h"
#include "foundation/files/vexofiles.h"

namespace convpanel {

QString LastModifiedNow() { return FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime())); }

void MoveHistoryFile(const QString& OldPanelName, const QString& NewPanelName) {
  const TVexoFiles& files = VexoFiles();
  QFile::rename(files.PanelHistoryFileName(OldPanelName), files.PanelHistoryFileName(NewPanelName));
}

}  // namespace convpanel
