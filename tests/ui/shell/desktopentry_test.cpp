// The desktop entry the package installs: its actions start the program under its other names,
// one action for each set of panels those names offer, each named by the panels it offers.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "foundation/common/globals.h"
#include "foundation/types.h"
#include "ui/shell/addpaneltypes.h"

namespace {

using Panels = std::set<QString>;

// The panels the program offers under a name (every Add Panel item, tags 3 to 11).
Panels panelsOf(const QString& programName) {
  Panels panels;
  for (int tag = 3; tag <= 11; ++tag)
    if (const auto type = AddPanelTypeOf(tag, ExeNameToChannel(programName)))
      panels.insert(enumToStr(*type));
  return panels;
}

// A family of panels is a panel's name without its size ("Pelm500": "Pelm").
QString familyOf(const QString& panel) { return QString(panel).remove(QRegularExpression("\\d+$")); }

// The keys of each group of the desktop entry, by the group's name.
std::map<QString, std::map<QString, QString>> readEntry(const QString& fileName) {
  QFile file(fileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << fileName.toStdString();
  std::map<QString, std::map<QString, QString>> groups;
  QString group;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
    if (line.startsWith('[') && line.endsWith(']')) {
      group = line.mid(1, line.size() - 2);
    } else if (const qsizetype at = line.indexOf('='); at > 0) {
      groups[group][line.left(at)] = line.mid(at + 1);
    }
  }
  return groups;
}

TEST(DesktopEntry, OneActionForEachSetOfPanelsNamedByThePanels) {
  auto entry = readEntry(QStringLiteral(QUENBY_PACKAGING "/quenby.desktop"));
  const QStringList links = QStringLiteral(QUENBY_CHANNEL_NAMES).split(',', Qt::SkipEmptyParts);
  ASSERT_FALSE(links.isEmpty());
  Panels families;
  for (const QString& name : enumType<TPanelType>().names()) families.insert(familyOf(name));

  const Panels ownPanels = panelsOf(entry["Desktop Entry"]["Exec"]);
  std::map<Panels, QStringList> actionsOf;  // by the panels they start
  for (const QString& action :
       entry["Desktop Entry"]["Actions"].split(';', Qt::SkipEmptyParts)) {
    SCOPED_TRACE(action.toStdString());
    auto& group = entry["Desktop Action " + action];
    const QString exec = group["Exec"];
    EXPECT_TRUE(links.contains(exec)) << exec.toStdString();
    const Panels panels = panelsOf(exec);
    EXPECT_NE(panels, ownPanels) << "the entry itself starts these panels";
    actionsOf[panels] << action;
    // The name names every family of panels the action offers, and no other.
    Panels offered, named;
    for (const QString& panel : panels) offered.insert(familyOf(panel));
    for (const QString& family : families)
      if (group["Name"].contains(QRegularExpression("\\b" + family + "\\b"))) named.insert(family);
    EXPECT_EQ(named, offered) << group["Name"].toStdString();
  }
  for (const auto& [panels, actions] : actionsOf)
    EXPECT_EQ(actions.size(), 1) << actions.join(", ").toStdString() << " start the same panels";
  // Every name the program is installed under is reached from the desktop.
  for (const QString& link : links) {
    const Panels panels = panelsOf(link);
    EXPECT_TRUE(panels == ownPanels || actionsOf.count(panels)) << link.toStdString();
  }
}

}  // namespace
