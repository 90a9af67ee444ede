#pragma once

// The version folders of a project and the change notes of a version, as the project manager
// and Save As see them: "Projects/<project>/<MM_mm_bb>/Project.XML".

#include <QDateTime>
#include <QString>
#include <QStringList>

class TUsers;

namespace projectversions {

// The version a new project starts with.
inline constexpr const char* kFirstVersion = "01_00_00";

// The names of the sub-folders of the project's folder, ascending ignoring letter case; empty
// for a project without a folder.
QStringList VersionFolders(const QString& projectName);

// The names of the sub-folders of the projects folder (every project, assigned or not),
// ascending ignoring letter case.
QStringList ProjectFolders();

// Whether a folder name is a version: two digits, "_", two digits, "_", two digits.
bool IsVersionName(const QString& name);

// The newest version of the project: the last folder of VersionFolders that is a version
// (other folders, such as a backup beside the versions, are no versions); empty when none.
QString LatestVersion(const QString& projectName);

// The moment the version's project document was last written; invalid without one.
QDateTime VersionDate(const QString& projectName, const QString& version);

// Change notes as the project document stores them: each line break as the six characters
// "&#13;&#10;" inside the attribute value. Encode takes CR LF, a lone LF or a lone CR as one
// break; Decode gives CR LF for each.
QString EncodeChangeNotes(const QString& notes);
QString DecodeChangeNotes(const QString& stored);

// The change notes of a version, decoded; false with the reason in `error` when its project
// document cannot be read.
bool ReadChangeNotes(const QString& projectName, const QString& version, QString& notes,
                     QString& error);

// The projects of the projects folder assigned to the user with that id, ascending ignoring
// letter case. Every user, an administrator too, sees only his own projects.
QStringList AssignedProjects(TUsers& users, int userId);

// A name that names one folder directly inside its parent: not empty, not "." or "..", no
// "/" or "\" and no NUL.
bool IsPlainFolderName(const QString& name);

// The existing entry of `folder` named `name` ignoring letter case; empty when none.
QString EntryIgnoringCase(const QString& folder, const QString& name);

}  // namespace projectversions
