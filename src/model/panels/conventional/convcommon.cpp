/*
 * Turns the local clock into a day count, then into US-format text.
 */
#include "model/panels/conventional/convcommon.h"

#include <QDateTime>

#include "foundation/common/textroutines.h"

namespace convpanel {

QString LastModifiedNow() { return FloatToStrUS(DateTimeToDayCount(QDateTime::currentDateTime())); }

}  // namespace convpanel
