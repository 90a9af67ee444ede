// The help file says what the program does: its statements are checked against the tables the
// program works from (the rights of the user types, the Reports menu, the validation's
// findings, the nodes of the project tree), so that a page cannot drift from the program.
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <optional>
#include <tuple>

#include "foundation/files/vexofiles.h"
#include "model/panels/vexo/validateproject.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/help/helptopics.h"
#include "model/properties/propbase.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "ui/shell/addpaneltypes.h"
#include "ui/shell/shipped/shippedfiles.h"
#include "ui/shell/users/usertypes.h"
#include "ui/widgets/helppages.h"
#include "ui/widgets/helpwindow.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/widgets/rights.h"
#include "ui/widgets/webhelpform.h"

namespace {

// The HTML of an installed page of the help file ("Help_topics/Task_Write.HTM").
QString helpPage(const QString& page) {
  QFile file(HelpPageFile(HelpFileAddress(page)));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
  return QString::fromLatin1(file.readAll());
}

QString plain(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText().simplified();
}

// The rows of the page's table of that id, each row's cells as plain text.
std::vector<QStringList> tableRows(const QString& html, const QString& id) {
  const QRegularExpression table("<table id=\"" + id + "\">(.*?)</table>",
                                 QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression row("<tr>(.*?)</tr>", QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpression cell("<t[hd]>(.*?)</t[hd]>", QRegularExpression::DotMatchesEverythingOption);
  std::vector<QStringList> rows;
  const QRegularExpressionMatch found = table.match(html);
  for (auto r = row.globalMatch(found.captured(1)); r.hasNext();) {
    QStringList cells;
    for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();)
      cells << plain(c.next().captured(1));
    rows.push_back(cells);
  }
  return rows;
}

// A project with an addressable and a Brell panel, in a shown main window.
struct FactsProject {
  FactsProject() : shell(TChannel::Vexo_Tarn) {
    shell.show();
    shell.newProject("Facts");
    shell.addPanel("VEXO", TPanelType::Tarn1000);
    shell.addPanel("BRELL", TPanelType::Brell502);
  }
  ShellProject shell;
};

}  // namespace

// The user manager's page has a table of what each of the five user types may do: its
// columns are the types as the user manager names them, its rows every right of the program,
// each Yes where the rights table grants it.
TEST(HelpFacts, TheUserManagerPageGrantsWhatTheRightsTableGrants) {
  FactsProject project;
  const std::vector<QStringList> rows =
      tableRows(helpPage("Help_topics/About_the_User_Manager.htm"), "rights");
  constexpr int kRights = int(TRight::RevealPasswords) + 1;
  ASSERT_EQ(int(rows.size()), kRights + 1);
  QStringList types;
  for (int type = 0; type < kUserTypeCount; ++type) types << UserTypeCaption(type);
  EXPECT_EQ(rows[0].mid(1), types);
  for (int right = 0; right < kRights; ++right) {
    const QStringList& row = rows[size_t(right) + 1];
    SCOPED_TRACE(row.value(0).toStdString());
    ASSERT_EQ(row.size(), kUserTypeCount + 1);
    for (int type = 0; type < kUserTypeCount; ++type)
      EXPECT_EQ(row[type + 1], HasRight(TAuthority(type), TRight(right)) ? "Yes" : "No")
          << types[type].toStdString();
  }
}

// The reports page names every report of the Reports, Panel menu of an addressable and of a
// conventional panel, as the menu does; every one of them is enabled as soon as the panel
// shows, before any read, and the page says so and calls none of them disabled.
TEST(HelpFacts, TheReportsPageNamesEachReportOfTheMenuEnabledBeforeAnyRead) {
  FactsProject project;
  const QString text = plain(helpPage("Help_topics/Task_Reports.HTM"));
  EXPECT_FALSE(text.contains("disabled", Qt::CaseInsensitive)) << text.toStdString();
  EXPECT_TRUE(text.contains("enabled as soon as a panel is shown")) << text.toStdString();
  int reports = 0;
  for (const char* panel : {"VEXO", "BRELL"}) {
    SCOPED_TRACE(panel);
    project.shell.tree().setCurrentItem(project.shell.node(panel));
    QCoreApplication::processEvents();
    QAction* menu = project.shell.window().Item("mnuReportPanel");
    ASSERT_TRUE(menu && menu->menu());
    EXPECT_TRUE(menu->isEnabled());
    for (QAction* item : menu->menu()->actions()) {
      if (!item->isVisible() || item->isSeparator()) continue;
      ++reports;
      const QString name = item->text().remove('&');
      EXPECT_TRUE(item->isEnabled()) << name.toStdString();
      EXPECT_TRUE(text.contains(name)) << name.toStdString();
    }
  }
  EXPECT_GE(reports, 10);
}

// The writing page lists the findings of the validation as the validation words them, every
// one of them and no other, under the event notification modes as the panel names them.
TEST(HelpFacts, TheWritingPageListsTheFindingsTheValidationMakes) {
  FactsProject project;
  project.shell.tree().setCurrentItem(project.shell.node("VEXO"));
  auto* panel = dynamic_cast<TVexoPanel*>(project.shell.window().Panel());
  ASSERT_TRUE(panel);
  const std::vector<QStringList> rows = tableRows(helpPage("Help_topics/Task_Write.HTM"), "checks");
  ASSERT_GE(rows.size(), 2u);
  QStringList modes;
  for (const char* mode : {"enZone", "enZoneDevice", "enDevice"})
    modes << panel->PropPanel()->DisplayValue("Event_Notification", mode).trimmed();
  EXPECT_EQ(rows[0].mid(1), modes);

  const QRegularExpression quoted("\"([^\"]+)\"");
  QStringList listed;
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].size(), modes.size() + 1) << rows[i].join(" | ").toStdString();
    for (auto it = quoted.globalMatch(rows[i].value(0)); it.hasNext();) listed << it.next().captured(1);
  }
  QStringList findings;
  for (int type = 0;; ++type) {
    const QString text = TValidateProject::Description(type, QString()).simplified();
    if (text == TValidateProject::Description(-1, QString())) break;
    findings << text;
  }
  ASSERT_GE(findings.size(), 9);
  listed.sort();
  findings.sort();
  EXPECT_EQ(listed.join('\n').toStdString(), findings.join('\n').toStdString());
}

// The warning and the error before a write with releasing modules send the reader to the
// "Releasing Modules" topics: the contents list that topic, and it says what the two findings
// are and what to do.
TEST(HelpFacts, TheReleasingModulesTopicTheWriteBoxesNameIsInTheContents) {
  FactsProject project;
  const QRegularExpression link("<a href=\"([^\"]+)\">Releasing Modules</a>");
  const QRegularExpressionMatch found = link.match(helpPage("index.HTM"));
  ASSERT_TRUE(found.hasMatch());
  const QString page = plain(helpPage(found.captured(1)));
  EXPECT_TRUE(page.startsWith("Releasing Modules")) << page.toStdString();
  for (const char* finding : {"is NOT in any correlations", "with Reset-Restore setting",
                              "Write to the panel again"})
    EXPECT_TRUE(page.contains(QLatin1String(finding))) << finding;
}

// A page that tells the reader to select something in the project tree names a node the tree
// has (or a kind of node: a region, a site, a panel).
TEST(HelpFacts, WhatAPageSaysToSelectInTheTreeIsThere) {
  FactsProject project;
  QSet<QString> nodes = {"project", "region", "site", "panel"};
  QList<QTreeWidgetItem*> pending = {project.shell.root()};
  while (!pending.isEmpty()) {
    QTreeWidgetItem* node = pending.takeFirst();
    nodes.insert(node->text(0).toLower());
    for (int i = 0; i < node->childCount(); ++i) pending << node->child(i);
  }
  const QRegularExpression select(
      "\\bselect (?:a |an |the )?([\\w ]+?) (?:node )?in the (?:project )?tree",
      QRegularExpression::CaseInsensitiveOption);
  int told = 0;
  QStringList missing;
  for (const QString& relative : ShippedFiles()) {
    if (!relative.contains("Help_topics/") || !relative.endsWith(".HTM", Qt::CaseInsensitive))
      continue;
    QFile file(VexoFiles().AppPath() + relative);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    const QString text = plain(QString::fromLatin1(file.readAll()));
    for (auto it = select.globalMatch(text); it.hasNext();) {
      const QString named = it.next().captured(1).toLower();
      ++told;
      if (!nodes.contains(named)) missing << relative + ": " + named;
    }
  }
  EXPECT_GE(told, 2);
  EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

// The page each row of a device's inspector opens introduces the kind of device shown, or
// speaks of devices: a module's rows never open the detector's page, nor a detector's rows the
// module's.
TEST(HelpFacts, EveryRowOfADeviceOpensAPageOfItsKindOfDevice) {
  FactsProject project;
  project.shell.tree().setCurrentItem(project.shell.node("VEXO"));
  auto* panel = dynamic_cast<TVexoPanel*>(project.shell.window().Panel());
  ASSERT_TRUE(panel);
  ASSERT_NE(panel->AddDevice(1, 7, TDeviceModel::Tarn_PD, true, 1), nullptr);
  ASSERT_NE(panel->AddDevice(1, 20, TDeviceModel::Tarn_IDC_1B, true, 1), nullptr);
  TFormObjectInspector& inspector = *project.shell.window().ObjectInspector();
  TFormWebHelp& pane = *inspector.FormWebHelp;
  const QRegularExpression object("<p class=\"object\">(.*?)</p>");
  for (const auto& [address, kind, other] : {std::tuple{7, "Detector", "Module"},
                                             std::tuple{20, "Module", "Detector"}}) {
    SCOPED_TRACE(kind);
    inspector.setProp(panel->GetDeviceByAddr(1, address));
    int rows = 0;
    for (int row = 0; row < inspector.PropCount(); ++row) {
      inspector.setRow(row);
      QFile page(pane.ShownFile());
      if (!page.open(QIODevice::ReadOnly)) continue;
      const QRegularExpressionMatch said = object.match(QString::fromLatin1(page.readAll()));
      if (!said.hasMatch()) continue;
      ++rows;
      const QString introduced = plain(said.captured(1));
      EXPECT_FALSE(introduced.startsWith(QLatin1String(other)))
          << inspector.GetPropName(row).toStdString() << ": " << introduced.toStdString();
    }
    EXPECT_GE(rows, 8);
  }
}

// The page of a coder row (a device's or a zone's "3-0-0-0") gives the limits of each of its
// four numbers, which the inspector's four fields hold, not those of one field as the row's.
TEST(HelpFacts, ACoderRowsPageGivesTheLimitsOfEachOfItsNumbers) {
  FactsProject project;
  int pages = 0;
  for (const TPropHelpTopic& topic : PropertyHelpTopics()) {
    const std::unique_ptr<TPropBase> object = MakeTopicObject(topic);
    if (!object || object->BaseType(topic.propName) != TBaseType::btCoder ||
        !object->CheckMinMax(topic.propName))
      continue;
    SCOPED_TRACE(topic.page.toStdString());
    QFile file(HelpPageFile(QStringLiteral("its:") + VexoFiles().EmbbedTopic() + topic.page));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = plain(QString::fromLatin1(file.readAll()));
    ++pages;
    EXPECT_TRUE(text.contains(QString("Range each of the four numbers: from %1 to %2")
                                  .arg(object->MinValue(topic.propName))
                                  .arg(object->MaxValue(topic.propName))))
        << text.toStdString();
    EXPECT_FALSE(text.contains("characters")) << text.toStdString();
  }
  EXPECT_GE(pages, 1);
}

namespace {

// The lines of the page a help browser shows, as the reader sees them.
QStringList shownLines(const QTextBrowser& browser) {
  QStringList lines;
  for (const QString& line : browser.toPlainText().split(u'\n')) lines << line.simplified();
  return lines;
}

// The page's values: the lines between "Values" and the way back to the index.
QStringList listedValues(const QStringList& lines) {
  const qsizetype from = lines.indexOf(QStringLiteral("Values"));
  if (from < 0) return {};
  const qsizetype to = lines.indexOf(QStringLiteral("About the help beside the inspector"), from);
  return lines.mid(from + 1, to - from - 1);
}

// The model a page's object line names ("Detector - Model: PHCD"): what follows "Model: ",
// split at " or "; empty for no such line.
QStringList namedModels(const QStringList& lines) {
  const QString mark = QString(QChar(0x2014)) + QStringLiteral(" Model: ");
  for (const QString& line : lines)
    if (const qsizetype at = line.indexOf(mark); at >= 0)
      return line.mid(at + mark.size()).split(QStringLiteral(" or "));
  return {};
}

}  // namespace

// Every addressable program of the channel table shows the pages of models as its own window
// does. On a panel of each model the program adds, the Model and Device Type rows of a device
// of every model the panel takes open a page that names the model as the inspector shows it,
// and a Model page lists only the models the program's panels take, in the inspector's words
// (no model of the other series, no PHCOS where the program shows PHCD). The panel's Model row
// lists only the panels the program adds. The help window shows the same pages the same way.
TEST(HelpFacts, AModelsPagesShowWhatTheProgramsWindowOffers) {
  int channels = 0;
  for (const QString& channelName : enumType<TChannel>().names()) {
    const TChannel channel = strToEnum<TChannel>(channelName, TChannel{});
    if (!isAddressableChannel(channel)) continue;
    SCOPED_TRACE(channelName.toStdString());
    ++channels;
    ShellProject shell(channel);
    shell.show();
    shell.newProject("Lab");
    QStringList panelModels;
    for (int tag = 9; tag <= 11; ++tag)
      if (const std::optional<TPanelType> type = AddPanelTypeOf(tag, channel)) {
        panelModels << enumToStr(*type);
        shell.addPanel(enumToStr(*type), *type);
      }
    ASSERT_FALSE(panelModels.isEmpty());
    TFormObjectInspector& inspector = *shell.window().ObjectInspector();
    TFormWebHelp& pane = *inspector.FormWebHelp;
    const auto shownPage = [&](const QString& row) {
      const int at = InspectorRow(inspector, row);
      if (at < 0) return QStringList();
      inspector.setRow(at);
      return shownLines(*pane.findChild<QTextBrowser*>(QStringLiteral("wbHelp")));
    };
    // The device models the program's panels take, as its inspector names them.
    QStringList offered;
    for (const QString& panelName : panelModels) {
      shell.tree().setCurrentItem(shell.node(panelName));
      auto* panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
      ASSERT_TRUE(panel);
      for (const QString& model : enumType<TDeviceModel>().names())
        if (TPropDevice* device = panel->AddDevice(
                1, 150, strToEnum<TDeviceModel>(model, TDeviceModel{}), false, 1)) {
          if (const QString shown = device->DisplayValue("Model", model); !offered.contains(shown))
            offered << shown;
          panel->DeleteDevice(1, 150, true);
        }
    }
    EXPECT_GE(offered.size(), 10);
    QStringList wrong, checked;
    for (const QString& panelName : panelModels) {
      shell.tree().setCurrentItem(shell.node(panelName));
      auto* panel = dynamic_cast<TVexoPanel*>(shell.window().Panel());
      for (const QString& value : listedValues(shownPage("Model")))
        if (!panelModels.contains(value)) wrong << panelName + " Model lists " + value;
      // The Number of Loops page gives this model the values its own row offers.
      const QString loopsRow = QStringLiteral("Number_of_Loops");
      TPropVexoPanel& own = *panel->PropPanel();
      if (!own.IsHidden(loopsRow)) {
        QStringList offeredLoops;
        for (const QString& value : enumType<TNumLoop>().names())
          if (!value.isEmpty() && !own.IsEnumHidden(loopsRow, value))
            offeredLoops << own.DisplayValue(loopsRow, value);
        const QString line = panelName + ": " + offeredLoops.join(", ");
        if (!listedValues(shownPage(loopsRow)).contains(line))
          wrong << panelName + " Number of Loops does not list " + line;
      }
      for (const QString& model : enumType<TDeviceModel>().names()) {
        TPropDevice* device =
            panel->AddDevice(1, 150, strToEnum<TDeviceModel>(model, TDeviceModel{}), false, 1);
        if (!device) continue;
        const QString shown = device->DisplayValue("Model", model);
        if (!checked.contains(shown)) {
          checked << shown;
          inspector.setProp(device);
          for (const QString& row : {QStringLiteral("Model"), QStringLiteral("Device_Type")}) {
            const QStringList lines = shownPage(row);
            if (lines.isEmpty()) continue;
            if (const QStringList named = namedModels(lines); !named.contains(shown))
              wrong << shown + " " + row + " names " + named.join(" or ");
            if (row == QLatin1String("Model"))
              for (const QString& value : listedValues(lines))
                if (!offered.contains(value)) wrong << shown + " Model lists " + value;
          }
          inspector.setProp(nullptr);
        }
        panel->DeleteDevice(1, 150, true);
      }
    }
    EXPECT_EQ(checked.size(), offered.size());
    // The help window shows a page of the pane as the pane does.
    const QString address = pane.ShownAddress();
    const QStringList inPane = shownLines(*pane.findChild<QTextBrowser*>(QStringLiteral("wbHelp")));
    THelpWindow& window = THelpWindow::Open(address);
    EXPECT_EQ(shownLines(*window.Browser), inPane);
    window.close();
    wrong.removeDuplicates();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
  }
  EXPECT_GE(channels, 4);
}
