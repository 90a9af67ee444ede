#pragma once

#include <QString>

#include "foundation/files/vexofiles.h"

// A project version folder that stays as given, for tests of the per-panel file names.
class FixedFolder : public ProjectFolderSource {
 public:
  explicit FixedFolder(QString folder) : folder_(std::move(folder)) {}
  QString Folder() const override { return folder_; }

 private:
  QString folder_;
};
