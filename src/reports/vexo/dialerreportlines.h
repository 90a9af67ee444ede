#pragma once

// What the dialer report of an addressable panel prints, worked out before any band: for each
// telco account in use, then for each IP account, the devices, zones, correlation groups and
// system events whose events the panel reports to that account, one line per event with its
// Contact ID code, with the headings, separators, closing lines and disabled notes between
// them. The bands only lay these lines out, so the rules can be tested without a page.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class Dataset;

// The membership byte of an event in the IP accounts, as the report lists it: bit 7 "1,"
// down to bit 0 "8,", "None" when no bit is set, and "" for an empty text.
QString IPAccountString(const QString& ipAccount);

// The account the continuation header of a page names: the one whose heading printed last
// and whose block has not ended.
struct DialerAccountHeading {
  enum class Kind { None, Telco, IP };
  Kind kind = Kind::None;
  QString number;     // "Telco Account" / "IP Account" number
  QString accountId;  // "Account ID:"; blank for an account not in use
  bool showCid = false;
};

struct DialerReportLine {
  enum class Kind {
    Heading,   // an account's heading with the column captions
    Member,    // the thin separator before a device, zone, group or system event
    Event,     // one event
    Closing,   // the closing line of a group run
    Disabled,  // "All Telco Accounts are disabled." / "This IP Account is disabled"
  };
  Kind kind = Kind::Event;
  DialerAccountHeading heading;  // Heading
  // Event lines: the member's texts (first line after its separator only, for devices, zones
  // and system events), the event and its code. Texts marked for translation are translated
  // by the band that prints them.
  QString group, loop, address, message1, message2, event, cid;
  QString disabledText;  // Disabled
  // The continuation header in force when this line starts a page.
  DialerAccountHeading continued;
};

// What the report needs of the panel object besides its document.
struct DialerReportPanel {
  int databaseVersion = 1;  // 1 when the panel's text is no number
  int nacZones = 0;
  // Whether NAC circuit n (1 or 2) is wired class A.
  std::function<bool(int circuit)> nacClassA;
  // The internal-point table in document order: CU_ID, PANEL_ID.
  std::vector<std::pair<int, int>> internalPoints;
};

// The lines of the report of the panel document's rows (one row, read through the panel
// transformation). The rows are not changed.
std::vector<DialerReportLine> BuildDialerReportLines(const Dataset& panelRows,
                                                     const DialerReportPanel& panel);
