#pragma once

// Which properties are passwords or passcodes. Windows show them masked and let them be typed
// into a masked box; only a user with the right reads one in clear.

#include <QString>

class TPropBase;

bool IsSecretProp(const TPropBase& object, const QString& propName);
