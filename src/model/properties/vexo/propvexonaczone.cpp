#include "model/properties/vexo/propvexonaczone.h"

#include "model/properties/propmeta.h"
#include "model/properties/vexo/defaultnotifications.h"

TPropVexoNACZone::TPropVexoNACZone(QObject* owner)
    : TPropVexoNotifications(owner, NACDefaultNotifications()) {
  HelpPrefix = QStringLiteral("NACs_");
  HideProps(*this, {"User_Key", "User_Key_Type", "User_Key_Function", "Byte_Pool"});
  // clang-format off
  RegisterMeta(*this, {
      {.name = "NAC_Type", .caption = "NAC Type"},
      {.name = "Message_Line_1", .maxLength = 20},
      {.name = "Message_Line_2", .maxLength = 20},
  });
  RegisterValueTexts(*this, {
      {"NAC_Type", {{"ntContinuous_Non_Silenceable", "Continuous Non-Silenceable"},
                    {"ntContinuous_Silenceable", "Continuous Silenceable"},
                    {"ntSorvane_Non_Silenceable", "Sorvane - Non-Silenceable"},
                    {"ntSorvane_Audible_Visible_Silence", "Sorvane - Audible Visible Silence"},
                    {"ntSorvane_Audible_Silence", "Sorvane - Silenceable"},
                    {"ntTemporal_Non_Silenceable", "Temporal - Nonsilenceable"},
                    {"ntTemporal_Silenceable", "Temporal - Silenceable"},
                    {"ntCoder_Basic", "Coder - Basic"},
                    {"ntCoder_Continuous", "Coder - Continuous"},
                    {"ntCoder_120_SPM", "Coder - 120 SPM"},
                    {"ntCoder_Temporal", "Coder - Temporal"},
                    {"ntCity_Tie", "City Tie"},
                    {"ntContinuous_Non_Silenceable_Latched",
                     "Continuous Non-Silenceable (Latched)"}}},
  });
  // clang-format on
  Sort(QStringLiteral("NAC_Type"), true);
}

bool TPropVexoNACZone::FireGetProperty(const QString& propName, QString& value) {
  return FireNumberedGet(OnGetNACZone, ZoneNum, propName, value);
}

void TPropVexoNACZone::FireSetProperty(const QString& propName) {
  FireNumberedSet(*this, OnSetNACZone, ZoneNum, propName);
}
