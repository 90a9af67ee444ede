#pragma once

#include <QObject>
#include <vector>

#include "foundation/quenbyerror.h"
#include "model/properties/recordingowner.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/vexopanelowner.h"

// A panel object answering as the addressable panel does: its settings object, 200
// correlation group objects of which 199 are the user's (the last is hidden), two user keys
// and its loops. The writes of
// the groups, keys and loops reach one document each, under "<number>.<name>"; reads answer
// the stored text of the plain name, so a test sets a value for every item at once.
class FakeVexoPanel : public QObject, public TVexoPanelOwner {
 public:
  explicit FakeVexoPanel(int groups = 200, int loops = 4) {
    for (int number = 1; number <= groups; ++number) {
      auto* group = new TPropVexoCorrelation(this);
      group->Correlation_Num = number;
      relayNumbered(group, number, groupDocument);
      correlations.push_back(group);
    }
    for (int number = 1; number <= 2; ++number) {
      auto* key = new TPropUserKey(this);
      key->UserKeyNumber = static_cast<quint8>(number);
      relayNumbered(key, number, userKeyDocument);
      userKeys.push_back(key);
    }
    panel = new TPropVexoPanel(this);
    panel->ConnectOwner(this);
    for (int number = 1; number <= loops; ++number) {
      auto* loop = new TPropVexoLoop(this);
      loop->LoopNum = number;
      relayNumbered(loop, number, loopDocument);
      this->loops.push_back(loop);
    }
  }
  QString GetProperty(TPropBase* sender, const QString& name) override {
    return panelDocument.GetProperty(sender, name);
  }
  bool SetProperty(TPropBase* sender, const QString& name, const QString& value) override {
    return panelDocument.SetProperty(sender, name, value);
  }
  // The user's groups: every group but the hidden last one.
  int GetNumCorrelation() override { return static_cast<int>(correlations.size()) - 1; }
  TPropVexoCorrelation* GetCorrelation(int index) override {
    return correlations.at(static_cast<size_t>(index));
  }
  int GetNumUserKey() override { return static_cast<int>(userKeys.size()); }
  TPropUserKey* GetUserKey(int index) override { return userKeys.at(static_cast<size_t>(index)); }
  TPropVexoLoop* GetPropLoop(int loop) override {
    if (loop < 1 || loop > static_cast<int>(loops.size()))
      throw QuenbyError(QStringLiteral("List index out of bounds (%1)").arg(loop - 1));
    return loops[static_cast<size_t>(loop - 1)];
  }

  TPropVexoPanel* PropPanel() override { return panel; }

  TPropVexoPanel* panel;  // relays to panelDocument
  std::vector<TPropVexoCorrelation*> correlations;
  std::vector<TPropUserKey*> userKeys;
  std::vector<TPropVexoLoop*> loops;
  RecordingOwner panelDocument;
  RecordingOwner groupDocument;
  RecordingOwner userKeyDocument;
  RecordingOwner loopDocument;

 private:
  static void relayNumbered(TPropBase* item, int number, RecordingOwner& document) {
    item->OnGetProperty = [&document, item](TPropBase*, const QString& name) {
      return document.GetProperty(item, name);
    };
    item->OnSetProperty = [&document, number](TPropBase* sender, const QString& name,
                                              const QString& value) {
      return document.SetProperty(sender, QString::number(number) + '.' + name, value);
    };
  }
};
