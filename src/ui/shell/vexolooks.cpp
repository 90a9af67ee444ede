/*
 * Answers lookups on the addressable panels' front pages from constant tables and paints the panel
 * pictures on demand. A look found by channel or panel type is passed back in to get its LED names
 * and LED list, while kLeds fixes both the LED order and the name parts. TImageStorage finds a
 * drawing's name among the looks, takes the language from its slot and the brand from its prefix,
 * and draws it afresh at each call.
 */
#include "ui/shell/vexolooks.h"

#include <QFont>
#include <algorithm>
#include <QPainter>

namespace {

// clang-format off
const std::vector<TVexoLook> kLooks = {
    {TChannel::Vexo_Tarn, "Tarn", "imgTarnPanel", TPanelType::Tarn64, TPanelType::Tarn1000,
     {"imgTarnEnglish", "imgTarnFrench", "imgTarnspanish", "imgTarnprotuguese"}},
    {TChannel::Vexo_Mavro, "Mavro", "ImgMavroPanel", TPanelType::Pelm64, TPanelType::Pelm1000,
     {"imgPelmEnglish", "imgPelmFrench", "imgPelmSpanish", "imgPelmPortuguese"}},
    {TChannel::Vexo_Yorl, "Yorl", "imgYorlBackground", TPanelType::Olvar1, TPanelType::Olvar4,
     {"imgOlvarEnglish", "imgOlvarFrench", "imgOlvarSpanish", "imgOlvarPortuguese"}},
    {TChannel::Vexo_Fennic, "Fennic", "ImgFennicPanel", TPanelType::Quarn64, TPanelType::Quarn250,
     {nullptr, nullptr, nullptr, nullptr}},
};

struct LedRow {
  TVexoFaciaLed led;
  const char* suffix;
  const char* caption;
};
// The row order is the order of the LEDs on the page, as VexoPageLeds walks this table; a LED
// without a row gets no caption and is left off the page.
const LedRow kLeds[] = {
    {TVexoFaciaLed::FireAlarm, "FireAlarm", "Fire Alarm"},
    {TVexoFaciaLed::Trouble, "Trouble", "Trouble"},
    {TVexoFaciaLed::Supervisory, "Supervisory", "Supervisory"},
    {TVexoFaciaLed::ACPower, "ACPower", "AC Power"},
    {TVexoFaciaLed::Disable, "Disable", "Disable"},
    {TVexoFaciaLed::GroundFault, "GroundFault", "Ground Fault"},
    {TVexoFaciaLed::WalkTest, "Test", "Test"},
    {TVexoFaciaLed::SignalSilence, "SignalSilence", "Signal Silence"},
    {TVexoFaciaLed::ServiceDetector, "ServiceDetector", "Service Detector"},
    {TVexoFaciaLed::RemoteDisconnect, "RemoteDisconnect", "Remote Disconnect"},
    {TVexoFaciaLed::UserKey1, "UserKey1", "User Key 1"},
    {TVexoFaciaLed::UserKey2, "UserKey2", "User Key 2"},
    {TVexoFaciaLed::Monitor, "Monitor", "Monitor"},
    {TVexoFaciaLed::Reset, "Reset", "Reset"},
    {TVexoFaciaLed::PanelSilence, "PanelSilence", "Panel Silence"},
    {TVexoFaciaLed::Drill, "Drill", "Drill"},
};

// The drawings: a brand's body colour and name, and the panel's title in each language.
struct DrawingRow {
  // Matched against the start of a drawing's name, so it must not also be the start of another
  // brand's names.
  const char* prefix;  // of the drawings' names
  const char* brand;
  QRgb body;
};
const DrawingRow kDrawings[] = {
    {"imgTarn", "TARN", 0xB22222},
    {"imgPelm", "PELM", 0x303848},
    {"imgOlvar", "OLVAR", 0x5A5A5A},
};
const char16_t* const kTitles[] = {
    u"Fire Alarm Control Panel",
    u"Panneau de contr\u00f4le d'alarme incendie",
    u"Panel de control de alarma contra incendios",
    u"Painel de controle de alarme de inc\u00eandio",
};
// clang-format on

QPixmap drawPanel(const DrawingRow& row, int slot) {
  QPixmap picture(420, 120);
  picture.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(QColor::fromRgb(row.body));
  painter.drawRoundedRect(QRectF(4, 4, 412, 112), 10, 10);
  QFont font = painter.font();
  font.setBold(true);
  font.setPointSize(18);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(16, 12, 388, 40), Qt::AlignLeft | Qt::AlignVCenter,
                   QLatin1String(row.brand));
  font.setBold(false);
  font.setPointSize(11);
  painter.setFont(font);
  painter.drawText(QRect(16, 60, 388, 44), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QString::fromUtf16(kTitles[slot]));
  return picture;
}

}  // namespace

const std::vector<TVexoLook>& VexoLooks() { return kLooks; }

const TVexoLook* VexoLookOf(TChannel channel) {
  for (const TVexoLook& look : kLooks)
    if (look.channel == channel) return &look;
  return nullptr;
}

const TVexoLook* VexoLookOfType(TPanelType type) {
  // Compares enum values, so the types of a look must lie side by side in TPanelType; if two
  // ranges overlapped, the first in table order would win.
  for (const TVexoLook& look : kLooks)
    if (type >= look.first && type <= look.last) return &look;
  return nullptr;
}

QString VexoLedName(const TVexoLook& look, TVexoFaciaLed led) {
  const QString family = QLatin1String(look.family);
  // The Yorl page calls its fire alarm LED plainly "Alarm".
  if (led == TVexoFaciaLed::FireAlarm && family == QLatin1String("Yorl"))
    return QStringLiteral("LEDYorlAlarm");
  // Tarn with WalkTest gives "LEDTarnTest": the suffix comes from the row, not from the
  // enumerator's name.
  for (const LedRow& row : kLeds)
    if (row.led == led) return QStringLiteral("LED") + family + QLatin1String(row.suffix);
  return QString();
}

std::vector<TVexoFaciaLed> VexoPageLeds(const TVexoLook& look) {
  // The channel's facia says which LEDs there are; the table only puts them in page order.
  const std::vector<TVexoFaciaLed> lit = VexoFaciaLeds(look.channel);
  std::vector<TVexoFaciaLed> leds;
  for (const LedRow& row : kLeds)
    if (std::find(lit.begin(), lit.end(), row.led) != lit.end()) leds.push_back(row.led);
  return leds;
}

QString VexoLedCaption(TVexoFaciaLed led) {
  for (const LedRow& row : kLeds)
    if (row.led == led) return QLatin1String(row.caption);
  return QString();
}

// These numbers index a look's drawings, and Picture passes the same slot on to kTitles, so both
// must keep one language order.
int DrawingSlot(TLanguage language) {
  switch (language) {
    case TLanguage::FR_CA: return 1;
    case TLanguage::ES_CO: return 2;
    case TLanguage::PT_BR: return 3;
    default: return 0;
  }
}

QPixmap TImageStorage::Picture(const QString& name) const {
  for (const TVexoLook& look : kLooks)
    for (int slot = 0; slot < 4; ++slot) {
      // A null entry, as in the whole Fennic look, is skipped before it is made into a string. The
      // comparison is exact, including case: "imgPelmFrench" is slot 1 with the PELM body and the
      // French title, while a page picture such as "imgTarnPanel" matches nothing.
      if (!look.drawings[slot] || name != QLatin1String(look.drawings[slot])) continue;
      for (const DrawingRow& row : kDrawings)
        if (name.startsWith(QLatin1String(row.prefix))) return drawPanel(row, slot);
    }
  return QPixmap();
}
