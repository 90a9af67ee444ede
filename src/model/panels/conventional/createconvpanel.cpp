/*
 * Maps a panel type to a newly built model object and hands it back as a TPanelBase, so the caller
 * owns the result and must test it for null before use.
 */
#include "model/panels/conventional/createconvpanel.h"

#include "model/panels/conventional/brellmodels.h"
#include "model/panels/conventional/korrmodels.h"

std::unique_ptr<TPanelBase> CreateConvPanel(TPanelType panelType, QObject* owner) {
  switch (panelType) {
    case TPanelType::Brell302:
      return std::make_unique<TPanelBrell302>(owner);
    case TPanelType::Brell502:
      return std::make_unique<TPanelBrell502>(owner);
    case TPanelType::Brell1004:
      return std::make_unique<TPanelBrell1004>(owner);
    // The constructors get only the owner, so nothing passed here tells the object which of the
    // three labels chose it.
    case TPanelType::Korr302:
    case TPanelType::Tarn3:
    case TPanelType::Sundle302:
      return std::make_unique<TPanelKorr302>(owner);
    case TPanelType::Korr502:
    case TPanelType::Tarn5:
    case TPanelType::Sundle502:
      return std::make_unique<TPanelKorr502>(owner);
    case TPanelType::Korr1004:
    case TPanelType::Tarn10:
    case TPanelType::Sundle1004:
      return std::make_unique<TPanelKorr1004>(owner);
    default:
      return nullptr;
  }
}
