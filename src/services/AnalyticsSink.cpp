/*
 * Turns events into JSON lines by hand and appends them to one file per sink. The two Append
 * methods build a line, hand it to WriteLine and return the same text without its line feed.
 * WriteLine makes sure the right file is open and only collects the line; Flush does the writing,
 * called from the flusher's LateUpdate, from a full buffer or before the file changes. All lines
 * of a sink share one buffer, so it has to be emptied before the stream moves to another path.
 */
#include "services/AnalyticsSink.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace zoble {

namespace {

// The event lines are written by hand: a thousand events in a frame must stay cheap.
void AppendUtcTime(std::string& out) {
  const auto now = engine::WallClock::UtcNow();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Rounds down for times before 1970, so the milliseconds stay positive: ms = -1 gives second -1
  // and 999 ms, printed as 23:59:59.999 of the day before.
  const long long secsLL = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  const std::time_t secs = static_cast<std::time_t>(secsLL);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                              tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(((ms % 1000) + 1000) % 1000));
  // snprintf returns a negative number on failure; the clamp then appends nothing instead of
  // casting it to a huge size.
  out.append(buf, static_cast<std::size_t>(std::max(n, 0)));
}

// Length of the valid UTF-8 sequence at s[i], or 0.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // A sequence cut short by the end of the text counts as broken, which also keeps the loop below
  // from reading past s.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so the line stays valid.
void AppendString(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Plain ASCII goes over in runs.
    std::size_t j = i;
    while (j < s.size()) {
      const auto d = static_cast<unsigned char>(s[j]);
      if (d < 0x20 || d >= 0x80 || d == '"' || d == '\\') break;
      ++j;
    }
    if (j > i) {
      out.append(s.data() + i, j - i);
      i = j;
      // A text that ends in plain ASCII stops here; s[i] below would lie past its end.
      if (i == s.size()) break;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char* const hex = "0123456789abcdef";
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
      }
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (const std::size_t n = Utf8Length(s, i)) {
      out.append(s.data() + i, n);
      // The loop's own ++i steps over the last byte, so a 3-byte character adds 2 here.
      i += n - 1;
    } else {
      // Only one byte is consumed, so a character missing its tail gives one replacement mark for
      // each stray byte.
      out += "\xEF\xBF\xBD";
    }
  }
  out += '"';
}

// JSON has no NaN or infinity; keep the line valid and the fault visible.
void AppendFloat(std::string& out, float f) {
  if (!std::isfinite(f)) {
    out += std::isnan(f) ? "\"NaN\"" : (f > 0 ? "\"Infinity\"" : "\"-Infinity\"");
    return;
  }
  char buf[32];
  // Writes the shortest text that reads back as the same float, without a terminating zero; 3.0f
  // comes out as "3", which is why the suffix below is needed.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  std::string_view v(buf, static_cast<std::size_t>(r.ptr - buf));
  out += v;
  if (v.find_first_of(".e") == std::string_view::npos) out += ".0";  // stays a float to the reader
}

void AppendInt(std::string& out, int32_t i) {
  // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, i);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

// Leaves the object open after the event name: the caller adds its fields and must write the
// closing brace.
void AppendHead(std::string& out, const std::string& name) {
  out += "{\"time\":\"";
  AppendUtcTime(out);
  out += "\",\"event\":";
  AppendString(out, name);
}
}  // namespace

void AppEventParams::Set(const std::string& key, AppEventValue value) {
  if (entries_.empty()) entries_.reserve(32);
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(key, std::move(value));
}

// The pointer leads into the table's vector, so a later Set of a new key may invalidate it; null
// when the key is absent.
const AppEventValue* AppEventParams::Find(const std::string& key) const {
  for (const auto& [k, v] : entries_)
    if (k == key) return &v;
  return nullptr;
}

std::string AnalyticsSink::Path() const { return engine::PersistentDataPath() + "/" + fileName_; }

std::string AnalyticsSink::AppendAppEvent(const std::string& name, std::optional<float> valueToSum,
                                          const AppEventParams* params) {
  std::string line;
  // Only an estimate to spare reallocations: 10 parameters reserve 624 bytes, and longer texts
  // still grow the line.
  line.reserve(params ? 64 + params->Entries().size() * 56 : 96);
  AppendHead(line, name);
  if (valueToSum) {
    line += ",\"valueToSum\":";
    AppendFloat(line, *valueToSum);
  }
  // A null table leaves "params" out, while an empty one is written as "params":{}.
  if (params) {
    line += ",\"params\":{";
    bool first = true;
    for (const auto& [key, value] : params->Entries()) {
      if (!first) line += ',';
      first = false;
      AppendString(line, key);
      if (const auto* s = std::get_if<std::string>(&value)) {
        line += ":{\"type\":\"text\",\"value\":";
        AppendString(line, *s);
      } else if (const auto* i = std::get_if<int32_t>(&value)) {
        line += ":{\"type\":\"int\",\"value\":";
        AppendInt(line, *i);
      } else {
        line += ":{\"type\":\"float\",\"value\":";
        // The last alternative is taken for granted; a fourth type added to AppEventValue would
        // make std::get throw here.
        AppendFloat(line, std::get<float>(value));
      }
      line += '}';
    }
    line += '}';
  }
  line += '}';
  WriteLine(line);
  return line;
}

std::string AnalyticsSink::AppendAttributionEvent(const std::string& name,
                                                  const std::vector<std::pair<std::string, std::string>>& values) {
  std::string line;
  AppendHead(line, name);
  line += ",\"params\":{";
  bool first = true;
  for (const auto& [k, v] : values) {
    if (!first) line += ',';
    first = false;
    AppendString(line, k);
    line += ':';
    AppendString(line, v);
  }
  line += "}}";
  WriteLine(line);
  return line;
}

void AnalyticsSink::WriteLine(const std::string& line) {
  // The folder is looked up (and made) only for a new engine or a changed data-folder setting.
  engine::Engine* e = engine::Engine::CurrentOrNull();
  const std::string dataDir = e ? e->options().dataDir : std::string();
  if (!out_.is_open() || e != openEngine_ || dataDir != openDataDir_ || openPath_.empty()) {
    // Waiting lines belong to the file still open, so they go out before the stream is pointed
    // elsewhere.
    Flush();
    const std::string path = Path();
    openDataDir_ = dataDir;
    openEngine_ = e;
    out_.close();
    // Closing a stream that has no file sets its fail bit; this resets it before the new open.
    out_.clear();
    out_.open(path, std::ios::out | std::ios::app | std::ios::binary);
    openPath_ = path;
    if (!out_) {
      engine::Debug::LogWarning("analytics: cannot append to " + path);
      // An empty path makes the next line try the open again; the current line is not kept for it.
      openPath_.clear();
      return;
    }
  }
  // Lines reach the file at the end of the frame (or sooner when many wait), not one write each.
  pending_ += line;
  pending_ += '\n';
  // Without an engine there is no frame end to wait for, so the line is written at once. Otherwise
  // the flusher is fetched just so that it exists to write at the end of the frame.
  if (pending_.size() >= kFlushBytes || !e)
    Flush();
  else
    AnalyticsSinkFlusher::Instance();
}

void AnalyticsSink::Flush() {
  if (pending_.empty()) return;
  if (out_.is_open()) {
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    out_.flush();
    if (!out_) {
      engine::Debug::LogWarning("analytics: writing " + openPath_ + " failed");
      // Closing makes the next WriteLine open the file afresh.
      out_.close();
      openPath_.clear();
    }
  }
  // Cleared even when the write failed or no file is open: those lines are dropped, so the buffer
  // cannot grow without end.
  pending_.clear();
}

void AnalyticsSink::FlushAll() {
  AppEvents().Flush();
  AttributionEvents().Flush();
}

void AnalyticsSinkFlusher::LateUpdate() { AnalyticsSink::FlushAll(); }
// Lines added after the last LateUpdate still reach the files.
void AnalyticsSinkFlusher::OnDestroy() { AnalyticsSink::FlushAll(); }

AnalyticsSink& AnalyticsSink::AppEvents() {
  static AnalyticsSink sink("analytics_app_events.jsonl");
  return sink;
}

AnalyticsSink& AnalyticsSink::AttributionEvents() {
  static AnalyticsSink sink("analytics_attribution_events.jsonl");
  return sink;
}

}  // namespace zoble
