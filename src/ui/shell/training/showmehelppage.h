#pragma once

#include <QString>
#include <QUrl>

// The Show-Me Help page "ShowMeHelp.HTM" of the training folder: one link per macro file of
// the folder, written over the page each time a macro is there; with no macro file the
// page is left as it was (or missing). Lines end with CR LF, the text is Latin-1.

// The page file of the training folder.
QString ShowMeHelpPageFile(const QString& trainingDir);
// The text a macro file's link shows: its name up to the first ".".
QString MacroLinkText(const QString& fileName);
// Writes the page; false, with the reason, when it cannot be written.
bool WriteShowMeHelpPage(const QString& trainingDir, QString* reason = nullptr);
// The file a followed link names: the path of a file address, else the address itself.
QString LinkedFileName(const QUrl& address);
