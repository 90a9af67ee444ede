#pragma once

#include <QString>

namespace convpanel {

// The moment to stamp into LastModified: the local date and time as a day count, "." as
// decimal point whatever the user's locale.
QString LastModifiedNow();

}  // namespace convpanel
