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

  bool FireGetProperty(const QString& propName, QString& value) override;
  void FireSetProperty(const QString& propName) override;

  int AnnunciatorNum = 0;
  TGetAnnunciatorProperty OnGetAnnunciator;
  TSetAnnunciatorProperty OnSetAnnunciator;
};
