/*
 * Converts between a panel's property objects and the raw byte blocks of its memory map, in both
 * directions. A settings block passes through a plain values struct: a bind method lists property
 * and field pairs once, and a Binder runs that list either to fill the struct or to store it back.
 * Event tables, restore codes and texts go by property name instead, through textOf and putText.
 * The two panel pointers set at construction, together with the dialer model, decide which objects
 * and which entry size are used. IDC and NAC event tables must be decoded for zone 1 before zone
 * 2.
 */
#include "comm/conventional/maps/convpanelvalues.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/propstatus.h"

using ConvMap::DialerBlock;

// Moves one property between its object and a field of a block's values: filling reads the
// property into the field; storing writes the field back where it differs from the property,
// and notes a value the object or its panel would not take.
class ConvPanelValues::Binder {
 public:
  // The direction is fixed for the life of a Binder, so a decode makes two of them: one to fill
  // the struct and one to store it.
  explicit Binder(bool store) : store_(store) {}
  bool storing() const { return store_; }
  // Starts true and is never set back once a setter has failed, so one check after a whole bind
  // pass covers every property in it.
  bool ok() const { return ok_; }

  // C is taken from the getter and setter, not from the object, so a property declared in a base
  // class can be bound through a derived object. The getter's return type and the setter's
  // parameter type must be the same T.
  template <class Object, class C, class T, class Field>
  void operator()(Object* object, T (C::*get)(), void (C::*set)(T), Field& field) {
    // A missing object is not a failure: on a fill the field keeps what it held, on a store
    // nothing happens and ok() stays as it was. The bind methods rely on this for objects that a
    // panel may lack or that fail a dynamic_cast.
    if (!object) return;
    C* o = object;
    if (!store_) {
      field = toField<Field>((o->*get)());
      return;
    }
    // The comparison is made in the property's own type. A bool field holding true becomes
    // TNoYes::Yes first, and if the property already says Yes the setter is not called.
    const T wanted = fromField<T>(field);
    if ((o->*get)() == wanted) return;
    // The setter returns nothing, so a refusal is noticed by the object's failure count moving
    // during the call. The count has to be read before the setter runs; failures from earlier
    // calls then do not matter.
    const int failuresBefore = o->RelayFailures();
    (o->*set)(wanted);
    if (o->RelayFailures() != failuresBefore) ok_ = false;
  }

 private:
  template <class Field, class T>
  static Field toField(const T& value) {
    // Only the pair TNoYes and bool needs translating; every other pair must convert implicitly,
    // or the binding does not compile. The test is made at compile time, so the branch not taken
    // is never instantiated for the other types.
    if constexpr (std::is_same_v<T, TNoYes> && std::is_same_v<Field, bool>)
      return value == TNoYes::Yes;
    else
      return value;
  }
  template <class T, class Field>
  static T fromField(const Field& value) {
    if constexpr (std::is_same_v<T, TNoYes> && std::is_same_v<Field, bool>)
      return value ? TNoYes::Yes : TNoYes::No;
    else
      return value;
  }

  bool store_;
  bool ok_ = true;
};

namespace {

// The digit properties of an event of each dialer kind: the 4/2 digits of a Brell event, the
// activation and restore digits of a Korr event.
struct EventDigitNames {
  // The members are property names handed to textOf and putText, which lets the same code handle
  // both entry kinds by choosing one of the two constants below.
  const char* digit1;
  const char* digit2;
  const char* resDigit1;  // nullptr: the entry has no restore digits
  const char* resDigit2;
};
constexpr EventDigitNames kBrellDigits{"_42_Event_Digit_1", "_42_Event_Digit_2", nullptr, nullptr};
constexpr EventDigitNames kKorrDigits{"Act_42_Digit_1", "Act_42_Digit_2", "Res_42_Digit_1",
                                      "Res_42_Digit_2"};

// A null object reads as an empty string, so callers can pass on the result of a lookup without
// testing it.
QString textOf(TPropBase* object, const char* name) {
  return object ? object->GetPropValue(QLatin1String(name)) : QString();
}

// Writes a property by name where its value differs; false when the object or its panel would
// not take the text.
bool putText(TPropBase* object, const char* name, const QString& text) {
  // A null object counts as success, as does text that is already there. In neither case is
  // SetPropValue called, so no update fires.
  if (!object || textOf(object, name) == text) return true;
  // SetPropValue reports a refusal by throwing. Turning that QuenbyError into false lets a table
  // decode go on with its remaining entries; any other exception passes through to the caller.
  try {
    object->SetPropValue(QLatin1String(name), text);
    return true;
  } catch (const QuenbyError&) {
    return false;
  }
}

// A second digit of a system entry as read: a system entry has no zone, so the 'Z' (the
// zone) it holds is written as 0, and a 0 read back is that 'Z' still, not a change.
QString systemZoneDigit(TPropBase* event, const char* name, int nibble) {
  // With "Z" held and 0 read back, the held text is returned and putText then finds nothing to
  // change. With "Z" held and 5 read back, the digit for 5 is returned and replaces the Z.
  const QString held = textOf(event, name);
  if (nibble == ConvMap::ZoneDigitValue(held, 0) && held.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0)
    return held;
  return ConvMap::HexChar(nibble);
}

TAccountType accountOf(TPropBase* object, const char* name) {
  return strToEnum(textOf(object, name), TAccountType::None);
}

ConvMap::EventCodes codesOf(TPropBase* event, const EventDigitNames& names) {
  ConvMap::EventCodes codes;
  codes.cid = textOf(event, "CID");
  codes.digit1 = textOf(event, names.digit1);
  codes.digit2 = textOf(event, names.digit2);
  // Entries without restore digits leave these two codes as the struct was created, because there
  // is no property name to read them by.
  if (names.resDigit1) {
    codes.resDigit1 = textOf(event, names.resDigit1);
    codes.resDigit2 = textOf(event, names.resDigit2);
  }
  return codes;
}

// The CID of an entry: each digit in decimal, the first by its first character only; with
// `firstCharacters` every digit so.
QString cidText(const ConvMap::EventEntry& entry, bool firstCharacters) {
  // For the cid values 12, 3 and 10 the result is "131" with firstCharacters and "1310" without
  // it: the first value always gives "1", while the last gives "1" or "10".
  QString out;
  for (int i = 0; i < 3; ++i) {
    const QString digit = QString::number(entry.cid[i]);
    out += i == 0 || firstCharacters ? digit.left(1) : digit;
  }
  return out;
}

// The list indices of an IDC or NAC table's entries, in memory order.
std::vector<int> tableOrder(bool idc, bool fourBytes) {
  // Both eventTable and decodeEventTable walk the order returned here, so an entry's position in
  // the bytes means the same event in both directions. Copying into a vector gives them one type
  // to loop over whichever table is chosen.
  if (idc && fourBytes) return {ConvMap::kKorrIDCOrder.begin(), ConvMap::kKorrIDCOrder.end()};
  if (idc) return {ConvMap::kBrellIDCOrder.begin(), ConvMap::kBrellIDCOrder.end()};
  if (fourBytes) return {ConvMap::kKorrNACOrder.begin(), ConvMap::kKorrNACOrder.end()};
  return {ConvMap::kBrellNACOrder.begin(), ConvMap::kBrellNACOrder.end()};
}

}  // namespace

// A cast that does not fit gives null, so these two pointers double as the family test used
// throughout the class. For a panel of neither family both stay null.
ConvPanelValues::ConvPanelValues(TPanelBase* panel)
    : brell_(dynamic_cast<TConvPanel*>(panel)), korr_(dynamic_cast<TKorrPanel*>(panel)) {}

bool ConvPanelValues::KorrPanel() { return korr_ != nullptr; }

// BrellDACT is returned only for a Brell panel whose dialer model says so. Everything else gives
// KorrDACT, including a Brell panel with the other dialer and no usable panel at all, so this
// result alone does not prove that korr_ is set.
ConvMap::Layout ConvPanelValues::DialerLayout() {
  if (brell_ && brell_->PropPanel()->Dialer_Model() == TDialerModel::BrellDACT)
    return ConvMap::Layout::BrellDACT;
  return ConvMap::Layout::KorrDACT;
}

// Without a panel the count is 0, which keeps loops over the zones from running.
int ConvPanelValues::NumIDCZones() {
  if (brell_) return brell_->GetNumIDCZones();
  return korr_ ? korr_->GetNumIDCZones() : 0;
}

int ConvPanelValues::NumNACZones() {
  if (brell_) return brell_->GetNumNACZones();
  return korr_ ? korr_->GetNumNACZones() : 0;
}

bool ConvPanelValues::fourByteEntries() { return DialerLayout() == ConvMap::Layout::KorrDACT; }

// The accounts array counts from 0 while the panel's accounts count from 1, so accounts[0] is
// account 1. Pointers here may be null, as when the dialer object fails the cast; Binder then
// skips their properties.
ConvPanelValues::KorrDialerObjects ConvPanelValues::korrDialer() const {
  if (korr_)
    return {dynamic_cast<TPropKorrDialer*>(korr_->PropDialer()), korr_->PropDialerConfig(),
            {korr_->GetPropAccount(1), korr_->GetPropAccount(2)}};
  if (brell_)
    return {brell_->PropKorrDialer(), brell_->PropKorrDialerConfig(),
            {brell_->GetPropKorrDialerAccount(1), brell_->GetPropKorrDialerAccount(2)}};
  return {nullptr, nullptr, {nullptr, nullptr}};
}

// A Brell panel has two sets of accounts, its own and those of the attached Korr-type dialer, and
// the model picks the set. The number n is passed on as the panel counts it, from 1.
TPropAccount* ConvPanelValues::account(int n) const {
  if (brell_ && brell_->PropPanel()->Dialer_Model() == TDialerModel::KorrDACT)
    return brell_->GetPropKorrDialerAccount(n);
  if (brell_) return brell_->GetPropAccount(n);
  return korr_ ? korr_->GetPropAccount(n) : nullptr;
}

// The index is a list index taken from one of the order tables, not a position in the block. A
// null result is allowed: its texts read as empty and writes to it are passed over.
TPropBase* ConvPanelValues::systemEvent(int index) const {
  if (korr_) return korr_->GetPropSystemEvent(index);
  if (!brell_) return nullptr;
  if (brell_->PropPanel()->Dialer_Model() == TDialerModel::KorrDACT)
    return brell_->GetPropKorrSystemEvent(index);
  return brell_->GetPropSystemEvent(index);
}

TPropBase* ConvPanelValues::idcEvent(int index) const {
  if (korr_) return korr_->GetPropIDCEvent(index);
  if (!brell_) return nullptr;
  if (brell_->PropPanel()->Dialer_Model() == TDialerModel::KorrDACT)
    return brell_->GetPropKorrIDCEvent(index);
  return brell_->GetPropIDCEvent(index);
}

TPropBase* ConvPanelValues::nacEvent(int index) const {
  if (korr_) return korr_->GetPropNACEvent(index);
  if (!brell_) return nullptr;
  if (brell_->PropPanel()->Dialer_Model() == TDialerModel::KorrDACT)
    return brell_->GetPropKorrNACEvent(index);
  return brell_->GetPropNACEvent(index);
}

// Unlike the events, the zones do not depend on the dialer model: a Brell panel uses its own zone
// objects with either dialer.
TPropBase* ConvPanelValues::idcZone(int n) const {
  if (brell_) return brell_->GetPropIDCZone(n);
  return korr_ ? korr_->GetPropIDCZone(n) : nullptr;
}

TPropBase* ConvPanelValues::nacZone(int n) const {
  if (brell_) return brell_->GetPropNACZone(n);
  return korr_ ? korr_->GetPropNACZone(n) : nullptr;
}

// ---- Panel block ----

void ConvPanelValues::bindBrellPanel(Binder& b, ConvMap::BrellPanelValues& v) {
  // The counts are taken from the panel on each pass, the store pass included, so the loops below
  // follow the document's zones whatever the decoder left in these two fields.
  v.idcZones = NumIDCZones();
  v.nacZones = NumNACZones();
  TPropPanel* p = brell_->PropPanel();
  b(p, &TPropPanel::Auto_Signal_Silence, &TPropPanel::setAuto_Signal_Silence, v.autoSignalSilence);
  b(p, &TPropPanel::Aux_Power_Reset, &TPropPanel::setAux_Power_Reset, v.auxPowerReset);
  b(p, &TPropPanel::Reset_Inhibit, &TPropPanel::setReset_Inhibit, v.resetInhibit);
  // Two limits apply: the panel's zone count, so that no missing zone is asked for, and the slot
  // count of the values array, so that it is not overrun. Zone n sits in slot n - 1.
  for (int n = 1; n <= v.idcZones && n <= ConvMap::kBrellZoneSlots; ++n) {
    TPropIDCZone* z = brell_->GetPropIDCZone(n);
    ConvMap::BrellZone& f = v.zones[n - 1];
    b(z, &TPropIDCZone::Zone_Type, &TPropIDCZone::setZone_Type, f.type);
    b(z, &TPropIDCZone::NAC_Zone_1, &TPropIDCZone::setNAC_Zone_1, f.nac[0]);
    b(z, &TPropIDCZone::NAC_Zone_2, &TPropIDCZone::setNAC_Zone_2, f.nac[1]);
    b(z, &TPropIDCZone::NAC_Zone_3, &TPropIDCZone::setNAC_Zone_3, f.nac[2]);
    b(z, &TPropIDCZone::NAC_Zone_4, &TPropIDCZone::setNAC_Zone_4, f.nac[3]);
    b(z, &TPropIDCZone::IDC_Class, &TPropIDCZone::setIDC_Class, f.idcClass);
  }
  for (int m = 1; m <= v.nacZones && m <= ConvMap::kNACSlots; ++m) {
    // The NAC zone comes back as a more general type. If it is not a TPropNACZone the cast gives
    // null and Binder leaves its slot alone.
    auto* z = dynamic_cast<TPropNACZone*>(brell_->GetPropNACZone(m));
    ConvMap::BrellNAC& f = v.nacs[m - 1];
    b(z, &TPropNACZone::Output_Type, &TPropNACZone::setOutput_Type, f.output);
    b(z, &TPropNACZone::NAC_Class, &TPropNACZone::setNAC_Class, f.nacClass);
    b(z, &TPropNACZone::Silenceable, &TPropNACZone::setSilenceable, f.silenceable);
  }
}

void ConvPanelValues::bindKorrPanel(Binder& b, ConvMap::KorrPanelValues& v) {
  v.idcZones = NumIDCZones();
  v.nacZones = NumNACZones();
  using P = TPropKorrPanel;
  P* p = korr_->PropPanel();
  b(p, &P::AC_Fail_Delay, &P::setAC_Fail_Delay, v.acFailDelay);
  b(p, &P::Panel_Operating_Mode, &P::setPanel_Operating_Mode, v.operatingMode);
  b(p, &P::Enable_Passcode, &P::setEnable_Passcode, v.enablePasscode);
  b(p, &P::Auto_NAC_Silence, &P::setAuto_NAC_Silence, v.autoNACSilence);
  b(p, &P::Reset_Inhibit, &P::setReset_Inhibit, v.resetInhibit);
  b(p, &P::RRM_Mode, &P::setRRM_Mode, v.rrmMode);
  b(p, &P::WaterFlow_Delay, &P::setWaterFlow_Delay, v.waterFlowDelay);
  b(p, &P::Disable_Lockout, &P::setDisable_Lockout, v.lockout);
  using Z = TPropKorrIDCZone;
  // As for a Brell panel, zones past the block's slots are left out of the block and are not
  // touched by a store.
  for (int n = 1; n <= v.idcZones && n <= ConvMap::kKorrZoneSlots; ++n) {
    Z* z = korr_->GetPropIDCZone(n);
    ConvMap::KorrZone& f = v.zones[n - 1];
    b(z, &Z::Zone_Type, &Z::setZone_Type, f.type);
    b(z, &Z::Matrix_RRM_Relay, &Z::setMatrix_RRM_Relay, f.matrixRelay);
    b(z, &Z::NAC_Zone_1, &Z::setNAC_Zone_1, f.nac[0]);
    b(z, &Z::NAC_Zone_2, &Z::setNAC_Zone_2, f.nac[1]);
    b(z, &Z::NAC_Zone_3, &Z::setNAC_Zone_3, f.nac[2]);
    b(z, &Z::NAC_Zone_4, &Z::setNAC_Zone_4, f.nac[3]);
    b(z, &Z::IDC_Class, &Z::setIDC_Class, f.idcClass);
    b(z, &Z::Non_Latching, &Z::setNon_Latching, f.nonLatching);
    b(z, &Z::Service_Detector_Enable, &Z::setService_Detector_Enable, f.serviceDetector);
    b(z, &Z::Coder1, &Z::setCoder1, f.coders[0]);
    b(z, &Z::Coder2, &Z::setCoder2, f.coders[1]);
    b(z, &Z::Coder3, &Z::setCoder3, f.coders[2]);
    b(z, &Z::Coder4, &Z::setCoder4, f.coders[3]);
  }
  using N = TPropKorrNACZone;
  for (int m = 1; m <= v.nacZones && m <= ConvMap::kNACSlots; ++m) {
    auto* z = dynamic_cast<N*>(korr_->GetPropNACZone(m));
    ConvMap::KorrNAC& f = v.nacs[m - 1];
    b(z, &N::Output_Type, &N::setOutput_Type, f.output);
    b(z, &N::NAC_Class, &N::setNAC_Class, f.nacClass);
    b(z, &N::Silenceable, &N::setSilenceable, f.silenceable);
  }
}

// The struct is filled from the properties and then encoded; nothing in the document is changed. A
// panel of neither family gives an empty array.
QByteArray ConvPanelValues::PanelBlock() {
  Binder fill(false);
  if (brell_) {
    ConvMap::BrellPanelValues v;
    bindBrellPanel(fill, v);
    return ConvMap::EncodeBrellPanelBlock(v);
  }
  if (korr_) {
    ConvMap::KorrPanelValues v;
    bindKorrPanel(fill, v);
    return ConvMap::EncodeKorrPanelBlock(v);
  }
  return {};
}

bool ConvPanelValues::DecodePanelBlock(const QByteArray& block) {
  Binder fill(false);
  Binder store(true);
  if (brell_) {
    ConvMap::BrellPanelValues v;
    // The fill comes before the decode so that a field the decoder does not set holds the
    // property's present value. The store pass then finds it equal and leaves the property alone;
    // without the fill, the struct's initial values would be written over the document.
    bindBrellPanel(fill, v);
    ConvMap::DecodeBrellPanelBlock(block, v);
    bindBrellPanel(store, v);
  } else if (korr_) {
    ConvMap::KorrPanelValues v;
    bindKorrPanel(fill, v);
    ConvMap::DecodeKorrPanelBlock(block, v);
    bindKorrPanel(store, v);
  }
  // With no panel nothing was stored and nothing failed, so the result is true.
  return store.ok();
}

void ConvPanelValues::DecodeModuleBytes(quint8 first, quint8 second) {
  TPropRemoteModule* modules = brell_ ? brell_->PropRemoteModule()
                               : korr_ ? korr_->PropRemoteModule()
                                       : nullptr;
  if (!modules) return;
  // The ConvMap:: prefix is needed: inside this method the bare name would find the member itself.
  // The free function yields pairs of property name and value, and the flag tells it which panel
  // family the bytes belong to.
  for (const auto& [name, value] : ConvMap::DecodeModuleBytes(first, second, korr_ != nullptr))
    putText(modules, name, enumToStr(value));
}

// ---- Accounts and settings ----

void ConvPanelValues::bindAccount(Binder& b, int n, ConvMap::AccountValues& v) {
  using A = TPropAccount;
  // The set of accounts follows the dialer in use, so the same five bindings serve both layouts.
  A* a = account(n);
  b(a, &A::Account_ID, &A::setAccount_ID, v.accountID);
  b(a, &A::Primary_Phone, &A::setPrimary_Phone, v.primaryPhone);
  b(a, &A::Secondary_Phone, &A::setSecondary_Phone, v.secondaryPhone);
  b(a, &A::Retry_Count, &A::setRetry_Count, v.retryCount);
  b(a, &A::Event_Format, &A::setEvent_Format, v.eventFormat);
}

void ConvPanelValues::bindBrellSettings(Binder& b, ConvMap::BrellDACTSettings& v) {
  using A = TPropAccount;
  using D = TPropDialer;
  using C = TPropDialerConfig;
  using P = TPropPanel;
  // One struct gathers values from five objects: two accounts, the dialer, its line configuration
  // and the panel. Per-account values use slot 0 for account 1 and slot 1 for account 2.
  A* a1 = brell_->GetPropAccount(1);
  A* a2 = brell_->GetPropAccount(2);
  D* d = brell_->PropDialer();
  C* c = brell_->PropDialerConfig();
  P* p = brell_->PropPanel();
  b(a1, &A::Retry_Time, &A::setRetry_Time, v.retryTime[0]);
  b(a2, &A::Retry_Time, &A::setRetry_Time, v.retryTime[1]);
  b(d, &D::Rings_To_Answer, &D::setRings_To_Answer, v.ringsToAnswer);
  b(d, &D::Ring_Type, &D::setRing_Type, v.ringType);
  b(c, &C::Calling_Party_Disconnect, &C::setCalling_Party_Disconnect, v.callingPartyDisconnect);
  b(d, &D::Line_1_Dialing, &D::setLine_1_Dialing, v.line1Dialing);
  b(d, &D::Line_2_Dialing, &D::setLine_2_Dialing, v.line2Dialing);
  b(d, &D::CallBack_Enable, &D::setCallBack_Enable, v.callBackEnable);
  b(d, &D::Transmission_Test_Frequency, &D::setTransmission_Test_Frequency, v.testFrequency);
  b(d, &D::Transmission_Test_Time, &D::setTransmission_Test_Time, v.testTime);
  b(d, &D::Dialer_Mode, &D::setDialer_Mode, v.dialerMode);
  b(a1, &A::Send_Restoral, &A::setSend_Restoral, v.sendRestoral[0]);
  b(a2, &A::Send_Restoral, &A::setSend_Restoral, v.sendRestoral[1]);
  b(d, &D::AC_Fail_Delay, &D::setAC_Fail_Delay, v.acFailDelay);
  b(d, &D::CallBack_Number, &D::setCallBack_Number, v.callBackNumber);
  b(p, &P::Daylight_Saving_Time, &P::setDaylight_Saving_Time, v.daylightSaving);
  b(p, &P::Marketplace, &P::setMarketplace, v.marketplace);
  b(d, &D::Swinger_Shutdown, &D::setSwinger_Shutdown, v.swingerShutdown);
}

void ConvPanelValues::bindKorrSettings(Binder& b, ConvMap::KorrDACTSettings& v) {
  using A = TPropAccount;
  using D = TPropKorrDialer;
  using C = TPropDialerConfig;
  using P = TPropPanel;
  // Either korr_ or brell_ must be set before this is called, since brell_ is used whenever korr_
  // is null. DialerBlockData and DecodeDialerBlock return early when both are null.
  const KorrDialerObjects o = korrDialer();
  D* d = o.dialer;
  C* c = o.config;
  P* p = korr_ ? korr_->PropPanel() : brell_->PropPanel();
  b(o.accounts[0], &A::Retry_Time, &A::setRetry_Time, v.retryTime[0]);
  b(o.accounts[1], &A::Retry_Time, &A::setRetry_Time, v.retryTime[1]);
  b(d, &D::Rings_To_Answer, &D::setRings_To_Answer, v.ringsToAnswer);
  b(d, &D::Ring_Type, &D::setRing_Type, v.ringType);
  b(c, &C::Calling_Party_Disconnect, &C::setCalling_Party_Disconnect, v.callingPartyDisconnect);
  b(c, &C::Line_1_Cut_Duration, &C::setLine_1_Cut_Duration, v.line1CutDuration);
  b(c, &C::Line_2_Cut_Duration, &C::setLine_2_Cut_Duration, v.line2CutDuration);
  b(c, &C::Dial_Tone_TimeOut, &C::setDial_Tone_TimeOut, v.dialToneTimeOut);
  b(d, &D::Line_1_Dialing, &D::setLine_1_Dialing, v.line1Dialing);
  b(d, &D::Line_2_Dialing, &D::setLine_2_Dialing, v.line2Dialing);
  b(d, &D::CallBack_Enable, &D::setCallBack_Enable, v.callBackEnable);
  b(d, &D::Account_1_Restore, &D::setAccount_1_Restore, v.account1Restore);
  b(d, &D::Account_2_Restore, &D::setAccount_2_Restore, v.account2Restore);
  b(d, &D::Ground_Fault, &D::setGround_Fault, v.groundFault);
  b(d, &D::Blind_Call_Dial, &D::setBlind_Call_Dial, v.blindCallDial);
  // A Korr panel's accounts send their restorals as the dialer's restore flags say.
  if (korr_ && b.storing()) {
    b(o.accounts[0], &A::Send_Restoral, &A::setSend_Restoral, v.account1Restore);
    b(o.accounts[1], &A::Send_Restoral, &A::setSend_Restoral, v.account2Restore);
  }
  b(d, &D::Transmission_Test_Time, &D::setTransmission_Test_Time, v.testTime);
  b(d, &D::Test_Message_Frequency, &D::setTest_Message_Frequency, v.testMessageFrequency);
  b(d, &D::Dialer_Mode, &D::setDialer_Mode, v.dialerMode);
  // The same field has two homes: a Korr panel keeps the delay on the panel object, while a Brell
  // panel keeps it on the attached dialer under a name of its own.
  if (korr_)
    b(korr_->PropPanel(), &TPropKorrPanel::AC_Fail_Delay, &TPropKorrPanel::setAC_Fail_Delay,
      v.acFailDelay);
  else
    b(brell_->PropKorrDialer(), &TPropConvKorrDialer::Conv_Korr_AC_Fail_Delay,
      &TPropConvKorrDialer::setConv_Korr_AC_Fail_Delay, v.acFailDelay);
  b(d, &D::CallBack_Number, &D::setCallBack_Number, v.callBackNumber);
  // The dialer keeps the daylight-saving bit but never reports it back.
  if (!b.storing()) b(p, &P::Daylight_Saving_Time, &P::setDaylight_Saving_Time, v.daylightSaving);
  {
    // A Korr panel's settings react to a new market; what the dialer reports is only stored.
    TOnUpdateProperty held;
    // The handler is taken off the panel object for this one property and put back right after, so
    // the bindings that follow are not affected. A Brell panel keeps its handler in place
    // throughout.
    if (korr_ && b.storing()) held = std::exchange(p->OnUpdate, nullptr);
    b(p, &P::Marketplace, &P::setMarketplace, v.marketplace);
    if (korr_ && b.storing()) p->OnUpdate = std::move(held);
  }
  b(d, &D::Swinger_Shutdown, &D::setSwinger_Shutdown, v.swingerShutdown);
  b(d, &D::DST_ADjustment, &D::setDST_ADjustment, v.dstAdjustment);
  b(d, &D::DST_Start_Month, &D::setDST_Start_Month, v.dstStartMonth);
  b(d, &D::DST_End_Month, &D::setDST_End_Month, v.dstEndMonth);
  b(d, &D::DST_Start_Week, &D::setDST_Start_Week, v.dstStartWeek);
  b(d, &D::DST_End_Week, &D::setDST_End_Week, v.dstEndWeek);
  b(d, &D::DST_Start_Weekday, &D::setDST_Start_Weekday, v.dstStartWeekday);
  b(d, &D::DST_End_Weekday, &D::setDST_End_Weekday, v.dstEndWeekday);
  b(d, &D::DST_Start_Hour, &D::setDST_Start_Hour, v.dstStartHour);
  b(d, &D::DST_End_Hour, &D::setDST_End_Hour, v.dstEndHour);
}

// ---- Event tables ----

QByteArray ConvPanelValues::systemWrite(int part) {
  // The table is written in two parts but read in three, so the parts of systemWrite and
  // decodeSystemRead do not line up. What ties them together is the order table: entry i names the
  // same event in both.
  QByteArray out;
  if (DialerLayout() == ConvMap::Layout::BrellDACT) {
    // Entries 1-11, then 12-21.
    const int first = part == 1 ? 0 : 11;
    const int last = part == 1 ? 11 : 21;
    for (int i = first; i < last; ++i) {
      // The last argument is the zone number, given as 0 because a system entry belongs to no
      // zone.
      TPropBase* e = systemEvent(ConvMap::kBrellSystemOrder[i]);
      out += ConvMap::PackEventEntry3(codesOf(e, kBrellDigits), accountOf(e, "Account"), 0);
    }
    // The dialer keeps the system restore digit in the byte after the last entry, where the
    // read takes it from: written there, a write followed by a read changes nothing.
    if (part == 2 && brell_)
      out += static_cast<char>(ConvMap::HexDigitValue(
          textOf(brell_->GetPropRestoreEvent(1), "System_42_Restore_First_Digit")));
    return out;
  }
  if (korr_) {
    // Part 1 covers positions 0 to 10 and part 2 positions 11 to 21, so all 22 entries are
    // written, 11 in each part.
    const int first = part == 1 ? 0 : 11;
    for (int i = first; i < first + 11; ++i) {
      TPropBase* e = systemEvent(ConvMap::kKorrSystemOrder[i]);
      out += ConvMap::PackEventEntry4(codesOf(e, kKorrDigits), accountOf(e, "Account"), 0);
    }
    return out;
  }
  // A Brell panel's own events in the Korr-type table: the restore digit of the restorable
  // ones comes from the restore event; slot 22 is left as the dialer holds it.
  const QString restoreDigit =
      textOf(brell_->GetPropRestoreEvent(1), "System_42_Restore_First_Digit");
  const int first = part == 1 ? 0 : 11;
  const int last = part == 1 ? 11 : 21;
  for (int i = first; i < last; ++i) {
    const ConvMap::BrellInKorrSlot& slot = ConvMap::kBrellInKorrSystemSlots[i];
    // The event is fetched from the panel's own list directly. With the model set to KorrDACT,
    // systemEvent would give the attached dialer's list instead.
    TPropBase* e = brell_->GetPropSystemEvent(slot.brellIndex);
    ConvMap::EventCodes codes = codesOf(e, kBrellDigits);
    // A Brell event has no restore digits, so they are made up here. With digits 1 and 4 and a
    // restore digit of 3, a restorable slot gets 3 and 4 as its restore pair; any other slot
    // repeats 1 and 4.
    codes.resDigit1 = slot.restoreDigit ? restoreDigit : codes.digit1;
    codes.resDigit2 = codes.digit2;
    out += ConvMap::PackEventEntry4(codes, accountOf(e, "Account"), 0);
  }
  return out;
}

bool ConvPanelValues::decodeSystemRead(int part, const QByteArray& bytes) {
  const bool four = fourByteEntries();
  const EventDigitNames& names = four ? kKorrDigits : kBrellDigits;
  // Parts 1 and 2 hold ten entries each, starting at positions 0 and 10. Part 3 starts at 20 and
  // holds what is left: two entries in the Korr layout, one in the Brell layout.
  const int first = (part - 1) * 10;
  const int count = part == 3 ? (four ? 2 : 1) : 10;
  ConvMap::ByteReader in(bytes);
  // Results are gathered with &=, which still evaluates its right side. One refused value makes
  // the final result false but does not keep the later values from being stored.
  bool ok = true;
  for (int i = first; i < first + count; ++i) {
    TPropBase* e =
        systemEvent(four ? ConvMap::kKorrSystemOrder[i] : ConvMap::kBrellSystemOrder[i]);
    // The reader moves forward entry by entry, so every entry must be read in order, even one
    // whose event object is null.
    const ConvMap::EventEntry entry = ConvMap::ReadEventEntry(in, four);
    // An account code the dialer has no name for: the Brell dialer's entry keeps its account,
    // the Korr dialer's reports to none.
    if (entry.account <= 3)
      ok &= putText(e, "Account", enumToStr(static_cast<TAccountType>(entry.account)));
    else if (four)
      ok &= putText(e, "Account", enumToStr(TAccountType::None));
    ok &= putText(e, "CID", cidText(entry, true));
    ok &= putText(e, names.digit1, ConvMap::HexChar(entry.act1));
    // The digit goes through systemZoneDigit so that a held Z, sent out as 0, is not overwritten
    // by the 0 that comes back.
    ok &= putText(e, names.digit2, systemZoneDigit(e, names.digit2, entry.act2));
    if (four) {
      ok &= putText(e, names.resDigit1, ConvMap::HexChar(entry.res1));
      ok &= putText(e, names.resDigit2, systemZoneDigit(e, names.resDigit2, entry.res2));
    }
  }
  // The Brell dialer keeps the system restore digit in the byte after its last entry.
  if (part == 3 && !four && brell_)
    ok &= putText(brell_->GetPropRestoreEvent(1), "System_42_Restore_First_Digit",
                  ConvMap::HexChar(in.next() & 0x0F));
  return ok;
}

QByteArray ConvPanelValues::eventTable(bool idc, int zone) {
  const bool four = fourByteEntries();
  const std::vector<int> order = tableOrder(idc, four);
  // The account in each entry comes from the zone object, not from the event. The events are
  // shared by all zones, so only the account and the zone number make one zone's table differ from
  // another's.
  TPropBase* zoneObject = idc ? idcZone(zone) : nacZone(zone);
  QByteArray out;
  for (const int index : order) {
    TPropBase* e = idc ? idcEvent(index) : nacEvent(index);
    // Index 4 of an IDC list reports as the zone's trouble does; NAC entries all do.
    const TAccountType account =
        accountOf(zoneObject, idc && index != 4 ? "Act_Reporting" : "Trbl_Reporting");
    out += four ? ConvMap::PackEventEntry4(codesOf(e, kKorrDigits), account, zone)
                : ConvMap::PackEventEntry3(codesOf(e, kBrellDigits), account, zone);
  }
  return out;
}

// From zone 3 on, a table changes nothing but the zone's accounts, since the shared event codes
// are settled by zones 1 and 2.
bool ConvPanelValues::decodeEventTable(bool idc, int zone, const QByteArray& bytes) {
  const bool four = fourByteEntries();
  const EventDigitNames& names = four ? kKorrDigits : kBrellDigits;
  const std::vector<int> order = tableOrder(idc, four);
  TPropBase* zoneObject = idc ? idcZone(zone) : nacZone(zone);
  ConvMap::ByteReader in(bytes);
  bool ok = true;
  for (const int index : order) {
    TPropBase* e = idc ? idcEvent(index) : nacEvent(index);
    const ConvMap::EventEntry entry = ConvMap::ReadEventEntry(in, four);
    // The accounts are the zone's: the alarm entry gives its activation account and index 4
    // its trouble account; every NAC entry gives the NAC zone's trouble account.
    if (idc && (index == 1 || index == 4)) {
      // For an IDC zone a code above 3 is stored as account value 0. In a NAC table such a code is
      // skipped, and as each entry there writes the same property, the last one with a code up to
      // 3 stands.
      const int code = entry.account <= 3 ? entry.account : 0;
      ok &= putText(zoneObject, index == 1 ? "Act_Reporting" : "Trbl_Reporting",
                    enumToStr(static_cast<TAccountType>(code)));
    } else if (!idc && entry.account <= 3) {
      ok &= putText(zoneObject, "Trbl_Reporting",
                    enumToStr(static_cast<TAccountType>(entry.account)));
    }
    // The codes are the same in every zone's table but for a second digit that follows the
    // zone number ('Z'): zone 1 gives the digits, zone 2 the CID and which digits follow the
    // zone. A NAC table's first digits come from zone 2.
    if (idc ? zone == 1 : zone == 2) {
      ok &= putText(e, names.digit1, ConvMap::HexChar(entry.act1));
      if (four) ok &= putText(e, names.resDigit1, ConvMap::HexChar(entry.res1));
    }
    // This digit is provisional: it is stored as plain text here, and the zone 2 table then
    // decides whether it stays or becomes Z.
    if (zone == 1) {
      ok &= putText(e, names.digit2, ConvMap::HexChar(entry.act2));
      if (four) ok &= putText(e, names.resDigit2, ConvMap::HexChar(entry.res2));
    }
    if (zone == 2) {
      ok &= putText(e, "CID", cidText(entry, false));
      // Compares zone 2's digit with the text left by zone 1. If zone 1 gave 1 and zone 2 gives 2,
      // the digit follows the zone and becomes Z; if both gave 5, it stays 5. Decoding zone 2
      // first would compare against older text, and zone 1 would then overwrite the result.
      const auto followZone = [&](const char* name, int nibble) {
        if (textOf(e, name).compare(ConvMap::HexChar(nibble), Qt::CaseInsensitive) != 0)
          ok &= putText(e, name, QStringLiteral("Z"));
      };
      followZone(names.digit2, entry.act2);
      if (four) followZone(names.resDigit2, entry.res2);
    }
  }
  return ok;
}

// ---- Dialer blocks ----

QByteArray ConvPanelValues::DialerBlockData(DialerBlock block, int n) {
  // From here on at least one panel pointer is set, which the choices below between brell_ and
  // korr_ depend on.
  if (!brell_ && !korr_) return {};
  TPropPanel* panel = brell_ ? brell_->PropPanel() : korr_->PropPanel();
  Binder fill(false);
  switch (block) {
    case DialerBlock::AccessCode:
      return ConvMap::EncodeAccessCode(panel->Passcode());
    case DialerBlock::Account: {
      ConvMap::AccountValues v;
      bindAccount(fill, n, v);
      return ConvMap::EncodeAccount(v);
    }
    case DialerBlock::Settings:
      if (DialerLayout() == ConvMap::Layout::BrellDACT) {
        ConvMap::BrellDACTSettings v;
        bindBrellSettings(fill, v);
        return ConvMap::EncodeBrellDACTSettings(v);
      } else {
        ConvMap::KorrDACTSettings v;
        bindKorrSettings(fill, v);
        return ConvMap::EncodeKorrDACTSettings(v);
      }
    case DialerBlock::SystemWrite1:
      return systemWrite(1);
    case DialerBlock::SystemWrite2:
      return systemWrite(2);
    case DialerBlock::IDCEvents:
      return eventTable(true, n);
    case DialerBlock::NACEvents:
      return eventTable(false, n);
    case DialerBlock::RestoreCodes: {
      // Only a Brell panel has this restore event. For a Korr panel the pointer stays null and
      // both digits are read as empty text, but the block is still one byte long.
      TPropBase* restore = brell_ ? brell_->GetPropRestoreEvent(1) : nullptr;
      return QByteArray(1, static_cast<char>(
                               ConvMap::PackRestoreCodes(textOf(restore, "NAC_42_Restore_First_Digit"),
                                                         textOf(restore, "IDC_42_Restore_First_Digit"))));
    }
    case DialerBlock::DisplayLine: {
      // The value 1 selects the first line and any other n the second.
      const QString line = textOf(brell_ ? brell_->GetPropBanner() : korr_->GetPropBanner(),
                                  n == 1 ? "Line_1" : "Line_2");
      // An empty line is all zero bytes: the display shows nothing rather than blanks.
      return line.isEmpty() ? QByteArray(ConvMap::kDisplayBytes, '\0')
                            : ConvMap::PackDisplayText(line);
    }
    case DialerBlock::IDCText: {
      if (!korr_) return {};
      // A zone name, empty or not, is 16 characters filled with blanks and the 0 byte; an
      // empty one reads back empty, its blanks dropped.
      return ConvMap::PackDisplayText(korr_->GetPropIDCZone(n)->Description());
    }
    // The SystemRead blocks end up here and give empty data, because the system table is composed
    // only in its two write parts.
    default:
      return {};
  }
}

bool ConvPanelValues::DecodeDialerBlock(DialerBlock block, int n, const QByteArray& bytes) {
  if (!brell_ && !korr_) return true;
  Binder fill(false);
  Binder store(true);
  switch (block) {
    case DialerBlock::Account: {
      ConvMap::AccountValues v;
      bindAccount(fill, n, v);
      ConvMap::DecodeAccount(bytes, v);
      // The store uses the same n as the fill, so the values are compared with the account they
      // were read from.
      bindAccount(store, n, v);
      return store.ok();
    }
    case DialerBlock::Settings: {
      // A false from the decoder does not stop the store: the values in the struct are still
      // written, and the result is false to report that not everything was read.
      bool timeRead = true;
      if (DialerLayout() == ConvMap::Layout::BrellDACT) {
        ConvMap::BrellDACTSettings v;
        bindBrellSettings(fill, v);
        timeRead = ConvMap::DecodeBrellDACTSettings(bytes, v);
        bindBrellSettings(store, v);
      } else {
        ConvMap::KorrDACTSettings v;
        bindKorrSettings(fill, v);
        timeRead = ConvMap::DecodeKorrDACTSettings(bytes, v);
        bindKorrSettings(store, v);
      }
      return timeRead && store.ok();
    }
    case DialerBlock::SystemRead1:
      return decodeSystemRead(1, bytes);
    case DialerBlock::SystemRead2:
      return decodeSystemRead(2, bytes);
    case DialerBlock::SystemRead3:
      return decodeSystemRead(3, bytes);
    case DialerBlock::IDCEvents:
      return decodeEventTable(true, n, bytes);
    case DialerBlock::NACEvents:
      return decodeEventTable(false, n, bytes);
    case DialerBlock::RestoreCodes: {
      TPropBase* restore = brell_ ? brell_->GetPropRestoreEvent(1) : nullptr;
      // The high half of the byte is the NAC digit and the low half the IDC digit, so 0x35 gives 3
      // and 5. An empty block is taken as a 0 byte.
      const quint8 b = bytes.isEmpty() ? 0 : static_cast<quint8>(bytes[0]);
      // The single & is deliberate in effect: both writes are carried out even when the first is
      // refused, where && would skip the second.
      return putText(restore, "NAC_42_Restore_First_Digit", ConvMap::HexChar(b >> 4)) &
             putText(restore, "IDC_42_Restore_First_Digit", ConvMap::HexChar(b & 0x0F));
    }
    // The last of the kDisplayBytes bytes is left off before unpacking. A block that is already
    // shorter is taken whole, since left() does not fail on a short array.
    case DialerBlock::DisplayLine:
      return putText(brell_ ? brell_->GetPropBanner() : korr_->GetPropBanner(),
                     n == 1 ? "Line_1" : "Line_2",
                     ConvMap::UnpackDisplayText(bytes.left(ConvMap::kDisplayBytes - 1)));
    // A Brell panel has no such texts here, so the block is accepted as a success with nothing
    // stored.
    case DialerBlock::IDCText:
      return !korr_ || putText(korr_->GetPropIDCZone(n), "Description",
                               ConvMap::UnpackDisplayText(bytes.left(ConvMap::kDisplayBytes)));
    // Blocks with nothing to store count as success. The access code is one of them: it can be
    // encoded, but decoding it changes nothing in the document.
    default:
      return true;
  }
}

void ConvPanelValues::AccessCodeChanged() {
  TPropPanel* panel = brell_ ? brell_->PropPanel() : korr_ ? korr_->PropPanel() : nullptr;
  // Copies the present code into Old_Passcode, so the two are the same afterwards. Until this is
  // called, a changed Passcode leaves the earlier code in Old_Passcode.
  if (panel) panel->setOld_Passcode(panel->Passcode());
}
