#pragma once

// The filter dialogs of the addressable panels' list reports share one frame: a small tool
// window centred on the main window, with the dialog's own controls above and "OK" (the
// default, bold) and "Cancel" below. OK closes it accepted, Cancel (or Escape) rejected.

#include <QDialog>
#include <initializer_list>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QVBoxLayout;
class QWidget;

class TFormBaseFilter : public QDialog {
 public:
  explicit TFormBaseFilter(QWidget* parent = nullptr);

  QPushButton* OkButton() const { return fOkButton; }
  QPushButton* CancelButton() const { return fCancelButton; }

 protected:
  // Where a dialog puts its controls.
  QVBoxLayout* clientLayout() const { return fClient; }
  // Adds a group box of radio buttons with these items (translated), the first selected; the
  // buttons' ids are their positions.
  QGroupBox* addRadioGroup(const char* name, const char* caption,
                           std::initializer_list<const char*> items, QButtonGroup*& buttons);
  // Shows the dialog modally, centred on the active window; true when closed with OK.
  bool runModal();

 private:
  QVBoxLayout* fClient = nullptr;
  QPushButton* fOkButton = nullptr;
  QPushButton* fCancelButton = nullptr;
};
