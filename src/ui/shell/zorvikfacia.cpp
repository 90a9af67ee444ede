// The panel pictures of the front pages, the control arrays through which the front-page code
// reaches a page's controls by panel type and number, and the status LEDs of the addressable
// page, lit from the LED word of the selected panel's loop status.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "diagnostics/loopstatus/vexofacia.h"
#include "foundation/translation/resstrings.h"
#include "ui/shell/frontpages/convpictures.h"
#include "ui/shell/presshook.h"
#include "ui/shell/vexolooks.h"
#include "ui/widgets/childindex.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/aled.h"

namespace {

// The array of each status LED of the addressable page.
struct FaciaArrayRow {
  TVexoFaciaLed led;
  TFormZorvik::TLEDArray TFormZorvik::*array;
};

constexpr const char* kPictureProperty = "picture";

// Gives `to` the picture of `from`, with the name of its drawing.
void copyPicture(const QLabel* from, QLabel* to) {
  if (!from || !to) return;
  to->setPixmap(from->pixmap());
  to->setProperty(kPictureProperty, from->property(kPictureProperty));
}

}  // namespace

TFormZorvik::TLEDArray* TFormZorvik::vexoLedArray(TVexoFaciaLed led) {
  // clang-format off
  static const FaciaArrayRow rows[] = {
      {TVexoFaciaLed::FireAlarm, &TFormZorvik::fLEDAlarm},
      {TVexoFaciaLed::Trouble, &TFormZorvik::fLEDTrouble},
      {TVexoFaciaLed::Supervisory, &TFormZorvik::fLEDSupervisory},
      {TVexoFaciaLed::ACPower, &TFormZorvik::fLEDPower},
      {TVexoFaciaLed::Disable, &TFormZorvik::fLEDDisable},
      {TVexoFaciaLed::GroundFault, &TFormZorvik::fLEDGndFault},
      {TVexoFaciaLed::WalkTest, &TFormZorvik::fLEDWalkTest},
      {TVexoFaciaLed::SignalSilence, &TFormZorvik::fLEDAlarmSilence},
      {TVexoFaciaLed::ServiceDetector, &TFormZorvik::fLEDVexoServiceDetector},
      {TVexoFaciaLed::RemoteDisconnect, &TFormZorvik::fLEDVexoRemoteDisconnect},
      {TVexoFaciaLed::UserKey1, &TFormZorvik::fLEDUserKey1},
      {TVexoFaciaLed::UserKey2, &TFormZorvik::fLEDUserKey2},
      {TVexoFaciaLed::Monitor, &TFormZorvik::fLEDVexoMonitor},
      {TVexoFaciaLed::Reset, &TFormZorvik::fLEDVexoReset},
      {TVexoFaciaLed::PanelSilence, &TFormZorvik::fLEDVexoPanelSilence},
      {TVexoFaciaLed::Drill, &TFormZorvik::fLEDVexoDrill},
  };
  // clang-format on
  for (const FaciaArrayRow& row : rows)
    if (row.led == led) return &(this->*row.array);
  return nullptr;
}

TALed* TFormZorvik::VexoFaciaLed(TVexoFaciaLed led, TPanelType type) const {
  const TLEDArray* array = const_cast<TFormZorvik*>(this)->vexoLedArray(led);
  return array ? (*array)[size_t(type)] : nullptr;
}

// ---- The looks of the addressable page ----

void TFormZorvik::buildVexoLook(QFrame* gray, const QString& family) {
  const TVexoLook* look = nullptr;
  for (const TVexoLook& candidate : VexoLooks())
    if (family == QLatin1String(candidate.family)) look = &candidate;
  if (!look) return;
  gray->setAutoFillBackground(true);
  QPalette shade = gray->palette();
  shade.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
  gray->setPalette(shade);
  auto* layout = static_cast<QVBoxLayout*>(gray->layout());

  auto* picture = new QLabel(gray);
  picture->setObjectName(QLatin1String(look->picture));
  layout->insertWidget(0, picture, 0, Qt::AlignLeft);

  // The status LEDs with their captions, four to a row.
  auto* leds = new QWidget(gray);
  auto* grid = new QGridLayout(leds);
  int index = 0;
  for (TVexoFaciaLed led : VexoPageLeds(*look)) {
    auto* light = new TALed(leds);
    light->setObjectName(VexoLedName(*look, led));
    light->setFixedSize(light->size());
    light->setBorderColor(shade.color(QPalette::Window));
    auto* caption = new QLabel(TranslateString(VexoLedCaption(led)), leds);
    grid->addWidget(light, index / 4, 2 * (index % 4));
    grid->addWidget(caption, index / 4, 2 * (index % 4) + 1);
    ++index;
  }
  layout->insertWidget(3, leds, 0, Qt::AlignLeft);

  // A press on the picture shows the panel, on the display its banner, elsewhere its contact.
  OnPress({picture}, [this](bool) { SelectNodeByKind(9, false); });
  for (int line = 1; line <= 2; ++line)
    OnPress({gray->findChild<QLabel*>(QStringLiteral("fcLabel%1Display%2").arg(family).arg(line))},
            [this](bool) { SelectNodeByKind(91, false); });
  OnPress({gray, leds}, [this](bool) { SelectNodeByKind(90, false); });
}

// ---- Creation steps ----

void TFormZorvik::SetPanelPictures(const TChildIndex& controls, TPanelFamily family) {
  if (family == TPanelFamily::Conventional) {
    // The account pictures of the conventional dialers.
    const QPixmap account = ConvAccountPicture();
    for (const char* model :
         {"Brell302", "Brell502", "Brell1004", "Korr302", "Korr502", "Korr1004"})
      for (int n = 1; n <= 2; ++n)
        if (auto* picture = controls.find<QLabel*>(
                QStringLiteral("img%1Account%2").arg(QLatin1String(model)).arg(n)))
          picture->setPixmap(account);
    return;
  }
  // The pages' repeated pictures are copies of the first.
  copyPicture(controls.find<QLabel*>(QStringLiteral("imgVexoCMSAccount1")),
              controls.find<QLabel*>(QStringLiteral("imgVexoCMSAccount2")));
  for (int n = 2; n <= 4; ++n)
    copyPicture(controls.find<QLabel*>(QStringLiteral("imgVexoNAC1")),
                controls.find<QLabel*>(QStringLiteral("imgVexoNAC%1").arg(n)));
  // The panels' pictures carry their title in the user's language.
  const TImageStorage store;
  const int slot = DrawingSlot(CurrentLanguage());
  for (const TVexoLook& look : VexoLooks()) {
    auto* picture = controls.find<QLabel*>(QLatin1String(look.picture));
    if (!picture || !look.drawings[slot]) continue;
    const QString drawing = QLatin1String(look.drawings[slot]);
    picture->setPixmap(store.Picture(drawing));
    picture->setProperty(kPictureProperty, drawing);
  }
  // The Fennic panels look like the Tarn ones.
  copyPicture(controls.find<QLabel*>(QStringLiteral("imgTarnPanel")),
              controls.find<QLabel*>(QStringLiteral("ImgFennicPanel")));
}

void TFormZorvik::BuildControlArrays(const TChildIndex& controls, TPanelFamily family) {
  if (family == TPanelFamily::Conventional) {
    buildConvControlArrays(controls);
    return;
  }
  // The status LEDs of the addressable looks, one page for all types of a family.
  for (const TVexoLook& look : VexoLooks())
    for (TVexoFaciaLed led : VexoFaciaLeds(look.channel)) {
      // The LED class has no meta-object of its own: found by name, checked by its type.
      auto* light = dynamic_cast<TALed*>(controls.find<QWidget*>(VexoLedName(look, led)));
      TLEDArray* array = vexoLedArray(led);
      for (int type = int(look.first); type <= int(look.last); ++type) (*array)[size_t(type)] = light;
    }
  // The numbered parts of the addressable page.
  const auto fill = [&controls](auto& array, const char* name) {
    using Control = std::remove_pointer_t<typename std::decay_t<decltype(array)>::value_type>;
    for (size_t n = 1; n <= array.size(); ++n)
      array[n - 1] = controls.find<Control*>(QString::fromLatin1(name).arg(int(n)));
  };
  fill(fImgVexoAccounts, "imgVexoCMSAccount%1");
  fill(fImgVexoAnnunciators, "imgVexoAnnunciator%1");
  fill(fPnlVexoAnnunciators, "pnlVexoAnnunciator%1");
  fill(fCBVexoAnnunciators, "cbAnnunciator%1");
  fill(fPnlVexoNACs, "pnlVexoNAC%1");
  fill(fImgVexoCMSIPDialer, "imgVexoCMSIPDialer%1");
  fill(fPnlVexoCMSIPDialer, "pnlVexoCMSIPDialer%1");
  fill(fImgVexoCMSOHReceiver, "imgVexoCMSOHReceiver%1");
  fill(fPnlVexoCMSOHReceiver, "pnlVexoCMSOHReceiver%1");
}

// ---- Status LEDs ----

void TFormZorvik::SetLEDState(bool On, TALed* LED, TColor Colour) {
  if (!LED) return;
  LED->setValue(true);
  LED->setTrueColor(QColor::fromRgb(TColorToRgb(LedColour(On, Colour))));
}

void TFormZorvik::UpdateVexoFacia() {
  if (!vexoPanel()) return;
  // Without a bound history no word tells this panel's state.
  const std::optional<quint16> word = BoundLedStatus();
  if (!word) {
    ResetVexoFacia();
    return;
  }
  for (const TVexoFaciaLight& light : VexoFaciaLights(*word, fChannel))
    SetLEDState(light.on, VexoFaciaLed(light.led, fPanelType), light.colour);
}

void TFormZorvik::ResetVexoFacia() {
  if (!VexoLookOfType(fPanelType)) return;
  for (TVexoFaciaLed led : VexoFaciaLeds(fChannel))
    if (TALed* light = VexoFaciaLed(led, fPanelType)) light->setValue(false);
}
