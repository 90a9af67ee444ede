// The status LEDs of the addressable front page on the real main window: lit from the LED word
// of the selected panel's loop status, by a status the session reads and by the main window
// itself, put out when the session ends, and never lit from a history that could not be read;
// and the panel pictures of each look in the user's language.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <iostream>

#include "comm/session/vexosessionmanager.h"
#include "common/frenchmodule.h"
#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/vexo/propvexopanel.h"
#include "projectfixture.h"
#include "sim/vexosimulator.h"
#include "ui/widgets/aled.h"
#include "wire/linkfakes.h"

namespace {

const QColor kRed(0xFF, 0, 0), kYellow(0xFF, 0xFF, 0), kLime(0, 0xFF, 0),
    kSilver(0xC0, 0xC0, 0xC0);

// Reports a loop status with this LED word for the selected panel, in its layout.
void reportLedWord(quint16 word) {
  QByteArray reply(65, '\0');
  const int at = CurrentPanelHasFourLoops() ? 60 : 47;
  reply[at] = static_cast<char>(word >> 8);
  reply[at + 1] = static_cast<char>(word & 0xFF);
  TPanelStatus::Instance().FromStream(reply);
}

// The status LEDs of a look's page by name.
QMap<QString, TALed*> ledsOf(TFormZorvik& form, const QString& family) {
  QMap<QString, TALed*> leds;
  for (QWidget* widget : form.findChild<QWidget*>("ts" + family + "Panel")->findChildren<QWidget*>())
    if (auto* led = dynamic_cast<TALed*>(widget)) leds[led->objectName()] = led;
  return leds;
}

QString faceOf(const TALed* led) {
  if (!led->Value()) return "out";
  const QColor c = led->TrueColor();
  return c == kRed ? "red" : c == kYellow ? "yellow" : c == kLime ? "lime" : c == kSilver ? "silver"
                                                                                       : c.name();
}

// A window of the channel with a panel of the type "P" selected.
struct ShownPanel {
  ShownPanel(TChannel channel, TPanelType type) : shell(channel) {
    shell.show();
    shell.newProject("Lights");
    shell.addPanel("P", type);
    shell.tree().setCurrentItem(shell.node("P"));
  }
  TFormZorvik& form() { return shell.window(); }
  ShellProject shell;
};

TEST(FrontPageStatus, TheLedWordLightsThePageOfEachLook) {
  const struct {
    TChannel channel;
    TPanelType type;
    const char* family;
    const char* fire;
    int leds;
  } looks[] = {
      {TChannel::Vexo_Mavro, TPanelType::Pelm500, "Mavro", "LEDMavroFireAlarm", 16},
      {TChannel::Vexo_Yorl, TPanelType::Olvar2, "Yorl", "LEDYorlAlarm", 16},
      {TChannel::Vexo_Tarn, TPanelType::Tarn1000, "Tarn", "LEDTarnFireAlarm", 12},
      {TChannel::Vexo_Fennic, TPanelType::Quarn250, "Fennic", "LEDFennicFireAlarm", 12},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.family);
    ShownPanel shown(look.channel, look.type);
    TFormZorvik& form = shown.form();
    const QString family = QLatin1String(look.family);
    // Selecting the panel shows its brand's look.
    auto* page = form.findChild<QTabWidget*>("pcVexo");
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->currentWidget()->objectName(), "ts" + family + "Panel");
    const QMap<QString, TALed*> leds = ledsOf(form, family);
    ASSERT_EQ(leds.size(), look.leds);
    const auto faces = [&] {
      QMap<QString, QString> seen;
      for (auto it = leds.begin(); it != leds.end(); ++it) seen[it.key()] = faceOf(*it);
      return seen;
    };
    // Nothing read yet: the page is dark.
    for (const QString& face : faces()) EXPECT_EQ(face, "out");

    // An all-clear word lights every LED in silver.
    reportLedWord(0);
    form.UpdateVexoFacia();
    for (const QString& face : faces()) EXPECT_EQ(face, "silver");

    // Trouble and fire alarm.
    reportLedWord(0x8080);
    form.UpdateVexoFacia();
    QMap<QString, QString> expected;
    for (const QString& name : leds.keys()) expected[name] = "silver";
    expected["LED" + family + "Trouble"] = "yellow";
    expected[QLatin1String(look.fire)] = "red";
    EXPECT_EQ(faces(), expected);
    const QString shot = QDir::temp().filePath("quenby-frontpage-" + family.toLower() + ".png");
    EXPECT_TRUE(form.findChild<QTabWidget*>("pcVexo")->grab().save(shot));
    std::cout << look.family << " front page: " << shot.toStdString() << std::endl;

    // AC power, and bits 0 to 3: the panel keys' LEDs exist only on the Mavro and Yorl looks.
    reportLedWord(0x400F);
    form.UpdateVexoFacia();
    for (const QString& name : leds.keys()) expected[name] = "silver";
    expected["LED" + family + "ACPower"] = "lime";
    if (look.leds == 16)
      for (const char* key : {"Monitor", "Reset", "PanelSilence", "Drill"})
        expected["LED" + family + key] = "yellow";
    EXPECT_EQ(faces(), expected);

    form.ResetVexoFacia();
    for (const QString& face : faces()) EXPECT_EQ(face, "out");
    EXPECT_TRUE(shown.shell.messages.shown.isEmpty())
        << shown.shell.messages.shown.join('\n').toStdString();
  }
}

// The panel's status as the session polls it lights the page; the end of the session puts it
// out again.
TEST(FrontPageStatus, AStatusReadByTheSessionLightsThePageUntilItDisconnects) {
  VexoSimulator simulator;
  simulator.panel.dbVersion = 18;
  simulator.panel.ledWord = 0x8080;
  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  ShownPanel shown(TChannel::Vexo_Mavro, TPanelType::Pelm500);
  TFormZorvik& form = shown.form();
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  panel->PropPanel()->setDatabase_Version("18");
  CallSimulatorOverTcp(*panel, port);
  panel->PropPanel()->setPassword("1234");
  simulator.panel.password = QByteArray::fromHex("21430000");
  const QMap<QString, TALed*> leds = ledsOf(form, "Mavro");
  form.Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] { return faceOf(leds["LEDMavroFireAlarm"]) == "red"; }, 20000))
      << shown.shell.messages.shown.join('|').toStdString();
  EXPECT_EQ(faceOf(leds["LEDMavroTrouble"]), "yellow");
  EXPECT_EQ(faceOf(leds["LEDMavroSupervisory"]), "silver");
  // A press on another part of the panel while connected leaves its last status shown.
  auto* page = form.findChild<QTabWidget*>("pcVexo");
  page->setCurrentWidget(form.findChild<QWidget*>("tsVexoCMS"));
  QTest::mouseClick(form.findChild<QWidget*>("imgVexoCMSOHReceiver1"), Qt::LeftButton);
  EXPECT_EQ(NodeKind(shown.shell.tree().currentItem()), 9451);
  EXPECT_EQ(faceOf(leds["LEDMavroFireAlarm"]), "red");

  form.Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] {
    return form.SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctDisconnected;
  }));
  for (TALed* led : leds) EXPECT_EQ(faceOf(led), "out") << led->objectName().toStdString();
}

// A loop-status history that cannot be read binds nothing: whatever word was read before
// belongs to no status of this panel, and the page stays dark.
TEST(FrontPageStatus, WithoutABoundHistoryThePageStaysDark) {
  ShellProject shell(TChannel::Vexo_Tarn);
  shell.show();
  shell.newProject("Dark");
  shell.addPanel("GOOD", TPanelType::Tarn1000);
  shell.addPanel("BAD", TPanelType::Tarn1000);
  TFormZorvik& form = shell.window();
  shell.tree().setCurrentItem(shell.node("GOOD"));
  reportLedWord(0x8080);
  form.UpdateVexoFacia();
  const QMap<QString, TALed*> leds = ledsOf(form, "Tarn");
  EXPECT_EQ(faceOf(leds["LEDTarnFireAlarm"]), "red");

  QFile bad(VexoFiles().ProjectVersionPath("Dark", ShellProject::kVersion) + "BAD.DLS");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("<not a history");
  bad.close();
  shell.tree().setCurrentItem(shell.node("BAD"));
  ASSERT_EQ(shell.messages.shown.size(), 1);
  ASSERT_TRUE(TPanelStatus::Instance().FileName().isEmpty());
  for (TALed* led : leds) EXPECT_EQ(faceOf(led), "out");
  // The main window asked to show the status: there is none to show.
  form.UpdateVexoFacia();
  for (TALed* led : leds) EXPECT_EQ(faceOf(led), "out");
  // The panel itself is there to edit, from the tree and from its page.
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  EXPECT_EQ(form.ObjectInspector()->Prop(), static_cast<TPropBase*>(panel->PropPanel()));
  auto* page = form.findChild<QTabWidget*>("pcVexo");
  page->setCurrentWidget(form.findChild<QWidget*>("tsVexoCMS"));
  QTest::mouseClick(form.findChild<QWidget*>("imgVexoCMSOHReceiver2"), Qt::LeftButton);
  EXPECT_EQ(form.ObjectInspector()->Prop(),
            static_cast<TPropBase*>(panel->GetPropVexoIPAccounts(2)));
  EXPECT_EQ(shell.messages.shown.size(), 1);
}

// The looks' pictures follow the language the program runs in; the Fennic look shows the Tarn
// picture.
TEST(FrontPageStatus, ThePanelPicturesFollowTheLanguage) {
  const auto pictures = [](TFormZorvik& form) {
    QStringList names;
    for (const char* picture : {"imgTarnPanel", "ImgMavroPanel", "imgYorlBackground", "ImgFennicPanel"})
      names << form.findChild<QLabel*>(picture)->property("picture").toString();
    return names;
  };
  const auto image = [](TFormZorvik& form, const char* picture) {
    return form.findChild<QLabel*>(picture)->pixmap().toImage();
  };
  QImage englishTarn;
  {
    ShellProject english(TChannel::Vexo_Tarn);
    EXPECT_EQ(pictures(english.window()),
              (QStringList{"imgTarnEnglish", "imgPelmEnglish", "imgOlvarEnglish", "imgTarnEnglish"}));
    englishTarn = image(english.window(), "imgTarnPanel");
    EXPECT_FALSE(englishTarn.isNull());
    EXPECT_EQ(image(english.window(), "ImgFennicPanel"), englishTarn);
  }
  TempHome home;
  FrenchModule french(home);
  ASSERT_TRUE(french.ready());
  french.switchTo();
  ASSERT_EQ(CurrentLanguage(), TLanguage::FR_CA);
  ShellProject shell(TChannel::Vexo_Fennic);
  TFormZorvik& form = shell.window();
  EXPECT_EQ(pictures(form),
            (QStringList{"imgTarnFrench", "imgPelmFrench", "imgOlvarFrench", "imgTarnFrench"}));
  EXPECT_NE(image(form, "imgTarnPanel"), englishTarn);
  EXPECT_EQ(image(form, "ImgFennicPanel"), image(form, "imgTarnPanel"));
}


// The display of the addressable page shows the panel's banner lines, the project's until a
// read brings the panel's: on a Tarn1000 connected to the simulator it keeps them while the
// session is open, and an edit of the banner shows at once.
TEST(FrontPageStatus, TheDisplayLinesShowTheBannerWhileConnected) {
  VexoSimulator simulator;
  ASSERT_TRUE(simulator.panel.setModel("Tarn1000"));
  simulator.panel.setPassword("0000");
  const quint16 port = simulator.listenTcp();
  ASSERT_NE(port, 0);
  ShownPanel shown(TChannel::Vexo_Tarn, TPanelType::Tarn1000);
  TFormZorvik& form = shown.form();
  auto* panel = dynamic_cast<TVexoPanel*>(form.Panel());
  ASSERT_TRUE(panel);
  CallSimulatorOverTcp(*panel, port);
  panel->PropPanel()->setPassword("0000");
  panel->PropBanner()->setLine_1("MAIN LOBBY");
  panel->PropBanner()->setLine_2("NORTH WING");
  auto* line1 = form.findChild<QLabel*>("fcLabelTarnDisplay1");
  auto* line2 = form.findChild<QLabel*>("fcLabelTarnDisplay2");
  ASSERT_TRUE(line1 && line2);

  form.Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] {
    return form.SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctConnected;
  }, 20000)) << shown.shell.messages.shown.join('|').toStdString();
  // A status poll later.
  const int polls = simulator.answered() + 1;
  ASSERT_TRUE(waitUntil([&] { return simulator.answered() >= polls; }, 20000));
  auto* page = form.findChild<QTabWidget*>("pcVexo");
  page->setCurrentWidget(form.findChild<QWidget*>("tsTarnPanel"));
  EXPECT_TRUE(line1->isVisible());
  EXPECT_EQ(line1->text(), "MAIN LOBBY");
  EXPECT_EQ(line2->text(), "NORTH WING");
  panel->PropBanner()->setLine_2("EAST WING");
  EXPECT_EQ(line2->text(), "EAST WING");
  const QString shot = QDir::temp().filePath("quenby-front-page-display-connected.png");
  EXPECT_TRUE(form.grab().save(shot));
  std::cout << "front page while connected: " << shot.toStdString() << std::endl;

  form.Connect_Disconnect();
  ASSERT_TRUE(waitUntil([&] {
    return form.SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctDisconnected;
  }));
  EXPECT_EQ(line1->text(), "MAIN LOBBY");
}

}  // namespace
