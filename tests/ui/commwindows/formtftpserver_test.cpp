// The firmware transfer window: its folder setting, and what it shows and plays for each
// event of the server, driven by a hand-written TFTP client over loopback.
#include "ui/commwindows/formtftpserver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>

#include "common/recordingprompt.h"
#include "common/temphome.h"
#include "foundation/settings/reginiobj.h"
#include "ui/widgets/systemsounds.h"

namespace {

// Passes itself to setSystemSounds for as long as it lives and only notes each alias, so a test
// can compare the exact order of sounds. The destructor passes nullptr, so no pointer to a
// destroyed recorder stays installed.
class SoundRecorder : public SystemSounds {
 public:
  SoundRecorder() { setSystemSounds(this); }
  ~SoundRecorder() override { setSystemSounds(nullptr); }
  void Play(const QString& alias) override { played << alias; }
  QStringList played;
};

struct FirmwareWindow : ::testing::Test {
  void SetUp() override {
    folder = home.file("fw");
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath("image.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 600 bytes make two TFTP data blocks, 512 and 88. The second is shorter than 512, and that is
    // what ends a transfer.
    file.write(QByteArray(600, 'x'));
    file.close();
    // Has to be stored before a test builds the window, which takes its starting folder from this
    // setting.
    RegIniObj().SetFirmwarePath(folder);
    ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
  }

  QString status() const { return form->myStatusBar->currentMessage(); }

  void request(const QByteArray& name) {
    // A read request is opcode 1 in two bytes, the name, a zero, the mode and a closing zero. The
    // explicit lengths keep the zero bytes, at which a plain C string would end.
    client.writeDatagram(QByteArray("\0\1", 2) + name + QByteArray("\0octet\0", 7),
                         QHostAddress::LocalHost, form->IdTrivialFTPServer1.Port());
  }
  // The next packet the server sends the client (empty after a second of silence).
  QNetworkDatagram next() {
    // qWait runs the event loop while waiting; a blocking wait would keep the window and its
    // server from handling the request.
    for (int waited = 0; waited < 1000 && !client.hasPendingDatagrams(); waited += 5)
      QTest::qWait(5);
    return client.hasPendingDatagrams() ? client.receiveDatagram() : QNetworkDatagram();
  }
  void reply(const QNetworkDatagram& to, const QByteArray& packet) {
    // The answer goes to the port the packet came from, not to the listening port, because TFTP
    // gives each transfer a port of its own. Use this only for a packet that ends the transfer:
    // after any other one the loop below waits out its full second.
    client.writeDatagram(packet, to.senderAddress(), static_cast<quint16>(to.senderPort()));
    for (int waited = 0; waited < 1000 && form->TransferInProgress; waited += 5) QTest::qWait(5);
  }

  TempHome home;
  PromptRecorder prompts;
  SoundRecorder sounds;
  QString folder;
  QUdpSocket client;
  // Declared last and so destroyed first, while the recorders and the temporary folder still
  // exist.
  std::unique_ptr<TFormTFTPServer> form;
};

}  // namespace

TEST_F(FirmwareWindow, StartsInTheStoredFolderAndStoresItsFolderWhenClosed) {
  form = std::make_unique<TFormTFTPServer>(nullptr, 0);
  EXPECT_EQ(form->edFilePath->text(), folder);
  EXPECT_EQ(form->IdTrivialFTPServer1.Folder(), folder);
  EXPECT_TRUE(form->IdTrivialFTPServer1.Active());
  EXPECT_EQ(status(), "Listening...");
  EXPECT_TRUE(sounds.played.isEmpty());

  const QString other = home.file("other") + "/";
  // Changing the text is enough to move the served folder; no button or key is needed.
  form->edFilePath->setText(other);
  EXPECT_EQ(form->IdTrivialFTPServer1.Folder(), other);
  form->show();
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(prompts.shown.isEmpty());  // nothing under way, nothing asked
  EXPECT_FALSE(form->IdTrivialFTPServer1.Active());
  EXPECT_EQ(RegIniObj().FirmwarePath(), other);
}

// A whole transfer: the window is locked while a file is sent, leaving needs a confirmation,
// and the final state falls back to "Listening..." when the refresh time is over.
TEST_F(FirmwareWindow, ShowsATransferAndAsksBeforeLeavingDuringIt) {
  form = std::make_unique<TFormTFTPServer>(nullptr, 0);
  form->show();
  request("dir/sub/image.bin");
  const QNetworkDatagram first = next();
  // A data packet has a four-byte header, opcode and block number, before its content.
  ASSERT_EQ(first.data().size(), 4 + 512);
  EXPECT_EQ(status(), "Transferring: dir/sub/image.bin");
  EXPECT_TRUE(form->TransferInProgress);
  EXPECT_FALSE(form->edFilePath->isEnabled());
  EXPECT_FALSE(form->sbLaunchFilePicker->isEnabled());

  // The answer is set beforehand because close() asks and gets it within the call.
  prompts.answer = Prompt::No;
  EXPECT_FALSE(form->close());
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(prompts.shown[0],
            "A file transfer is in progress.  Are you sure that you want to exit?");
  EXPECT_TRUE(form->IdTrivialFTPServer1.Active());

  // Acknowledges block 1 (opcode 4). It is written directly because reply() would wait for the
  // transfer to end, and block 2 is still to come.
  client.writeDatagram(QByteArray("\0\4\0\1", 4), first.senderAddress(),
                       static_cast<quint16>(first.senderPort()));
  const QNetworkDatagram second = next();
  ASSERT_EQ(second.data().size(), 4 + 88);
  reply(second, QByteArray("\0\4\0\2", 4));
  EXPECT_EQ(status(), "Transfer completed successfully");
  EXPECT_EQ(sounds.played, QStringList({"DeviceConnect", "SystemAsterisk"}));
  EXPECT_TRUE(form->edFilePath->isEnabled());
  EXPECT_TRUE(form->timerRefresh.isActive());
  EXPECT_EQ(form->timerRefresh.interval(), 60000);

  // Setting the interval of a running timer restarts it, so the fallback comes after 10 ms instead
  // of a minute.
  form->timerRefresh.setInterval(10);
  for (int waited = 0; waited < 1000 && status() != "Listening..."; waited += 5) QTest::qWait(5);
  EXPECT_EQ(status(), "Listening...");
}

TEST_F(FirmwareWindow, ShowsWhyARequestOrATransferFailed) {
  form = std::make_unique<TFormTFTPServer>(nullptr, 0);
  const struct {
    QByteArray name;
    bool clientAborts;
    const char* text;
    const char* sound;
  } cases[] = {
      {"a/absent.bin", false,
       "The file \"absent.bin\" cannot be found at the specified location.", "SystemExclamation"},
      {"..", false, "Unexpected error!", "SystemHand"},
      {"image.bin", true, "Transfer failed!!", "DeviceFail"},
  };
  for (const auto& c : cases) {
    sounds.played.clear();
    // The previous case leaves the timer running; stopped here, it can only be active at the end
    // if this case started it.
    form->timerRefresh.stop();
    request(c.name);
    const QNetworkDatagram answer = next();
    // Only the third case gets as far as a transfer to abort: opcode 5, error code 0, the text
    // "stop" and a zero, 9 bytes in all.
    if (c.clientAborts) reply(answer, QByteArray("\0\5\0\0stop\0", 9));
    EXPECT_EQ(status(), c.text) << c.name.constData();
    EXPECT_EQ(sounds.played, QStringList({"DeviceConnect", c.sound})) << c.name.constData();
    EXPECT_FALSE(form->TransferInProgress);
    EXPECT_TRUE(form->edFilePath->isEnabled());
    EXPECT_TRUE(form->timerRefresh.isActive()) << c.name.constData();
  }
}

TEST_F(FirmwareWindow, APickedFileChoosesTheFolderServed) {
  form = std::make_unique<TFormTFTPServer>(nullptr, 0);
  QString askedIn;
  // Stands in for the file dialog and notes the folder it was asked to start in.
  form->PickFile = [&](const QString& start) {
    askedIn = start;
    return home.file("new/new.bin");
  };
  form->sbLaunchFilePicker->click();
  EXPECT_EQ(askedIn, folder);
  EXPECT_EQ(form->edFilePath->text(), home.file("new") + "/");
  EXPECT_EQ(form->IdTrivialFTPServer1.Folder(), home.file("new") + "/");

  form->PickFile = [](const QString&) { return QString(); };  // cancelled
  form->sbLaunchFilePicker->click();
  EXPECT_EQ(form->edFilePath->text(), home.file("new") + "/");
}

TEST_F(FirmwareWindow, APortInUseIsToldToTheUser) {
  QUdpSocket holder;
  // The holder stays bound until the test ends, so the server cannot get this port. The window is
  // then built without arguments, which makes it take the port from the settings.
  ASSERT_TRUE(holder.bind(QHostAddress::Any, 0));
  RegIniObj().SetTftpPort(holder.localPort());
  form = std::make_unique<TFormTFTPServer>();
  EXPECT_FALSE(form->IdTrivialFTPServer1.Active());
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_TRUE(prompts.shown[0].contains(QString::number(holder.localPort())))
      << prompts.shown[0].toStdString();
  EXPECT_EQ(status(), prompts.shown[0]);
}
