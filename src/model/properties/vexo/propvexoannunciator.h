#pragma once

#include "model/properties/vexo/numberedrelay.h"
#include "model/properties/vexo/propvexonotifications.h"

// A remote annunciator of an addressable panel, relayed by its number AnnunciatorNum. Its
// message lines read in the active language; the stored text stays untranslated.
class TPropVexoAnnunciator : public TPropVexoNotifications {
 public:
  explicit TPropVexoAnnunciator(QObject* owner = nullptr);

  // clang-format off
  QUENBY_PROPERTIES(TPropVexoAnnunciator, TPropVexoNotifications,
      (TLCRAType, Annunciator_Type),
      (TNumExpanders, Expanders),
      (QString, Message_Line_1, custom_get),
      (QString, Message_Line_2, custom_get),
      (QString, Byte_Pool))
  // clang-format on
  QUENBY_DECLARES_META(TPropVexoAnnunciator)

  QUENBY_NUMBERED_RELAY(AnnunciatorNum, OnGetAnnunciator, TGetAnnunciatorProperty, OnSetAnnunciator,
                        TSetAnnunciatorProperty)

 protected:
  QString relayText(const QString& propName) override;
};
