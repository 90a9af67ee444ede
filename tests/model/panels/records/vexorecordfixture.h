#pragma once

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "common/temphome.h"
#include "foundation/common/globals.h"
#include "model/panels/vexopanelfixture.h"
#include "model/properties/propbase.h"
#include "model/properties/vexo/propvexopanel.h"

inline QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// Two four-loop panels opened from new documents in a data folder of their own: `panel` to
// build records from and `other` to read them into. The program-wide values the records read
// and write are put back afterwards.
class VexoRecords : public ::testing::Test {
 protected:
  VexoRecords() {
    panel.PropPanel()->setDatabase_Version(QStringLiteral("16"));
    other.PropPanel()->setDatabase_Version(QStringLiteral("16"));
  }
  ~VexoRecords() override {
    CurrentChannel = channel_;
    SeftiSensors = sefti_;
    TestFrequencyDefaulted = defaulted_;
  }

  void atVersion(const char* version) {
    panel.PropPanel()->setDatabase_Version(QLatin1String(version));
    other.PropPanel()->setDatabase_Version(QLatin1String(version));
  }

  // The copy kept under the data folder ("Downloaded/Panel.bin"); empty when there is none.
  QByteArray copy(const QString& relative) const {
    QFile file(home.file(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Each named property of `a` and `b`, as "name=value" lines, for one comparison.
  static QStringList values(TPropBase& object, const QStringList& names) {
    QStringList lines;
    for (const QString& name : names) lines << name + u'=' + object.GetPropValue(name);
    return lines;
  }

 private:
  TChannel channel_ = CurrentChannel;
  bool sefti_ = SeftiSensors;
  bool defaulted_ = TestFrequencyDefaulted;

 protected:
  TempHome home;
  ProjectFolder folder;
  OpenedPanel opened{folder, TPanelType::Olvar4};
  OpenedPanel openedOther{folder, TPanelType::Olvar4, QStringLiteral("Panel2.XML")};
  TVexoPanel& panel = *opened.panel;
  TVexoPanel& other = *openedOther.panel;
};
