#pragma once

#include <QString>
#include <QStringList>

// Copies every file of Source (subfolders, pipes, devices and the temporary files of killed
// saves are not copied) into Dest,
// replacing files of the same name only with a complete copy synced to disk; Dest is created
// when missing (one level). False when Source is no folder, Dest cannot be made, or any file
// fails to copy; the other files are copied all the same. Failures, when given, receives a
// line per file that failed: the target, ": " and the reason in the system's words.
// Copies one file as a save replaces a file (SaveFileReplacing): an existing target is
// replaced only by a complete copy that reached the disk, and a link at the target is
// replaced, never written through. Returns the reason of a failure, empty on success.
QString CopyFileReplacing(const QString& Source, const QString& Target);

bool CopyFolderFiles(const QString& Source, const QString& Dest, QStringList* Failures = nullptr);

// Copies the folder with its sub-folders as CopyFolderFiles copies one folder, each copy with
// the time of its original; a link to a folder is made again as a link, staging folders
// (stagedfolder.h) are left out. False when anything failed to copy.
bool CopyFolderTree(const QString& Source, const QString& Dest, QStringList* Failures = nullptr);

// Deletes the folder with all its files and subfolders. A symbolic link inside is removed
// as a link and never followed; a folder given as a symbolic link loses only the link.
// False for an empty name, a name that is no folder, or when anything could not be
// deleted (everything else is deleted all the same).
bool DeleteFolderTree(const QString& Folder);

// Renames the files of a panel in Folder: every file named OldName + "." + one extension
// (letter case ignored) becomes NewName + the same "." and extension. Files of a panel whose
// name merely starts with OldName and a dot ("A.B.XML" when "A" is renamed) are left alone.
// False when any matching file could not be renamed (it keeps its name), and without
// renaming anything when NewName is empty or holds a "/".
bool RenamePanelFiles(const QString& Folder, const QString& OldName, const QString& NewName);

// The "." and extension when FileName is a file of panel PanelName: PanelName (letter case
// ignored), a dot and one extension holding no further dot; "" otherwise.
QString PanelFileExtension(const QString& FileName, const QString& PanelName);

// Deletes every file of panel PanelName in Folder, matched as RenamePanelFiles matches them;
// the name is never read as a pattern. False when any of them could not be deleted.
bool DeletePanelFiles(const QString& Folder, const QString& PanelName);
