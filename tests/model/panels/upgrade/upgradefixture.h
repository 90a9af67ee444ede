/*
 * Compares XML documents by content and gives tests a panel folder whose whole state can be
 * captured. documentDifference parses two byte arrays and hands their root elements to
 * firstDifference, which walks both trees together and returns the path of the first mismatch, or
 * an empty text. PanelFiles writes and reads files named "Panel1" plus an extension. Its snapshot
 * can be taken before and after an operation to see which files changed.
 */
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>

#include "common/recordingprompt.h"
#include "foundation/common/displaymsg.h"
#include "model/panels/panelfakes.h"

// The upgrade's test documents, in tests/fixtures/upgrade.
inline QByteArray upgradeFixture(const QString& name) {
  QFile file(QStringLiteral(QUENBY_FIXTURES "/upgrade/") + name);
  // A file that does not open fails the test here but does not stop it; the caller then gets an
  // empty array.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
  return file.readAll();
}

// Where two documents first differ: element tags and order, each element's attributes
// (in any order) and their values. Empty when they are alike.
inline QString firstDifference(pugi::xml_node a, pugi::xml_node b, const QString& path = {}) {
  // The path grows with each level, so a difference in the first child B of root A is reported
  // under "/A[0]/B".
  const QString here = path + u'/' + QString::fromUtf8(a.name());
  if (QByteArray(a.name()) != QByteArray(b.name()))
    return here + QStringLiteral(": element %1 instead").arg(QString::fromUtf8(b.name()));
  // Sorted maps make the order of attributes irrelevant and the first reported difference the same
  // on each run.
  std::map<QByteArray, QByteArray> attrsA, attrsB;
  for (const pugi::xml_attribute x : a.attributes()) attrsA[x.name()] = x.value();
  for (const pugi::xml_attribute x : b.attributes()) attrsB[x.name()] = x.value();
  for (const auto& [name, value] : attrsA) {
    const auto other = attrsB.find(name);
    if (other == attrsB.end()) return here + QStringLiteral(" @%1 missing").arg(name);
    if (other->second != value) {
      // The message gives the value found in b first and the one expected from a second.
      return here + QStringLiteral(" @%1 is \"%2\", not \"%3\"")
                        .arg(name, QString::fromUtf8(other->second), QString::fromUtf8(value));
    }
  }
  // Values were compared above, so this pass looks only for names that a lacks.
  for (const auto& [name, value] : attrsB)
    if (!attrsA.count(name)) return here + QStringLiteral(" @%1 unexpected").arg(name);
  pugi::xml_node x = a.first_child(), y = b.first_child();
  // Runs until both lists are used up, so a longer list on either side is noticed: a child only in
  // a is "missing", one only in b is "extra".
  for (int i = 0; x || y; x = x.next_sibling(), y = y.next_sibling(), ++i) {
    if (!x || !y) return here + QStringLiteral(": child %1 %2").arg(i).arg(x ? "missing" : "extra");
    const QString difference = firstDifference(x, y, here + QStringLiteral("[%1]").arg(i));
    if (!difference.isEmpty()) return difference;
  }
  return {};
}

inline QString documentDifference(const QByteArray& expected, const QByteArray& actual) {
  pugi::xml_document a, b;
  // Unreadable input gets a text of its own, so two broken documents never count as alike.
  if (!a.load_buffer(expected.constData(), expected.size())) return QStringLiteral("bad expected");
  if (!b.load_buffer(actual.constData(), actual.size())) return QStringLiteral("bad result");
  return firstDifference(a.document_element(), b.document_element());
}

// A project folder with the panel "Panel1", a prompt that records, and the notice flag
// cleared.
class PanelFiles : public ::testing::Test {
 protected:
  // The flag outlives the fixture, so it is cleared on both sides of a test and cannot leak into
  // the next one.
  PanelFiles() { DisplayMsg().SetShowVerifiedDeviceInfo(false); }
  ~PanelFiles() override { DisplayMsg().SetShowVerifiedDeviceInfo(false); }

  // The project version folder with its closing "/".
  QString dir() const { return QFileInfo(folder.path("Panel1.XML")).absolutePath() + u'/'; }
  QString file(const QString& extension) const { return folder.path("Panel1" + extension); }
  // Writes the same bytes under each extension. The extension carries its own dot, as in ".XML".
  void place(const QByteArray& bytes, std::initializer_list<const char*> extensions) {
    for (const char* extension : extensions) folder.write("Panel1" + QString(extension), bytes);
  }
  QByteArray read(const QString& extension) const { return folder.read("Panel1" + extension); }
  // Every entry of the folder, hidden ones and those of subfolders too, with its bytes.
  std::map<QString, QByteArray> snapshot() const {
    std::map<QString, QByteArray> entries;
    QDirIterator it(dir(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      // A folder cannot be opened for reading and gets a marker in place of bytes, so even an
      // empty subfolder counts in a comparison.
      entries[QDir(dir()).relativeFilePath(path)] =
          file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
    }
    return entries;
  }

  ProjectFolder folder;
  PromptRecorder prompts;
};
