/*
 * Fetches content packs listed in a manifest, keeps them on disk under their SHA-256 hash and
 * hands out their entries as shared in-memory assets. LoadManifest has to succeed first: it sets
 * the base address and the manifest, without which the loading routines return at once. LoadBundle
 * brings in dependencies, then gets the pack's bytes through CachedDownload, from disk or network,
 * and unpacks them into `bundles`. OnlyDownloadBundle takes a similar path but fills just the disk
 * cache. The routines are coroutines spread over frames, so the manifest can be replaced while one
 * waits.
 */
#include "net/BundleManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/GlobalSetting.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "net/IRVManager.h"
#include "net/NetworkManager.h"
#include "net/PackFormat.h"

namespace zoble {

using namespace zoble::engine;
namespace fs = std::filesystem;

namespace {

// Exactly 64 lower-case hex digits, the length of a SHA-256. Upper case is refused, as hashes are
// compared as plain strings. The hash also serves as a file name in the cache, so no separator or
// dot may get through.
bool IsHash(const std::string& h) {
  if (h.size() != 64) return false;
  for (char c : h)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool ReadAll(const fs::path& path, std::string& out) {
  std::error_code ec;
  // The size is checked before reading, so an oversized file is never pulled into memory. A
  // missing file sets the error code and fails here too.
  const auto size = fs::file_size(path, ec);
  if (ec || size > BundleManager::kMaxPackBytes) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return static_cast<bool>(f) || f.eof();
}

bool WriteAll(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  // Written under a temporary name and renamed at the end, so an interrupted write does not leave
  // half a file at the final path.
  const fs::path tmp = path.string() + ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f) {
      f.close();
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

std::string ContentURL(const char* env) {
  std::string url;
  if (const char* v = std::getenv(env); v != nullptr && *v != '\0') {
    url = v;
    // Callers append folder and pack names directly, so the address must end in a slash. An unset,
    // empty or refused variable falls through to the game server.
    if (url.back() != '/') url += '/';
    if (!ZobleGameSettings::IsAllowedServerURL(url)) {
      Debug::LogError(std::string(env) + " is not https and not on this machine; the game server's packs are used");
      url.clear();
    }
  }
  if (url.empty()) url = ZobleGameSettings::GameServerURL() + "bundles/";
  return url;
}

// The pack's entries as assets.
std::shared_ptr<LoadedBundle> ToBundle(const std::string& bytes) {
  std::map<std::string, std::string> entries;
  if (!pack::Read(bytes, entries)) return nullptr;
  auto b = std::make_shared<LoadedBundle>();
  // Each entry gets its own shared string, so an asset someone holds outlives the bundle it came
  // from.
  for (auto& [name, data] : entries) b->assets.emplace(name, std::make_shared<const std::string>(std::move(data)));
  return b;
}

// The manifest travels inside a pack like other content, as the entry kAssetName. Null covers each
// way this can fail: an unreadable pack, no such entry, or JSON that does not parse.
std::shared_ptr<BundleManifest> ManifestOf(const std::string& packBytes) {
  auto b = ToBundle(packBytes);
  if (!b) return nullptr;
  auto it = b->assets.find(BundleManifest::kAssetName);
  if (it == b->assets.end()) return nullptr;
  auto m = std::make_shared<BundleManifest>();
  if (!BundleManifest::Parse(*it->second, *m)) return nullptr;
  return m;
}

}  // namespace

// Fills a local manifest and moves it out at the end, so `out` is untouched on failure. An entry
// with a bad name or hash is skipped without failing the rest, and a badly named dependency is
// dropped while its pack stays.
bool BundleManifest::Parse(const std::string& json, BundleManifest& out) {
  const Json j = Json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto packs = j.find("bundles");
  if (packs == j.end() || !packs->is_object()) return false;
  BundleManifest m;
  for (auto it = packs->begin(); it != packs->end(); ++it) {
    if (!BundleManager::IsValidBundleName(it.key()) || !it->is_object()) continue;
    BundleInfo info;
    info.hash = it->value("hash", std::string());
    if (!IsHash(info.hash)) continue;
    if (auto deps = it->find("dependencies"); deps != it->end() && deps->is_array())
      for (const auto& d : *deps)
        if (d.is_string() && BundleManager::IsValidBundleName(d.get<std::string>())) info.dependencies.push_back(d.get<std::string>());
    m.bundles.emplace(it.key(), std::move(info));
  }
  out = std::move(m);
  return true;
}

std::string BundleManager::GetPlatformName() {
  // The named platforms are the phone and console ones; the desktop build is none of them.
  return "_V_5_5";
}

// Accepts a name, or a name and a variant joined by one dot: "ui" and "ui.hd" pass. "ui.hd.x"
// fails because the second dot lands in the variant part, and "ui." or ".." fail on an empty part.
// Names become cache folders and parts of request addresses, which is why the character set is
// this narrow.
bool BundleManager::IsValidBundleName(const std::string& name) {
  const size_t dot = name.find('.');
  auto part = [](const std::string& s, size_t maxLen) {
    if (s.empty() || s.size() > maxLen) return false;
    for (char c : s)
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
        return false;
    return true;
  };
  if (dot == std::string::npos) return part(name, 64);
  return part(name.substr(0, dot), 64) && part(name.substr(dot + 1), 32);
}

std::string BundleManager::CacheDir() { return (fs::path(PersistentDataPath()) / "packs").string(); }

// Reads and hashes the whole file, so a damaged copy counts as not cached; the cost grows with the
// pack's size.
bool BundleManager::IsCached(const std::string& bundleName, const std::string& hash) {
  if (!IsValidBundleName(bundleName) || !IsHash(hash)) return false;
  std::string bytes;
  return ReadAll(fs::path(CacheDir()) / bundleName / hash, bytes) && Crypto::Sha256Hex(bytes) == hash;
}

void BundleManager::Awake() {
  // A second manager removes its object and leaves the first one's state alone.
  if (instance != nullptr && instance != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
  strURLList[0] = ContentURL("ZOBLE_CONTENT_URL");
  strURLList[1] = ContentURL("ZOBLE_CONTENT_DEV_URL");
}

void BundleManager::OnDisable() {
  // Unloading keeps the assets already taken (they are shared). Routines stop with the object.
  bundles.clear();
  // A routine stopped halfway never erases its mark, and a mark left behind would make later loads
  // of that pack return at once.
  inProgress_.clear();
}

void BundleManager::OnDestroy() {
  // The duplicate destroyed in Awake also comes through here and must not clear the pointer to the
  // real manager.
  if (instance == this) instance = nullptr;
}

Routine BundleManager::LoadManifest() {
  const std::string folder = GetPlatformName();
  if (folder.empty()) co_return;
  // The content server's address is a setting of this machine; a server option never replaces it.
  const int item = NetworkManager::Instance()->ConnectURL == NetworkManager::URLList::Release ? 1 : 0;
  pathToBundles = strURLList[item] + folder + "/";
  // Everything tied to the old manifest goes, registered variants included, so RegisterVariant has
  // to be called after this. The manifest stays null until a new one has parsed.
  bundles.clear();
  bundleVariants.clear();
  manifest = nullptr;
  const fs::path cached = fs::path(PersistentDataPath()) / LocalManifestFileName;
  // Only the Offline status reads the kept copy; a request that fails while online leaves the
  // manifest null.
  if (IRVManager::Instance()->CurrentNetStatus() == NetStatus::Offline) {
    std::string bytes;
    if (!ReadAll(cached, bytes)) co_return;
    auto m = ManifestOf(bytes);
    co_await NextFrame{};
    manifest = m;
    co_await NextFrame{};
    co_return;
  }
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "GET";
  // The manifest's pack has the same name as the folder it lies in, so the folder name appears
  // twice in the address.
  request->url = pathToBundles + folder;
  request->maxResponseBytes = kMaxPackBytes;
  NetworkManager::Instance()->SendRequest(request);
  net::HttpRequest* req = request.get();
  WaitUntil done([req] { return req->done(); });
  co_await done;
  if (request->state != net::HttpState::Finished || request->status < 200 || request->status >= 300) co_return;
  const std::string bytes = request->ResponseText();
  auto m = ManifestOf(bytes);
  if (!m) co_return;
  manifest = m;
  // The pack is kept as received, so the offline branch can read it through the same ManifestOf. A
  // failed write costs only offline use; the manifest in memory stands.
  if (!WriteAll(cached, bytes)) Debug::LogWarning("content packs: the manifest could not be kept for offline use");
  co_await NextFrame{};
}

bool BundleManager::IsBundleLoaded(const std::string& bundleName) const {
  return manifest != nullptr && bundles.count(bundleName) != 0;
}

// The name is taken by value because the coroutine can outlive the caller's string.
Routine BundleManager::LoadBundle(std::string bundleName) {
  if (IsBundleLoaded(bundleName)) co_return;
  Routine r = LoadBundleInternal(bundleName);
  co_await r;
}

// Works depth first: each dependency is loaded before the pack that needs it. Each exit after the
// mark is set has to erase it, or the pack could not be loaded again until OnDisable.
Routine BundleManager::LoadBundleInternal(std::string bundleName) {
  if (IsBundleLoaded(bundleName) || !manifest) co_return;
  // A dependency cycle in the manifest must not recurse for ever.
  if (!inProgress_.insert(bundleName).second) co_return;
  const std::shared_ptr<BundleManifest> m = manifest;  // a manifest load meanwhile does not pull it away
  std::vector<std::string> deps;
  if (auto it = m->bundles.find(bundleName); it != m->bundles.end()) deps = it->second.dependencies;
  for (const std::string& dep : deps) {
    Routine r = LoadBundleInternal(dep);
    co_await r;
    if (uiDownloadEpsiode) uiDownloadEpsiode->AddDownloadedCount();
  }
  // Dependencies were taken from the name asked for, while hash and bytes come from the variant.
  // With "hd" registered for "ui" and "ui.hd" in the manifest, the dependencies of "ui" load, then
  // the pack "ui.hd".
  const std::string name = RemapVariantName(bundleName);
  auto it = m->bundles.find(name);
  if (it == m->bundles.end()) {
    inProgress_.erase(bundleName);
    co_return;
  }
  auto bytes = std::make_shared<std::string>();
  Routine fetch = CachedDownload(name, it->second.hash, bytes);
  co_await fetch;
  // Erased before the result is looked at, so a failed download can be tried again.
  inProgress_.erase(bundleName);
  if (bytes->empty()) co_return;
  if (auto b = ToBundle(*bytes)) bundles[name] = std::move(b);
}

void BundleManager::OnlyDownloadBundle(const std::string& bundleName) { StartCoroutine(DownloadOnly(bundleName)); }

Routine BundleManager::DownloadOnly(std::string bundleName) {
  if (!manifest) co_return;
  const std::shared_ptr<BundleManifest> m = manifest;
  auto it = m->bundles.find(bundleName);
  if (it == m->bundles.end() || IsCached(bundleName, it->second.hash)) co_return;
  // The prefix keeps these marks apart from those of LoadBundleInternal in the same set; no valid
  // bundle name contains a colon.
  if (!inProgress_.insert("download:" + bundleName).second) co_return;
  const std::vector<std::string> deps = it->second.dependencies;
  for (const std::string& dep : deps) {
    Routine r = DownloadOnly(dep);
    co_await r;
  }
  inProgress_.erase("download:" + bundleName);
  const std::string name = RemapVariantName(bundleName);
  auto found = m->bundles.find(name);
  if (found == m->bundles.end()) co_return;
  auto bytes = std::make_shared<std::string>();
  Routine fetch = CachedDownload(name, found->second.hash, bytes);
  co_await fetch;
}

// `out` is left empty on any failure, and callers take that as the only sign of it.
Routine BundleManager::CachedDownload(std::string name, std::string hash, std::shared_ptr<std::string> out) {
  out->clear();
  if (!IsValidBundleName(name) || !IsHash(hash)) co_return;
  // The hash is part of the path, so a new hash in the manifest misses the old file and leads to a
  // download.
  const fs::path file = fs::path(CacheDir()) / name / hash;
  std::string bytes;
  if (ReadAll(file, bytes) && Crypto::Sha256Hex(bytes) == hash) {
    *out = std::move(bytes);
    if (uiDownloadEpsiode) uiDownloadEpsiode->SetProgress(1.f);
    co_return;
  }
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "GET";
  request->url = pathToBundles + name;
  request->maxResponseBytes = kMaxPackBytes;
  NetworkManager::Instance()->SendRequest(request);
  // Counts requests sent, whether or not they succeed.
  ++downloads;
  while (!request->done()) {
    // The progress shown is only 0 while waiting and 1 once the request has ended, even if it
    // failed.
    if (uiDownloadEpsiode) uiDownloadEpsiode->SetProgress(0.f);
    co_await NextFrame{};
  }
  if (uiDownloadEpsiode) uiDownloadEpsiode->SetProgress(1.f);
  if (request->state != net::HttpState::Finished || request->status < 200 || request->status >= 300) co_return;
  bytes = request->ResponseText();
  // The request names the pack but not its hash, so the server may hold another build of it; only
  // bytes that match the manifest are used or stored.
  if (Crypto::Sha256Hex(bytes) != hash) {
    Debug::LogWarning("content packs: a downloaded pack does not match the manifest's hash and was refused");
    co_return;
  }
  // Older copies of the pack make room for this one.
  std::error_code ec;
  // Removes the pack's whole folder, which WriteAll then makes again. Coming after the hash check,
  // it leaves the old copy in place when a download fails.
  fs::remove_all(file.parent_path(), ec);
  if (!WriteAll(file, bytes)) Debug::LogWarning("content packs: a pack could not be kept in the cache");
  *out = std::move(bytes);
}

std::shared_ptr<const std::string> BundleManager::GetAssetFromBundle(const std::string& bundleName,
                                                                     const std::string& assetName) const {
  auto it = bundles.find(bundleName);
  if (it == bundles.end()) return nullptr;
  auto a = it->second->assets.find(assetName);
  return a == it->second->assets.end() ? nullptr : a->second;
}

// The first variant registered for a base name wins, as emplace does not overwrite; later ones
// have no effect until LoadManifest clears the map.
void BundleManager::RegisterVariant(const std::string& bundleName, const std::string& variantName) {
  const std::string base = bundleName.substr(0, bundleName.find('.'));
  bundleVariants.emplace(base, variantName);
}

// Any variant in the given name is cut off before the lookup: with "hd" registered for "ui", both
// "ui" and "ui.sd" become "ui.hd". If the manifest lacks that pack, the name comes back unchanged.
std::string BundleManager::RemapVariantName(const std::string& bundleName) const {
  const std::string base = bundleName.substr(0, bundleName.find('.'));
  auto it = bundleVariants.find(base);
  if (it == bundleVariants.end() || !manifest) return bundleName;
  const std::string variant = base + "." + it->second;
  return manifest->Has(variant) ? variant : bundleName;
}

void BundleManager::UnloadBundle(const std::string& bundleName) {
  if (!bundles.count(bundleName) || !manifest) return;
  auto it = manifest->bundles.find(bundleName);
  if (it == manifest->bundles.end()) return;
  for (const std::string& dep : it->second.dependencies) bundles.erase(dep);
}

}  // namespace zoble
