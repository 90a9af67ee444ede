/*
 * Adapts a panel object and the status model to the interfaces the conventional link works
 * through. Most calls are forwarded unchanged; the family, the phone number and the PANEL object
 * depend on the panel's concrete class, found by dynamic cast. Attach must run before the link can
 * reach this panel and its memory blocks.
 */
#include "comm/conventional/convpanellink.h"

#include "comm/conventional/communication.h"
#include "comm/conventional/maps/convchains.h"
#include "comm/conventional/maps/convpanelvalues.h"

#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/conventional/status.h"
#include "model/properties/conv/propdialer.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"

// The chains keep working on the values object passed here, so values_ is declared first: it is
// built before chains_ and destroyed after it.
ConvPanelLink::ConvPanelLink(TPanelBase* panel)
    : panel_(panel),
      values_(std::make_unique<ConvPanelValues>(panel)),
      chains_(std::make_unique<ConvMemoryChains>(*values_)) {}

// Defined here because the header only forward-declares the types the unique_ptr members delete.
ConvPanelLink::~ConvPanelLink() = default;

ConvMemoryMap* ConvPanelLink::MemoryMap() { return chains_.get(); }

// The link receives plain pointers and chains_ stays owned here, so this view must outlive the
// link's use of both.
void ConvPanelLink::Attach(TCommunication& link) {
  link.Panel = this;
  link.MemoryMap = chains_.get();
}

ConvLinkPanel::Family ConvPanelLink::PanelFamily() {
  if (dynamic_cast<TConvPanel*>(panel_)) return Family::Brell;
  if (dynamic_cast<TKorrPanel*>(panel_)) return Family::Korr;
  return Family::Other;
}

QString ConvPanelLink::GetPanelName() { return panel_->GetPanelName(); }
TPanelType ConvPanelLink::Panel_Type() { return panel_->Panel_Type(); }
int ConvPanelLink::GetNumIDCZones() { return panel_->GetNumIDCZones(); }

QString ConvPanelLink::PhoneNumber() {
  const QString key = QStringLiteral("Phone_Number");
  if (auto* brell = dynamic_cast<TConvPanel*>(panel_)) {
    TPropPanel* prop = brell->PropPanel();
    // With "KorrDACT" a missing Korr dialer gives an empty number, which PhoneNumExists reports as
    // none; there is no fallback to PropDialer.
    if (prop && prop->GetPropValue(QStringLiteral("Dialer_Model")) == QLatin1String("KorrDACT"))
      return brell->PropKorrDialer() ? brell->PropKorrDialer()->GetPropValue(key) : QString();
  }
  return panel_->PropDialer() ? panel_->PropDialer()->GetPropValue(key) : QString();
}

TPropPanel* ConvPanelLink::PropPanel() {
  if (auto* brell = dynamic_cast<TConvPanel*>(panel_)) return brell->PropPanel();
  if (auto* korr = dynamic_cast<TKorrPanel*>(panel_)) return korr->PropPanel();
  return nullptr;
}

bool ConvPanelLink::NewStatus(const QString& fileName) { return panel_->NewStatus(fileName); }
bool ConvPanelLink::SaveStatus() { return panel_->SaveStatus(); }
bool ConvPanelLink::SavePanel() { return panel_->SavePanel(); }
QString ConvPanelLink::DocumentFileName() { return panel_->DocumentFileName(); }
void ConvPanelLink::EnableUpdate(bool aEnable) { panel_->EnableUpdate(aEnable); }

TPropStatusPanel* ConvStatusLink::Panel() { return status_->Panel(); }
TPropStatusSystem* ConvStatusLink::System() { return status_->System(); }
TPropStatusIDC* ConvStatusLink::GetStatusIDC(int ZoneNum) { return status_->GetStatusIDC(ZoneNum); }
TPropStatusNAC* ConvStatusLink::GetStatusNAC(int ZoneNum) { return status_->GetStatusNAC(ZoneNum); }
