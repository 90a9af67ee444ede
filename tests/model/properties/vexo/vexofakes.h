#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "model/properties/recordingowner.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/vexopanelowner.h"

// A panel object holding correlation groups whose writes reach one document.
class FakeVexoPanel : public QObject, public TVexoPanelOwner {
 public:
  explicit FakeVexoPanel(int groups) {
    for (int number = 1; number <= groups; ++number) {
      auto* group = new TPropVexoCorrelation(this);
      group->Correlation_Num = number;
      group->OnGetProperty = [this, group](TPropBase*, const QString& name) {
        return groupDocument.GetProperty(group, name);
      };
      group->OnSetProperty = [this, number](TPropBase* sender, const QString& name,
                                            const QString& value) {
        return groupDocument.SetProperty(sender, QString::number(number) + '.' + name, value);
      };
      correlations.push_back(group);
    }
  }
  QString GetProperty(TPropBase* sender, const QString& name) override {
    return panelDocument.GetProperty(sender, name);
  }
  bool SetProperty(TPropBase* sender, const QString& name, const QString& value) override {
    return panelDocument.SetProperty(sender, name, value);
  }
  int GetNumCorrelation() override { return static_cast<int>(correlations.size()); }
  TPropVexoCorrelation* GetCorrelation(int index) override {
    return correlations.at(static_cast<size_t>(index));
  }

  std::vector<TPropVexoCorrelation*> correlations;
  RecordingOwner panelDocument;
  RecordingOwner groupDocument;
};
