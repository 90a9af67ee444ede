// The firmware TFTP server against a real client (curl) and a hand-driven one.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "wire/tftp/tftprequest.h"
#include "wire/tftp/tftpserver.h"

namespace {

QByteArray randomBytes(int size) {
  QByteArray bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
  return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

struct Fetch {
  int exitCode = -1;
  QByteArray bytes;
};

// A firmware folder served on a loopback port the system picked.
struct TftpServer : ::testing::Test {
  void SetUp() override {
    curl = QStandardPaths::findExecutable("curl");
    ASSERT_TRUE(root.isValid());
    folder = root.filePath("firmware");
    QDir().mkpath(folder);
    server.SetFolder(folder);
    ASSERT_TRUE(server.Listen(0, QStringLiteral("127.0.0.1"))) << server.ErrorText().toStdString();
  }

  // Runs curl on the path while the server serves (both on this thread's event loop).
  Fetch fetch(const QString& path) {
    const QString out = root.filePath("out.bin");
    QFile::remove(out);
    QProcess process;
    // Generous limits: a loaded machine that stalls the flood makes it catch up in bursts that
    // drop datagrams, and the client then waits out its own retransmissions.
    process.start(curl, {"-s", "--path-as-is", "--max-time", "60", "-o", out,
                         QStringLiteral("tftp://127.0.0.1:%1/%2").arg(server.Port()).arg(path)});
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 70000)
      QTest::qWait(10);
    // The last acknowledgement may still be on its way when curl ends.
    QTest::qWait(50);
    return {process.exitCode(), QFile::exists(out) ? readFile(out) : QByteArray()};
  }

  QString curl;
  QTemporaryDir root;
  QString folder;
  TTftpServer server;
};

#define REQUIRE_CURL() \
  if (curl.isEmpty()) GTEST_SKIP() << "curl is not installed: the real TFTP client is missing"

}  // namespace

TEST(TftpRequest, ReducesTheRequestedNameToAFileOfTheFolder) {
  const struct {
    const char* requested;
    const char* served;
  } cases[] = {
      {"image.bin", "image.bin"},  {"a/b/image.bin", "image.bin"}, {"../x", "x"},
      {"..\\..\\x", "x"},          {"C:image.bin", "image.bin"},  {"/etc/passwd", "passwd"},
      {"..", ""},                  {".", ""},                     {"dir/..", ""},
      {"dir/", ""},                {"..bin", "..bin"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TftpServedFileName(c.requested), QString(c.served)) << c.requested;
}

TEST(TftpRequest, ParsesReadAndWriteRequestsAndRefusesMalformedOnes) {
  using R = TftpRequestResult;
  const struct {
    QByteArray packet;
    R result;
  } cases[] = {
      {QByteArray("\0\1image.bin\0octet\0", 18), R::Ok},
      {QByteArray("\0\1image.bin\0NetAscii\0blksize\0001024\0", 34), R::Ok},
      {QByteArray("\0\2image.bin\0octet\0", 18), R::Ok},
      {QByteArray("\0", 1), R::TooShort},
      {QByteArray("\0\4\0\1", 4), R::NotARequest},
      {QByteArray("\0\1image.bin", 11), R::Unterminated},
      {QByteArray("\0\1image.bin\0octet", 17), R::Unterminated},
      {QByteArray("\0\1\0octet\0", 9), R::EmptyName},
      {QByteArray("\0\1image.bin\0mail\0", 17), R::UnknownMode},
  };
  for (const auto& c : cases) {
    TftpRequest request;
    EXPECT_EQ(ParseTftpRequest(c.packet, request), c.result) << c.packet.toHex().toStdString();
  }
  TftpRequest request;
  ASSERT_EQ(ParseTftpRequest(QByteArray("\0\1dir/Image.BIN\0OCTET\0", 22), request), R::Ok);
  EXPECT_EQ(request.opcode, TftpOpcode::ReadRequest);
  EXPECT_EQ(request.fileName, "dir/Image.BIN");
  EXPECT_EQ(request.mode, "octet");
}

// Sizes around the block size: a size that is a multiple of 512 ends with an empty block.
TEST_F(TftpServer, ServesAFileByteForByteToARealClient) {
  REQUIRE_CURL();
  QSignalSpy requested(&server, &TTftpServer::ReadRequested);
  QSignalSpy complete(&server, &TTftpServer::TransferComplete);
  for (int size : {0, 100, 512, 1024, 70000}) {
    const QByteArray image = randomBytes(size);
    writeFile(QDir(folder).filePath("image.bin"), image);
    const Fetch got = fetch("sub/dir/image.bin");
    EXPECT_EQ(got.exitCode, 0) << size;
    EXPECT_EQ(got.bytes, image) << size;
  }
  ASSERT_EQ(requested.size(), 5);
  EXPECT_EQ(requested.last().at(0).toString(), "sub/dir/image.bin");
  ASSERT_EQ(complete.size(), 5);
  for (const auto& args : complete) EXPECT_TRUE(args.at(0).toBool());
  EXPECT_EQ(server.TransfersUnderWay(), 0);
}

TEST_F(TftpServer, NoRequestReachesOutsideTheFolder) {
  REQUIRE_CURL();
  writeFile(root.filePath("x"), "outside");
  writeFile(root.filePath("secret"), "secret");
  writeFile(QDir(folder).filePath("x"), "inside");
  ASSERT_TRUE(QFile::link(root.filePath("secret"), QDir(folder).filePath("link.bin")));
  QSignalSpy missing(&server, &TTftpServer::FileMissing);
  QSignalSpy failed(&server, &TTftpServer::RequestFailed);

  const Fetch dotdotX = fetch("../x");
  EXPECT_EQ(dotdotX.exitCode, 0);
  EXPECT_EQ(dotdotX.bytes, "inside");

  // curl's exit codes: 68 file not found, 69 permission problem.
  const struct {
    const char* path;
    int exitCode;
  } refused[] = {{"..", 69}, {"absent.bin", 68}, {"link.bin", 69}};
  for (const auto& r : refused) {
    const Fetch got = fetch(r.path);
    EXPECT_EQ(got.exitCode, r.exitCode) << r.path;
    EXPECT_NE(got.bytes, "secret") << r.path;
  }
  ASSERT_EQ(missing.size(), 1);
  EXPECT_EQ(missing.first().at(0).toString(), "absent.bin");
  EXPECT_EQ(failed.size(), 2);
}

TEST_F(TftpServer, WriteRequestsAreRefused) {
  REQUIRE_CURL();
  const QString upload = root.filePath("upload.bin");
  writeFile(upload, "new firmware");
  QProcess process;
  process.start(curl, {"-s", "--max-time", "20", "-T", upload,
                       QStringLiteral("tftp://127.0.0.1:%1/upload.bin").arg(server.Port())});
  while (process.state() != QProcess::NotRunning) QTest::qWait(10);
  EXPECT_NE(process.exitCode(), 0);
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath("upload.bin")));
}

// A client that never acknowledges: the block is sent five times, then the transfer fails
// with an error packet. A stranger on the transfer port is told so (unless it sent an error)
// and changes nothing.
TEST_F(TftpServer, ResendsAnUnacknowledgedBlockAndThenGivesUp) {
  server.SetRetransmitTimeOut(40);
  writeFile(QDir(folder).filePath("image.bin"), randomBytes(600));
  QSignalSpy complete(&server, &TTftpServer::TransferComplete);
  QUdpSocket client;
  ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
  client.writeDatagram(QByteArray("\0\1image.bin\0octet\0", 18), QHostAddress::LocalHost,
                       server.Port());
  QList<QNetworkDatagram> received;
  QUdpSocket stranger;
  bool strangerSent = false;
  QElapsedTimer clock;
  clock.start();
  while (complete.isEmpty() && clock.elapsed() < 5000) {
    QTest::qWait(5);
    while (client.hasPendingDatagrams()) received.append(client.receiveDatagram());
    if (!received.isEmpty() && !strangerSent) {
      strangerSent = true;
      stranger.writeDatagram(QByteArray("\0\4\0\1", 4), QHostAddress::LocalHost,
                             static_cast<quint16>(received[0].senderPort()));
      // An error from a stranger is not answered.
      stranger.writeDatagram(QByteArray("\0\5\0\5x\0", 6), QHostAddress::LocalHost,
                             static_cast<quint16>(received[0].senderPort()));
    }
  }
  ASSERT_TRUE(stranger.hasPendingDatagrams());
  EXPECT_EQ(stranger.receiveDatagram().data().left(4), QByteArray("\0\5\0\5", 4));
  EXPECT_FALSE(stranger.hasPendingDatagrams()) << "the stranger's error was answered";
  QTest::qWait(20);
  while (client.hasPendingDatagrams()) received.append(client.receiveDatagram());
  ASSERT_EQ(complete.size(), 1);
  EXPECT_FALSE(complete.first().at(0).toBool());
  ASSERT_EQ(received.size(), TTftpServer::kMaxSends + 1);
  for (int i = 0; i < TTftpServer::kMaxSends; ++i)
    EXPECT_EQ(received[i].data().left(4), QByteArray("\0\3\0\1", 4)) << i;
  EXPECT_EQ(received.last().data().left(2), QByteArray("\0\5", 2));
}

// The listening port answers requests only: an error, an acknowledgement, data or an unknown
// packet gets no answer, so a forged error cannot start an exchange of errors.
TEST_F(TftpServer, NothingButARequestIsAnsweredOnTheListeningPort) {
  QSignalSpy requested(&server, &TTftpServer::ReadRequested);
  QSignalSpy failed(&server, &TTftpServer::RequestFailed);
  QUdpSocket client;
  ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
  const QByteArray packets[] = {
      QByteArray("\0\5\0\0Forged\0", 11),  // error
      QByteArray("\0\4\0\1", 4),            // acknowledgement
      QByteArray("\0\3\0\1data", 8),        // data
      QByteArray("\0\11\0\1", 4),           // no opcode of the protocol
      QByteArray("\0\0", 2),
  };
  for (const QByteArray& packet : packets)
    client.writeDatagram(packet, QHostAddress::LocalHost, server.Port());
  QTest::qWait(150);
  EXPECT_FALSE(client.hasPendingDatagrams());
  EXPECT_TRUE(requested.isEmpty());
  EXPECT_TRUE(failed.isEmpty());
}

// One datagram forged as an error from one server to another: neither answers, so the two
// stay quiet instead of trading errors for ever. A relay stands between them, counting what
// each sends: the side facing the first server forwards to the second, and back.
TEST_F(TftpServer, AForgedErrorBetweenTwoServersIsAnsweredByNeither) {
  TTftpServer second;
  ASSERT_TRUE(second.Listen(0, QStringLiteral("127.0.0.1")));
  QUdpSocket facingFirst;
  QUdpSocket facingSecond;
  ASSERT_TRUE(facingFirst.bind(QHostAddress::LocalHost, 0));
  ASSERT_TRUE(facingSecond.bind(QHostAddress::LocalHost, 0));
  int fromFirst = 0;
  int fromSecond = 0;
  QObject::connect(&facingFirst, &QUdpSocket::readyRead, [&] {
    while (facingFirst.hasPendingDatagrams()) {
      ++fromFirst;
      facingSecond.writeDatagram(facingFirst.receiveDatagram().data(), QHostAddress::LocalHost,
                                 second.Port());
    }
  });
  QObject::connect(&facingSecond, &QUdpSocket::readyRead, [&] {
    while (facingSecond.hasPendingDatagrams()) {
      ++fromSecond;
      facingFirst.writeDatagram(facingSecond.receiveDatagram().data(), QHostAddress::LocalHost,
                                server.Port());
    }
  });
  facingFirst.writeDatagram(QByteArray("\0\5\0\4Forged\0", 11), QHostAddress::LocalHost,
                            server.Port());
  QTest::qWait(300);
  EXPECT_LE(fromFirst, 1);
  EXPECT_LE(fromSecond, 1);
  EXPECT_EQ(fromFirst + fromSecond, 0) << "an error is never answered";
  EXPECT_EQ(server.TransfersUnderWay() + second.TransfersUnderWay(), 0);
}

// At most kMaxTransfers at once. A further request takes the place of the oldest transfer
// whose peer never acknowledged a block (that peer hears error 3); once every transfer's peer
// has answered, a further request is refused with error 3.
TEST_F(TftpServer, TransfersAreCappedSilentPeersGiveWayFirst) {
  server.SetRetransmitTimeOut(5000);
  writeFile(QDir(folder).filePath("image.bin"), randomBytes(2000));
  const QByteArray request("\0\1image.bin\0octet\0", 18);
  std::vector<std::unique_ptr<QUdpSocket>> clients;
  // Each client on a host of its own (127.0.0.1, .2, ...).
  auto ask = [&] {
    clients.push_back(std::make_unique<QUdpSocket>());
    EXPECT_TRUE(clients.back()->bind(
        QHostAddress(QStringLiteral("127.0.0.%1").arg(clients.size())), 0));
    clients.back()->writeDatagram(request, QHostAddress::LocalHost, server.Port());
  };
  auto next = [](QUdpSocket& socket) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket.hasPendingDatagrams(); }, 5000));
    return socket.hasPendingDatagrams() ? socket.receiveDatagram() : QNetworkDatagram();
  };
  const QByteArray firstBlock("\0\3\0\1", 4);
  const QByteArray tooMany("\0\5\0\3", 4);

  for (int i = 0; i < TTftpServer::kMaxTransfers; ++i) ask();
  std::vector<quint16> transferPorts;
  for (auto& client : clients) {
    const QNetworkDatagram block = next(*client);
    EXPECT_EQ(block.data().left(4), firstBlock);
    transferPorts.push_back(static_cast<quint16>(block.senderPort()));
  }
  EXPECT_EQ(server.TransfersUnderWay(), TTftpServer::kMaxTransfers);

  // A ninth request: the first peer, silent, gives way to it.
  ask();
  EXPECT_EQ(next(*clients[0]).data().left(4), tooMany);
  const QNetworkDatagram ninth = next(*clients.back());
  EXPECT_EQ(ninth.data().left(4), firstBlock);
  transferPorts.push_back(static_cast<quint16>(ninth.senderPort()));
  EXPECT_EQ(server.TransfersUnderWay(), TTftpServer::kMaxTransfers);

  // Every peer under way acknowledges its first block and gets the second.
  for (std::size_t i = 1; i < clients.size(); ++i) {
    clients[i]->writeDatagram(QByteArray("\0\4\0\1", 4), QHostAddress::LocalHost,
                              transferPorts[i]);
    EXPECT_EQ(next(*clients[i]).data().left(4), QByteArray("\0\3\0\2", 4)) << i;
  }
  // Now nobody gives way: a tenth request is refused from the listening port.
  ask();
  const QNetworkDatagram refused = next(*clients.back());
  EXPECT_EQ(refused.data().left(4), tooMany);
  EXPECT_EQ(refused.senderPort(), server.Port());
  EXPECT_EQ(server.TransfersUnderWay(), TTftpServer::kMaxTransfers);
  EXPECT_FALSE(clients[0]->hasPendingDatagrams()) << "the peer that gave way hears nothing more";
}

// A flood of requests that are never acknowledged, fifty a second for a second, while a real
// client fetches the image: the client's transfer completes byte for byte.
TEST_F(TftpServer, ARealTransferCompletesDuringAFloodOfSilentRequests) {
  REQUIRE_CURL();
  server.SetRetransmitTimeOut(2000);
  const QByteArray image = randomBytes(300000);
  writeFile(QDir(folder).filePath("image.bin"), image);
  QUdpSocket flooder;
  ASSERT_TRUE(flooder.bind(QHostAddress::LocalHost, 0));
  QTimer flood;
  int sent = 0;
  QObject::connect(&flood, &QTimer::timeout, [&] {
    flooder.writeDatagram(QByteArray("\0\1image.bin\0octet\0", 18), QHostAddress::LocalHost,
                          server.Port());
    if (++sent == 50) flood.stop();
  });
  flood.start(20);
  // Every request of the flood comes from the same port: each takes the place of the last
  // (waited for by count, however slowly a loaded machine sends them).
  EXPECT_TRUE(QTest::qWaitFor([&] { return sent >= 5 && server.TransfersUnderWay() >= 1; }, 5000));
  EXPECT_EQ(server.TransfersUnderWay(), 1);
  const Fetch got = fetch("image.bin");
  EXPECT_EQ(got.exitCode, 0);
  EXPECT_EQ(got.bytes, image);
  EXPECT_LE(server.TransfersUnderWay(), TTftpServer::kMaxTransfers);
}

// One host floods the server with requests it never acknowledges, a thousand a second from
// ever new ports (and a few repeated from the same port), while another host's client fetches
// the image five times: it takes only its own places, and every genuine download completes.
TEST_F(TftpServer, GenuineDownloadsCompleteUnderAFloodOfSilentRequests) {
  REQUIRE_CURL();
  server.SetRetransmitTimeOut(2000);
  const QByteArray image = randomBytes(100000);
  writeFile(QDir(folder).filePath("image.bin"), image);
  const QHostAddress flooderHost(QStringLiteral("127.0.0.2"));
  std::vector<std::unique_ptr<QUdpSocket>> flooders;
  for (int i = 0; i < 64; ++i) {
    flooders.push_back(std::make_unique<QUdpSocket>());
    ASSERT_TRUE(flooders.back()->bind(flooderHost, 0));
  }
  QElapsedTimer clock;
  clock.start();
  qint64 sent = 0;
  QTimer flood;
  QObject::connect(&flood, &QTimer::timeout, [&] {
    // As many as a thousand a second asks for by now.
    for (; sent < clock.elapsed(); ++sent) {
      QUdpSocket& socket = *flooders[static_cast<std::size_t>(sent % 64)];
      socket.writeDatagram(QByteArray("\0\1image.bin\0octet\0", 18), QHostAddress::LocalHost,
                           server.Port());
      while (socket.hasPendingDatagrams()) socket.receiveDatagram();
    }
  });
  flood.start(5);
  QTest::qWait(200);
  int completed = 0;
  for (int download = 0; download < 5; ++download) {
    const Fetch got = fetch("image.bin");
    EXPECT_EQ(got.exitCode, 0) << "download " << download;
    if (got.exitCode == 0 && got.bytes == image) ++completed;
    EXPECT_LE(server.TransfersUnderWay(), TTftpServer::kMaxTransfers);
  }
  flood.stop();
  const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
  EXPECT_EQ(completed, 5);
  std::printf("%lld silent requests in %.1f s (%.0f a second): %d of 5 downloads complete\n",
              static_cast<long long>(sent), seconds, static_cast<double>(sent) / seconds,
              completed);
}

TEST_F(TftpServer, APortThatCannotBeBoundGivesAClearMessage) {
  TTftpServer second;
  EXPECT_FALSE(second.Listen(server.Port(), QStringLiteral("127.0.0.1")));
  EXPECT_FALSE(second.Active());
  EXPECT_TRUE(second.ErrorText().contains(QString::number(server.Port())))
      << second.ErrorText().toStdString();
}
