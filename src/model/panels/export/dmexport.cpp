#include "model/panels/export/dmexport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <optional>

#include "documents/transforms/dataset.h"
#include "documents/transforms/xmltransform.h"
#include "foundation/files/savefile.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultnotifications.h"
#include "model/properties/vexo/propdevice.h"

namespace {

const char* const kHeader[] = {"Contact ID Event Code", "Label",
                               "Description",           "Glimmaro State",
                               "Group/Partition ID",    "Group/Partition Label",
                               "Zone/User ID",          "Zone/User Label",
                               "Language Code"};

// The groups a user sees; the panel document holds one more, hidden.
constexpr int kCorrelationGroups = 199;

// ---- States the station shows ----

enum class State { Alarm, Monitor, Supervisory, Trouble };

QString stateText(State state) {
  switch (state) {
    case State::Alarm:
      return QStringLiteral("Alarm");
    case State::Monitor:
      return QStringLiteral("Monitor");
    case State::Supervisory:
      return QStringLiteral("Supervisory");
    case State::Trouble:
      break;
  }
  return QStringLiteral("Trouble");
}

// The state an "Active" event reports by its Contact ID code. The CO alarm code counts for
// devices only; a code in no row is Trouble.
struct ActiveCode {
  int first, last;
  State state;
  bool devicesOnly;
};
constexpr ActiveCode kActiveCodes[] = {
    {110, 116, State::Alarm, false},       {162, 162, State::Alarm, true},
    {140, 140, State::Monitor, false},     {200, 200, State::Supervisory, false},
    {373, 373, State::Trouble, false},
};

State activeState(int code, bool device) {
  for (const ActiveCode& row : kActiveCodes)
    if (code >= row.first && code <= row.last && (device || !row.devicesOnly)) return row.state;
  return State::Trouble;
}

// Events that are a Monitor state whatever their code; any other name but "Active" (and a
// device's "Active3") is Trouble.
bool isMonitorName(const QString& name) {
  for (const char* monitor : {"Alarm Verify", "Maintenance Alert", "Pre Alarm", "Test"})
    if (name == QLatin1String(monitor)) return true;
  return false;
}

// ---- What the ID of a system event decides ----

enum class Needs { Nothing, LoopsOtherThan, LoopsAbove, VersionAtLeast };

struct SystemEventRule {
  int first, last;
  Needs needs;
  int value;   // the loop count, or the database version (also taken when it is no number)
  int heldId;  // the event of the range kept in a hold slot instead of being written; 0: none
  int slot;    // its slot, 1 to 4
  bool writesHeld;  // the held rows go out before the event's own row
};

constexpr SystemEventRule kSystemEventRules[] = {
    {1005, 1005, Needs::Nothing, 0, 1005, 1, false},
    {2000, 2999, Needs::LoopsOtherThan, 1, 2005, 2, false},
    {3023, 3023, Needs::Nothing, 0, 0, 0, true},
    {3029, 3029, Needs::VersionAtLeast, 19, 0, 0, false},
    {12001, 12010, Needs::LoopsAbove, 2, 12005, 3, false},
    {13001, 13010, Needs::LoopsAbove, 3, 13005, 4, false},
    {14001, 14004, Needs::VersionAtLeast, 18, 0, 0, false},
};
constexpr int kHoldSlots = 4;

const SystemEventRule* ruleOf(int id) {
  for (const SystemEventRule& rule : kSystemEventRules)
    if (id >= rule.first && id <= rule.last) return &rule;
  return nullptr;
}

// ---- The file's text ----

QString padded(const QString& text, int width) { return text.rightJustified(width, u'0'); }

// The IP accounts a filter text names, as the bits of an event's IPAccount (bit 7 is
// account 1); characters other than the digits 1 to 8 name nothing.
uint8_t accountBits(const QString& filter) {
  uint8_t bits = 0;
  for (QChar c : filter)
    if (c >= u'1' && c <= u'8') bits |= uint8_t(0x80u >> (c.unicode() - u'1'));
  return bits;
}

class CsvWriter {
 public:
  CsvWriter(const Dataset& panel, TVexoPanel* vexoPanel, uint8_t accounts, QString separator)
      : vexoPanel_(vexoPanel), accounts_(accounts), separator_(std::move(separator)) {
    loops_ = panel.current().number(QStringLiteral("NumberOfLoop"));
    bool ok = false;
    const int version = panel.text(QStringLiteral("DatabaseVersion")).trimmed().toInt(&ok);
    if (ok) version_ = version;
  }

  QString run(Dataset& panel) {
    QStringList header;
    for (const char* name : kHeader) header << QString::fromLatin1(name);
    addRow(header);
    Dataset& loops = panel.nested(QStringLiteral("Loop"));
    loops.first();
    for (int n = 1; n <= loops_ && !loops.eof(); ++n, loops.next()) {
      const QString loop = loops.text(QStringLiteral("Num"));
      devices(loops.nested(QStringLiteral("Detector")), loop, QStringLiteral("Detector"));
      devices(loops.nested(QStringLiteral("Module")), loop, QStringLiteral("Module"));
    }
    systemEvents(panel.nested(QStringLiteral("SystemEvent")));
    relations(panel.nested(QStringLiteral("Zone")), QStringLiteral("Zone"),
              QStringLiteral("ZoneName"), -1);
    relations(panel.nested(QStringLiteral("Correlation")), QStringLiteral("Correlation"),
              QStringLiteral("Description"), kCorrelationGroups);
    return text_;
  }

 private:
  using Fields = std::array<QString, 9>;

  // A field holding the separator, a double quote or a line break is enclosed in double
  // quotes, each quote doubled; a device label also when it holds a comma.
  QString field(const QString& text, bool quoteComma = false) const {
    const bool quote = text.contains(separator_) || text.contains(u'"') ||
                       text.contains(u'\r') || text.contains(u'\n') ||
                       (quoteComma && text.contains(u','));
    if (!quote) return text;
    QString doubled = text;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
  }

  void addRow(const QStringList& fields) {
    text_ += fields.join(separator_) + QStringLiteral("\r\n");
  }

  QString row(const QString& code, const QString& label, State state, const QString& group,
              const QString& zoneUser) const {
    return QStringList{field(code), label, QStringLiteral(" "), stateText(state), field(group),
                       QStringLiteral("Group"), field(zoneUser), QStringLiteral(" "),
                       QStringLiteral("en-US")}
               .join(separator_) +
           QStringLiteral("\r\n");
  }

  bool reportsToAccounts(const Dataset& events) const {
    return (events.current().number(QStringLiteral("IPAccount")) & accounts_ & 0xFF) != 0;
  }

  // The device's type as the panel object knows it; none when there is no such device.
  std::optional<int> deviceType(const QString& loop, const QString& address) const {
    if (!vexoPanel_) return std::nullopt;
    TPropDevice* device = vexoPanel_->GetDeviceByAddr(loop.toInt(), address.toInt());
    if (!device) return std::nullopt;
    return static_cast<int>(device->Device_Type());
  }

  void devices(Dataset& list, const QString& loop, const QString& kind) {
    for (list.first(); !list.eof(); list.next()) {
      const QString address = list.text(QStringLiteral("Address"));
      const QString label = kind + u' ' + padded(address, 3) + u' ' +
                            list.text(QStringLiteral("MessageLine1")) + u' ' +
                            list.text(QStringLiteral("MessageLine2")) + u' ';
      // A device whose Active or Active3 event reports trouble gets no Trouble row after it.
      bool troubleReported = false;
      Dataset& events = list.nested(QStringLiteral("Event"));
      for (events.first(); !events.eof(); events.next()) {
        if (!reportsToAccounts(events)) continue;
        const QString stored = events.text(QStringLiteral("Name"));
        const QString name = stored.trimmed();
        State state = State::Trouble;
        if (name == QLatin1String("Active") || name == QLatin1String("Active3")) {
          if (const std::optional<int> type = deviceType(loop, address)) {
            TEventNotificationRec defaults;
            if (name == QLatin1String("Active"))
              DefaultNotificationForDeviceType(*type, defaults);
            else
              SecondElementNotification(*type, defaults);
            const int code = defaults.CID.toInt();
            state = activeState(code, true);
            if (code == 373) troubleReported = true;
          }
        } else if (isMonitorName(name)) {
          state = State::Monitor;
        } else if (name == QLatin1String("Trouble") && troubleReported) {
          continue;
        }
        const QString code = u'1' + events.text(QStringLiteral("CID")) + padded(loop, 2) +
                             padded(address, 3);
        text_ += row(code, field(label + stored, true), state, padded(loop, 2),
                     padded(address, 3));
      }
    }
  }

  // A relation row's label: the parent's name with the kind in front unless it starts with it.
  static QString relationLabel(const QString& kind, const QString& parent, const QString& event) {
    return (parent.startsWith(kind) ? parent : kind + u' ' + parent) + u' ' + event;
  }

  // The row of the relation event under the cursor, or none when its accounts do not match.
  std::optional<QString> relationRow(const Dataset& events, const QString& kind,
                                     const QString& parentName, const QString& zoneUser) const {
    if (!reportsToAccounts(events)) return std::nullopt;
    const QString stored = events.text(QStringLiteral("Name"));
    const QString name = stored.trimmed();
    const QString cid = events.text(QStringLiteral("CID"));
    State state = State::Trouble;
    if (name == QLatin1String("Active"))
      state = activeState(cid.trimmed().toInt(), false);
    else if (isMonitorName(name))
      state = State::Monitor;
    return row(u'1' + cid + QStringLiteral("00") + zoneUser,
               field(relationLabel(kind, parentName, stored)), state, QStringLiteral("00"),
               zoneUser);
  }

  // Zones and correlation groups: every event of every parent (the first `limit` parents;
  // all when negative).
  void relations(Dataset& parents, const QString& kind, const QString& nameField, int limit) {
    int count = 0;
    for (parents.first(); !parents.eof() && (limit < 0 || count < limit);
         parents.next(), ++count) {
      const QString name = parents.text(nameField);
      const QString number = padded(parents.text(QStringLiteral("Number")), 3);
      Dataset& events = parents.nested(QStringLiteral("Event"));
      for (events.first(); !events.eof(); events.next())
        if (std::optional<QString> line = relationRow(events, kind, name, number)) text_ += *line;
    }
  }

  bool allowed(const SystemEventRule& rule) const {
    switch (rule.needs) {
      case Needs::Nothing:
        return true;
      case Needs::LoopsOtherThan:
        return loops_ != rule.value;
      case Needs::LoopsAbove:
        return loops_ > rule.value;
      case Needs::VersionAtLeast:
        return version_.value_or(rule.value) >= rule.value;
    }
    return true;
  }

  // System events: the ID decides, after the accounts, whether a row is written, held or
  // left out. A held row goes out once: before the first event 3023 row whose code starts
  // otherwise, or else at the end of the system events.
  void systemEvents(Dataset& parents) {
    struct Held {
      QString line;
      bool pending = false;
    };
    std::array<Held, kHoldSlots> held;
    const QString kind = QStringLiteral("System Event");
    for (parents.first(); !parents.eof(); parents.next()) {
      const int id = parents.current().number(QStringLiteral("ID"));
      const SystemEventRule* rule = ruleOf(id);
      const QString name = parents.text(QStringLiteral("Name"));
      Dataset& events = parents.nested(QStringLiteral("Event"));
      for (events.first(); !events.eof(); events.next()) {
        const std::optional<QString> line =
            relationRow(events, kind, name, QStringLiteral("000"));
        if (!line) continue;
        if (rule && !allowed(*rule)) continue;
        if (rule && rule->heldId == id) {
          // A later event of the same system event takes the slot.
          held[size_t(rule->slot - 1)] = {*line, true};
          continue;
        }
        if (rule && rule->writesHeld) {
          for (Held& slot : held) {
            if (slot.pending && slot.line.left(4) != line->left(4)) {
              text_ += slot.line;
              slot.pending = false;
            }
          }
        }
        text_ += *line;
      }
    }
    for (Held& slot : held)
      if (slot.pending) text_ += slot.line;
  }

  TVexoPanel* vexoPanel_;
  uint8_t accounts_;
  QString separator_;
  int loops_ = 0;
  std::optional<int> version_;
  QString text_;
};

}  // namespace

TdmExport::TdmExport() = default;
TdmExport::~TdmExport() = default;

QString TdmExport::FieldSeparator(TLanguage language) {
  return language == TLanguage::EN_US ? QStringLiteral(",") : QStringLiteral(";");
}

bool TdmExport::fail(const QString& reason) {
  fError = reason;
  qWarning("Dialer events export: %s", qPrintable(reason));
  return false;
}

bool TdmExport::ExportToCSV(const QString& FileName, const QString& IPAccounts) {
  fError.clear();
  dsPanel.reset();
  try {
    dsPanel = std::make_unique<Dataset>(
        OpenTransformedDataset(VexoFiles().VexoPanelTransformFile(), FPanelName));
  } catch (const QuenbyError& error) {
    return fail(error.text());
  }
  FIPAccounts = IPAccounts;
  return SaveAsCSV(FileName);
}

QByteArray TdmExport::CsvBytes(const QString& separator) const {
  if (!dsPanel || dsPanel->isEmpty())
    throw QuenbyError(QStringLiteral("No panel document read: %1").arg(FPanelName));
  dsPanel->first();
  CsvWriter writer(*dsPanel, fVexoPanel, accountBits(FIPAccounts), separator);
  return writer.run(*dsPanel).toLatin1();
}

bool TdmExport::SaveAsCSV(const QString& myFileName) {
  if (QFileInfo::exists(myFileName)) {
    // In use elsewhere, read-only or no file at all: it stays as it is.
    QFile existing(myFileName);
    if (!existing.open(QIODevice::ReadWrite))
      return fail(QStringLiteral("%1: %2").arg(myFileName, existing.errorString()));
  }
  QByteArray bytes;
  try {
    bytes = CsvBytes(FieldSeparator(CurrentLanguage()));
  } catch (const QuenbyError& error) {
    return fail(error.text());
  }
  const QString failure = SaveFileReplacing(myFileName, bytes);
  if (!failure.isEmpty()) return fail(QStringLiteral("%1: %2").arg(myFileName, failure));
  return true;
}
