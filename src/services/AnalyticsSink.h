#pragma once
// The local record of what a session sent: one JSON line per event, appended to a file of the
// persistent folder, so a person can read (or grep, or jq) what the game reported and when.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "foundation/MonoSingleton.h"

namespace zoble {

/// One parameter value of an app event: a text, a 32-bit integer or a 32-bit float. The type is
/// part of what is reported, so an int 0 and a float 0 stay different.
using AppEventValue = std::variant<std::string, int32_t, float>;
/// The parameter table of an app event, in the order its keys were first set.
class AppEventParams {
 public:
  /// Sets a key; a key set again keeps its place and takes the new value.
  void Set(const std::string& key, AppEventValue value);
  const AppEventValue* Find(const std::string& key) const;
  const std::vector<std::pair<std::string, AppEventValue>>& Entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<std::string, AppEventValue>> entries_;
};

/// Appends event lines to one file of the persistent folder. The file is opened for appending on
/// first use (never truncated) and again whenever the persistent folder changes. The lines of a
/// frame are written together at its end (or as soon as 64 KiB wait), so a crash loses at most
/// that frame's lines.
/// Writes the sinks' waiting lines at the end of every frame.
class AnalyticsSinkFlusher : public MonoSingleton<AnalyticsSinkFlusher> {
 protected:
  void LateUpdate() override;
  void OnDestroy() override;
};

class AnalyticsSink {
 public:
  explicit AnalyticsSink(std::string fileName) : fileName_(std::move(fileName)) {}
  /// An app event: {"time", "event", "valueToSum" (when given), "params" (when given)}; each
  /// parameter is written as {"type": "text"|"int"|"float", "value": ...}.
  /// Returns the line written (without its line feed).
  std::string AppendAppEvent(const std::string& name, std::optional<float> valueToSum, const AppEventParams* params);
  /// An attribution event: {"time", "event", "params"} with text values only. Returns the line.
  std::string AppendAttributionEvent(const std::string& name,
                                     const std::vector<std::pair<std::string, std::string>>& values);
  /// The file the sink writes to now (in the persistent folder).
  std::string Path() const;
  /// Writes the waiting lines now.
  void Flush();
  /// Both sinks.
  static void FlushAll();
  static constexpr std::size_t kFlushBytes = 64 * 1024;

  /// The sink of app events ("analytics_app_events.jsonl").
  static AnalyticsSink& AppEvents();
  /// The sink of attribution events ("analytics_attribution_events.jsonl").
  static AnalyticsSink& AttributionEvents();

 private:
  void WriteLine(const std::string& line);

  std::string fileName_;
  std::string openPath_;
  std::string openDataDir_;  ///< the engine's data-folder setting the open file belongs to
  const void* openEngine_ = nullptr;
  std::ofstream out_;
  std::string pending_;
};

}  // namespace zoble
