#pragma once
// The engine's log: every message has a type and stack text, goes to stderr and to the log file of the
// persistent folder (once one is opened), and to every registered hook (the crash reporter listens there).
#include <functional>
#include <string>
#include <string_view>

namespace zoble::engine {

/// Kind of a log message.
enum class LogType { Log, Warning, Error, Exception };

/// Name of a log type as written to the log file ("Log", "Warning", "Error", "Exception").
const char* LogTypeName(LogType type);

/// One message as hooks receive it.
struct LogMessage {
  LogType type = LogType::Log;
  std::string message;
  std::string stackTrace;  ///< where it came from (the failing step for exceptions); may be empty
};

/// The process-wide log.
class Debug {
 public:
  /// A function that receives every message.
  using Hook = std::function<void(const LogMessage&)>;

  /// Logs a plain message.
  static void Log(std::string_view message);
  /// Logs a warning.
  static void LogWarning(std::string_view message);
  /// Logs an error.
  static void LogError(std::string_view message);
  /// Logs a caught exception; `where` says which step threw it (kept as the stack text).
  static void LogException(std::string_view message, std::string_view where = {});
  /// Logs a message of the given type with its stack text.
  static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

  /// Adds a hook; returns an id for RemoveHook. Hooks are called in the order added.
  static int AddHook(Hook hook);
  /// Removes a hook by id; unknown ids are ignored.
  static void RemoveHook(int id);
  /// Removes every hook.
  static void ClearHooks();

  /// Opens (appends to) the log file; an empty path closes it. Failures to open are reported on stderr only.
  static void OpenFile(const std::string& path);
  /// Path of the open log file, or empty.
  static std::string FilePath();
  /// Switches the copy to stderr on or off (tests switch it off to keep their output readable).
  static void EchoToStderr(bool on);
  /// Whether messages are copied to stderr.
  static bool EchoToStderr();
};

}  // namespace zoble::engine
