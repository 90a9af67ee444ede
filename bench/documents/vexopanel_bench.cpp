// Opening, reading and saving a large addressable panel document through the bindings,
// next to the same work done on the bare XML tree. Both sides save alike: once through the
// safe save (temporary file, sync, rename) as the program saves, once plainly written, so
// that each ratio compares the same saving.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "documents/vexo/vexopanel.h"
#include "documents/vexo/vexodeviceattributes.h"
#include "foundation/files/savefile.h"

using namespace vexodoc;

namespace {

constexpr int kLoops = 4;
// Counts detectors and modules separately, so a loop holds 500 devices and the panel 4 * 500 =
// 2000, with 2000 * 3 = 6000 events.
constexpr int kDevicesPerKind = 250;
constexpr int kEventsPerDevice = 3;

// The folder is deleted with this object, so both paths are good only while it lives. They are
// kept as std::string because the bare tree takes a plain char path; the bindings side converts
// them back to QString.
struct Files {
  QTemporaryDir dir;
  std::string source;
  std::string target;
};

// Works for detectors and modules alike: the table supplies pointers to the setters of Device, so
// the attributes written are exactly those the table lists.
template <class Device>
void fill(const Device& device, const std::vector<DeviceAttribute<Device>>& table, int address) {
  // The first entry of the table gets the bare number, so it has to be the address; the others get
  // their own name, a non-ASCII letter and the number. With address 7, entry 0 becomes "7" and an
  // entry named Zone would become "Zone é 7". The accented letter makes both sides convert between
  // Latin-1 and their own text form.
  for (size_t i = 0; i < table.size(); ++i)
    (device.*table[i].set)(i == 0 ? QString::number(address)
                                  : QString("%1 \u00e9 %2").arg(table[i].name).arg(address));
  const auto events = device.Get_Events();
  const char* names[kEventsPerDevice] = {"Alarm", "Disable", "Trouble"};
  for (const char* name : names) {
    const auto event = events.Add();
    event.Set_Name(name);
    event.Set_LCD("Yes");
    event.Set_Printer("Yes");
    event.Set_Account("Account_1");
    event.Set_IPAccount("255");
    event.Set_CID("110");
  }
}

// A new panel with every loop full of detectors and modules, each with all its attributes.
// Its folder goes when the program ends.
const Files& files() {
  // A static local, so the panel is built once, on the first call, and shared by the benchmarks
  // that read it. That call has to stay outside the timed loops.
  static const std::unique_ptr<Files> made = [] {
    auto f = std::make_unique<Files>();
    const QString source = f->dir.filePath("Panel.XML");
    f->source = source.toStdString();
    f->target = f->dir.filePath("Saved.XML").toStdString();
    const auto panel = bindRoot<TXMLVexoPanelType>(
        XmlDocument::parse(NewVexoPanelDocument("Bench", "Tarn1000").toLatin1(), source),
        "VexoPanel");
    const auto loops = panel.Get_Devices().Get_Loops();
    for (int l = 0; l < kLoops; ++l) {
      const auto loop = loops.Get_Loop(l);
      // Addresses run from 1 to 250 for each kind, so a detector and a module of one loop share
      // each address.
      for (int a = 1; a <= kDevicesPerKind; ++a) {
        fill(loop.Get_Detectors().Add(), detectorAttributes(), a);
        fill(loop.Get_Modules().Add(), moduleAttributes(), a);
      }
    }
    panel.OwnerDocument().saveToFile();
    return f;
  }();
  return *made;
}

// Filled by Reporter while the benchmarks run and read by main afterwards. Keys are the function
// name, plus a slash and the argument if there is one, such as "DetectorsWithEvents/10000".
std::map<std::string, double> secondsPerRun;

template <class Device>
void readAll(const Device& device, const std::vector<DeviceAttribute<Device>>& table) {
  // The inner parentheses are needed because a call binds tighter than the member pointer
  // operator. DoNotOptimize keeps the compiler from dropping getters whose results go unused.
  for (const auto& a : table) benchmark::DoNotOptimize((device.*a.get)());
  const auto events = device.Get_Events();
  for (int e = 0, count = events.Count(); e < count; ++e) {
    const auto event = events.Get_Event(e);
    benchmark::DoNotOptimize(event.Get_Name());
    benchmark::DoNotOptimize(event.Get_LCD());
    benchmark::DoNotOptimize(event.Get_Printer());
    benchmark::DoNotOptimize(event.Get_IPAccount());
    benchmark::DoNotOptimize(event.Get_Account());
    benchmark::DoNotOptimize(event.Get_CID());
  }
}

enum class Saving { Safe, Plain };

// Answers false when the file cannot be opened or takes fewer bytes than given. Both sides use it
// for the plain save, so that step costs them the same.
bool writePlainly(const std::string& target, const QByteArray& bytes) {
  QFile out(QString::fromStdString(target));
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

// Load, full read and save are all inside the timed loop; only the path conversions are outside.
// BarePugixml has to keep the same three steps for the ratio printed by main to mean anything.
void Bindings(benchmark::State& state, Saving saving) {
  const Files& f = files();
  const QString source = QString::fromStdString(f.source);
  const QString target = QString::fromStdString(f.target);
  for (auto _ : state) {
    const auto panel = LoadVexoPanel(source);
    const auto loops = panel.Get_Devices().Get_Loops();
    for (int l = 0; l < loops.Count(); ++l) {
      const auto loop = loops.Get_Loop(l);
      const auto detectors = loop.Get_Detectors();
      for (int i = 0, count = detectors.Count(); i < count; ++i)
        readAll(detectors.Get_Detector(i), detectorAttributes());
      const auto modules = loop.Get_Modules();
      for (int i = 0, count = modules.Count(); i < count; ++i)
        readAll(modules.Get_Module(i), moduleAttributes());
    }
    if (saving == Saving::Safe) {
      panel.OwnerDocument().saveToFile(target);
    } else if (!writePlainly(f.target, panel.OwnerDocument().toBytes())) {
      state.SkipWithError("cannot write the saved file");
      return;
    }
  }
}

// pugixml hands over its output in pieces, so each call appends. The whole text is then in memory,
// as the two ways of saving need it.
struct BufferWriter : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override {
    bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
  }
};

void BarePugixml(benchmark::State& state, Saving saving) {
  const Files& f = files();
  for (auto _ : state) {
    pugi::xml_document dom;
    // The default flags drop the XML declaration, so it is asked for explicitly and stays in the
    // tree that is saved.
    if (!dom.load_file(f.source.c_str(), pugi::parse_default | pugi::parse_declaration,
                       pugi::encoding_latin1)) {
      state.SkipWithError("the panel file does not parse");
      return;
    }
    // Adding up the lengths makes the walk touch every character of the values, as the counterpart
    // of the getters on the bindings side.
    size_t characters = 0;
    for (pugi::xml_node loop : dom.child("VexoPanel").child("Devices").child("Loops").children())
      for (pugi::xml_node devices : loop.children())
        for (pugi::xml_node device : devices.children()) {
          for (pugi::xml_attribute a : device.attributes()) characters += std::strlen(a.value());
          for (pugi::xml_node event : device.child("Events").children())
            for (pugi::xml_attribute a : event.attributes()) characters += std::strlen(a.value());
        }
    benchmark::DoNotOptimize(characters);
    BufferWriter writer;
    dom.save(writer, "", pugi::format_raw, pugi::encoding_latin1);
    // SaveFileReplacing answers a text that is empty on success, hence isEmpty, while writePlainly
    // answers a bool.
    const bool saved = saving == Saving::Safe
                           ? SaveFileReplacing(QString::fromStdString(f.target), writer.bytes).isEmpty()
                           : writePlainly(f.target, writer.bytes);
    if (!saved) {
      state.SkipWithError("cannot write the saved file");
      return;
    }
  }
}

// Opening the panel file as a document (reading, parsing and checking it), next to parsing
// its bytes in place with the bare tree, leaving out the steps that a text written on one line
// without references needs, as the document's load does.
void DocumentLoad(benchmark::State& state) {
  const QString source = QString::fromStdString(files().source);
  for (auto _ : state) benchmark::DoNotOptimize(XmlDocument::load(source));
}

void BarePugixmlLoad(benchmark::State& state) {
  QFile file(QString::fromStdString(files().source));
  if (!file.open(QIODevice::ReadOnly)) {
    state.SkipWithError("cannot read the panel file");
    return;
  }
  // Read once, before the timing, so the loop measures no file access, whereas DocumentLoad reads
  // the file in every iteration.
  const QByteArray bytes = file.readAll();
  for (auto _ : state) {
    // Parsing in place overwrites its buffer, so each iteration needs fresh bytes. The assignment
    // only shares them; the non-const data() call below makes the real copy, which is therefore
    // timed. The tree points into this buffer, so text is declared before dom and outlives it.
    QByteArray text = bytes;
    pugi::xml_document dom;
    if (!dom.load_buffer_inplace(text.data(), static_cast<size_t>(text.size()),
                                 pugi::parse_full & ~pugi::parse_eol & ~pugi::parse_escapes &
                                     ~pugi::parse_wconv_attribute,
                                 pugi::encoding_latin1)) {
      state.SkipWithError("the panel file does not parse");
      return;
    }
    benchmark::DoNotOptimize(dom.first_child());
  }
}

void BindingsSafeSave(benchmark::State& state) { Bindings(state, Saving::Safe); }
void BarePugixmlSafeSave(benchmark::State& state) { BarePugixml(state, Saving::Safe); }
void BindingsPlainSave(benchmark::State& state) { Bindings(state, Saving::Plain); }
void BarePugixmlPlainSave(benchmark::State& state) { BarePugixml(state, Saving::Plain); }

// One loop of `detectors` detectors, each with its three events, parsed once per size.
const XmlDocumentPtr& detectorDocument(int detectors) {
  static std::map<int, XmlDocumentPtr> documents;
  // The first request for a size inserts a null pointer, which is filled below. The returned
  // reference stays valid when other sizes are added, because a std::map does not move its
  // elements.
  XmlDocumentPtr& doc = documents[detectors];
  if (!doc) {
    QByteArray xml = "<VexoPanel><Devices><Loops><Loop><Detectors>";
    for (int a = 1; a <= detectors; ++a)
      xml += "<Detector Address=\"" + QByteArray::number(a) +
             "\" Zone=\"1\"><Events><Event Name=\"Alarm\" CID=\"110\"/>"
             "<Event Name=\"Disable\" CID=\"570\"/><Event Name=\"Trouble\" CID=\"373\"/>"
             "</Events></Detector>";
    xml += "</Detectors><Modules/></Loop></Loops></Devices></VexoPanel>";
    doc = XmlDocument::parse(xml);
  }
  return doc;
}

// Reading every detector of a long list together with its event list: each level of the
// nested walk must find its next item in one step.
void DetectorsWithEvents(benchmark::State& state) {
  const int detectors = static_cast<int>(state.range(0));
  // Parsing and binding happen before the loop, so only the walk is timed.
  const auto panel = bindRoot<TXMLVexoPanelType>(detectorDocument(detectors), "VexoPanel");
  for (auto _ : state) {
    const auto list = panel.Get_Devices().Get_Loops().Get_Loop(0).Get_Detectors();
    // Count is asked again at every step, so its cost is part of the measurement too. If it or
    // Get_Detector started from the first item each time, four times the detectors would take
    // about sixteen times as long instead of four.
    for (int i = 0; i < list.Count(); ++i) {
      const auto detector = list.Get_Detector(i);
      benchmark::DoNotOptimize(detector.Get_Address());
      const auto events = detector.Get_Events();
      for (int e = 0; e < events.Count(); ++e) benchmark::DoNotOptimize(events.Get_Event(e).Get_CID());
    }
  }
}

BENCHMARK(DocumentLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePugixmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BindingsSafeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePugixmlSafeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BindingsPlainSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BarePugixmlPlainSave)->Unit(benchmark::kMillisecond);
// The two sizes are a factor of four apart, and main looks both up by name; changing either one
// means changing the keys, the printed text and the expected ratio there.
BENCHMARK(DetectorsWithEvents)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The console report, keeping each benchmark's time per run for the closing comparison.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The recorded time is the total over all iterations, so it is divided by their number: 2 s
    // over 40 iterations gives 0.05 s. With repetitions, the runs and their median share one key,
    // and a later entry replaces an earlier one; other aggregates, such as the mean, are passed
    // over.
    for (const Run& run : runs)
      if ((run.run_type == Run::RT_Iteration || run.aggregate_name == "median") && run.iterations > 0)
        secondsPerRun[run.run_name.function_name +
                      (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has already taken its own flags out of argv, so whatever is left besides the
  // program name is unknown and ends the program before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // The keys are put together from the function names, "Bindings" + "SafeSave" for instance, so
  // renaming one of those four benchmarks without changing this loop would silently lose its
  // comparison line.
  for (const char* saving : {"SafeSave", "PlainSave"}) {
    const auto bindings = secondsPerRun.find(std::string("Bindings") + saving);
    const auto bare = secondsPerRun.find(std::string("BarePugixml") + saving);
    // A command-line filter can leave out either side; the line is then skipped. The test above
    // zero guards the division.
    if (bindings != secondsPerRun.end() && bare != secondsPerRun.end() && bare->second > 0)
      std::printf(
          "%d loops of %d detectors and %d modules, %s: bindings %.1f ms, bare %.1f ms, "
          "ratio %.2f\n",
          kLoops, kDevicesPerKind, kDevicesPerKind, saving, bindings->second * 1e3,
          bare->second * 1e3, bindings->second / bare->second);
  }
  const auto small = secondsPerRun.find("DetectorsWithEvents/10000");
  const auto large = secondsPerRun.find("DetectorsWithEvents/40000");
  // With 10000 detectors in 12 ms and 40000 in 48 ms the ratio is 4.00. The limit of 5 is only
  // printed: the exit code stays 0 whatever the ratio.
  if (small != secondsPerRun.end() && large != secondsPerRun.end() && small->second > 0)
    std::printf(
        "detectors with their events: 10000 in %.1f ms, 40000 in %.1f ms, ratio %.2f "
        "(linear: 4, at most 5)\n",
        small->second * 1e3, large->second * 1e3, large->second / small->second);
  return 0;
}
