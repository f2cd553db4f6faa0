// The game in a window on a machine without a graphics card: the zoble program run on a virtual
// display (an Xvfb server of its own), as a player would see it.
//  - The road of level 1 (scripts/shots/road.input: the lobby, the start popup, the level won and its
//    clear popup, to five frames past its last picture, as scripts/shots.sh plays it): the share of
//    one core the game takes, (user + system time) / wall time, and its peak resident memory. On three
//    screens: 1024 x 1423, where the default window (90 % of the screen's height, 9:16) shows the
//    canvas's own 720 x 1280 pixels; 1920 x 1080, a common laptop, and 720 x 1280, where the window is
//    smaller than the canvas and each frame is scaled down.
//    Targets: at most 15 % of a core on each screen, at most 80 MB. The peak is the game process's own; the largest
//    of it and its children is reported beside it: a child that asks which renderer the display
//    offers (where there is a graphics device) loads the system's OpenGL for a moment, and can be the
//    larger.
//  - The lobby left idle after the first start: two runs from a fresh data folder, of 500 and of
//    1,500 frames; the difference between them is 1,000 idle frames, without the start-up. Once as
//    the first start leaves it (a popup over the lobby), once with its popups closed.
//    Target: at most 20 % of a core.
// The X server's own share is reported beside the game's (it copies each frame to its framebuffer),
// but the targets are the game's. Skipped when Xvfb is not installed. Each server is stopped before
// the figures are reported, and dies with this program if it is interrupted. A smoke run plays a few
// dozen frames of each.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Smoke.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Starts a program in a child that dies with this process; stdout and stderr go to `log` (or nowhere).
// `keepFd` stays open in the child. The child's pid, or -1.
pid_t Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log,
            int keepFd = -1) {
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args, e = env;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(127);
  const int out = open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
    if (out > 2) close(out);
  }
  const int in = open("/dev/null", O_RDONLY);
  if (in >= 0 && in != 0) {
    dup2(in, 0);
    close(in);
  }
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

// The processor time, wall time and peak memory of one finished child.
struct Usage {
  bool ok = false;
  double cpu = 0;       // user + system seconds, its own children's included
  double wall = 0;      // seconds from start to exit
  double treePeakMb = 0;  // largest resident set of it or any of its children (what time(1) reports)
  double peakMb = 0;      // the process's own resident high-water mark, read while it ran
};

double HwmMb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

Usage Wait(pid_t pid, double started, double timeoutSeconds) {
  Usage u;
  int status = 0;
  rusage ru{};
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &ru);
    if (done == pid) break;
    if (done < 0) return u;
    if (Now() - started > timeoutSeconds) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &ru);
      return u;
    }
    if (const double hwm = HwmMb(pid); hwm > 0) u.peakMb = hwm;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  u.wall = Now() - started;
  u.cpu = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
  u.treePeakMb = static_cast<double>(ru.ru_maxrss) / 1024.0;
  u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return u;
}

// An Xvfb server of its own for the life of this object, on the first free display number.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen + "x24", "-nolisten", "tcp"},
                 {"PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")}, "", fds[1]);
    close(fds[1]);
    started_ = Now();
    std::string reply;
    while (reply.find('\n') == std::string::npos && Now() - started_ < 20) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 500) <= 0) continue;
      char buf[32];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      reply.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (reply.find('\n') != std::string::npos) display_ = ":" + reply.substr(0, reply.find('\n'));
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  ~VirtualDisplay() { Stop(); }

  const std::string& Name() const { return display_; }

  // Stops the server; its processor time from its start until now.
  double Stop() {
    if (pid_ <= 0) return serverCpu_;
    kill(pid_, SIGTERM);
    int status = 0;
    rusage ru{};
    const double asked = Now();
    while (wait4(pid_, &status, WNOHANG, &ru) == 0) {
      if (Now() - asked > 5) {
        kill(pid_, SIGKILL);
        wait4(pid_, &status, 0, &ru);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    serverCpu_ = Seconds(ru.ru_utime) + Seconds(ru.ru_stime);
    return serverCpu_;
  }

 private:
  pid_t pid_ = -1;
  double started_ = 0;
  double serverCpu_ = 0;
  std::string display_;
};

struct Run {
  Usage game;
  double serverCpu = 0;
  std::string renderer;  // the game's log line saying which renderer draws
};

// The screen of the first measures: its default window shows the canvas one to one.
constexpr const char* kCanvasScreen = "1024x1423";

// Plays zoble in a window on a fresh virtual display of the screen size ("WxH"), from a fresh data
// folder, offline and silent.
std::optional<Run> PlayInAWindow(long frames, const std::string& inputScript, const std::string& screen = kCanvasScreen) {
  VirtualDisplay display(screen);
  if (display.Name().empty()) return std::nullopt;
  const fs::path tmp = fs::temp_directory_path() / ("zoble-bench-window-" + std::to_string(getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  std::vector<std::string> args = {(BuildDir() / "zoble").string(), "--seed", "7", "--data-dir", (tmp / "data").string(),
                                   "--frames", std::to_string(frames)};
  if (!inputScript.empty()) args.insert(args.end(), {"--input-script", inputScript});
  std::vector<std::string> env = {"DISPLAY=" + display.Name(), "ZOBLE_NET=offline", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0) env.push_back(v);
  }
  Run run;
  const double started = Now();
  const pid_t pid = Start(args, env, (tmp / "out.txt").string());
  if (pid > 0) run.game = Wait(pid, started, 300);
  run.serverCpu = display.Stop();
  std::ifstream log(tmp / "data" / "zoble.log");
  for (std::string line; std::getline(log, line);)
    if (const size_t at = line.find("drawing with SDL's"); at != std::string::npos) run.renderer = line.substr(at);
  if (!run.game.ok) {
    std::ifstream out(tmp / "out.txt");
    for (std::string line; std::getline(out, line);) std::fprintf(stderr, "zoble: %s\n", line.c_str());
  }
  fs::remove_all(tmp);
  return run;
}

bool Ready(benchmark::State& state) {
  if (!OnPath("Xvfb")) {
    state.SkipWithError("skipped: Xvfb is not installed (package xvfb): the window cannot be measured");
    return false;
  }
  if (access((BuildDir() / "zoble").c_str(), X_OK) != 0) {
    state.SkipWithError("no zoble program next to the benchmarks: build the zoble target");
    return false;
  }
  return true;
}

std::string Verdict(const char* what, double figure, double target, const char* unit) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s %.1f %s (target <= %.0f %s: %s)", what, figure, unit, target, unit,
                figure <= target ? "met" : "NOT met");
  return buf;
}

// Frames of the road: to five past its last picture.
long RoadFrames(const std::string& script) {
  std::ifstream road(script);
  long last = 0;
  for (std::string line; std::getline(road, line);) {
    char name[32] = {};
    long frame = 0;
    if (std::sscanf(line.c_str(), "# shot %31s %ld", name, &frame) == 2) last = std::max(last, frame);
  }
  return last > 0 ? last + 5 : 0;
}

// Args: the screen's width and height.
void BM_RoadInAWindow(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string script = std::string(ZOBLE_SOURCE_DIR) + "/scripts/shots/road.input";
  const std::string screen = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
  std::optional<Run> run;
  const long road = RoadFrames(script);
  if (road <= 0) return state.SkipWithError("road.input names no picture to play to");
  const long frames = zoble::bench::Sized(road, 40L);
  for (auto _ : state) run = PlayInAWindow(frames, script, screen);
  if (!run) return state.SkipWithError("the virtual display did not start");
  if (!run->game.ok) return state.SkipWithError("the zoble program did not play the road in a window");
  const Usage& g = run->game;
  const double share = 100 * g.cpu / g.wall;
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["cpu_s"] = g.cpu;
  state.counters["wall_s"] = g.wall;
  state.counters["share_pct"] = share;
  state.counters["peak_rss_mb"] = g.peakMb;
  state.counters["with_children_peak_mb"] = g.treePeakMb;
  state.counters["xserver_share_pct"] = 100 * run->serverCpu / g.wall;
  state.SetLabel(Verdict(("road on " + screen + ":").c_str(), share, 15, "% of a core") + "; " + Verdict("peak", g.peakMb, 80, "MB") + "; " +
                 (run->renderer.empty() ? "no renderer line logged" : run->renderer));
}
BENCHMARK(BM_RoadInAWindow)
    ->ArgNames({"screen_w", "screen_h"})
    ->Args({1024, 1423})
    ->Args({1920, 1080})
    ->Args({720, 1280})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The road's events before its lobby picture: they close the popups a first start opens over the lobby.
std::string LobbyClearedScript(const fs::path& to) {
  std::ifstream road(std::string(ZOBLE_SOURCE_DIR) + "/scripts/shots/road.input");
  std::vector<std::string> events;
  long lobbyShot = -1;
  for (std::string line; std::getline(road, line);) {
    char name[32] = {};
    long frame = 0;
    if (std::sscanf(line.c_str(), "# shot %31s %ld", name, &frame) == 2 && std::string(name) == "lobby") lobbyShot = frame;
    if (line.size() > 1 && line[0] == 'f') events.push_back(line);
  }
  if (lobbyShot < 0) return {};
  std::ofstream out(to);
  for (const std::string& e : events)
    if (std::atol(e.c_str() + 1) < lobbyShot) out << e << "\n";
  return out ? to.string() : std::string();
}

// Arg 0: as a first start leaves it (the daily spin popup over the lobby); 1: the lobby itself, its
// popups closed by the road's first events.
void BM_IdleLobbyInAWindow(benchmark::State& state) {
  if (!Ready(state)) return;
  const bool cleared = state.range(0) == 1;
  const fs::path scriptFile = fs::temp_directory_path() / ("zoble-bench-lobby-" + std::to_string(getpid()) + ".input");
  const std::string script = cleared ? LobbyClearedScript(scriptFile) : std::string();
  if (cleared && script.empty()) return state.SkipWithError("road.input has no lobby picture to stop before");
  std::optional<Run> shortRun, longRun;
  const long shortFrames = zoble::bench::Sized(500L, 20L), longFrames = zoble::bench::Sized(1500L, 40L);
  for (auto _ : state) {
    shortRun = PlayInAWindow(shortFrames, script);
    longRun = PlayInAWindow(longFrames, script);
  }
  fs::remove(scriptFile);
  if (!shortRun || !longRun) return state.SkipWithError("the virtual display did not start");
  if (!shortRun->game.ok || !longRun->game.ok) return state.SkipWithError("the zoble program did not run in a window");
  const double cpu = longRun->game.cpu - shortRun->game.cpu, wall = longRun->game.wall - shortRun->game.wall;
  // A smoke run's few frames can drown in the start-up's spread: it only shows that both runs ran.
  if (wall <= 0 && zoble::bench::Smoke()) return;
  if (wall <= 0) return state.SkipWithError("the longer run took no longer than the shorter one");
  const double share = 100 * cpu / wall;
  state.counters["idle_cpu_s"] = cpu;
  state.counters["idle_wall_s"] = wall;
  state.counters["idle_share_pct"] = share;
  state.counters["idle_fps"] = static_cast<double>(longFrames - shortFrames) / wall;
  state.counters["peak_rss_mb"] = longRun->game.peakMb;
  state.counters["with_children_peak_mb"] = longRun->game.treePeakMb;
  state.counters["xserver_share_pct"] = 100 * (longRun->serverCpu - shortRun->serverCpu) / wall;
  state.SetLabel(Verdict(cleared ? "idle lobby, popups closed:" : "idle lobby at first start:", share, 20, "% of a core"));
}
BENCHMARK(BM_IdleLobbyInAWindow)->ArgName("popups_closed")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
