#pragma once

#include <QString>

// A folder written whole or not at all: it is built in a staging folder beside its
// destination (same parent, so the last step never crosses file systems), every file synced,
// and only then put in place in one rename. A failure or a kill before that rename leaves the
// destination exactly as it was; what a killed run left is a staging folder, which no listing
// shows and RemoveStagingLeftovers takes away.
namespace stagedfolder {

// The staging folder of `destination` (a folder path, with or without a trailing "/"): a
// hidden folder beside it, ".<name>.staging". No project or version can carry such a name.
QString StagingFolderFor(const QString& destination);

// Whether a folder entry is a staging folder (or the old content of a swapped folder).
bool IsStagingName(const QString& name);

// Makes an empty staging folder for `destination`, removing one a killed run left; the reason
// of a failure, or "". A destination where a disk is mounted is refused: it cannot be replaced.
QString PrepareStagingFolder(const QString& destination, QString& staging);

// Puts the synced staging folder in place of `destination`: a destination that does not exist
// is made by one rename, which never replaces a folder that appeared meanwhile; an existing one
// is exchanged with the staging folder in one step and its old content deleted afterwards.
// The folders' entries are synced first. Returns the reason of a failure, or "" on success;
// on failure the destination is as it was.
QString PutInPlace(const QString& staging, const QString& destination);

// Removes the staging folders directly inside `folder` and inside each of its sub-folders
// (the projects folder: staged projects and staged versions). Old content kept aside by a
// swap that was killed half-way goes back where it was when its place is empty. A sub-folder
// that is a link had its staging folders beside where it leads: those are removed too.
void RemoveStagingLeftovers(const QString& folder);

}  // namespace stagedfolder
