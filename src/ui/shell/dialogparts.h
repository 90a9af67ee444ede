#pragma once

// Pieces that the shell's small dialogs lay out alike.

class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QString;
class QWidget;

// A folder as the export dialogs show and join it: ending in "/".
QString FolderWithSlash(const QString& folder);

// OK ("btnOK") and Cancel ("btnCancel") accepting and rejecting the dialog.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

// A push button of the dialog, named, with its translated caption.
QPushButton* DialogButton(QWidget* parent, const char* name, const char* caption);

// The "Status" group of a long operation: a message ("StatusMessage") above a progress bar
// named `barName`.
QGroupBox* StatusGroup(QWidget* parent, const char* barName, QLabel*& message,
                       QProgressBar*& bar);

// The "Export File Data" group of an export: the target folder ("edFilePath") with the button
// `selectName` ("...") that chooses it, and the file name ("lblExportFileName") below.
QGroupBox* ExportFileGroup(QWidget* parent, const char* selectName, QLineEdit*& path,
                           QToolButton*& select, QLabel*& fileName);

// A row of two buttons at the right: `okName` with `okCaption`, the default, accepting the
// dialog, and "&Cancel" ("BitBtnCancel") rejecting it.
QHBoxLayout* AcceptCancelRow(QDialog* dialog, const char* okName, const char* okCaption,
                             QPushButton*& ok, QPushButton*& cancel);
