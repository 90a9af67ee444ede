#pragma once

#include "diagnostics/mapping/mapobj.h"

class TPropDevice;

// The picture of a device on the loop map, by what it does: a detector, a heat detector, a
// sounder (a detector on a sounder base, a module driving horns or strobes), a relay module,
// or any other module.
TMapPicture MapPictureOf(TPropDevice& device);
