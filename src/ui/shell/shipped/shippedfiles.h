#pragma once

#include <QStringList>
#include <cstdint>

// The files the program ships beside its built-in documents: the help set (the help file's
// folder and the embedded pages of the help pane) and the training project with its macros
// and sounds. They are compiled in and written into the data folder at start-up, each file
// when it is missing or older than the program (`stamp`), so a newer program brings its
// pages and a file kept from an unchanged program is left alone.
//
// Returns the files written; throws QuenbyError for the first file that cannot be written.
QStringList WriteShippedFiles(uint32_t stamp);
// The same into `folder` (the data folder, with its trailing "/"); safe on any thread.
QStringList WriteShippedFiles(const QString& folder, uint32_t stamp);

// The shipped files below the data folder, "/"-separated ("EN_US_Vexo_CU/index.HTM").
QStringList ShippedFiles();
