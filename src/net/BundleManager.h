#pragma once
// Content packs: downloads packs from the content server with their dependencies first, keeps them in
// a download cache in the data folder, and hands out the assets of loaded packs. The pack list (the
// manifest) names every pack, its dependencies and its content hash; it is itself kept in a local file
// for offline use. Every pack is checked against the manifest's hash before it is cached or used.
// Nothing in the game starts the manifest load; a deployment that wants packs adds a BundleManager and
// starts LoadManifest.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace zoble {

/// What a download panel hears of a pack download.
class IBundleDownloadPanel {
 public:
  virtual ~IBundleDownloadPanel() = default;
  /// One more pack (a dependency) is in.
  virtual void AddDownloadedCount() = 0;
  /// Progress of the pack being fetched, 0 to 1.
  virtual void SetProgress(float progress) = 0;
};

/// A pack's entry in the manifest.
struct BundleInfo {
  std::string hash;  ///< SHA-256 of the pack file, 64 lower-case hex digits
  std::vector<std::string> dependencies;
};

/// The pack list.
struct BundleManifest {
  std::map<std::string, BundleInfo> bundles;
  bool Has(const std::string& name) const { return bundles.count(name) != 0; }
  /// The manifest asset of a manifest pack; false when it is not a JSON pack list. Entries whose name or
  /// hash is not well formed are left out.
  static bool Parse(const std::string& json, BundleManifest& out);
  /// The name of the manifest's entry inside the manifest pack.
  static constexpr const char* kAssetName = "manifest.json";
};

/// A loaded pack: its named assets.
struct LoadedBundle {
  std::map<std::string, std::shared_ptr<const std::string>> assets;
};

class BundleManager : public engine::Component {
 public:
  static inline BundleManager* instance = nullptr;

  /// The content server's pack folder (item 0) and a development build server's folder (item 1):
  /// ZOBLE_CONTENT_URL and ZOBLE_CONTENT_DEV_URL, else the game server's "bundles/" folder. An address
  /// that is neither https nor on this machine is refused for the default.
  std::string strURLList[2];
  std::string pathToBundles;
  static constexpr const char* LocalManifestFileName = "Manifest_V_5_5.dat";
  std::map<std::string, std::shared_ptr<LoadedBundle>> bundles;
  std::map<std::string, std::string> bundleVariants;
  std::shared_ptr<BundleManifest> manifest;
  IBundleDownloadPanel* uiDownloadEpsiode = nullptr;

  BundleManager() = default;

  /// "_V_5_5" after the platform's name; this desktop platform has none of the named ones.
  static std::string GetPlatformName();
  /// A pack name the cache may hold: letters, digits, '_' and '-' (1 to 64), optionally "." and a variant
  /// of the same letters (1 to 32).
  static bool IsValidBundleName(const std::string& name);

  engine::Routine LoadManifest();
  bool isReady() const { return manifest != nullptr; }
  const BundleManifest* Manifest() const { return manifest.get(); }
  const std::string& GetBundleUrl() const { return pathToBundles; }
  bool IsBundleLoaded(const std::string& bundleName) const;
  /// Loads the pack with its dependencies unless it is loaded.
  engine::Routine LoadBundle(std::string bundleName);
  /// Puts the pack and its dependencies into the download cache without loading them.
  void OnlyDownloadBundle(const std::string& bundleName);
  std::shared_ptr<const std::string> GetAssetFromBundle(const std::string& bundleName, const std::string& assetName) const;
  void RegisterVariant(const std::string& bundleName, const std::string& variantName);
  std::string RemapVariantName(const std::string& bundleName) const;
  /// Unloads the loaded dependencies of a loaded pack (assets already taken stay usable); the pack stays.
  void UnloadBundle(const std::string& bundleName);

  /// The download cache folder (inside the data folder).
  static std::string CacheDir();
  /// Whether the cache holds the pack with that hash (and the file still has it).
  static bool IsCached(const std::string& bundleName, const std::string& hash);
  /// Largest pack or manifest accepted.
  static constexpr size_t kMaxPackBytes = 32u << 20;
  /// Packs fetched from the server so far in this run (tests).
  int downloads = 0;

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadBundleInternal(std::string bundleName);
  engine::Routine DownloadOnly(std::string bundleName);
  /// The pack through the download cache: from the cache when it holds the manifest's hash, else
  /// fetched, checked and cached. Empty when it could not be had.
  engine::Routine CachedDownload(std::string name, std::string hash, std::shared_ptr<std::string> out);
  std::set<std::string> inProgress_;
};

}  // namespace zoble
