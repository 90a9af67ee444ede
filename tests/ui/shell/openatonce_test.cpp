// The four objects of an addressable panel read at once on the real main window: they end as
// the same objects opened one after the other would, and what their opens show comes in the
// order the objects always opened.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTreeWidget>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "foundation/common/globals.h"
#include "foundation/files/savestring.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdevice.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/vexo/propvexozone.h"
#include "projectfixture.h"

namespace {

constexpr std::array<const char*, 4> kExtensions = {".XML", ".ACT", ".AMP", ".DIA"};

QString openAtOnceFolder(const QString& project) {
  return VexoFiles().ProjectVersionPath(project, ShellProject::kVersion);
}

struct Placed {
  int loop;
  int address;
  TDeviceModel model;
};

// Adds the devices to the panel file as an edit in the program would, and saves it.
void placeDevices(TPanelType type, const QString& file, const std::vector<Placed>& devices,
                  TCountry marketplace) {
  const std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(type);
  ASSERT_TRUE(panel->OpenPanel(file, true));
  panel->Initialize();
  panel->PropPanel()->setMarketplace(marketplace);
  for (const Placed& device : devices)
    ASSERT_TRUE(panel->AddDevice(device.loop, device.address, device.model, true, 1));
  ASSERT_TRUE(panel->SavePanel());
}

// Every value of every device and zone of the object, named, in order.
QStringList objectValues(TVexoPanel& panel) {
  QStringList values;
  const auto add = [&values](const QString& owner, TPropBase& object) {
    for (const QString& name : object.GetAllPropNames())
      values << owner + '.' + name + '=' + object.GetPropValue(name);
  };
  for (int loop = 1; loop <= panel.NumOfLoop(); ++loop)
    for (int index = 0; index < panel.GetNumDevices(loop); ++index)
      if (TPropDevice* device = panel.GetDevice(loop, index)) add(device->objectName(), *device);
  for (int zone = 1; zone <= panel.NumZones(); ++zone)
    if (TPropVexoZone* object = panel.GetPropZone(zone))
      add(QStringLiteral("Zone%1").arg(zone), *object);
  return values;
}

// The same change on each object, saved; the saved bytes but the time of the save.
QByteArray changedAndSaved(TVexoPanel& panel, const QString& fileName, const QString& mark) {
  for (int loop = 1; loop <= panel.NumOfLoop(); ++loop)
    if (TPropDevice* device = panel.GetNumDevices(loop) ? panel.GetDevice(loop, 0) : nullptr)
      device->setMessage_Line_2(mark);
  panel.GetPropZone(1)->setMessage_Line_1(mark);
  EXPECT_TRUE(panel.SavePanel());
  QFile file(fileName);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromLatin1(file.readAll())
      .replace(QRegularExpression(QStringLiteral("LastModified=\"[^\"]*\"")), QString())
      .toLatin1();
}

}  // namespace

// Four files with devices of their own: what the window opened at once holds what the four
// objects opened one after the other hold (devices, zones, catalogue settings of the
// configured devices) and saves the same bytes after the same change; also when the
// configured panel's marketplace has the catalogue loaded anew before the others' turn.
TEST(OpenAtOnce, TheFourObjectsEndAsOpenedOneAfterAnother) {
  for (const TCountry configuredMarketplace : {TCountry::US, TCountry::Canada}) {
    SCOPED_TRACE(enumToStr(configuredMarketplace).toStdString());
    ShellProject shell(TChannel::Vexo_Tarn);
    TFormZorvik& form = shell.window();
    shell.newProject("Once");
    shell.addPanel("P", TPanelType::Tarn1000);
    const QString folder = openAtOnceFolder("Once");
    SetFourLoopPanel(TPanelType::Tarn1000);
    // Each file its own devices, so that objects given each other's file would show.
    const std::array<std::vector<Placed>, 4> devices = {{
        {{1, 1, TDeviceModel::Tarn_PHD}, {1, 2, TDeviceModel::Tarn_270}, {4, 9, TDeviceModel::Tarn_PD}},
        {{1, 1, TDeviceModel::Tarn_PHD}, {2, 3, TDeviceModel::Tarn_IDC_1B}},
        {{3, 5, TDeviceModel::Tarn_270}, {3, 6, TDeviceModel::Tarn_270}},
        {{2, 8, TDeviceModel::Tarn_PD}},
    }};
    for (size_t i = 0; i < kExtensions.size(); ++i)
      placeDevices(TPanelType::Tarn1000, folder + "P" + kExtensions[i], devices[i],
                   i == 0 ? configuredMarketplace : TCountry::US);
    // The same files elsewhere, for the objects opened one after the other.
    const QString alone = folder + "alone/";
    ASSERT_TRUE(QDir().mkpath(alone));
    for (const QString& name : QDir(folder).entryList({"P.*"}, QDir::Files))
      ASSERT_TRUE(QFile::copy(folder + name, alone + name));
    shell.messages.shown.clear();

    shell.tree().setCurrentItem(shell.node("P"));
    const std::array<TVexoPanel*, 4> opened = {dynamic_cast<TVexoPanel*>(form.Panel()),
                                               form.ActualPanel(), form.ActualMapPanel(),
                                               form.DiagnosticPanel()};
    for (TVexoPanel* object : opened) ASSERT_TRUE(object);
    EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();

    // The catalogue is where the window's open left it, as where it started: the last
    // object's marketplace.
    std::array<std::unique_ptr<TVexoPanel>, 4> one;
    SetFourLoopPanel(TPanelType::Tarn1000);
    for (size_t i = 0; i < kExtensions.size(); ++i) {
      one[i] = CreateVexoPanel(TPanelType::Tarn1000);
      ASSERT_TRUE(one[i]->OpenPanel(alone + "P" + kExtensions[i], true));
      one[i]->Initialize();
      one[i]->SetPanelName("P");
    }
    for (int loop = 1; loop <= one[0]->NumOfLoop(); ++loop)
      for (int index = 0; index < one[0]->GetNumDevices(loop); ++index)
        DefaultDevices->SetProperties(*one[0]->GetDevice(loop, index), false);

    for (size_t i = 0; i < kExtensions.size(); ++i) {
      SCOPED_TRACE(kExtensions[i]);
      // The object and everything it holds live on the window's thread, devices included.
      EXPECT_EQ(opened[i]->thread(), form.thread());
      for (const QObject* child : opened[i]->findChildren<QObject*>())
        EXPECT_EQ(child->thread(), form.thread()) << child->objectName().toStdString();
      for (int loop = 1; loop <= opened[i]->NumOfLoop(); ++loop)
        for (int index = 0; index < opened[i]->GetNumDevices(loop); ++index)
          EXPECT_EQ(opened[i]->GetDevice(loop, index)->thread(), form.thread());
      const QStringList values = objectValues(*opened[i]);
      EXPECT_EQ(values.size(), objectValues(*one[i]).size());
      EXPECT_EQ(values, objectValues(*one[i]));
      EXPECT_EQ(changedAndSaved(*opened[i], folder + "P" + kExtensions[i], "CHANGED"),
                changedAndSaved(*one[i], alone + "P" + kExtensions[i], "CHANGED"));
    }
  }
}

// Unreadable files: each open's own message, then "Cannot open panel: ", file by file in the
// order configured, read, mapped, diagnostic, whichever thread read them.
TEST(OpenAtOnce, UnreadableFilesAreToldInTheOrderOfTheObjects) {
  const struct {
    const char* name;
    std::vector<const char*> unreadable;
  } cases[] = {
      {"read and diagnostic", {".ACT", ".DIA"}},
      {"all but the mapped", {".XML", ".ACT", ".DIA"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShellProject shell(TChannel::Vexo_Tarn);
    TFormZorvik& form = shell.window();
    shell.newProject("Told");
    shell.addPanel("P", TPanelType::Tarn1000);
    const QString folder = openAtOnceFolder("Told");
    // Cut off each at its own place (the version of its start tag still read), so that
    // their messages tell them apart.
    const std::map<QString, double> kept = {{".XML", 0.8}, {".ACT", 0.6}, {".DIA", 0.3}};
    for (const char* ext : c.unreadable) {
      QFile file(folder + "P" + ext);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      file.close();
      ASSERT_TRUE(SaveStringToFile(file.fileName(),
                                   bytes.left(static_cast<qsizetype>(bytes.size() * kept.at(ext)))));
    }
    shell.messages.shown.clear();

    shell.tree().setCurrentItem(shell.node("P"));
    const QStringList shown = shell.messages.shown;
    const bool configured = c.unreadable.front() != QStringLiteral(".XML");
    EXPECT_EQ(form.Panel() != nullptr, configured);
    EXPECT_EQ(form.ActualPanel(), nullptr);
    EXPECT_EQ(form.ActualMapPanel() != nullptr, configured);
    EXPECT_EQ(form.DiagnosticPanel(), nullptr);

    // What the same files tell when opened one after the other.
    shell.messages.shown.clear();
    for (const char* ext : c.unreadable) {
      const std::unique_ptr<TVexoPanel> alone = CreateVexoPanel(TPanelType::Tarn1000);
      EXPECT_FALSE(alone->OpenPanel(folder + "P" + ext, true));
      shell.messages.shown << QStringLiteral("Cannot open panel: ") + folder + "P";
    }
    EXPECT_EQ(shown, shell.messages.shown);
    // Each open told its own failure before the window's message.
    EXPECT_GT(shown.size(), 2 * static_cast<qsizetype>(c.unreadable.size()) - 1)
        << shown.join('\n').toStdString();
  }
}

// Opening another panel frees the four objects built on other threads and builds its own; the
// first panel opened again holds what it held, and closing the project frees all four.
TEST(OpenAtOnce, ReopeningFreesAndBuildsTheObjectsAgain) {
  ShellProject shell(TChannel::Vexo_Tarn);
  TFormZorvik& form = shell.window();
  shell.newProject("Again");
  shell.addPanel("P", TPanelType::Tarn1000);
  shell.addPanel("Q", TPanelType::Tarn1000);
  const QString folder = openAtOnceFolder("Again");
  SetFourLoopPanel(TPanelType::Tarn1000);
  for (size_t i = 0; i < kExtensions.size(); ++i) {
    placeDevices(TPanelType::Tarn1000, folder + "P" + kExtensions[i],
                 {{1, static_cast<int>(i) + 1, TDeviceModel::Tarn_PHD}}, TCountry::US);
    placeDevices(TPanelType::Tarn1000, folder + "Q" + kExtensions[i],
                 {{2, static_cast<int>(i) + 10, TDeviceModel::Tarn_270},
                  {3, 7, TDeviceModel::Tarn_PD}},
                 TCountry::US);
  }
  shell.messages.shown.clear();
  const auto openedValues = [&form] {
    std::array<QStringList, 4> values;
    const std::array<TVexoPanel*, 4> opened = {dynamic_cast<TVexoPanel*>(form.Panel()),
                                               form.ActualPanel(), form.ActualMapPanel(),
                                               form.DiagnosticPanel()};
    for (size_t i = 0; i < opened.size(); ++i) {
      EXPECT_TRUE(opened[i]) << kExtensions[i];
      if (opened[i]) values[i] = objectValues(*opened[i]);
    }
    return values;
  };

  shell.tree().setCurrentItem(shell.node("P"));
  const std::array<QStringList, 4> first = openedValues();
  shell.tree().setCurrentItem(shell.node("Q"));
  const std::array<QStringList, 4> other = openedValues();
  for (size_t i = 0; i < kExtensions.size(); ++i) {
    SCOPED_TRACE(kExtensions[i]);
    // Each object holds its own file's device.
    EXPECT_FALSE(first[i].filter(QStringLiteral("Device_1_%1.").arg(i + 1)).isEmpty())
        << first[i].join('\n').toStdString();
    EXPECT_NE(first[i], other[i]);
  }
  shell.tree().setCurrentItem(shell.node("P"));
  EXPECT_EQ(openedValues(), first);
  EXPECT_TRUE(shell.messages.shown.isEmpty()) << shell.messages.shown.join('\n').toStdString();

  form.CloseProjectView();
  EXPECT_EQ(form.Panel(), nullptr);
  EXPECT_EQ(form.ActualPanel(), nullptr);
  EXPECT_EQ(form.ActualMapPanel(), nullptr);
  EXPECT_EQ(form.DiagnosticPanel(), nullptr);
}
