// What a hostile or broken peer costs in memory. `BM_EndlessFrame` sends 200 MB of bytes that
// open a frame and never end it through each panel link's port double, in 64 KB batches, and
// reports `rss_growth_kB`: the resident memory after the stream less the resident memory after
// its first megabyte (the link's buffers then exist). Argument 0 is the addressable panel's
// serial link, 1 the conventional panel's link, whose modem line reads the same bytes.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "comm/conventional/communication.h"
#include "wire/linkfakes.h"
#include "wire/vexo/vexoserialcommunication.h"

namespace {

// The resident memory of this process in kB, from /proc/self/status (0 when unreadable).
qint64 residentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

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

}  // namespace
