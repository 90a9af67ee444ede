/*
 * Walks the panel row once per account and flattens what is reported to it into a list of lines.
 * The constructor gathers the correlation groups in use; build() then runs the telco section and
 * the IP section, which share one path: an AccountFilter picks the events, notesFor finds which
 * kinds of member have any, hasEvents decides on a heading, and groups() adds the lines and places
 * the closing ones by the same notes. Lines go through add(), which stamps each with continued_,
 * so the order of heading, lines and closing fixes what a page break shows.
 */
#include "reports/vexo/dialerreportlines.h"

#include "documents/transforms/dataset.h"
#include "reports/vexo/correlationbits.h"

namespace {

using Line = DialerReportLine;
using Heading = DialerAccountHeading;

const QString kNotInUse = QStringLiteral("FFFF");
constexpr int kFixedRuleDatabase = 13;  // no correlation group lines, no event 3028
constexpr int kHiddenAt13 = 3028;

// Pads without cutting: with width 3, "7" gives "007" and "1234" stays "1234"; text that is no
// integer comes back unchanged.
QString padded(const QString& number, int width) {
  bool ok = false;
  const int value = number.trimmed().toInt(&ok);
  return ok ? QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')) : number;
}

QString text(const Record& row, const char* field) { return row.text(QLatin1String(field)); }

// The rows of a nested set of a row, by position.
struct Rows {
  Dataset& set;
  int count() const { return set.recordCount(); }
  Record at(int i) const { return set.record(i); }
};
Rows nestedRows(const Record& row, const char* field) {
  return {row.nested(QLatin1String(field))};
}

// Which events go to one account: a telco account by the Account text, an IP account by its
// place in the IP membership.
struct AccountFilter {
  bool telco = true;
  int number = 0;  // telco account number or IP account row number
  // The event lines of this account (the filters of the event sets).
  bool passes(const Record& event) const {
    // "Account_1_2" passes for a telco filter whatever its number; otherwise the text has to match
    // exactly, so account 1 does not take "Account_10".
    if (telco) {
      const QString account = text(event, "Account");
      return account == QStringLiteral("Account_%1").arg(number) ||
             account == QStringLiteral("Account_1_2");
    }
    // The list holds digits from 1 to 8 set apart by commas, so a plain search cannot hit part of
    // a longer number. Row number 9 or above finds no match, and "None" matches no number.
    return IPAccountString(text(event, "IPAccount")).contains(QString::number(number));
  }
  // The looser test of correlation-group events: the number anywhere in the text.
  bool namesGroupEvent(const Record& event) const {
    const QString field =
        telco ? text(event, "Account") : IPAccountString(text(event, "IPAccount"));
    // With the telco text "Account_10", account 1 is named here though passes() refuses it, while
    // "Account_1_2" names 1 and 2 but not 3.
    return field.contains(QString::number(number));
  }
};

bool hasPassingEvent(const Record& owner, const AccountFilter& filter) {
  const Rows events = nestedRows(owner, "Event");
  for (int i = 0; i < events.count(); ++i)
    if (filter.passes(events.at(i))) return true;
  return false;
}

class Builder {
 public:
  Builder(const Dataset& rows, const DialerReportPanel& panel)
      : root_(rows.record(0)), panel_(panel) {
    collectUsedGroups();
  }

  std::vector<Line> build() {
    telcoSection();
    ipSection();
    return std::move(lines_);
  }

 private:
  struct Notes {
    bool devices = false, zones = false, nacZones = false, systemEvents = false,
         correlations = false;
  };

  void add(Line line) {
    // Stamped before the line is stored: a heading line carries the continuation from before it,
    // because heading() sets continued_ after adding, and a telco closing line still carries its
    // own account, because closing() clears it after adding.
    line.continued = continued_;
    lines_.push_back(std::move(line));
  }
  void heading(const Heading& h) {
    Line line;
    line.kind = Line::Kind::Heading;
    line.heading = h;
    add(line);
    continued_ = h;
  }
  // A closing line; a telco account's continuation ends with it (an IP account's with its
  // block).
  void closing() {
    Line line;
    line.kind = Line::Kind::Closing;
    add(line);
    if (continued_.kind == Heading::Kind::Telco) continued_ = {};
  }
  void disabled(const QString& message) {
    Line line;
    line.kind = Line::Kind::Disabled;
    line.disabledText = message;
    add(line);
  }

  // Correlation groups that no device, zone, NAC circuit or system event names in its first
  // input or output set are left out of every account.
  void collectUsedGroups() {
    const auto addSets = [this](const Record& row) {
      used_ |= CorrelationGroups(text(row, "CorrelationIN1")) |
               CorrelationGroups(text(row, "CorrelationOUT"));
    };
    const Rows loops = nestedRows(root_, "Loop");
    for (int l = 0; l < loops.count(); ++l)
      for (const char* kind : {"Detector", "Module"}) {
        const Rows devices = nestedRows(loops.at(l), kind);
        for (int d = 0; d < devices.count(); ++d) addSets(devices.at(d));
      }
    for (const char* owner : {"Zone", "NACZone", "SystemEvent"}) {
      const Rows rows = nestedRows(root_, owner);
      for (int i = 0; i < rows.count(); ++i) addSets(rows.at(i));
    }
  }
  bool groupUsed(const Record& group) const {
    // A Number that is no integer becomes 0, and InCorrelationGroup refuses 0 and anything above
    // 199, so such groups count as unused.
    return InCorrelationGroup(used_, text(group, "Number").trimmed().toInt());
  }
  bool hiddenAt13(const Record& systemEvent) const {
    return panel_.databaseVersion == kFixedRuleDatabase &&
           text(systemEvent, "ID").trimmed().toInt() == kHiddenAt13;
  }

  Notes notesFor(const AccountFilter& filter) const {
    // Uses the same tests as the steps that add lines, hasPassingEvent for members and
    // namesGroupEvent for groups, so a change to one side has to be made on the other. Visibility
    // by loops or NAC circuits is not looked at here.
    Notes notes;
    const Rows loops = nestedRows(root_, "Loop");
    for (int l = 0; l < loops.count() && !notes.devices; ++l)
      for (const char* kind : {"Detector", "Module"}) {
        const Rows devices = nestedRows(loops.at(l), kind);
        for (int d = 0; d < devices.count() && !notes.devices; ++d)
          notes.devices = hasPassingEvent(devices.at(d), filter);
      }
    const auto any = [&](const char* owner, bool systemEvents) {
      const Rows rows = nestedRows(root_, owner);
      for (int i = 0; i < rows.count(); ++i)
        if (!(systemEvents && hiddenAt13(rows.at(i))) && hasPassingEvent(rows.at(i), filter))
          return true;
      return false;
    };
    notes.zones = any("Zone", false);
    notes.nacZones = any("NACZone", false);
    notes.systemEvents = any("SystemEvent", true);
    // Any used group with an event row for this account (not only the first group).
    const Rows groups = nestedRows(root_, "Correlation");
    for (int g = 0; g < groups.count() && !notes.correlations; ++g) {
      if (!groupUsed(groups.at(g))) continue;
      const Rows events = nestedRows(groups.at(g), "Event");
      for (int e = 0; e < events.count() && !notes.correlations; ++e)
        notes.correlations = filter.namesGroupEvent(events.at(e));
    }
    return notes;
  }
  bool hasEvents(const Notes& notes) const {
    // NAC zones alone do not give a heading, as groups() adds no lines for them; their note
    // matters for the closing line after the devices.
    return notes.devices || notes.zones || notes.systemEvents ||
           (notes.correlations && panel_.databaseVersion != kFixedRuleDatabase);
  }

  static QString cidCode(const Record& event, const QString& tail) {
    // A device with CID "110" at loop 2, address 15 gets the tail "02015" and so "111002015"; zone
    // 7 gets the tail "00007", and groups and system events get "00000".
    return QLatin1Char('1') + text(event, "CID") + tail;
  }

  // A member (device, zone or system event) and its events for the account: the separator,
  // then one line per event passing the filter (and `shows`), the member's texts on the first.
  template <class FillFirst, class Code>
  void memberLines(const Record& member, const AccountFilter& filter, bool showCid,
                   FillFirst fillFirst, Code code, const std::function<bool()>& shows = {}) {
    if (!hasPassingEvent(member, filter)) return;
    Line separator;
    separator.kind = Line::Kind::Member;
    add(separator);
    bool first = true;
    const Rows events = nestedRows(member, "Event");
    for (int e = 0; e < events.count(); ++e) {
      const Record event = events.at(e);
      // `shows` is asked after the separator is in, so it holds back event lines but not the
      // separator; an empty function means no extra test.
      if (!filter.passes(event) || (shows && !shows())) continue;
      Line line;
      // The texts go on the first line that is added, not on the first event row: when rows 1 and
      // 2 fail the filter, row 3 carries them.
      if (first) fillFirst(line);
      first = false;
      line.event = text(event, "Name");
      if (showCid) line.cid = code(event);
      add(line);
    }
  }

  void groups(const AccountFilter& filter, bool showCid, const Notes& notes) {
    // Devices, loop by loop: detectors, then modules.
    const Rows loops = nestedRows(root_, "Loop");
    for (int l = 0; l < loops.count(); ++l) {
      const Record loop = loops.at(l);
      const QString num = text(loop, "Num");
      for (const char* kind : {"Detector", "Module"}) {
        const Rows devices = nestedRows(loop, kind);
        for (int d = 0; d < devices.count(); ++d) {
          const Record device = devices.at(d);
          const QString address = text(device, "Address");
          memberLines(
              device, filter, showCid,
              [&](Line& line) {
                line.group = QLatin1String(kind);
                line.loop = num;
                line.address = padded(address, 3);
                line.message1 = text(device, "MessageLine1");
                line.message2 = text(device, "MessageLine2");
              },
              [&](const Record& event) { return cidCode(event, padded(num, 2) + padded(address, 3)); });
        }
      }
    }
    // A closing is held back when a later kind is to supply it. Devices and zones alone close
    // once, after the zones; with system events present the earlier closings are skipped and one
    // comes at the end. This test does not look at correlation groups, so devices and groups
    // without the others can close here and again below.
    if (notes.devices && !notes.zones && !notes.nacZones && !notes.systemEvents) closing();

    const Rows zones = nestedRows(root_, "Zone");
    for (int z = 0; z < zones.count(); ++z) {
      const Record zone = zones.at(z);
      const QString number = padded(text(zone, "Number"), 3);
      memberLines(
          zone, filter, showCid,
          [&](Line& line) {
            line.group = QStringLiteral("Zone");
            line.address = number;
            line.message1 = text(zone, "MessageLine1");
            line.message2 = text(zone, "MessageLine2");
          },
          [&](const Record& event) { return cidCode(event, QStringLiteral("00") + number); });
    }
    if (notes.zones && !notes.systemEvents && !notes.correlations) closing();

    correlationLines(filter, showCid);
    if (notes.correlations && !notes.systemEvents &&
        (!filter.telco || panel_.databaseVersion != kFixedRuleDatabase))
      closing();

    const Rows systemEvents = nestedRows(root_, "SystemEvent");
    for (int s = 0; s < systemEvents.count(); ++s) {
      const Record systemEvent = systemEvents.at(s);
      if (hiddenAt13(systemEvent)) continue;
      const int id = text(systemEvent, "ID").trimmed().toInt();
      const bool visible = visibleByLoops(id) && visibleByNacCircuits(id);
      memberLines(
          systemEvent, filter, showCid,
          [&](Line& line) {
            line.group = QStringLiteral("Events");
            line.address = QStringLiteral("%1").arg(panelNumber(id), 3, 10, QLatin1Char('0'));
            line.message1 = text(systemEvent, "Name");
          },
          [&](const Record& event) { return cidCode(event, QStringLiteral("00000")); },
          [visible] { return visible; });
    }
    if (notes.systemEvents) closing();
  }

  // Groups print on every line: a group's separator when its first event row names the
  // account, each event row that names it.
  void correlationLines(const AccountFilter& filter, bool showCid) {
    const Rows groups = nestedRows(root_, "Correlation");
    for (int g = 0; g < groups.count(); ++g) {
      const Record group = groups.at(g);
      if (!groupUsed(group)) continue;
      const Rows events = nestedRows(group, "Event");
      if (events.count() > 0 && panel_.databaseVersion != kFixedRuleDatabase &&
          filter.namesGroupEvent(events.at(0))) {
        Line separator;
        separator.kind = Line::Kind::Member;
        add(separator);
      }
      for (int e = 0; e < events.count(); ++e) {
        const Record event = events.at(e);
        if (!filter.namesGroupEvent(event)) continue;
        Line line;
        line.group = QStringLiteral("Correlation");
        line.address = padded(text(group, "Number"), 3);
        line.message1 = text(group, "Description");
        line.event = text(event, "Name");
        if (showCid) line.cid = cidCode(event, QStringLiteral("00000"));
        add(line);
      }
    }
  }

  bool visibleByLoops(int id) const {
    if (id == kHiddenAt13 && panel_.databaseVersion == kFixedRuleDatabase) return false;
    // The count is compared as text. ID 12005 is hidden with "1" or "2" and shown with "3"; IDs
    // 2000 to 2999 are hidden with "1" alone. Any other text, such as "4" or a blank, hides no
    // range.
    const QString loops = text(root_, "NumberOfLoop").trimmed();
    const auto in = [id](int low, int high) { return id >= low && id <= high; };
    const bool fourthLoop = in(13000, 13012), thirdLoop = in(12000, 12012);
    if (loops == QLatin1String("1")) return !in(2000, 2999) && !thirdLoop && !fourthLoop;
    if (loops == QLatin1String("2")) return !thirdLoop && !fourthLoop;
    if (loops == QLatin1String("3")) return !fourthLoop;
    return true;
  }
  bool visibleByNacCircuits(int id) const {
    const auto circuitUsable = [this](int circuit) {
      // An unset nacClassA counts as not class A; the test also matters because calling an empty
      // std::function throws. With 2 or fewer NAC zones neither circuit is usable.
      return panel_.nacZones > 2 && !(panel_.nacClassA && panel_.nacClassA(circuit));
    };
    if (id == 7003) return circuitUsable(1);
    if (id == 7004) return circuitUsable(2);
    return true;
  }
  // The panel's own number of a system event: its ID followed through the internal-point table.
  int panelNumber(int id) const {
    // One pass in table order, carrying the value along: with the pairs 10 to 20 and then 20 to
    // 30, ID 10 ends as 30; with the pairs the other way round it ends as 20. An ID without a pair
    // is returned as it is.
    int value = id;
    for (const auto& [cuId, panelId] : panel_.internalPoints)
      if (cuId == value) value = panelId;
    return value;
  }

  void telcoSection() {
    const Rows accounts = nestedRows(root_, "Account");
    bool anyInUse = false;
    for (int a = 0; a < accounts.count(); ++a) {
      const Record account = accounts.at(a);
      if (text(account, "AccountCode") == kNotInUse) continue;
      // Set before the event test, so an account in use with nothing to report prints no heading
      // yet still keeps the disabled note away. With no account rows at all the note is printed.
      anyInUse = true;
      const AccountFilter filter{true, text(account, "Number").trimmed().toInt()};
      const Notes notes = notesFor(filter);
      if (!hasEvents(notes)) continue;
      const bool cid = text(account, "Format") == QLatin1String("CID");
      heading({Heading::Kind::Telco, text(account, "Number"), text(account, "AccountCode"), cid});
      groups(filter, cid, notes);
    }
    if (!anyInUse) {
      heading({Heading::Kind::Telco, {}, {}, false});
      disabled(QStringLiteral("All Telco Accounts are disabled."));
      closing();
    }
  }

  void ipSection() {
    const Rows settings = nestedRows(root_, "IPSetting");
    for (int s = 0; s < settings.count(); ++s) {
      const Record setting = settings.at(s);
      // The account number is the row's position counted from 1, which is what IPAccountString
      // lists; the setting's Number serves as the account ID and as the not-in-use mark.
      const QString id = QString::number(s + 1);
      if (text(setting, "Number") == kNotInUse) {
        heading({Heading::Kind::IP, id, {}, true});
        disabled(QStringLiteral("This IP Account is disabled"));
        closing();
      } else {
        const AccountFilter filter{false, s + 1};
        const Notes notes = notesFor(filter);
        if (hasEvents(notes)) {
          heading({Heading::Kind::IP, id, text(setting, "Number"), true});
          groups(filter, true, notes);
        }
      }
      continued_ = {};
    }
  }

  Record root_;
  const DialerReportPanel& panel_;
  CorrelationSet used_;
  std::vector<Line> lines_;
  Heading continued_;
};

}  // namespace

QString IPAccountString(const QString& ipAccount) {
  if (ipAccount.isEmpty()) return {};
  // Text that is no integer reads as 0 and gives "None"; bits above 7 are not looked at, so 256
  // gives "None" too. For 160, bits 7 and 5 are set and 8 - bit gives "1,3,".
  const int byte = ipAccount.trimmed().toInt();
  QString list;
  for (int bit = 7; bit >= 0; --bit)
    if (byte & (1 << bit)) list += QString::number(8 - bit) + QLatin1Char(',');
  return list.isEmpty() ? QStringLiteral("None") : list;
}

std::vector<DialerReportLine> BuildDialerReportLines(const Dataset& panelRows,
                                                     const DialerReportPanel& panel) {
  // The Builder's constructor reads record 0, so an empty dataset has to be turned away here.
  if (panelRows.recordCount() == 0) return {};
  return Builder(panelRows, panel).build();
}
