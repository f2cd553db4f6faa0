/*
 * Sends each log message to stderr, an optional file and registered hooks. The public Log calls
 * funnel into Write, which prints under a mutex, copies the hooks and then calls them with the
 * mutex released. The settings and hook list sit in one process-wide LogState guarded by that
 * mutex.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace zoble::engine {
namespace {

struct LogState {
  std::mutex mutex;  // background helpers (web requests) may log from their callbacks
  std::vector<std::pair<int, Debug::Hook>> hooks;
  int nextId = 1;
  std::FILE* file = nullptr;
  std::string filePath;
  bool echo = true;
};

// Built on first use, so logging also works while other static objects are still being
// constructed.
LogState& State() {
  static LogState s;
  return s;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(std::string_view message, std::string_view where) {
  Write(LogType::Exception, message, where);
}

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace) {
  // Owned copies are needed because a string_view need not end in a null, which the %s prints
  // below rely on.
  LogMessage msg{type, std::string(message), std::string(stackTrace)};
  std::vector<Hook> hooks;
  {
    std::lock_guard lock(State().mutex);
    auto& s = State();
    if (s.echo) {
      std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.message.c_str());
      if (!msg.stackTrace.empty()) std::fprintf(stderr, "  at %s\n", msg.stackTrace.c_str());
    }
    if (s.file) {
      std::fprintf(s.file, "[%s] %s\n", LogTypeName(type), msg.message.c_str());
      if (!msg.stackTrace.empty()) std::fprintf(s.file, "  at %s\n", msg.stackTrace.c_str());
      // Flushed per message so that lines already logged survive a crash of the process.
      std::fflush(s.file);
    }
    hooks.reserve(s.hooks.size());
    for (auto& [id, h] : s.hooks) hooks.push_back(h);
  }
  // Called outside the lock so a hook may log or add hooks itself.
  for (auto& h : hooks) {
    try {
      h(msg);
    } catch (...) {
      // A failing listener must not take the frame down.
    }
  }
}

int Debug::AddHook(Hook hook) {
  std::lock_guard lock(State().mutex);
  int id = State().nextId++;
  State().hooks.emplace_back(id, std::move(hook));
  return id;
}

// A Write on another thread that has already copied the hooks may still call this one after it is
// removed.
void Debug::RemoveHook(int id) {
  std::lock_guard lock(State().mutex);
  auto& hooks = State().hooks;
  std::erase_if(hooks, [id](const auto& p) { return p.first == id; });
}

void Debug::ClearHooks() {
  std::lock_guard lock(State().mutex);
  State().hooks.clear();
}

// The old file is closed first, so an empty path just stops file logging, and a failed open leaves
// no file and an empty FilePath.
void Debug::OpenFile(const std::string& path) {
  std::lock_guard lock(State().mutex);
  auto& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.filePath.clear();
  if (path.empty()) return;
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) {
    // Printed directly because LogWarning would lock the mutex already held here, and std::mutex
    // is not recursive.
    std::fprintf(stderr, "[Warning] cannot open log file %s\n", path.c_str());
    return;
  }
  s.filePath = path;
}

std::string Debug::FilePath() {
  std::lock_guard lock(State().mutex);
  return State().filePath;
}

void Debug::EchoToStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

bool Debug::EchoToStderr() {
  std::lock_guard lock(State().mutex);
  return State().echo;
}

}  // namespace zoble::engine
