#pragma once

// The four looks of the addressable panels' front page, one per brand: which channel shows
// which, which panel types share it, the names of its picture and status LEDs, and the
// drawings of the panels, which carry their title in the user's language.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <vector>

#include "diagnostics/loopstatus/vexofacia.h"
#include "foundation/types.h"

struct TVexoLook {
  TChannel channel;
  const char* family;   // names the look's tab ("ts" + family + "Panel"), LEDs and labels
  const char* picture;  // the page's panel picture
  TPanelType first;     // the panel types whose page it is, first to last
  TPanelType last;
  // The drawings of the picture store, by language (English, French, Spanish, Portuguese);
  // a look without its own takes the Tarn picture.
  const char* drawings[4];
};

const std::vector<TVexoLook>& VexoLooks();
// The look of a channel; nullptr for a conventional channel.
const TVexoLook* VexoLookOf(TChannel channel);
// The look whose page shows the panel type; nullptr for a conventional type.
const TVexoLook* VexoLookOfType(TPanelType type);

// The name of a status LED on a look ("LEDTarnFireAlarm", "LEDYorlAlarm").
QString VexoLedName(const TVexoLook& look, TVexoFaciaLed led);
// The status LEDs of a look in the order its page shows them, the fire alarm first.
std::vector<TVexoFaciaLed> VexoPageLeds(const TVexoLook& look);
// The LED's caption on the page, untranslated.
QString VexoLedCaption(TVexoFaciaLed led);

// The pictures of the front pages by name, as the picture store holds them; a null pixmap
// for a name it does not hold.
class TImageStorage {
 public:
  QPixmap Picture(const QString& name) const;
};

// The language's slot in a look's drawings (0 English for any language without its own).
int DrawingSlot(TLanguage language);
