#pragma once

// The dialer-events export of an addressable panel: one CSV line per reportable event of its
// saved document (devices loop by loop, system events, zones, correlation groups 1 to 199)
// for a central station's monitoring software, limited to the events that report to the IP
// accounts asked for. The document is read through the panel transformation file of the data
// folder; the panel object is asked for the device types that decide a device's states.

#include <QByteArray>
#include <QString>
#include <memory>

#include "foundation/types.h"

class Dataset;
class TVexoPanel;

class TdmExport {
 public:
  TdmExport();
  ~TdmExport();
  TdmExport(const TdmExport&) = delete;
  TdmExport& operator=(const TdmExport&) = delete;

  // The panel whose devices are looked up (not owned); none: every device row's Active and
  // Active3 events are Trouble.
  void SetVexoPanel(TVexoPanel* panel) { fVexoPanel = panel; }
  TVexoPanel* VexoPanel() const { return fVexoPanel; }
  // The saved panel document the export reads.
  void SetPanelFileName(const QString& fileName) { FPanelName = fileName; }
  const QString& PanelFileName() const { return FPanelName; }

  // Reads the panel document anew and writes the file for the accounts named in IPAccounts
  // (digits 1 to 8, any other character ignored). False when the document cannot be read or
  // the file cannot be written; LastError() tells why.
  bool ExportToCSV(const QString& FileName, const QString& IPAccounts);
  // Writes the file from the document read last. An existing file that cannot be opened for
  // reading and writing (in use, read-only, a folder) is left alone: false, nothing written.
  // The file is replaced whole, never left half written.
  bool SaveAsCSV(const QString& myFileName);
  const QString& LastError() const { return fError; }

  // "," under an English user interface, ";" under any other language.
  static QString FieldSeparator(TLanguage language);
  // The file's bytes for the document read last, with that separator.
  QByteArray CsvBytes(const QString& separator) const;

 private:
  bool fail(const QString& reason);

  QString FPanelName;
  QString FIPAccounts;
  QString fError;
  TVexoPanel* fVexoPanel = nullptr;
  std::unique_ptr<Dataset> dsPanel;
};
