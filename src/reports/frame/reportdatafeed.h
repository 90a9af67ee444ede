#pragma once

// A report's data feed: a transformation file that turns one XML document into the rows the
// report prints. Setting the data file closes the rows, reads the document through the
// transformation and opens them again; its errors (a missing or unreadable data or
// transformation file) reach the caller, and the feed stays closed.

#include <QString>
#include <memory>

#include "documents/transforms/dataset.h"

class ReportDataFeed {
 public:
  // `transformFile`: the full name of the transformation file (a VexoFiles() property).
  explicit ReportDataFeed(QString transformFile);

  // Close, transformation file, data file, open.
  void SetDataFile(const QString& fileName);
  void Close() { rows_.reset(); }
  bool Active() const { return rows_ != nullptr; }

  // The rows; a QuenbyError while closed.
  Dataset& rows();
  // The rows, or nullptr while closed: the data source of the report's detail band.
  Dataset* rowsOrNull() { return rows_.get(); }

  const QString& DataFile() const { return dataFile_; }
  const QString& TransformFile() const { return transformFile_; }
  // What the "Panel Name:" header shows: the panel's name, which names its data files (the
  // file's name without its extension: "Lobby" of "Lobby.STA").
  QString PanelNameLabel() const;

 private:
  QString transformFile_;
  QString dataFile_;
  std::unique_ptr<Dataset> rows_;
};
