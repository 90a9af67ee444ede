#pragma once

// What tells the two conventional families apart where the difference is a list or a switch:
// the key tables of the groups both documents place alike, the event names, and how the
// family's reports and open failures behave. One row per family, side by side.

#include <QStringList>

#include "model/panels/base/panelbridge.h"
#include "model/panels/base/panelservices.h"

// A family's event names, in event number order (the n-th name is event n's).
struct TConvEventNames {
  QStringList system;
  QStringList idc;
  QStringList nac;
};

struct TConvFamilyTables {
  TBridgeTable panel;
  TBridgeTable lineTiming;  // the document's Dialer line timing
  TBridgeTable dialer;      // the document's Dialer
  TBridgeTable account;     // the document's Dialer accounts
  TBridgeTable nacZone;
  TBridgeTable idcZone;
  TBridgeTable systemEvent;
  TBridgeTable idcEvent;  // IDC events, and the NAC events where they are numbered
  TBridgeTable remoteModule;
  TConvEventNames events;
  ConvReportKind panelReport;
  ConvReportKind diffReport;
  bool panelReportWaits;  // the wait window shows until the report starts
  bool statusReportWaits;
  bool diffReportWaits;
  bool idcNamesInStatus;  // the status file gets the IDC zone names as well as the NAC ones
  bool tellOpenFailure;   // a panel file that cannot be opened is told through the prompt
};

// The Brell family; its attached dialer of the Korr kind has the Korr family's events.
const TConvFamilyTables& BrellFamilyTables();
const TConvFamilyTables& KorrFamilyTables();
