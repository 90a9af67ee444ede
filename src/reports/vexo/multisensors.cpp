/*
 * Answers two lookups over fixed tables: the input suffixes of a multi-sensor model by its name,
 * and whether a device type is one of the heat types.
 */
#include "reports/vexo/multisensors.h"

namespace {

constexpr MultiSensorModel kMultiSensors[] = {
    {"PHD", nullptr, "-SMOKE"},     {"PHS", nullptr, "-SMOKE"},     {"HCOS", "-HEAT", "-CO"},
    {"HCD", "-HEAT", "-CO"},        {"PHCOS", "-SMK/HEAT ", "-CO"}, {"PHCD", "-SMK/HEAT ", "-CO"},
    {"PCOS", "-SMOKE", "-CO"},      {"PCD", "-SMOKE", "-CO"},
};

constexpr const char* kHeatDeviceTypes[] = {"Heat_Supv_Smoke_Latching", "Heat_Smoke_Alarm",
                                            "Heat_Supv_Smoke_Non_Latching"};

}  // namespace

const MultiSensorModel* FindMultiSensor(const QString& name) {
  // The match is exact and case-sensitive. The pointer leads into the static table, so callers
  // must not free it.
  for (const MultiSensorModel& model : kMultiSensors)
    if (name == QLatin1String(model.name)) return &model;
  return nullptr;
}

bool IsHeatDeviceType(const QString& deviceType) {
  for (const char* type : kHeatDeviceTypes)
    if (deviceType == QLatin1String(type)) return true;
  return false;
}
