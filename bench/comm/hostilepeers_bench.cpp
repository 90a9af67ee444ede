// What a hostile or broken peer costs in memory. `BM_EndlessFrame` sends 200 MB of bytes that
// open a frame and never end it through each panel link's port double, in 64 KB batches, and
// reports `rss_growth_kB`: the resident memory after the stream less the resident memory after
// its first megabyte (the link's buffers then exist). Argument 0 is the addressable panel's
// serial link, 1 the conventional panel's link, whose modem line reads the same bytes.
// `BM_TftpFlood` asks the firmware server for a 4 MB image fifty times a second for ten
// seconds from a peer that never acknowledges a block, and reports `peak_rss_MB`, the
// process's peak resident memory at its end, and `rss_growth_kB` over the flood.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <memory>

#include "comm/conventional/communication.h"
#include "wire/linkfakes.h"
#include "wire/tftp/tftpserver.h"
#include "wire/vexo/vexoserialcommunication.h"

namespace {

// A memory figure of this process in kB from /proc/self/status: "VmRSS" now, "VmHWM" at its
// peak (0 when unreadable).
qint64 statusKb(const QByteArray& field = "VmRSS") {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  const QByteArray key = field + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
  return 0;
}
qint64 residentKb() { return statusKb(); }

constexpr qsizetype kStreamBytes = 200LL * 1024 * 1024;
constexpr qsizetype kBatchBytes = 64 * 1024;

void BM_EndlessFrame(benchmark::State& state) {
  QTemporaryDir home;
  qputenv("QUENBY_HOME", home.path().toLocal8Bit());
  const bool conventional = state.range(0) == 1;
  FakePort port;
  FakeLinkPanel panel;
  std::unique_ptr<TVexoSerialCommunication> vexo;
  std::unique_ptr<TCommunication> conv;
  if (conventional) {
    conv = std::make_unique<TCommunication>(&port, nullptr, 0);
  } else {
    vexo = std::make_unique<TVexoSerialCommunication>(&port);
    vexo->SetVexoPanel(&panel);
    vexo->Connect();
  }
  const QByteArray opening(1, static_cast<char>(0x7E));
  const QByteArray batch(kBatchBytes, 'A');
  qint64 growth = 0;
  for (auto _ : state) {
    port.deliver(opening);
    for (qsizetype sent = 0; sent < 1024 * 1024; sent += kBatchBytes) port.deliver(batch);
    const qint64 before = residentKb();
    for (qsizetype sent = 0; sent < kStreamBytes; sent += kBatchBytes) port.deliver(batch);
    growth = residentKb() - before;
  }
  state.counters["rss_growth_kB"] = static_cast<double>(growth);
  state.SetBytesProcessed(state.iterations() * kStreamBytes);
}
BENCHMARK(BM_EndlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TftpFlood(benchmark::State& state) {
  QTemporaryDir folder;
  {
    QFile image(QDir(folder.path()).filePath(QStringLiteral("image.bin")));
    if (!image.open(QIODevice::WriteOnly)) {
      state.SkipWithError("the image cannot be written");
      return;
    }
    image.write(QByteArray(4 * 1024 * 1024, 'F'));
  }
  TTftpServer server;
  server.SetFolder(folder.path());
  if (!server.Listen(0, QStringLiteral("127.0.0.1"))) {
    state.SkipWithError("the server cannot listen");
    return;
  }
  QUdpSocket flooder;
  flooder.bind(QHostAddress::LocalHost, 0);
  const QByteArray request("\0\1image.bin\0octet\0", 18);
  qint64 growth = 0;
  for (auto _ : state) {
    const qint64 before = residentKb();
    QEventLoop loop;
    QTimer flood;
    int sent = 0;
    QObject::connect(&flood, &QTimer::timeout, [&] {
      flooder.writeDatagram(request, QHostAddress::LocalHost, server.Port());
      if (++sent == 500) loop.quit();
    });
    flood.start(20);
    loop.exec();
    growth = residentKb() - before;
  }
  state.counters["peak_rss_MB"] = static_cast<double>(statusKb("VmHWM")) / 1024.0;
  state.counters["rss_growth_kB"] = static_cast<double>(growth);
  state.counters["transfers_at_end"] = server.TransfersUnderWay();
}
BENCHMARK(BM_TftpFlood)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
