#pragma once
// Small readers shared by the level text parsers. Every number is read the lenient way the format
// asks for: a malformed number becomes 0.
#include <climits>
#include <string>
#include <string_view>

namespace zoble::leveltext {

/// Whether a text field carries something to read (not empty and not exactly "NULL").
inline bool HasText(std::string_view s) { return !s.empty() && s != "NULL"; }

/// Integer try-parse: optional surrounding blanks, an optional sign, decimal digits, int range.
/// Anything else gives 0.
inline int TryParseInt(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  if (b == e) return 0;
  bool neg = false;
  if (s[b] == '+' || s[b] == '-') {
    neg = s[b] == '-';
    ++b;
  }
  if (b == e) return 0;
  long long v = 0;
  for (std::size_t i = b; i < e; ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return 0;
  }
  if (neg) v = -v;
  if (v > INT_MAX || v < INT_MIN) return 0;
  return static_cast<int>(v);
}

/// The single character at pos read as a number; 0 when it is not a digit or is missing.
inline int DigitAt(std::string_view s, std::size_t pos) {
  if (pos >= s.size()) return 0;
  char c = s[pos];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

/// Calls f(piece, index) for every piece of s between separators (an empty s gives one empty piece).
template <class F>
void ForEachPiece(std::string_view s, char sep, F&& f) {
  int index = 0;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      f(s.substr(start), index);
      return;
    }
    f(s.substr(start, at - start), index++);
    start = at + 1;
  }
}

/// Number of pieces of s between separators.
inline int CountPieces(std::string_view s, char sep) {
  int n = 1;
  for (char c : s)
    if (c == sep) ++n;
  return n;
}

/// Splits into exactly two pieces at the first separator; false when there is none or several.
inline bool SplitTwo(std::string_view s, char sep, std::string_view* a, std::string_view* b) {
  std::size_t at = s.find(sep);
  if (at == std::string_view::npos || s.find(sep, at + 1) != std::string_view::npos) return false;
  *a = s.substr(0, at);
  *b = s.substr(at + 1);
  return true;
}

inline bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

/// The largest weight the model accepts; the weighted lists hold one entry per unit of weight.
inline constexpr int kMaxWeight = 10000;
/// Largest move count a level may give.
inline constexpr int kMaxMoveCount = 999;
/// Largest star score (and other plain counts) of a level record.
inline constexpr int kMaxStarPoint = 1000000000;

/// Collects the items of one text that lie outside the format and logs them once, when the text
/// has been read.
class TextIssues {
 public:
  TextIssues(const char* field, int gid, int mid) : field_(field), gid_(gid), mid_(mid) {}
  TextIssues(const TextIssues&) = delete;
  TextIssues& operator=(const TextIssues&) = delete;
  ~TextIssues() { Flush(); }

  /// Records a skipped item and why.
  void Skip(std::string_view item, const char* why) {
    if (count_++ == 0) {
      first_ = Printable(item);
      why_ = why;
    }
  }
  int Count() const { return count_; }

 private:
  void Flush();
  static std::string Printable(std::string_view item);

  const char* field_;
  int gid_;
  int mid_;
  int count_ = 0;
  std::string first_;
  const char* why_ = "";
};

/// Sends one diagnostic message through the model's log hook (or the engine log).
void Log(const std::string& message);

/// A uniform integer in [0, n) from the game's random source; 0 when n <= 0.
int RandomBelow(int n);

}  // namespace zoble::leveltext
