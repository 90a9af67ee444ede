/*
 * Writes each built-in catalogue table to the path that the file list gives for it, so that tests
 * can load a full set of tables from disk.
 */
#pragma once

#include <QFile>
#include <utility>

#include "documents/catalogue/catalogue.h"
#include "foundation/files/vexofiles.h"

// Writes the built-in catalogue tables into the data folder; false when one cannot be written.
inline bool WriteCatalogueTables() {
  using namespace cataloguedoc;
  const TVexoFiles& files = VexoFiles();
  const std::pair<QString, QString (*)()> tables[] = {
      {files.ModelsFile(), DefaultModelsDocument},
      {files.ModelsFileSefti(), DefaultModelsSeftiDocument},
      {files.ModelAddressFile(), DefaultModelAddressDocument},
      {files.DeviceTypesFile(), DefaultDeviceTypesDocument},
      {files.DevTypeListsFile(), DefaultDevTypeListsDocument},
      {files.ModelPropertiesFile(), DefaultModelPropertiesDocument},
      {files.PropertyListsFile(), DefaultPropertyListsDocument},
      {files.PropertyTypesFile(), DefaultPropertyTypesDocument},
      {files.PropertyValuesFile(), DefaultPropertyValuesDocument},
  };
  // Each row pairs a path with a function, so a document's text is made only when its turn comes.
  // Opening for writing replaces an existing file, and the first failure ends the loop with the
  // earlier tables already written.
  for (const auto& [path, text] : tables) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text().toLatin1()) < 0) return false;
  }
  return true;
}
