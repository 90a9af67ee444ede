#pragma once

#include <QMap>
#include <QStringList>

#include "model/properties/propbase.h"

// An owner that keeps the values by relayed name, as a panel keeps them in its document, and
// records every read and write. A write of the name in failWith loses that attribute and
// fails; every other write answers `answer`.
class RecordingOwner : public TPropOwner {
 public:
  QString GetProperty(TPropBase*, const QString& name) override {
    reads.append(name);
    return stored.value(name);
  }
  bool SetProperty(TPropBase*, const QString& name, const QString& value) override {
    writes.append(name + QLatin1Char('=') + value);
    if (failWith == name) {
      stored.remove(name);  // the attribute is lost: later reads answer ""
      throw QuenbyError(QStringLiteral("Document is read-only"));
    }
    stored[name] = value;
    return answer;
  }

  QMap<QString, QString> stored;
  QStringList reads;
  QStringList writes;
  QString failWith;
  bool answer = true;
};
