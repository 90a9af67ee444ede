#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TDiagnosticsPage;

// The Mapping Errors page of the diagnostics window: the mapping errors of each loop as the last
// diagnostic upload brought them, and the explanation of the one selected. A loop's list shows
// only while that loop shows its mapping indicators on the Loop Status page.
class TMappingErrorsPage : public QWidget {
 public:
  explicit TMappingErrorsPage(TDiagnosticsPage& aPage);

  void Refresh_MappingErrors();
  // Shows or hides the list of loop 1 to 4.
  void ShowLoopList(int aLoop, bool aVisible);
  // A click on a list: the selected row's explanation.
  void lvMappingErrorLoop1Click(QTreeWidget* aList);

  QTreeWidget* List(int aLoop) const { return fLists.at(aLoop - 1); }
  QWidget* LoopPanel(int aLoop) const { return fPanels.at(aLoop - 1); }
  QPlainTextEdit* Description() const { return fDescription; }
  QLabel* LastUpdate() const { return fLastUpdate; }

 private:
  TDiagnosticsPage& fPage;
  std::array<QWidget*, 4> fPanels{};
  std::array<QTreeWidget*, 4> fLists{};
  QPlainTextEdit* fDescription = nullptr;
  QLabel* fLastUpdate = nullptr;
};
