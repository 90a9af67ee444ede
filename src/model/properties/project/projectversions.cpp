/*
 * Finds projects and their versions as folders on disk, converts change notes to and from their
 * stored form, and writes a project as a new version. Nothing is cached: each listing reads the
 * disk again, and staging folders are left out of it. WriteNewVersion builds the version in a
 * staging folder and moves it into place as its last step on disk, so an incomplete copy does not
 * appear under the final name. It returns an empty string on success and otherwise the reason to
 * show.
 */
#include "model/properties/project/projectversions.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "documents/project/project.h"
#include "foundation/files/folders.h"
#include "foundation/files/stagedfolder.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/properties/project/propproject.h"
#include "model/properties/users/users.h"

namespace projectversions {

namespace {

// The character references for carriage return and line feed, kept as literal text. Encoding and
// decoding share this constant and must stay in step.
const QString kStoredBreak = QStringLiteral("&#13;&#10;");

QStringList sortedFolders(const QString& path) {
  QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  names.removeIf(stagedfolder::IsStagingName);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  return names;
}

}  // namespace

QStringList VersionFolders(const QString& projectName) {
  // Names such as ".." or ones with a separator are turned away before they become part of a path.
  if (!IsPlainFolderName(projectName)) return {};
  return sortedFolders(VexoFiles().ProjectPath(projectName));
}

QStringList ProjectFolders() { return sortedFolders(VexoFiles().ProjectsDir()); }

bool IsVersionName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[0-9]{2}_[0-9]{2}_[0-9]{2}$"));
  return pattern.match(name).hasMatch();
}

// Fixed-width, zero-padded names sort as text in numeric order: "01_09_00" comes before
// "01_10_00", so the walk from the end meets "01_10_00" first. Folders with other names are
// skipped, and without a match the result is empty.
QString LatestVersion(const QString& projectName) {
  const QStringList folders = VersionFolders(projectName);
  for (auto it = folders.crbegin(); it != folders.crend(); ++it)
    if (IsVersionName(*it)) return *it;
  return {};
}

QDateTime VersionDate(const QString& projectName, const QString& version) {
  const QFileInfo file(VexoFiles().ProjFileName(projectName, version));
  // A missing file gives a null date, which callers can tell apart with isNull.
  return file.isFile() ? file.lastModified() : QDateTime();
}

QString EncodeChangeNotes(const QString& notes) {
  QString text = notes;
  // Pairs go first; otherwise the next step would make two breaks of one. "a\r\nb\rc" becomes
  // "a\nb\nc" here, and then each "\n" becomes one stored break.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text.replace(u'\n', kStoredBreak);
}

QString DecodeChangeNotes(const QString& stored) {
  QString text = stored;
  // Every stored break comes back as "\r\n", even if the note was entered with a bare "\n".
  return text.replace(kStoredBreak, QStringLiteral("\r\n"));
}

bool ReadChangeNotes(const QString& projectName, const QString& version, QString& notes,
                     QString& error) {
  // Notes are empty after a failed read, and error is written only on failure.
  notes.clear();
  try {
    const projectdoc::TXMLProjectType project =
        projectdoc::LoadProject(VexoFiles().ProjFileName(projectName, version));
    notes = DecodeChangeNotes(project.Get_Changes());
    return true;
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
    return false;
  }
}

// The search starts from the folders on disk, so an assigned project without a folder is not
// returned.
QStringList AssignedProjects(TUsers& users, int userId) {
  QStringList assigned;
  for (const QString& name : ProjectFolders())
    if (users.IsProjAssignedToUser(userId, name)) assigned << name;
  return assigned;
}

QString WriteNewVersion(TPropProject& project, const QString& name, const QString& version,
                        const QString& notes) {
  if (!IsPlainFolderName(name) || !IsPlainFolderName(version))
    return TranslateString(QStringLiteral("Invalid project name: %1")).arg(name);
  // What a killed Save As or import left goes first; it is never taken for a version.
  stagedfolder::RemoveStagingLeftovers(VexoFiles().ProjectsDir());
  const QString projectFolder = VexoFiles().ProjectPath(name);
  const QString versionFolder = VexoFiles().ProjectVersionPath(name, version);
  if (QFileInfo::exists(versionFolder))
    return TranslateString(
        QStringLiteral("Version already exists, please choose another version number"));
  // A new project is staged whole, so that no empty project is left by a failure.
  const bool newProject = !QFileInfo::exists(projectFolder);
  // For an existing project only the version folder is moved into place, which leaves its other
  // versions alone. For a new one the staging folder stands for the project folder and holds the
  // version as a subfolder.
  const QString destination = newProject ? projectFolder : versionFolder;
  QString staging;
  if (QString reason = stagedfolder::PrepareStagingFolder(destination, staging); !reason.isEmpty())
    return reason;
  const QString staged = newProject ? staging + u'/' + version + u'/' : staging + u'/';
  // Once the staging folder exists, every error return goes through this, so that the folder is
  // removed.
  const auto fail = [&staging](const QString& reason) {
    DeleteFolderTree(staging);
    return reason;
  };
  QStringList failures;
  // The copy reads from the project's current folder and so must come before setFolder below.
  if (!CopyFolderFiles(project.Folder(), staged, &failures))
    return fail(TranslateString(QStringLiteral("Cannot copy the project's files:")) +
                QStringLiteral("\n") + failures.join(u'\n'));
  // The project object names the new version only while its document is written there.
  const QString oldFolder = project.Folder(), oldName = project.Project_Name(),
                oldVersion = project.Version(), oldChanges = project.Changes();
  project.setFolder(versionFolder);
  project.setProject_Name(name);
  project.setVersion(version);
  project.setChanges(notes);
  const bool saved = project.SaveProjectAs(staged + QStringLiteral("Project.XML"));
  // The old values return before the result is checked, so a failed save also leaves the object on
  // its old version.
  project.setFolder(oldFolder);
  project.setProject_Name(oldName);
  project.setVersion(oldVersion);
  project.setChanges(oldChanges);
  if (!saved) return fail(TranslateString(QStringLiteral("Cannot save project")));
  if (QString reason = stagedfolder::PutInPlace(staging, destination); !reason.isEmpty())
    return fail(reason);
  // Only the folder moves on to the new version, and only after it is in place; name, version and
  // notes keep the values restored above.
  project.setFolder(versionFolder);
  return {};
}

// The null character is refused along with blanks, dot names and both kinds of slash. The name is
// trimmed only for the blank test, so outer spaces are accepted.
bool IsPlainFolderName(const QString& name) {
  return !name.trimmed().isEmpty() && name != QLatin1String(".") &&
         name != QLatin1String("..") && !name.contains(u'/') && !name.contains(u'\\') &&
         !name.contains(QChar());
}

// Returns the spelling found on disk, which matters where the file system is case-sensitive. If
// several entries differ only in case, the first one listed wins.
QString EntryIgnoringCase(const QString& folder, const QString& name) {
  const QStringList entries =
      QDir(folder).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  return {};
}

}  // namespace projectversions
