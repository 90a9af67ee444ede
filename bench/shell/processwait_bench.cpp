// What a technician waits for, each paired with its floor in the same run, the two measured
// in turn (floor, program, floor, program, ...) so that a change of the machine's load falls
// on both alike:
//  - BM_StartPair: a whole process, from the exec to the first frame of the logon window,
//    against a bare Qt Widgets program that shows one window (bench_barewindow). Both report
//    the frame through the first-frame probe (src/app/firstframeprobe.h).
//  - BM_OpenPair: the largest addressable panel (Tarn1000, four loops of 250 devices, all four
//    panel files full) selected in the project tree of a logged-on window, up to its shown and
//    painted page: the first open in a fresh process, and later opens in that process; against
//    bare pugixml parsing the same four files in a process of its own started as the open's is:
//    both ratios are taken against its parses after the first ("pugixml_later"), warm as the
//    open's process is warm when it times the first open. Beside them, not in the ratios: that
//    process's first parse ("pugixml_first", paying for its fresh pages and caches) and the same
//    parse run in this long-lived process ("pugixml_parent"). On a shared machine either floor
//    may read twice its usual time in a whole run: compare its minimum with its median. The
//    open's fresh process also reports its peak resident size, whether the first open changed
//    any file of the project folder, the first open's processor time in user space and in the
//    kernel with the pages it touched first (of the whole process, and of the window's thread
//    alone), and the window's paint passes during each open. Before each later open the
//    project node is selected, which saves and frees the panel's objects: that step is timed
//    apart ("leave").
// The counters give the minimum, median and maximum of each side in milliseconds, and the
// ratio of the medians. Instruction counts: this machine's processor counters are read where
// the system allows it (bench/fixtures/instructions.h); elsewhere run the programs under
// callgrind. Run from the release build; QT_QPA_PLATFORM=offscreen is set for the children.
//
// To look into one open, keep the project in a folder and run the child alone on it:
//   bench_shell --write-open-folder DIR
//   export QUENBY_HOME=DIR QT_QPA_PLATFORM=offscreen
//   valgrind --tool=callgrind --instr-atstart=no bench_shell --open-child Large [later-opens]
// Under callgrind only the selections are counted: the first open is dumped as "first-open",
// the later ones together as "later-opens".

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif

#include "fixtures/instructions.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/vexomodels.h"
#include "model/properties/vexo/propvexopanel.h"
#include "shell/largeproject.h"
#include "shell/processwait.h"
#include "shell/samples.h"
#include "shell/startfolder.h"
#include "ui/shell/projecttree.h"

extern char** environ;

namespace {

long long monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// What a child printed, as "key value" lines.
using Report = std::multimap<std::string, std::string>;

// Runs the program with its arguments and extra environment entries; its report, or empty when
// it failed. `startedAt` is the monotonic clock just before the spawn.
Report runChild(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, long long& startedAt) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env(environment);
  for (char** each = environ; *each; ++each) env.emplace_back(*each);
  std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  startedAt = monotonicNs();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  Report report;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    const size_t space = line.find(' ');
    if (space != std::string::npos) report.emplace(line.substr(0, space), line.substr(space + 1));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return report;
}

void BM_StartPair(benchmark::State& state) {
  static StartFolder folder(false);
  const std::vector<std::string> env{"QUENBY_FIRST_FRAME_PROBE=1", "QT_QPA_PLATFORM=offscreen",
                                     "QUENBY_HOME=" + folder.home.path().toStdString()};
  const std::string program = QUENBY_CHANNEL_PROGRAM, bare = QUENBY_BARE_WINDOW_PROGRAM;
  // Once each, unmeasured: the data folder gets its built-in files, the file cache the
  // programs.
  long long startedAt = 0;
  runChild(program, {}, env, startedAt);
  runChild(bare, {}, env, startedAt);
  Samples quenby, floor;
  for (auto _ : state) {
    const Report bareRun = runChild(bare, {}, env, startedAt);
    const long long bareStart = startedAt;
    const Report run = runChild(program, {}, env, startedAt);
    if (!bareRun.count("first-frame") || !run.count("first-frame") ||
        run.find("window")->second != "FormVexoLogon") {
      state.SkipWithError("a start showed no logon window");
      return;
    }
    floor.add(static_cast<double>(std::stoll(bareRun.find("first-frame")->second) - bareStart) / 1e6);
    quenby.add(static_cast<double>(std::stoll(run.find("first-frame")->second) - startedAt) / 1e6);
    state.SetIterationTime(quenby.ms.back() / 1e3);
  }
  quenby.report(state, "start");
  floor.report(state, "bare");
  state.counters["ratio"] = quenby.quantile(0.5) / floor.quantile(0.5);
}
BENCHMARK(BM_StartPair)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

constexpr int kLoops = 4;
constexpr int kLaterOpens = 5;
const QString kPanel = QStringLiteral("FULL");
const char* const kPanelFiles[] = {".XML", ".ACT", ".AMP", ".DIA"};

// The four panel files of the largest panel, in the order the parent parses them.
std::vector<std::string> panelFiles() {
  const QString file = VexoFiles().PanelFileName(kPanel);
  const QString base = file.left(file.size() - 4);
  std::vector<std::string> files;
  for (const char* extension : kPanelFiles)
    files.push_back(QFile::encodeName(base + QLatin1String(extension)).toStdString());
  return files;
}

// Bare pugixml parsing the files once, in ms; a negative time when one is refused.
double parseWithPugixml(const std::vector<std::string>& files) {
  const long long start = monotonicNs();
  for (const std::string& file : files) {
    pugi::xml_document document;
    if (!document.load_file(file.c_str())) return -1;
    benchmark::DoNotOptimize(document.first_child());
  }
  return static_cast<double>(monotonicNs() - start) / 1e6;
}

// A project holding the largest panel, its four files full: written once by this process.
struct OpenFolder {
  std::unique_ptr<LargeProject> large;
  QString folder;
  bool ok = false;
  OpenFolder() {
    large = std::make_unique<LargeProject>();
    TPropProject& project = large->project();
    if (!large->form->LoggedOn() || !project.NewPanel(TPanelType::Tarn1000, kPanel) ||
        !project.AddPanelAsRegion(0, kPanel, TPanelType::Tarn1000))
      return;
    SetFourLoopPanel(TPanelType::Tarn1000);
    std::unique_ptr<TVexoPanel> panel = CreateVexoPanel(TPanelType::Tarn1000);
    const QString file = VexoFiles().PanelFileName(kPanel);
    if (!panel->OpenPanel(file)) return;
    panel->Initialize();
    panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    for (int loop = 1; loop <= kLoops; ++loop)
      for (int address = 1; address <= 125; ++address) {
        if (!panel->AddDevice(loop, address, TDeviceModel::Tarn_PD, true, 1)) return;
        if (!panel->AddDevice(loop, 200 + address, TDeviceModel::Tarn_RLY, true, 1)) return;
      }
    if (!panel->SavePanel()) return;
    panel.reset();
    // The companions hold the same configuration, as after a full read and mapping.
    const QString base = file.left(file.size() - 4);
    for (const char* extension : kPanelFiles) {
      const QString companion = base + QLatin1String(extension);
      if (companion == file) continue;
      QFile::remove(companion);
      if (!QFile::copy(file, companion)) return;
    }
    project.SaveProject();
    folder = project.Folder();
    files = panelFiles();
    // The children open the project with windows of their own; this one is freed while the
    // application still exists (the data folder stays until the end).
    large->form.reset();
    ok = true;
  }
  std::vector<std::string> files;  // the four panel files
};

void BM_OpenPair(benchmark::State& state) {
  static OpenFolder prepared;
  if (!prepared.ok) {
    state.SkipWithError("the panel could not be written");
    return;
  }
  const std::string self = QCoreApplication::applicationFilePath().toStdString();
  const std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen",
                                     "QUENBY_HOME=" + qgetenv("QUENBY_HOME").toStdString()};
  const std::vector<std::string>& files = prepared.files;
  Samples first, later, leave, beside, pairedRatio, parse, parseFirst, parseLater, rss, firstUser,
      firstSys, firstFaults, firstWindowSys, firstWindowFaults;
  double written = 0, instructionsPerOpen = 0, paints = 0;
  std::set<std::string> writtenNames;  // the files an open changed, named beside the figures
  for (auto _ : state) {
    long long startedAt = 0;
    // The window of this process lets go of the project while the child has it.
    const Report run = runChild(
        self, {kOpenChildFlag, LargeProject::kName.toStdString(), std::to_string(kLaterOpens)},
        env, startedAt);
    if (!run.count("first") || !run.count("peak-rss") || !run.count("written")) {
      state.SkipWithError("the child could not open the panel");
      return;
    }
    first.add(std::stod(run.find("first")->second));
    if (run.count("first-sys")) {
      firstUser.add(std::stod(run.find("first-user")->second));
      firstSys.add(std::stod(run.find("first-sys")->second));
      firstFaults.add(std::stod(run.find("first-faults")->second));
    }
    if (run.count("first-window-sys")) {
      firstWindowSys.add(std::stod(run.find("first-window-sys")->second));
      firstWindowFaults.add(std::stod(run.find("first-window-faults")->second));
    }
    std::vector<double> runLater, runBeside;
    for (auto [at, end] = run.equal_range("later"); at != end; ++at)
      runLater.push_back(std::stod(at->second));
    for (auto [at, end] = run.equal_range("beside"); at != end; ++at)
      runBeside.push_back(std::stod(at->second));
    for (size_t n = 0; n < runLater.size(); ++n) {
      later.add(runLater[n]);
      // Each later open against the floor parsed right after it in the same process.
      if (n < runBeside.size() && runBeside[n] > 0) {
        beside.add(runBeside[n]);
        pairedRatio.add(runLater[n] / runBeside[n]);
      }
    }
    for (auto [at, end] = run.equal_range("leave"); at != end; ++at) leave.add(std::stod(at->second));
    rss.add(std::stod(run.find("peak-rss")->second) / 1024.0);
    for (auto [at, end] = run.equal_range("paints"); at != end; ++at)
      paints = std::max(paints, std::stod(at->second));
    written = std::max(written, std::stod(run.find("written")->second));
    for (auto [at, end] = run.equal_range("written-file"); at != end; ++at)
      writtenNames.insert(at->second);
    if (run.count("instructions")) instructionsPerOpen = std::stod(run.find("instructions")->second);
    std::vector<std::string> parseArgs{kParseChildFlag, std::to_string(1 + kLaterOpens)};
    parseArgs.insert(parseArgs.end(), files.begin(), files.end());
    const Report parsed = runChild(self, parseArgs, env, startedAt);
    if (!parsed.count("parse-first")) {
      state.SkipWithError("the parse child failed");
      return;
    }
    parseFirst.add(std::stod(parsed.find("parse-first")->second));
    for (auto [at, end] = parsed.equal_range("parse"); at != end; ++at)
      parseLater.add(std::stod(at->second));
    for (int n = 0; n < 1 + kLaterOpens; ++n) {
      const double ms = parseWithPugixml(files);
      if (ms < 0) {
        state.SkipWithError("pugixml refused a file");
        return;
      }
      parse.add(ms);
    }
    state.SetIterationTime(first.ms.back() / 1e3);
  }
  first.report(state, "first");
  later.report(state, "later");
  leave.report(state, "leave");
  parseFirst.report(state, "pugixml_first");
  parseLater.report(state, "pugixml_later");
  parse.report(state, "pugixml_parent");
  state.counters["first_ratio"] = first.quantile(0.5) / parseLater.quantile(0.5);
  state.counters["later_ratio"] = later.quantile(0.5) / parseLater.quantile(0.5);
  // The same, each open against the floor parsed right after it in its own process: both
  // times come from one moment of the machine.
  beside.report(state, "pugixml_beside");
  pairedRatio.report(state, "later_ratio_paired");
  state.counters["peak_rss_mb_min"] = rss.quantile(0);
  state.counters["peak_rss_mb_med"] = rss.quantile(0.5);
  state.counters["peak_rss_mb_max"] = rss.quantile(1);
  // Where the first open's time goes beyond the instructions: its processor time in user
  // space and in the kernel, and the pages it touched for the first time.
  state.counters["first_user_med"] = firstUser.quantile(0.5);
  state.counters["first_sys_med"] = firstSys.quantile(0.5);
  state.counters["first_faults_med"] = firstFaults.quantile(0.5);
  // The same of the window's thread alone (the other threads fault memory in for it).
  state.counters["first_window_sys_med"] = firstWindowSys.quantile(0.5);
  state.counters["first_window_faults_med"] = firstWindowFaults.quantile(0.5);
  state.counters["files_written"] = written;
  // The window's paint passes during one open (the most of any open), the last one that of
  // the laid-out page.
  state.counters["paints_per_open_max"] = paints;
  std::string names;
  for (const std::string& name : writtenNames) names += (names.empty() ? "written: " : " ") + name;
  state.SetLabel(names);
  // Where the processor's counter can be read: the instructions of an open in the child (first
  // and later alike), else count under callgrind.
  if (instructionsPerOpen > 0) state.counters["open_instructions"] = instructionsPerOpen;
}
BENCHMARK(BM_OpenPair)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// Every file below the folder with its size, a hash of its bytes and its modification time.
// Hashes, read a block at a time: copies of the panel files held through the open would count
// in the program's peak memory.
struct FileState {
  qint64 size = -1;
  size_t hash = 0;
  long long modified = 0;
  bool operator==(const FileState&) const = default;
};
std::map<QString, FileState> folderState(const QString& folder) {
  std::map<QString, FileState> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    FileState state;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
      state.size = in.size();
      char block[65536];
      for (qint64 n; (n = in.read(block, sizeof block)) > 0;)
        state.hash = qHashBits(block, static_cast<size_t>(n), state.hash);
    }
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    state.modified = status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec;
    files[path] = state;
  }
  return files;
}

// Counts the paint passes of a window: each pass sends the window itself one paint event.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int WriteOpenFolder(const QString& target) {
  OpenFolder prepared;
  if (!prepared.ok) return 1;
  const QDir source(QString::fromLocal8Bit(qgetenv("QUENBY_HOME")));
  QDirIterator it(source.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString copy = QDir(target).filePath(source.relativeFilePath(path));
    QFile::remove(copy);
    if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(path, copy)) return 1;
  }
  return 0;
}

// The child of BM_OpenPair: logs on, opens the project, then times the panel's selection up to
// its painted page, first and again.
int RunOpenChild(const QString& projectName, int laterOpens) {
  QTimer::singleShot(0, [] { LargeProject::answerLogon(); });
  auto form = std::make_unique<TFormZorvik>(TChannel::Vexo_Tarn);
  if (!form->LoggedOn()) return 1;
  const QString version = QStringLiteral("01_00_00");
  TPropProject& project = *form->PropProject();
  if (!project.OpenProject(VexoFiles().ProjFileName(projectName, version))) return 1;
  project.setFolder(VexoFiles().ProjectVersionPath(projectName, version));
  CurrentProjectName = projectName;
  form->BuildProjectTree(projectName);
  form->ShowProjectView();
  form->resize(1280, 900);
  form->show();
  QApplication::processEvents();
  // A technician reads the tree before choosing a panel: what the window does once after the
  // logon, while it waits for input, is over by then. How long it took is printed.
  const long long idleFrom = monotonicNs();
  for (int pass = 0; form->WarmingUp() && pass < 1000; ++pass) QApplication::processEvents();
  std::printf("warm-up %f\n", static_cast<double>(monotonicNs() - idleFrom) / 1e6);
  QTreeWidget& tree = *form->ProjectTree();
  QTreeWidgetItem* root = tree.topLevelItem(0);
  QTreeWidgetItem* panelNode = root ? root->child(0) : nullptr;
  if (!panelNode) return 1;
  const auto before = folderState(project.Folder());
  PaintCounter paintCounter;
  form->installEventFilter(&paintCounter);
  InstructionCounter instructions;
  // Each open prints its wall time; the first also what the process spent in the kernel
  // and the pages it touched for the first time (a fresh process maps its memory then).
  rusage usageBefore{}, usageAfter{}, windowBefore{}, windowAfter{};
  const auto open = [&] {
    getrusage(RUSAGE_SELF, &usageBefore);
    getrusage(RUSAGE_THREAD, &windowBefore);
    const long long start = monotonicNs();
    instructions.start();
    CALLGRIND_START_INSTRUMENTATION;
    paintCounter.paints = 0;
    // The selection, then what the technician's event loop does next: the open's posted
    // layout requests and the paint of the laid-out page. (A forced repaint here would paint
    // the window once more, before its layout, which the program itself never does.)
    tree.setCurrentItem(panelNode);
    QApplication::processEvents();
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("paints %d\n", paintCounter.paints);
    const long long counted = instructions.stop();
    const double wall = static_cast<double>(monotonicNs() - start) / 1e6;
    getrusage(RUSAGE_THREAD, &windowAfter);
    getrusage(RUSAGE_SELF, &usageAfter);
    if (instructions.available()) std::printf("instructions %lld\n", counted);
    return wall;
  };
  const auto ms = [](const timeval& from, const timeval& to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1e3 +
           static_cast<double>(to.tv_usec - from.tv_usec) / 1e3;
  };
  std::printf("first %f\n", open());
  CALLGRIND_DUMP_STATS_AT("first-open");
  std::printf("first-user %f\nfirst-sys %f\nfirst-faults %ld\n",
              ms(usageBefore.ru_utime, usageAfter.ru_utime),
              ms(usageBefore.ru_stime, usageAfter.ru_stime),
              usageAfter.ru_minflt - usageBefore.ru_minflt);
  // The window's thread alone: the open's own wait in the kernel, without the program's other
  // threads.
  std::printf("first-window-sys %f\nfirst-window-faults %ld\n",
              ms(windowBefore.ru_stime, windowAfter.ru_stime),
              windowAfter.ru_minflt - windowBefore.ru_minflt);
  if (!form->Panel()) return 1;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto after = folderState(project.Folder());
  int written = 0;
  for (const auto& [path, file] : after)
    if (!before.count(path) || before.at(path) != file) {
      ++written;
      std::printf("written-file %s\n", qPrintable(QFileInfo(path).fileName()));
    }
  std::printf("peak-rss %ld\nwritten %d\n", usage.ru_maxrss, written);
  const std::vector<std::string> besideFiles = panelFiles();
  for (int n = 0; n < laterOpens; ++n) {
    // Leaving the panel for the project node saves and frees its objects: timed apart.
    const long long leaving = monotonicNs();
    tree.setCurrentItem(root);
    QApplication::processEvents();
    std::printf("leave %f\n", static_cast<double>(monotonicNs() - leaving) / 1e6);
    std::printf("later %f\n", open());
    // The floor beside it, in this process: the guest's speed can change between two
    // processes, and a ratio of two moments would show that change as the window's.
    std::printf("beside %f\n", parseWithPugixml(besideFiles));
  }
  CALLGRIND_DUMP_STATS_AT("later-opens");
  std::fflush(stdout);
  // The window is not torn down: the measurement is over.
  _exit(0);
}

// The floor's child: parses the four panel files with bare pugixml `repeats` times, the first
// parse as the open child's first open is, in a fresh process; prints each time.
int RunParseChild(int repeats, const std::vector<std::string>& files) {
  for (int n = 0; n < repeats; ++n) {
    const double ms = parseWithPugixml(files);
    if (ms < 0) return 1;
    std::printf("%s %f\n", n == 0 ? "parse-first" : "parse", ms);
  }
  std::fflush(stdout);
  return 0;
}
