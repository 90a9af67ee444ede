#pragma once

// The version folders of a project and the change notes of a version, as the project manager
// and Save As see them: "Projects/<project>/<MM_mm_bb>/Project.XML".

#include <QDateTime>
#include <QString>
#include <QStringList>

class TPropProject;
class TUsers;

namespace projectversions {

// The version a new project starts with.
inline constexpr const char* kFirstVersion = "01_00_00";

// The names of the sub-folders of the project's folder, ascending ignoring letter case; empty
// for a project without a folder. A staging folder left by a killed save is never listed,
// here or in ProjectFolders.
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

// Writes the open project as version `version` of project `name` with the change notes
// `notes` (in their stored form): the files of the open version folder (not the temporaries of
// killed saves) and the project document with that name, version and notes. All or nothing:
// the new version (or, for a name without a project folder, the new project) is built in a
// staging folder beside it, synced, and renamed into place; a failure or a kill leaves the
// projects as they were and the version number free. The project object keeps its name,
// version and notes; its folder becomes the new version's once that is in place, and the
// caller reopens the project document from there. Returns the reason of a failure, or "".
QString WriteNewVersion(TPropProject& project, const QString& name, const QString& version,
                        const QString& notes);

// A name that names one folder directly inside its parent: not empty, not "." or "..", no
// "/" or "\" and no NUL.
bool IsPlainFolderName(const QString& name);

// The existing entry of `folder` named `name` ignoring letter case; empty when none.
QString EntryIgnoringCase(const QString& folder, const QString& name);

}  // namespace projectversions
