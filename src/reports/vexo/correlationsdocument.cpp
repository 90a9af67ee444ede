/*
 * Turns membership sets stored on devices, zones, NAC zones and system events into member lists
 * stored per group. Builder writes the built-in document and transform, creates one element per
 * Correlation row, then walks each kind of member and appends an entry to the list of each group
 * its bits name. The element handles in groups_ link the two stages: a member finds its list
 * there, so groups have to exist before members are added. The finished document is saved, read
 * back through the transform and pruned in memory, which leaves the file as it was saved.
 */
#include "reports/vexo/correlationsdocument.h"

#include <QSet>
#include <map>

#include "documents/builtin/builtinfiles.h"
#include "documents/reports/correlationsdoc.h"
#include "documents/transforms/dataset.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/common/globals.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "reports/vexo/correlationbits.h"
#include "reports/vexo/devicetypetext.h"
#include "reports/vexo/multisensors.h"

using namespace correlationsdoc;

namespace {

constexpr int kCorrelationsTransformRow = 50;
constexpr int kCorrelationsDocumentRow = 71;
// The hidden group of all latched outputs: never a user's group.
constexpr int kLatchedOutputsGroup = 200;

enum class ListKind { Input = 0, Output = 1 };

bool isNonZero(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value != 0;
}

class Builder {
 public:
  Builder(const Dataset& panelRows, TVexoPanel& panel) : rows_(panelRows), panel_(panel) {}

  std::unique_ptr<Dataset> build() {
    TBuiltinFileArgs args;
    args.panelName = panel_.GetPanelName();
    const QString file = VexoFiles().PanelCorrelationsFile(args.panelName);
    // Both files are written before the work starts: the document is loaded from `file` just
    // below, and the transform is needed when the saved document is read back.
    WriteBuiltinFile(BuiltinFile(kCorrelationsDocumentRow), args, 0);
    WriteBuiltinFile(BuiltinFile(kCorrelationsTransformRow), args, ProgramFileStamp());
    document_ = LoadCorrelations(file);
    // Comes first because members() returns a null element for a number missing from groups_, and
    // the add steps skip such groups without a message.
    addGroups();
    addDevices();
    addSystemEvents();
    addNACZones();
    addZones();
    // Has to precede OpenTransformedDataset, which reads the file and not document_; entries added
    // after this point would be absent from the returned rows.
    document_.OwnerDocument().saveToFile(file);
    auto read = std::make_unique<Dataset>(
        OpenTransformedDataset(VexoFiles().CorrelationsTransformFile(), file));
    prune(*read);
    return read;
  }

 private:
  void addGroups() {
    Dataset& correlations = rows_.nested(QStringLiteral("Correlation"));
    panel_.CalcCorrelationInputCount();
    for (correlations.first(); !correlations.eof(); correlations.next()) {
      bool numbered = false;
      const int number = correlations.text(QStringLiteral("Number")).trimmed().toInt(&numbered);
      // Stops the whole walk at the first row numbered 200 or more, so rows behind it are left out
      // whatever their number. A row whose Number is no integer passes this test and is written,
      // but gets no place in groups_ and so no members.
      if (numbered && number >= kLatchedOutputsGroup) break;
      TXMLCorrelationType group = document_.Add();
      group.Set_Number(correlations.text(QStringLiteral("Number")));
      group.Set_Description(correlations.text(QStringLiteral("Description")));
      group.Set_ActivationCount(activationCount(correlations, numbered ? number : 0));
      group.Set_Delay(correlations.text(QStringLiteral("Delay")));
      group.Set_InSuiteSignalSilence(correlations.text(QStringLiteral("InSuiteSignalSilence")));
      // Input is added before Output because ListKind's values, 0 and 1, are the positions
      // members() hands to Get_Members.
      group.Add().Set_MemberType(QStringLiteral("Input"));
      group.Add().Set_MemberType(QStringLiteral("Output"));
      // emplace keeps the first element for a number; when a second row repeats it, that row's
      // group is written too, but members go to the first.
      if (numbered) groups_.emplace(number, group);
    }
  }

  // The stored count, or the group's input count when that is smaller (and not 0): a group
  // cannot wait for more inputs than it has.
  QString activationCount(const Dataset& row, int number) {
    const QString stored = row.text(QStringLiteral("ActivationCount"));
    bool counted = false;
    const int count = stored.trimmed().toInt(&counted);
    // An unnumbered row is passed as 0, fails this range test and gets the stored text back. With
    // 3 inputs, a stored "5" becomes "3" and a stored "2" stays; with 0 inputs "5" stays.
    if (!counted || number < 1 || number > panel_.GetNumCorrelation()) return stored;
    const int inputs = panel_.GetCorrelation(number - 1)->InputCount();
    return inputs != 0 && inputs < count ? QString::number(inputs) : stored;
  }

  // The member list of the group numbered `group`, or a null element when no group has it.
  TXMLMembersType members(int group, ListKind kind) {
    const auto found = groups_.find(group);
    if (found == groups_.end()) return {};
    return found->second.Get_Members(static_cast<int>(kind));
  }

  void addDevices() {
    Dataset& loops = rows_.nested(QStringLiteral("Loop"));
    for (loops.first(); !loops.eof(); loops.next()) {
      const QString loop = loops.text(QStringLiteral("Num"));
      Dataset& detectors = loops.nested(QStringLiteral("Detector"));
      for (detectors.first(); !detectors.eof(); detectors.next()) {
        // CorrelationIN1 is handled before CorrelationIN2 because entryModel tells a repeat visit
        // by keys_: for a multi-sensor detector in a group by both, the entry made first names the
        // first sensor and the later one the second.
        addDeviceEntries(detectors, loop, QStringLiteral("CorrelationIN1"), ListKind::Input, true);
        addDeviceEntries(detectors, loop, QStringLiteral("CorrelationIN2"), ListKind::Input, true);
        addDeviceEntries(detectors, loop, QStringLiteral("CorrelationOUT"), ListKind::Output, true);
      }
      Dataset& modules = loops.nested(QStringLiteral("Module"));
      for (modules.first(); !modules.eof(); modules.next()) {
        addDeviceEntries(modules, loop, QStringLiteral("CorrelationIN1"), ListKind::Input, false);
        addDeviceEntries(modules, loop, QStringLiteral("CorrelationOUT"), ListKind::Output, false);
      }
    }
  }

  void addDeviceEntries(const Dataset& device, const QString& loop, const QString& setField,
                        ListKind kind, bool detector) {
    const CorrelationSet set = CorrelationGroups(device.text(setField));
    if (set.none()) return;
    // A detector's output entries keep the stored model: they are the detector's sounder or
    // relay, not one of its sensors.
    const bool outputEntry = detector && kind == ListKind::Output;
    for (int group = 1; group <= kCorrelationGroups; ++group) {
      if (!set[group - 1]) continue;
      TXMLMembersType list = members(group, kind);
      if (list.isNull()) continue;
      TXMLDetectorType entry = detector ? TXMLDetectorType(list.Get_Detectors().Add())
                                        : TXMLDetectorType(list.Get_Modules().Add());
      fillDeviceEntry(entry, device, loop, group, outputEntry);
    }
  }

  void fillDeviceEntry(TXMLDetectorType& entry, const Dataset& device, const QString& loop,
                       int group, bool outputEntry) {
    const QString address = device.text(QStringLiteral("Address"));
    entry.Set_Loop(loop);
    entry.Set_Address(address);
    entry.Set_DeviceType(GetDevicetype(&panel_, loop, address));
    entry.Set_MessageLine1(device.text(QStringLiteral("MessageLine1")));
    entry.Set_MessageLine2(device.text(QStringLiteral("MessageLine2")));
    entry.Set_Model(entryModel(device, loop, address, group, outputEntry));
  }

  // The model text of an entry: the two-address CO/fire module names its part; a
  // multi-sensor detector names the sensor through which it is a member of the group (its
  // first entry for a group it is in by both inputs names the first input, the second the
  // second input); any other model stays as stored.
  QString entryModel(const Dataset& device, const QString& loop, const QString& address,
                     int group, bool outputEntry) {
    const QString stored = device.text(QStringLiteral("Model"));
    const QString name = ModelDisplayName(stored);
    // Tested before the multi-sensor lookup and without regard to outputEntry, so these two models
    // get their suffix in output lists as well. A ParentAddress of "12" gives "-CO"; "0" or blank
    // gives "-Fire".
    if (name == QLatin1String("TCDR") || name == QLatin1String("T3T4"))
      return name + (isNonZero(device.text(QStringLiteral("ParentAddress"))) ? QStringLiteral("-CO")
                                                                            : QStringLiteral("-Fire"));
    const MultiSensorModel* sensor = FindMultiSensor(name);
    if (!sensor) return stored;
    // Address 12 on loop 1 in group 5 gives "(12,5,1)", which marks the device as already entered
    // for that group.
    const QString key = QStringLiteral("(%1,%2,%3)").arg(address).arg(group).arg(loop);
    QString text;
    const QString in1 = device.text(QStringLiteral("CorrelationIN1"));
    if (in1 != QLatin1String("0") && InCorrelationGroup(CorrelationGroups(in1), group)) {
      // Without a firstInput suffix the sensor is told from the stored DeviceType: a heat type
      // gives the name with "-HEAT", another type the bare name.
      if (sensor->firstInput)
        text = name + QLatin1String(sensor->firstInput);
      else
        text = IsHeatDeviceType(device.text(QStringLiteral("DeviceType"))) ? name + "-HEAT" : name;
    }
    // The second input's name is taken when the first input does not hold the group, or when the
    // key shows that an entry was made before. A detector in group 5 by both inputs gets the first
    // name on its CorrelationIN1 entry, since the key is not there yet, and the second name on its
    // CorrelationIN2 entry.
    const QString in2 = device.text(QStringLiteral("CorrelationIN2"));
    if (in2 != QLatin1String("0") && InCorrelationGroup(CorrelationGroups(in2), group) &&
        (text.isEmpty() || keys_.contains(key)))
      text = name + QLatin1String(sensor->secondInput);
    keys_.insert(key);
    return outputEntry ? stored : text;
  }

  void addSystemEvents() {
    Dataset& events = rows_.nested(QStringLiteral("SystemEvent"));
    for (events.first(); !events.eof(); events.next()) {
      // Named by either input, an event is listed once.
      const CorrelationSet set = CorrelationGroups(events.text(QStringLiteral("CorrelationIN1"))) |
                                 CorrelationGroups(events.text(QStringLiteral("CorrelationIN2")));
      forEachGroup(set, ListKind::Input, [&](TXMLMembersType& list) {
        copyFields(list.Get_SystemEvents().Add(), events,
                   {{"ID", "ID"}, {"Name", "Name"}, {"Description", "Description"}});
      });
    }
  }

  void addNACZones() {
    Dataset& nacs = rows_.nested(QStringLiteral("NACZone"));
    for (nacs.first(); !nacs.eof(); nacs.next()) {
      forEachGroup(CorrelationGroups(nacs.text(QStringLiteral("CorrelationOUT"))), ListKind::Output,
                   [&](TXMLMembersType& list) {
                     copyFields(list.Get_NACZones().Add(), nacs,
                                {{"Number", "Number"},
                                 {"NacType", "NACType"},
                                 {"MessageLine1", "MessageLine1"},
                                 {"MessageLine2", "MessageLine2"}});
                   });
    }
  }

  void addZones() {
    Dataset& zones = rows_.nested(QStringLiteral("Zone"));
    for (zones.first(); !zones.eof(); zones.next()) {
      forEachGroup(CorrelationGroups(zones.text(QStringLiteral("CorrelationIN1"))), ListKind::Input,
                   [&](TXMLMembersType& list) {
                     copyFields(list.Get_Zones().Add(), zones,
                                {{"Number", "Number"},
                                 {"ZoneName", "ZoneName"},
                                 {"ZoneType", "ZoneType"},
                                 {"MessageLine1", "MessageLine1"},
                                 {"MessageLine2", "MessageLine2"}});
                   });
    }
  }

  // Writes each field of the row into the entry's attribute of the pair: {attribute, field}.
  template <class Entry>
  static void copyFields(const Entry& entry, const Dataset& row,
                         std::initializer_list<std::pair<const char*, const char*>> fields) {
    for (const auto& [attribute, field] : fields)
      SetAttribute(entry, QLatin1String(attribute), row.text(QLatin1String(field)));
  }

  // Calls `add` once per named group that has a row, in ascending order; with bits 0 and 4 set it
  // is called for groups 1 and 5.
  template <typename Add>
  void forEachGroup(const CorrelationSet& set, ListKind kind, Add add) {
    if (set.none()) return;
    for (int group = 1; group <= kCorrelationGroups; ++group) {
      if (!set[group - 1]) continue;
      TXMLMembersType list = members(group, kind);
      if (!list.isNull()) add(list);
    }
  }

  // Leaves out of the rows (the file keeps them) the member lists without members and then
  // the groups without a member list.
  static void prune(Dataset& groups) {
    static const QString kMemberSets[] = {QStringLiteral("Detector"), QStringLiteral("Module"),
                                          QStringLiteral("Zone"), QStringLiteral("NACZone"),
                                          QStringLiteral("SystemEvent")};
    // The loop header has no step: deleteCurrent is relied on to leave the cursor at the following
    // row, so next() after a deletion would skip one. Lists are cleared before their group is
    // judged, because the group counts as empty once its memberless lists are gone.
    for (groups.first(); !groups.eof();) {
      Dataset& lists = groups.nested(QStringLiteral("Members"));
      for (lists.first(); !lists.eof();) {
        bool empty = true;
        for (const QString& set : kMemberSets) empty = empty && lists.nested(set).isEmpty();
        if (empty)
          lists.deleteCurrent();
        else
          lists.next();
      }
      if (lists.isEmpty())
        groups.deleteCurrent();
      else
        groups.next();
    }
  }

  const Dataset& rows_;
  TVexoPanel& panel_;
  TXMLCorrelationsType document_;
  // Maps a group number to its element in document_. addGroups fills it and members() reads it;
  // numbers from kLatchedOutputsGroup up do not get in.
  std::map<int, TXMLCorrelationType> groups_;
  QSet<QString> keys_;
};

}  // namespace

std::unique_ptr<Dataset> BuildCorrelationsDocument(const Dataset& panelRows, TVexoPanel& panel) {
  return Builder(panelRows, panel).build();
}
