#include "services/AnalyticsSink.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace zoble {

namespace {
using Json = nlohmann::ordered_json;

std::string UtcTimeText() {
  const auto now = engine::WallClock::UtcNow();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(((ms % 1000) + 1000) % 1000));
  return buf;
}

Json FloatJson(float f) {
  // JSON has no NaN or infinity; keep the line valid and the fault visible.
  if (!std::isfinite(f)) return Json(std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity"));
  return Json(static_cast<double>(f));
}
}  // namespace

void AppEventParams::Set(const std::string& key, AppEventValue value) {
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(key, std::move(value));
}

const AppEventValue* AppEventParams::Find(const std::string& key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

std::string AnalyticsSink::Path() const { return engine::PersistentDataPath() + "/" + fileName_; }

std::string AnalyticsSink::AppendAppEvent(const std::string& name, std::optional<float> valueToSum,
                                          const AppEventParams* params) {
  Json line;
  line["time"] = UtcTimeText();
  line["event"] = name;
  if (valueToSum) line["valueToSum"] = FloatJson(*valueToSum);
  if (params) {
    Json table = Json::object();
    for (const auto& [key, value] : params->Entries()) {
      Json cell;
      if (const auto* s = std::get_if<std::string>(&value)) {
        cell["type"] = "text";
        cell["value"] = *s;
      } else if (const auto* i = std::get_if<int32_t>(&value)) {
        cell["type"] = "int";
        cell["value"] = *i;
      } else {
        cell["type"] = "float";
        cell["value"] = FloatJson(std::get<float>(value));
      }
      table[key] = std::move(cell);
    }
    line["params"] = std::move(table);
  }
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  WriteLine(text);
  return text;
}

std::string AnalyticsSink::AppendAttributionEvent(const std::string& name,
                                                  const std::vector<std::pair<std::string, std::string>>& values) {
  Json line;
  line["time"] = UtcTimeText();
  line["event"] = name;
  Json table = Json::object();
  for (const auto& [k, v] : values) table[k] = v;
  line["params"] = std::move(table);
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  WriteLine(text);
  return text;
}

void AnalyticsSink::WriteLine(const std::string& line) {
  // The folder is looked up (and made) only for a new engine or a changed data-folder setting.
  engine::Engine* e = engine::Engine::CurrentOrNull();
  const std::string dataDir = e ? e->options().dataDir : std::string();
  if (!out_.is_open() || e != openEngine_ || dataDir != openDataDir_ || openPath_.empty()) {
    const std::string path = Path();
    openDataDir_ = dataDir;
    openEngine_ = e;
    out_.close();
    out_.clear();
    out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    openPath_ = path;
    if (!out_) {
      engine::Debug::LogWarning("analytics: cannot append to " + path);
      openPath_.clear();
      return;
    }
  }
  out_ << line << '\n';
  out_.flush();
  if (!out_) {
    engine::Debug::LogWarning("analytics: writing " + openPath_ + " failed");
    out_.close();
    openPath_.clear();
  }
}

AnalyticsSink& AnalyticsSink::AppEvents() {
  static AnalyticsSink sink("analytics_app_events.jsonl");
  return sink;
}

AnalyticsSink& AnalyticsSink::AttributionEvents() {
  static AnalyticsSink sink("analytics_attribution_events.jsonl");
  return sink;
}

}  // namespace zoble
