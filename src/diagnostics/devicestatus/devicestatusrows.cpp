/*
 * Builds the rows, tooltips and chart points that show device states, from live devices and from
 * the recorded history. Each set state bit becomes one row, named through the tables of
 * DeviceStateLookups, and a device with no bit set gets one row made from bit -1.
 * BuildDeviceFaults also records a sample of each device it lists and saves the history, so a
 * history must be bound first. DeviceHistoryDetails reads such samples back for one device. A
 * table that is not loaded does not stop a row: it gets a text saying that nothing was found.
 */
#include "diagnostics/devicestatus/devicestatusrows.h"

#include "diagnostics/common/statustype.h"
#include "diagnostics/devicestatus/devicestatehistory.h"
#include "foundation/common/globals.h"
#include "foundation/common/panelvalues.h"
#include "foundation/common/textroutines.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"

using devicestatushistorydoc::TXMLDeviceStatusHistoryType;
using devicestatushistorydoc::TXMLDeviceStatusType;

namespace {

const QString kNA = QStringLiteral("N/A");
// Counted from 0, so the value 0x1000. The table's wording for this bit gives way to the RED LED
// wording on models that RedLedRuleApplies accepts.
constexpr int kRedLedBit = 12;

// The CO-capable models under both of their names; the translation table may rename them.
constexpr const char* kCoModels[] = {"COS", "PCOS", "HCOS", "PHCOS", "COD", "PCD", "HCD", "PHCD"};

// The caption of a column and the description of the meaning of a row type in a tooltip.
struct TypeMeaning {
  TStatusType type;
  const char* text;
};
constexpr TypeMeaning kTypeMeanings[] = {
    {TStatusType::Normal, "This device is operating properly"},
    {TStatusType::Trouble, "This device has a trouble, double click for more details"},
    {TStatusType::Fault, "This device has a fault, double click for more details"},
    {TStatusType::Active, "This device is operating properly and is active"},
};

// A device column read by a getter that may raise: "N/A" then.
QString orNA(const std::function<int()>& read) {
  // One unreadable column must not cost the whole row. Only QuenbyError is caught; other
  // exceptions pass through.
  try {
    return QString::number(read());
  } catch (const QuenbyError&) {
    return kNA;
  }
}

QString modelText(TPropDevice& device) {
  return device.DisplayValue(QStringLiteral("Model"), device.GetPropValue(QStringLiteral("Model")));
}

// The internal trouble lookup of detectors or of modules; nullptr while not loaded.
Dataset* internalTroubleLookup(bool isSensor) {
  // The tables stay owned by DeviceStateLookups; the pointer holds only until they are reset.
  const TDeviceStateLookups& lookups = DeviceStateLookups();
  return isSensor ? lookups.cdsInternalSensorTroubleBits_Lookup.get()
                  : lookups.cdsInternalModuleTroubleBits_Lookup.get();
}

double toDouble(const QString& text, const char* what) {
  double value = 0;
  // Raising here ends the filling in DeviceHistoryDetails, which reports this text as its failure.
  if (!StrToFloatUS(text, &value))
    throw QuenbyError(QStringLiteral("The %1 \"%2\" is no number").arg(what, text));
  return value;
}

}  // namespace

int DeviceStatusImage(const QString& aType) {
  const int image = StatusTypeImageIndex(aType);
  // Undef and unknown names have no image of their own and take 5, the one for Normal.
  return image < 0 ? 5 : image;
}

TDeviceStateRow DeviceStateBitRow(int aBit) {
  TDeviceStateRow row;
  // Stays for bit -1 and for a bit the table lacks; only a row found in the table replaces it.
  // BuildDeviceFaults therefore counts neither case as a fault or warning.
  row.type = QStringLiteral("Normal");
  Dataset* lookup = DeviceStateLookups().cdsDeviceStateBits_Lookup.get();
  if (aBit < 0) {
    row.condition = TranslateString(QStringLiteral("No Faults"));
  } else if (lookup && lookup->findKey(aBit)) {
    row.type = lookup->text(QStringLiteral("Type"));
    row.condition = TranslateString(lookup->text(QStringLiteral("Description")));
  } else {
    row.condition = TranslateString(QStringLiteral("Trouble description not found"));
  }
  // Only the caption is translated. The type keeps the table's wording, because the image and the
  // counts are found by matching its name.
  row.caption = TranslateString(row.type);
  row.image = DeviceStatusImage(row.type);
  return row;
}

bool IsCoCapableModel(const QString& aModelText) {
  // The model comes as display text, so each name is translated before comparing. The whole text
  // must match, letter case included.
  for (const char* name : kCoModels)
    if (aModelText == TranslateString(QString::fromLatin1(name))) return true;
  return false;
}

// Pads to three digits: 7 becomes 007 and 79 becomes 079, while 105 stays. From 0 to 999, text
// order thus equals number order.
QString QualityText(int aQuality) { return QString::asprintf("%.3d", aQuality); }

std::vector<int> SetBits(quint64 aBits) {
  std::vector<int> bits;
  // Only the low 32 bits are looked at, lowest first: 0x1001 gives 0 and 12. Zero gives an empty
  // list, which callers handle apart.
  for (int bit = 0; bit < 32; ++bit)
    if (TestBit(static_cast<uint32_t>(aBits), bit)) bits.push_back(bit);
  return bits;
}

bool RedLedRuleApplies(const QString& aModelText) {
  // Compares display names, so pass the model's display text and not its stored value.
  return aModelText != ModelDisplayName(QStringLiteral("Drosk_IPHS")) &&
         aModelText != ModelDisplayName(QStringLiteral("Drosk_IS"));
}

std::vector<TInternalTroubleRow> InternalTroubleRows(quint64 aBits, bool aIsSensor,
                                                     const QString& aModelText) {
  std::vector<TInternalTroubleRow> rows;
  const std::vector<int> bits = SetBits(aBits);
  // With no bit set, one row says so and the list is never empty.
  if (bits.empty()) {
    rows.push_back({TranslateString(QStringLiteral("No Internal device troubles found")),
                    QStringLiteral("-"), 5});
    return rows;
  }
  Dataset* lookup = internalTroubleLookup(aIsSensor);
  for (int bit : bits) {
    TInternalTroubleRow row;
    if (lookup && lookup->findKey(bit)) {
      row.name = lookup->text(QStringLiteral("Name"));
      row.description = TranslateString(lookup->text(QStringLiteral("Description")));
      // Applied only to a bit the table knows; a table without bit 12 still gives "Lookup not
      // found".
      if (bit == kRedLedBit && RedLedRuleApplies(aModelText)) {
        row.name = QStringLiteral("RED LED");
        row.description = QStringLiteral("RED LED supervision Fault");
      }
    } else {
      row.name = QStringLiteral("Lookup not found");
    }
    row.name = TranslateString(row.name);
    rows.push_back(row);
  }
  return rows;
}

// ---- Device Faults ----

const QStringList& DeviceFaultColumnCaptions() {
  // The order must match the columns DeviceFaultRow fills, since the tooltip pairs them by index
  // and takes column 0 as the status and column 2 as the model. The captions stay untranslated
  // here and are translated where shown.
  static const QStringList captions = {
      "Status",    "Condition", "Model",   "Device",           "S/N",
      "Message 1", "Message 2", "Loop",    "Quality",          "Retries(Current)",
      "Retries(24 Hours)",      "% Dirty", "CO Running Days",  "Production Date"};
  return captions;
}

QString TDeviceFaultsList::CountersText() const {
  // The total counts devices, but faults and warnings count rows: two devices, one of them with
  // two fault bits, read 2/2/0.
  return QStringLiteral("%1/%2/%3").arg(total).arg(faults).arg(warnings);
}

TDeviceFaultRow DeviceFaultRow(int aBit, TPropDevice& aDevice, int aLoop) {
  TDeviceFaultRow row;
  // Not owned: the row must not outlive the device, as the tooltip reads it again later.
  row.device = &aDevice;
  row.loop = aLoop;
  row.state = DeviceStateBitRow(aBit);
  const QString model = modelText(aDevice);
  row.columns = {row.state.caption,
                 row.state.condition,
                 model,
                 QString::number(aDevice.Device_Address()),
                 aDevice.Serial_Number(),
                 aDevice.Message_Line_1(),
                 aDevice.Message_Line_2(),
                 QString::number(aLoop),
                 QualityText(ResponseQuality(aDevice.Response_Current())),
                 orNA([&] { return aDevice.Hourly_Retries(); }),
                 orNA([&] { return aDevice.Daily_Retries(); }),
                 QString::number(aDevice.Dirty()),
                 IsCoCapableModel(model) ? QString::number(aDevice.CoLifeTime()) : kNA,
                 FloatStrToDateTimeStr(FloatToStrUS(aDevice.Production_Date()), QString())};
  return row;
}

TDeviceFaultsList BuildDeviceFaults(TVexoPanel& aPanel, const std::array<bool, 4>& aLoopSelected,
                                    const std::function<void(int, int, int)>& aProgress) {
  TDeviceFaultsList list;
  if (aPanel.GetNumDevices(1) > 0)
    list.lastUpdate = FloatStrToDateTimeStr(aPanel.PropPanel()->Last_Modified(), QString());
  // Made before any row, so a missing history raises at once, and shared by all loops, so the
  // history is indexed once.
  TDeviceSnapshotRecorder recorder;
  // aLoopSelected has four places, so further loops are not visited.
  const int loops = std::min(aPanel.NumOfLoop(), 4);
  for (int loop = 1; loop <= loops; ++loop) {
    // Loops count from 1, the array from 0. A loop not selected is neither listed, counted nor
    // recorded.
    if (!aLoopSelected[loop - 1]) continue;
    const int count = aPanel.GetNumDevices(loop);
    for (int j = 0; j < count; ++j) {
      TPropDevice& device = *aPanel.GetDevice(loop, j);
      const std::vector<int> bits = SetBits(device.State_Bits());
      // Adds the row for one bit. Progress is reported per row, so a device with three bits
      // reports the same index three times.
      const auto add = [&](int bit) {
        TDeviceFaultRow row = DeviceFaultRow(bit, device, loop);
        bool known = false;
        const TStatusType type = strToEnum(row.state.type, TStatusType::Undef, &known);
        if (known && type == TStatusType::Fault) ++list.faults;
        if (known && type == TStatusType::Trouble) ++list.warnings;
        // The move empties the row, so it comes after the counts have read its type.
        list.rows.push_back(std::move(row));
        if (aProgress) aProgress(loop, j, count);
      };
      // Bit -1 gives the "No Faults" row, so a device without set bits is still listed.
      if (bits.empty()) add(-1);
      for (int bit : bits) add(bit);
      // Outside the bit loop: one sample per device, however many rows it has.
      recorder.Record(device, loop);
    }
    list.total += count;
  }
  // Written once for all devices. If saving raises, the caller gets no list.
  DeviceStatusHistoryFile().Save();
  return list;
}

QString DeviceFaultTooltip(const TDeviceFaultRow& aRow) {
  const QString end = QStringLiteral("\r");
  QString tip;
  bool known = false;
  const TStatusType type = strToEnum(aRow.columns.value(0), TStatusType::Undef, &known);
  for (const TypeMeaning& meaning : kTypeMeanings)
    if (known && meaning.type == type) tip += TranslateString(QString::fromLatin1(meaning.text));
  tip += end + end;
  const QStringList& captions = DeviceFaultColumnCaptions();
  // value() gives empty text past the end, so a row with fewer columns still makes a full tooltip.
  for (int c = 0; c < captions.size(); ++c)
    tip += TranslateString(captions[c]) + QStringLiteral(": ") + aRow.columns.value(c) + end;
  tip += end;
  // The rest asks the device itself, so a row without one ends here.
  if (!aRow.device) return tip;
  // Read when the tooltip is made, so these bits may be newer than the row's columns.
  const quint32 bits = aRow.device->Internal_Trouble_Bits();
  if (bits == 0) {
    tip += TranslateString(QStringLiteral("No Internal device troubles found"));
  } else {
    tip += TranslateString(QStringLiteral("Internal device troubles detected:")) + end;
    Dataset* lookup = internalTroubleLookup(aRow.device->IsDetector());
    const QString model = aRow.columns.value(2);
    for (int bit : SetBits(bits)) {
      if (lookup && lookup->findKey(bit)) {
        const QString name = lookup->text(QStringLiteral("Name"));
        // The bit's name comes twice: a detail line under it was never filled in.
        tip += name + end;
        tip += (bit == kRedLedBit && RedLedRuleApplies(model)
                    ? TranslateString(QStringLiteral("RED LED"))
                    : name) +
               end;
      } else {
        tip += TranslateString(QStringLiteral("Lookup not found")) + end;
      }
    }
  }
  tip += end + TranslateString(QStringLiteral("Double Click for more detail"));
  return tip;
}

// ---- Device History ----

std::vector<TXMLDeviceStatusType> DeviceHistoryEntries(const TXMLDeviceStatusHistoryType& aHistory,
                                                       const std::array<bool, 4>& aLoopSelected) {
  std::vector<TXMLDeviceStatusType> entries;
  for (int i = 0, count = aHistory.Count(); i < count; ++i) {
    TXMLDeviceStatusType entry = aHistory.Get_DeviceStatus(i);
    bool ok = false;
    const int loop = entry.Get_Loop().toInt(&ok);
    // The loop is stored as text. An entry whose text is no number or lies outside 1 to 4 is left
    // out, which also keeps the array index in range.
    if (ok && loop >= 1 && loop <= 4 && aLoopSelected[loop - 1]) entries.push_back(entry);
  }
  return entries;
}

QStringList DeviceHistoryEntryColumns(const TXMLDeviceStatusType& aEntry) {
  return {aEntry.Get_Device(), aEntry.Get_Model(), aEntry.Get_Loop(),
          aEntry.Get_Serial(), aEntry.Get_M1(),    aEntry.Get_M2()};
}

TDeviceHistoryDetails DeviceHistoryDetails(const TXMLDeviceStatusType& aEntry) {
  TDeviceHistoryDetails details;
  // Filled in steps from identity to charts. A QuenbyError stops at the step that failed;
  // sampleRead and complete tell the caller how far it got.
  try {
    details.device = aEntry.Get_Device();
    details.model = aEntry.Get_Model();
    details.loop = aEntry.Get_Loop();
    details.serial = aEntry.Get_Serial();
    details.sensitivity = TranslateString(aEntry.Get_S());
    details.message1 = aEntry.Get_M1();
    details.message2 = aEntry.Get_M2();
    details.productionDate = aEntry.Get_PD();

    const int samples = aEntry.Count();
    // Leaves through the handler below: the identity fields stay filled and sampleRead is not set
    // here.
    if (samples == 0) throw QuenbyError(QStringLiteral("The device has no samples"));
    // Record appends, so the last sample is the newest.
    const auto newest = aEntry.Get_Value(samples - 1);
    details.dirty = newest.Get_D();
    details.quality = newest.Get_Q();
    details.lastUpdate = FloatStrToDateTimeStr(newest.Get_DT(), QString());
    details.coCapable = IsCoCapableModel(details.model);
    details.coLife = details.coCapable ? newest.Get_L() : kNA;
    details.comments = aEntry.Get_Comments();
    details.sampleRead = true;

    // Newest first for the list. A sample with two set bits gives two rows with the same time.
    for (int i = samples - 1; i >= 0; --i) {
      const auto sample = aEntry.Get_Value(i);
      bool ok = false;
      // Read as 64 bits, because bit 31 alone is 2147483648 and does not fit an int.
      const qint64 stateBits = sample.Get_SB().toLongLong(&ok);
      if (!ok) throw QuenbyError(QStringLiteral("The state bits are no number"));
      const QString when = FloatStrToDateTimeStr(sample.Get_DT(), QString());
      std::vector<int> bits = SetBits(static_cast<quint64>(stateBits));
      if (bits.empty()) bits.push_back(-1);
      for (int bit : bits) details.rows.push_back({DeviceStateBitRow(bit), when, sample.Get_TB()});
    }

    // Oldest first for the charts, the reverse of the list, so the points follow the recording
    // order.
    for (int i = 0; i < samples; ++i) {
      const auto sample = aEntry.Get_Value(i);
      const double day = toDouble(sample.Get_DT(), "date-time");
      details.dirtyPoints.push_back({day, toDouble(sample.Get_D(), "percentage dirty")});
      // If the quality is unreadable, the dirtiness point of that sample is already in, leaving
      // dirtyPoints one longer.
      details.qualityPoints.push_back({day, toDouble(sample.Get_Q(), "quality")});
    }
    // For other models the stored CO days are not parsed, so a bad text there cannot fail the
    // details.
    if (details.coCapable)
      for (int i = 0; i < samples; ++i) {
        const auto sample = aEntry.Get_Value(i);
        details.coLifePoints.push_back({toDouble(sample.Get_DT(), "date-time"),
                                        toDouble(sample.Get_L(), "CO running days")});
      }
    // Reached only when every sample was read and each needed number parsed.
    details.complete = true;
  } catch (const QuenbyError& error) {
    details.failure = error.text();  // the caller reports it; what was filled stays
  }
  return details;
}
