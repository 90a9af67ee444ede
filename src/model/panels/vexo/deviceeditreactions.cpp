/*
 * Asks before an edit takes a device out of a zone or a correlation set, and brings dependent
 * values into line once the edit is written. Watch hangs the handlers on a device; the
 * before-handlers answer through their abort flag, and DeviceUpdate then picks the follow-up by
 * property name while that device's OnUpdate is detached. fFormerType links the two stages: it
 * holds the type from before the write, so the later stage can tell a real change from a rewrite
 * of the same type. Serial numbers spread from the entered address to its neighbours through
 * writeSerial, which keeps those writes from starting the numbering again.
 */
#include "model/panels/vexo/deviceeditreactions.h"

#include <algorithm>
#include <utility>

#include "foundation/bits/hextext.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/prompt.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/correlationgrouplist.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propdevice.h"

namespace {

const QString kNoSerial = QStringLiteral("0000000000");
constexpr int kSerialLength = 10;
// The notification a device-type change gives the second element's defaults.
constexpr int kSecondElementNotification = 8;

bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Accepts ASCII digits only, not the digits of other scripts. Empty text passes, so the caller has
// to check the length as well.
bool allDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// A hexadecimal set with at least one member ("0", "00" and "" have none).
bool hasMember(const QString& hex) {
  // One non-zero hex digit is enough: "0040" has a member. Characters that are not hex digits,
  // such as blanks, do not count as members.
  return std::any_of(hex.begin(), hex.end(), [](QChar c) {
    return c != QLatin1Char('0') && QStringLiteral("0123456789abcdefABCDEF").contains(c);
  });
}

// The device types whose first element reports to account 1 on every IP account.
bool reportsEverywhere(int type) {
  // The gaps are deliberate parts of the test: 103 and 120 are in, while 105, 130 and 131 are out.
  return inRange(type, 102, 104) || inRange(type, 110, 129) || inRange(type, 132, 146);
}

void removeFirst(QString& text, const QString& part) {
  // Case is ignored and just the first occurrence goes; text without the part stays as it is.
  const int at = text.indexOf(part, 0, Qt::CaseInsensitive);
  if (at >= 0) text.remove(at, part.size());
}

QString modelText(TPropDevice& device) {
  return device.DisplayValue(QStringLiteral("Model"), device.GetPropValue(QStringLiteral("Model")));
}

// Detaches an event while it is in scope; puts it back on leaving, also on failure.
template <typename Event>
class Detached {
 public:
  // The handler is moved out and the slot left empty, so the reference must stay valid for as long
  // as this object lives.
  explicit Detached(Event& event) : event_(event), saved_(std::exchange(event, nullptr)) {}
  ~Detached() {
    // A handler assigned while this one was detached wins: the saved one goes back only into an
    // empty slot.
    if (!event_) event_ = std::move(saved_);
  }
  // A copy would hold the same slot and put a handler back a second time, hence no copying.
  Detached(const Detached&) = delete;
  Detached& operator=(const Detached&) = delete;

 private:
  Event& event_;
  Event saved_;
};

}  // namespace

TDeviceEditReactions::TDeviceEditReactions(TVexoPanel& panel) : fPanel(panel) {}

void TDeviceEditReactions::Watch(TPropDevice* device) {
  if (!device) return;
  {
    // The type is read with the before-change event detached, so nothing that happens during the
    // read can reach a handler set earlier. The scope ends before the new handlers are assigned
    // below; otherwise the old one could be put back over them.
    Detached<TBeforeDeviceTypeChange> quiet(device->OnBeforeDeviceTypeChange);
    fFormerType.insert(device, device->Device_Type());
  }
  // The handlers capture this object by pointer, so it must outlive them or Unwatch must be called
  // for the device first.
  device->OnUpdate = [this](TPropBase* sender, const QString& name) {
    return DeviceUpdate(sender, name);
  };
  device->OnBeforeDeviceTypeChange = [this](TPropBase* sender, TDeviceTypes value, bool& abort) {
    OnBeforeDeviceTypeChange(sender, value, abort);
  };
  // Base and follow option exist on detectors, so other devices get just the two handlers above.
  if (auto* detector = dynamic_cast<TPropDetector*>(device)) {
    detector->OnBeforeFollowOptionChange = [this](TPropBase* sender, TDroskBaseFollowOption value,
                                                  bool& abort) {
      OnBeforeFollowOptionChange(sender, value, abort);
    };
    detector->OnBeforeBaseTypeChange = [this](TPropBase* sender, TDroskBaseType value,
                                              bool& abort) {
      OnBeforeBaseTypeChange(sender, value, abort);
    };
  }
}

void TDeviceEditReactions::Unwatch(TPropDevice* device) {
  if (!device) return;
  device->OnUpdate = nullptr;
  device->OnBeforeDeviceTypeChange = nullptr;
  if (auto* detector = dynamic_cast<TPropDetector*>(device)) {
    detector->OnBeforeFollowOptionChange = nullptr;
    detector->OnBeforeBaseTypeChange = nullptr;
  }
}

void TDeviceEditReactions::message(const QString& text) {
  if (OnMessage)
    OnMessage(text);
  else
    prompt().error(text);
}

bool TDeviceEditReactions::ask(const QString& text) {
  // No is the preselected button, and any answer other than Yes counts as No, so the old value is
  // kept in doubt.
  return prompt().message(Prompt::Kind::Warning, {}, text, Prompt::Yes | Prompt::No,
                          Prompt::No) == Prompt::Yes;
}

TPropDevice* TDeviceEditReactions::deviceAt(const TPropDevice& onLoopOf, int address) {
  // Addresses are looked up on the loop of the given device. The result can be null for an address
  // without a device, which the callers check before they write.
  return fPanel.GetDeviceByAddr(onLoopOf.LoopNum, address);
}

int TDeviceEditReactions::ZoneNumber(qint64 zoneBits) {
  // Bit 0 stands for zone 1, and the scan stops at the lowest bit set: 36 (bits 2 and 5) gives
  // zone 3. Bits above the 32nd are not looked at.
  for (int zone = 1; zone <= 32; ++zone)
    if (zoneBits & (qint64{1} << (zone - 1))) return zone;
  return 0;
}

// ---- Before a change ----

void TDeviceEditReactions::OnBeforeDeviceTypeChange(TPropBase* Sender, TDeviceTypes NewValue,
                                                    bool& AbortChange) {
  using enum TDeviceTypes;
  // Two questions can come up, one about the zone and one about the second correlation input and
  // secondary zone. A No to the first ends the handling before the second is asked. When neither
  // applies, the abort flag is left as the caller set it.
  auto* device = dynamic_cast<TPropDevice*>(Sender);
  if (!device) return;
  const TDeviceTypes current = device->Device_Type();
  // Remembered for the handling after the write: each device is compared with its own type.
  fFormerType.insert(device, current);
  if (NewValue == current) return;

  const int zone = ZoneNumber(device->Zone());
  const qint64 secZone = device->SecZone();
  const bool hasSec = secZone != 0;
  if (zone > 0) {
    // The remote types are recognised by their numeric range, so this relies on the enumerators
    // between the two ends staying contiguous.
    const bool remote = inRange(static_cast<int>(NewValue), static_cast<int>(dtRemote_Reset),
                                static_cast<int>(dtRemote_ACFail)) ||
                        NewValue == dtUnlatchOutputs;
    const bool becomesOutput = device->IsModule() && DefaultDevices &&
                               DefaultDevices->IsDeviceAnOutput(device->PanelModelID(),
                                                                static_cast<int>(NewValue));
    if (remote || becomesOutput) {
      AbortChange = !ask(QStringLiteral("Device %1 at address %2 will be removed from Zone %3. Continue?")
                             .arg(modelText(*device))
                             .arg(device->Device_Address())
                             .arg(zone));
      if (AbortChange) return;
    }
  }

  const QString in2 = device->Correlation_IN2();
  // With no member in the second input set and no secondary zone there is nothing to take the
  // device out of, so no second question.
  if (!hasMember(in2) && !hasSec) return;
  const TDeviceModel model = device->Model();
  const bool photoHeat = model == TDeviceModel::Drosk_PHS || model == TDeviceModel::Tarn_PHD;
  const bool toSmoke = NewValue == dtSmoke_Heat || NewValue == dtSmoke_Verified ||
                       NewValue == dtSupervisory_Latching || NewValue == dtSupervisory_Non_Latching;
  const bool fromHeatSmoke = current == dtHeat_Smoke_Alarm || current == dtHeat_Supv_Smoke_Latching ||
                             current == dtHeat_Supv_Smoke_Non_Latching;
  // The second question needs all three: a photo-heat model, a heat type with a smoke part as the
  // current type, and a smoke or supervisory type as the new one.
  if (!photoHeat || !toSmoke || !fromHeatSmoke) return;

  QString groupBits = HexToBin(in2);
  // The binary text is reversed before the list is made, so that its last digit, the lowest bit,
  // becomes the first position.
  std::reverse(groupBits.begin(), groupBits.end());
  const QString groups = GetCorrelationGroupList(groupBits);
  QString name = enumToStr(model);
  // The maker's prefix is cut off for the question, so Drosk_PHS reads as PHS-SMOKE.
  removeFirst(name, QStringLiteral("Drosk_"));
  removeFirst(name, QStringLiteral("Tarn_"));
  QString question = QStringLiteral("%1 Device at address %2 will be removed from ")
                         .arg(name + QStringLiteral("-SMOKE"))
                         .arg(device->Device_Address());
  if (hasSec) question += QStringLiteral("Zone Number %1 ").arg(ZoneNumber(secZone));
  if (!groups.isEmpty()) question += QStringLiteral("Correlation Group %1 ").arg(groups);
  question += QStringLiteral("Continue?");
  AbortChange = !ask(question);
  if (AbortChange) return;
  // The removals wait for the Yes, and they run before the new type is written because this
  // handler is called ahead of the write. A No leaves both sets untouched.
  device->RemoveCorrelationIN2DeviceType(NewValue);
  if (hasSec) device->RemoveSecondaryZoneDeviceType(NewValue);
}

void TDeviceEditReactions::OnBeforeFollowOptionChange(TPropBase* Sender,
                                                      TDroskBaseFollowOption NewValue,
                                                      bool& AbortChange) {
  using enum TDroskBaseFollowOption;
  auto* detector = dynamic_cast<TPropDetector*>(Sender);
  if (!detector || detector->Follow_Option() == NewValue) return;
  // A question is asked only when the base would start to follow the head or the riser while the
  // output set has members; other changes pass without one.
  if ((NewValue == foFollow_Head || NewValue == foFollow_Riser) &&
      hasMember(detector->Correlation_OUT()))
    AbortChange = !ask(QStringLiteral("Device %1 Base Type will be removed from its current "
                                      "Correlation output. Continue?")
                           .arg(modelText(*detector)));
}

void TDeviceEditReactions::OnBeforeBaseTypeChange(TPropBase* Sender, TDroskBaseType NewValue,
                                                  bool& AbortChange) {
  using enum TDroskBaseType;
  auto* detector = dynamic_cast<TPropDetector*>(Sender);
  if (!detector || detector->Base() == NewValue) return;
  // Relay and Sounder can keep the correlation output, so a change to one of them needs no
  // question.
  if (NewValue != Relay && NewValue != Sounder && hasMember(detector->Correlation_OUT()))
    AbortChange = !ask(QStringLiteral("Device %1 Base Type will be removed from its current "
                                      "Correlation output. Continue?")
                           .arg(modelText(*detector)));
  // An accepted base change resets the follow option. None is neither head nor riser, so this
  // write cannot raise the follow-option question.
  if (!AbortChange) detector->setFollow_Option(TDroskBaseFollowOption::foFollow_None);
}

// ---- After a write ----

bool TDeviceEditReactions::DeviceUpdate(TPropBase* Sender, const QString& PropName) {
  auto* device = dynamic_cast<TPropDevice*>(Sender);
  if (!device) return false;
  // A write made here does not come back to this handler.
  Detached<TOnUpdateProperty> quiet(device->OnUpdate);
  // Names are compared without regard to case. A property that matches no branch needs no
  // follow-up, but still returns true because the sender is a device.
  if (PropName.compare(QLatin1String("Device_Type"), Qt::CaseInsensitive) == 0) {
    deviceTypeChanged(*device);
  } else if (PropName.compare(QLatin1String("Serial_Number"), Qt::CaseInsensitive) == 0) {
    serialNumberChanged(*device);
  } else if (PropName.compare(QLatin1String("Message_Line_1"), Qt::CaseInsensitive) == 0 ||
             PropName.compare(QLatin1String("Message_Line_2"), Qt::CaseInsensitive) == 0) {
    if (OnRefreshGrid) OnRefreshGrid();
  } else if (PropName.compare(QLatin1String("AltOperation"), Qt::CaseInsensitive) == 0) {
    ApplyAltOperation(*device);
  }
  return true;
}

void TDeviceEditReactions::ApplyAltOperation(TPropDevice& D) {
  using enum TDeviceTypes;
  const TDeviceTypes type = D.Device_Type();
  // Both branches below write values that fit these two types alone, hence the early return for
  // others.
  if (type != dtHeat_Supv_Smoke_Latching && type != dtHeat_Supv_Smoke_Non_Latching) return;
  if (D.AltOperation() == TNoYes::Yes) {
    D.setAlt_Input_Type(1);
    D.setAlt_Input_3_Type(0);
    D.setAlt_Personality(1);
  } else {
    // The latching type gets personality 50 and the non-latching one 51; this branch also serves
    // for values of AltOperation other than Yes.
    D.setAlt_Personality(type == dtHeat_Supv_Smoke_Latching ? 50 : 51);
    D.setAlt_Input_Type(3);
    D.setAlt_Input_3_Type(79);
  }
}

void TDeviceEditReactions::deviceTypeChanged(TPropDevice& D) {
  const TDeviceTypes type = D.Device_Type();
  const auto former = fFormerType.find(&D);
  // A device without a remembered type counts as changed, so it gets the full treatment.
  const bool sameType = former != fFormerType.end() && former.value() == type;
  // Stored before the early returns below, so the next write is compared with this type even when
  // nothing else is done now.
  fFormerType.insert(&D, type);
  if (!DefaultDevices) return;

  QStringList rows{QStringLiteral("Model"), QStringLiteral("Device_Type")};
  // On the Tarn and Fennic channels the serial number row is left out of the rows to show.
  if (CurrentChannel != TChannel::Vexo_Tarn && CurrentChannel != TChannel::Vexo_Fennic)
    rows << QStringLiteral("Serial_Number");
  rows << QStringLiteral("Message_Line_1") << QStringLiteral("Message_Line_2");
  const auto showRows = [&] {
    for (const QString& row : rows) D.Show(row, true);
  };

  // The catalogue step depends on the device's place in a pair: 0 stands alone here, 1 is set up
  // from its parent, and 2 is set up itself and then sets up its child.
  switch (D.DependentAddress()) {
    case 0: {
      // Writing the same type again must not overwrite the user's settings with defaults; the
      // notifications stay as they are too. The other two cases have no such exit.
      if (sameType) return;
      auto* detector = dynamic_cast<TPropDetector*>(&D);
      // Read before the defaults are applied, because it is written back afterwards.
      const TDroskBaseType base = detector ? detector->Base() : TDroskBaseType::Standard;
      // For a Drosk_REL this is the position in its block counted from 1: address 12 in a block
      // starting at 10 gives 3. Other models get 1 without a parent and 2 with one.
      const int address = D.Model() == TDeviceModel::Drosk_REL
                              ? std::abs(D.Device_Address() - D.Start_Address()) + 1
                              : (D.Parent_Address() == 0 ? 1 : 2);
      DefaultDevices->SetDeviceProperties(D, address);
      // Remembered again because applying the defaults may have left the device with another type.
      fFormerType.insert(&D, D.Device_Type());
      if (detector) {
        // The user's base is kept as it was: no question about it.
        Detached<TBeforeChange<TDroskBaseType>> quietBase(detector->OnBeforeBaseTypeChange);
        detector->setBase(base);
      }
      showRows();
      break;
    }
    case 1:
      if (TPropDevice* parent = deviceAt(D, D.Parent_Address()))
        DefaultDevices->SetLinkModuleProperties(*parent, D);
      showRows();
      break;
    case 2: {
      DefaultDevices->SetProperties(D, true);
      if (OnRefreshInspector) OnRefreshInspector();
      TPropDevice* child = deviceAt(D, D.Child_Address());
      int key = 0;
      // The child keeps its type when it already belongs to the list that matches its parent.
      // Otherwise it takes the default type of its own model, and keeps the old one if the
      // catalogue has none.
      if (child && DefaultDevices->GetMatchKey(D, key) && child->DevTypeListID() != key) {
        int childType = -1;
        if (DefaultDevices->GetDefaultDeviceTypeID(child->ModelID(), 2, childType))
          child->setDevice_Type(static_cast<TDeviceTypes>(childType));
      }
      // Comes after the child's type is settled, so the link properties are worked out for the
      // type it ends up with.
      if (child) DefaultDevices->SetLinkModuleProperties(D, *child);
      break;
    }
    default:
      break;
  }

  // Runs after the catalogue step, since the notification is chosen by the device's type at this
  // point.
  ResetActiveNotification(D);
  if (OnRefreshGrid) OnRefreshGrid();
  // The count is checked first because the result of the lookup is dereferenced without a null
  // check.
  if (D.Event_Notification_Count() >= kSecondElementNotification) {
    TEventNotificationRec rec;
    ApplyDefaultNotification(static_cast<int>(D.Device_Type()),
                             *D.GetEventNotification(kSecondElementNotification), rec);
  }
  if (OnNotificationsReset) OnNotificationsReset(&D);
}

void TDeviceEditReactions::ResetActiveNotification(TPropDevice& D) {
  if (D.Event_Notification_Count() < 1) return;
  const int type = static_cast<int>(D.Device_Type());
  TEventNotificationRec rec;
  DefaultNotificationForDeviceType(type, rec);
  // The overrides come after the defaults are filled in and before the record is written; in
  // another order they would be lost.
  if (reportsEverywhere(type)) {
    rec.Account = "Account_1";
    rec.IPAccount = "255";
  }
  WriteDefaultNotification(rec, *D.GetEventNotification(1));
}

// ---- Serial numbers ----

QString TDeviceEditReactions::NextSerialNumber(const QString& S) {
  if (S == kNoSerial) return kNoSerial;
  // The old check digit is dropped before counting. The number loses its leading zero on the way,
  // so it is padded back to nine digits: 010000099 becomes 010000100.
  const qint64 next = S.left(9).toLongLong() + 1;
  const QString digits = QStringLiteral("%1").arg(next, 9, 10, QLatin1Char('0'));
  return digits + QString::number(SerialCheckDigit(digits));
}

bool TDeviceEditReactions::SerialsFit(const QString& S, int Count) {
  // The empty serial is not counted up, so it fits for whatever count.
  if (S == kNoSerial || Count <= 1) return true;
  // Only the last serial of the run is tested. From 019999997 a count of 2 ends at 019999998 and
  // fits, while a count of 6 ends at 020000002, where 01 has turned into 02.
  const qint64 last = S.left(9).toLongLong() + Count - 1;
  const QString digits = QStringLiteral("%1").arg(last, 9, 10, QLatin1Char('0'));
  return digits.size() == 9 && digits.left(2) == S.left(2);
}

QString TDeviceEditReactions::OutputPairSerial(const QString& InputSerial, int OutputFamily) {
  if (InputSerial == kNoSerial) return kNoSerial;
  // With family 7, an input serial starting 011234567 gives 071234567, to which a new check digit
  // is added because the first two digits differ.
  const QString digits =
      QStringLiteral("%1").arg(OutputFamily, 2, 10, QLatin1Char('0')) + InputSerial.mid(2, 7);
  return digits + QString::number(SerialCheckDigit(digits));
}

bool TDeviceEditReactions::CheckSerialNumber(TPropDevice& D, bool ShowErrors) {
  const QString S = D.Serial_Number();
  if (S == kNoSerial) return true;
  // Anything but ten digits is no serial number; the serial-number editor reports it.
  if (S.size() != kSerialLength || !allDigits(S)) return false;
  // The length and digit test has to come first: the check digit is taken from the tenth position
  // below.
  if (!D.ValidateSerialNumber()) return false;
  if (S.at(9).digitValue() != SerialCheckDigit(S)) {
    if (ShowErrors) message(QString::fromLatin1(kBadCheckDigit));
    return false;
  }
  return true;
}

void TDeviceEditReactions::writeSerial(TPropDevice& D, const QString& serial) {
  // Without this, a watched neighbour would answer the write by numbering its own module in turn.
  Detached<TOnUpdateProperty> quiet(D.OnUpdate);
  D.setSerial_Number(serial);
}

void TDeviceEditReactions::CopySerialToChild(TPropDevice& X) {
  if (TPropDevice* child = deviceAt(X, X.Child_Address()))
    writeSerial(*child, NextSerialNumber(X.Serial_Number()));
}

void TDeviceEditReactions::CopySerialToNext(TPropDevice& X) {
  if (TPropDevice* next = deviceAt(X, X.Device_Address() + 1))
    writeSerial(*next, NextSerialNumber(X.Serial_Number()));
}

void TDeviceEditReactions::serialNumberChanged(TPropDevice& D) {
  // A serial that fails the check stops here, before any other address is written.
  if (!CheckSerialNumber(D, true)) return;
  const int addresses = D.NumberAddresses();
  const bool enabled = !D.IsDisable(QStringLiteral("Serial_Number"));
  // Two-address modules are numbered whether or not their serial row is disabled; six- and
  // sixteen-address ones only while it is enabled. Other sizes give 0 and are left alone.
  const int count = addresses == 2 ? 2 : (enabled && (addresses == 6 || addresses == 16)) ? addresses : 0;
  if (count == 0) return;
  // A six- or sixteen-address module is numbered from its first address: numbered from
  // another one, the serial just entered would be overwritten (six) or the numbering would
  // run past the block's outputs into the next module's serials (sixteen).
  if (addresses != 2 && D.Device_Address() != D.Start_Address()) return;
  const QString serial = D.Serial_Number();
  // Tested for the whole run before the first write, so a module is not left half numbered.
  if (!SerialsFit(serial, count)) {
    // The module's serials would leave its family: its other addresses keep theirs.
    message(QStringLiteral("Serial Number %1 leaves no room for the %2 consecutive serial numbers "
                           "of this module: its other addresses keep their serial numbers.")
                .arg(serial)
                .arg(count));
    return;
  }
  switch (addresses) {
    case 2:
      CopySerialToChild(D);
      break;
    case 6: {
      // The serials run through three pairs. If the entered nine digits end in 500, the child gets
      // 501, start + 2 and its child 502 and 503, and start + 4 and its child 504 and 505. Each
      // step reads the serial just written, so the order matters, and a missing device ends the
      // chain.
      CopySerialToChild(D);
      TPropDevice* d2 = deviceAt(D, D.Start_Address() + 2);
      TPropDevice* d4 = deviceAt(D, D.Start_Address() + 4);
      TPropDevice* child = deviceAt(D, D.Child_Address());
      if (d2 && child) {
        writeSerial(*d2, NextSerialNumber(child->Serial_Number()));
        CopySerialToChild(*d2);
      }
      TPropDevice* child2 = d2 ? deviceAt(D, d2->Child_Address()) : nullptr;
      if (d4 && child2) {
        writeSerial(*d4, NextSerialNumber(child2->Serial_Number()));
        CopySerialToChild(*d4);
      }
      break;
    }
    case 16: {
      QString previous = serial;
      for (int i = 1; i < 16; ++i) {
        // Counted up even where no device is found, so the devices after a gap still get the
        // serial that belongs to their address.
        previous = NextSerialNumber(previous);
        if (TPropDevice* next = deviceAt(D, D.Device_Address() + i)) writeSerial(*next, previous);
      }
      // The output pair lies directly behind the sixteen inputs: for a module starting at 20 it is
      // at 36 and 37. The model is checked because an unrelated device may sit there.
      TPropDevice* output = deviceAt(D, D.Device_Address() + 16);
      if (output && IsMultiPointOutputModel(output->Model())) {
        writeSerial(*output, OutputPairSerial(serial, output->Family_Type()));
        CopySerialToNext(*output);
      }
      break;
    }
    default:
      break;
  }
}
