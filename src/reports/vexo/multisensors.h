#pragma once

// The multi-sensor detectors of the addressable panels, by their display name, and the suffix
// each of their two inputs gives the entries that name them: the first input senses heat (or
// smoke and heat), the second smoke or carbon monoxide. A photo-heat detector counts its first
// input as heat only in the device types that use the heat element (nullptr below).

#include <QString>

struct MultiSensorModel {
  const char* name;
  const char* firstInput;
  const char* secondInput;
};

// The model of that display name ("PHD", "HCOS", ...), or nullptr for any other.
const MultiSensorModel* FindMultiSensor(const QString& name);
// Whether a stored device type uses a photo-heat detector's heat element.
bool IsHeatDeviceType(const QString& deviceType);
