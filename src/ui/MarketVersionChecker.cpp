/*
 * Fetches the store page in a coroutine, cuts the version out with a small pattern matcher and
 * compares it part by part with the running one. Initialize sets the identity and address before
 * the coroutine uses them. The coroutine and versionReady both store a version, set
 * storeVersionReady and then call UpdateVersionState, which only resets the state while that flag
 * is false. The matcher compiles the pattern into pieces, then walks them from each place where a
 * leading literal occurs until one fits.
 */
#include "ui/MarketVersionChecker.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "data/GlobalSetting.h"
#include "engine/Log.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "ui/Banner.h"
#include "ui/DataHooks.h"
#include "ui/SceneControlManager.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// One piece of a compiled page pattern.
struct Piece {
  enum Kind { Literal, Lazy } kind = Literal;
  std::string text;      // Literal: the text; Lazy: the characters it may not cross
  bool group = false;    // Lazy: this piece is the captured group
};

// Splits the pattern into literal and lazy pieces, and returns false for syntax outside the small
// language. For example, "id=(.*?);" becomes the literal "id=", a captured lazy piece and the
// literal ";".
bool Compile(const std::string& p, std::vector<Piece>& out) {
  size_t i = 0;
  auto literal = [&out](char c) {
    // Neighbouring literal characters grow one piece, so two literal pieces never stand side by
    // side.
    if (out.empty() || out.back().kind != Piece::Literal) out.push_back({Piece::Literal, "", false});
    out.back().text += c;
  };
  while (i < p.size()) {
    if (p.compare(i, 5, "(.*?)") == 0) {
      out.push_back({Piece::Lazy, "\n", true});
      i += 5;
    } else if (p.compare(i, 3, ".*?") == 0) {
      out.push_back({Piece::Lazy, "\n", false});
      i += 3;
    } else if (p.compare(i, 2, "[^") == 0) {
      const size_t close = p.find(']', i + 2);
      if (close == std::string::npos || p.compare(close, 3, "]*?") != 0) return false;
      // For "[^>]*?" the barred set becomes ">" plus a line break, so this form stays within one
      // line too.
      out.push_back({Piece::Lazy, p.substr(i + 2, close - i - 2) + "\n", false});
      i = close + 3;
    } else if (p[i] == '\\' && i + 1 < p.size()) {
      // A backslash takes the next character literally, so "\." stands for a plain dot.
      literal(p[i + 1]);
      i += 2;
    } else if (std::string("()[]*?+|^$.{}").find(p[i]) != std::string::npos) {
      return false;  // outside the small language
    } else {
      literal(p[i++]);
    }
  }
  return true;
}

// The last search for each piece's following literal: a later search from a place at or before its
// result gives the same result, so the searches of all candidate starts together read the text once.
struct FindCache {
  size_t from = std::string::npos, found = std::string::npos;
  size_t exFrom = std::string::npos, exFound = std::string::npos;  // the same for the first barred character
};

// Matches the pieces from `k` at `pos`; each lazy piece takes the nearest occurrence of the literal
// that follows it.
bool MatchAt(const std::vector<Piece>& ps, size_t k, size_t pos, const std::string& s, std::string& group,
             std::vector<FindCache>& cache) {
  for (; k < ps.size(); ++k) {
    const Piece& piece = ps[k];
    if (piece.kind == Piece::Literal) {
      if (s.compare(pos, piece.text.size(), piece.text) != 0) return false;
      pos += piece.text.size();
      continue;
    }
    // A lazy piece at the end of the pattern has no literal to look for and matches empty text.
    size_t end = pos;
    if (k + 1 < ps.size()) {
      const std::string& next = ps[k + 1].text;  // compiled patterns alternate lazy and literal pieces
      const FindCache& c = cache[k];
      // If a search from 10 found the literal at 50, a search from 30 has the same answer, while
      // one from 60 must run again. A search that found nothing also holds for later positions.
      if (c.from != std::string::npos && c.from <= pos && (c.found == std::string::npos || c.found >= pos)) {
        end = c.found;
      } else {
        end = s.find(next, pos);
        cache[k].from = pos;
        cache[k].found = end;
      }
      if (end == std::string::npos) return false;
    }
    FindCache& c = cache[k];
    if (!(c.exFrom != std::string::npos && c.exFrom <= pos && (c.exFound == std::string::npos || c.exFound >= pos))) {
      c.exFrom = pos;
      c.exFound = s.find_first_of(piece.text, pos);
    }
    // A barred character before the end rejects this start. One exactly at the end is allowed
    // because it belongs to the next literal: "[^>]*?>" stops on the first ">".
    if (c.exFound < end) return false;
    if (piece.group) group = s.substr(pos, end - pos);
    pos = end;
  }
  return true;
}

}  // namespace

bool MarketVersionChecker::MatchFirst(const std::string& pattern, const std::string& text, std::string& group) {
  std::vector<Piece> ps;
  if (!Compile(pattern, ps) || ps.empty() || text.size() > kMaxPageBytes) return false;
  // MatchAt takes the piece after a lazy one as its literal, so two lazy pieces in a row are
  // refused here.
  for (size_t k = 0; k + 1 < ps.size(); ++k)
    if (ps[k].kind == Piece::Lazy && ps[k + 1].kind == Piece::Lazy) return false;
  std::vector<FindCache> cache(ps.size());
  // A pattern that opens with a lazy piece is tried only from the start of the text.
  if (ps[0].kind != Piece::Literal) return MatchAt(ps, 0, 0, text, group, cache);
  for (size_t at = text.find(ps[0].text); at != std::string::npos; at = text.find(ps[0].text, at + 1)) {
    // Collected separately, so a start that fails halfway leaves the caller's group as it was.
    std::string g;
    if (MatchAt(ps, 0, at, text, g, cache)) {
      group = g;
      return true;
    }
  }
  return false;
}

std::string MarketVersionChecker::StorePagePrefix() {
  if (const char* env = std::getenv("ZOBLE_STORE_PAGE"); env != nullptr && *env != '\0') return std::string(env) + "?id=";
  return ZobleGameSettings::GameServerURL() + "store/app?id=";
}

void MarketVersionChecker::Initialize() {
  appBundleId = DataHooks::Get().BundleName();
  currentVersion = GlobalSetting::ConfigData.AppVersion;
  // An address set beforehand is kept.
  if (AndroidUrl.empty()) AndroidUrl = StorePagePrefix();
  if (SceneControlManager::Instance()->CurrentSceneType == SceneType::MapTool) return;
  StartCoroutine(ProcessGettingStoreVersion());
}

Routine MarketVersionChecker::ProcessGettingStoreVersion() {
  storeVersion.clear();
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "GET";
  request->url = AndroidUrl + appBundleId;
  NetworkManager::Instance()->SendRequest(request);
  // The wait condition holds a raw pointer; the shared pointer in this coroutine's frame keeps the
  // request alive meanwhile.
  net::HttpRequest* req = request.get();
  WaitUntil done([req] { return req->done(); });
  co_await done;
  // After a failed request or a page without a match, storeVersionReady keeps its value and no
  // comparison runs.
  if (request->state != net::HttpState::Finished || request->status >= 400) co_return;
  std::string found;
  if (!MatchFirst(AndroidRegex, request->ResponseText(), found)) co_return;
  std::string version;
  for (char c : found)
    if (c != ' ') version += c;
  storeVersion = version;
  storeVersionReady = true;
  UpdateVersionState();
}

// Compares the first three dot-separated parts as numbers from the left, and the first difference
// decides. Running 1.4.9 against 1.4.10 in the store gives OldVersion and opens the banner, since
// 9 is below 10. A running version that is ahead, or a version with fewer than three parts, leaves
// None.
void MarketVersionChecker::UpdateVersionState() {
  CurrentVersionState = VersionState::None;
  if (!storeVersionReady) return;
  auto split = [](const std::string& v) {
    std::vector<std::string> parts(1);
    for (char c : v) {
      if (c == '.')
        parts.emplace_back();
      else
        parts.back() += c;
    }
    return parts;
  };
  const auto mine = split(currentVersion), store = split(storeVersion);
  if (mine.size() < 3 || store.size() < 3) return;
  auto number = [](const std::string& part) {
    // The whole part must be a decimal number; anything else counts 0.
    if (part.empty() || part.size() > 9) return 0;
    int n = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  for (int i = 0; i < 3; ++i) {
    const int a = number(mine[static_cast<size_t>(i)]), b = number(store[static_cast<size_t>(i)]);
    if (a > b) return;
    if (a < b) {
      CurrentVersionState = VersionState::OldVersion;
      BannerManager::Instance()->Open(BannerType::BannerUpdate);
      return;
    }
  }
  CurrentVersionState = VersionState::EqualMarketVersion;
}

void MarketVersionChecker::versionReady(const std::string& version) {
  storeVersion = version;
  storeVersionReady = true;
  UpdateVersionState();
}

std::optional<std::string> MarketVersionChecker::GetStoreVersion() const {
  if (!storeVersionReady) return std::nullopt;
  return storeVersion;
}

}  // namespace zoble
