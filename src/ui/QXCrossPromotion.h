#pragma once
// Asks the cross-promotion service, once per run, whether another of the maker's games is promoted.
// When it is, the promotion's images (a banner and a full-screen popup picture) are fetched, kept
// between runs in a cache folder of their own for as long as the service reports the same table
// version, handed to the scene components that show them, and a tap opens the promotion's link.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/render/Texture2D.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

/// The kinds of promotion image.
enum class QXXPMSource { Icon = 0, Banner = 1, Popup = 2, Message = 3 };

struct QXCPData_DataVersion {
  int table_version = 0;
};
struct QXCPData_ImageInfo {
  int app_id = 0;
  std::string url;
  std::string icon_name;
  std::string front_popup_name;
  std::string banner_name;
};
/// The service's answer.
struct QXCPData {
  int show_on = 0;
  QXCPData_DataVersion data_version;
  std::string xpm_url;
  QXCPData_ImageInfo xpm_image_info;
  /// Reads the answer text; false (and `out` untouched) when it is not a JSON object.
  static bool Parse(const std::string& text, QXCPData& out);
};

/// A component waiting for the promotion images.
class IQXCrossPromotionObserver {
 public:
  virtual ~IQXCrossPromotionObserver() = default;
  virtual void SetImage() = 0;
};

class QXCrossPromotion : public MonoSingleton<QXCrossPromotion> {
 public:
  std::string APP_KEY;
  QXCPData data;
  std::shared_ptr<engine::Texture2D> textureBanner, textureIcon, texturePopup, textureMessage;
  /// The kinds this game shows.
  std::vector<QXXPMSource> listEnableSource{QXXPMSource::Banner, QXXPMSource::Popup};
  int loadRequests = 0;  ///< times LoadData asked (start-up order checks)

  /// Posts the request to the service.
  void LoadData();
  void AddObserver(IQXCrossPromotionObserver* observer);
  /// The texture of that kind, or none when it was not loaded.
  std::shared_ptr<engine::Texture2D> GetTexture(QXXPMSource source) const;
  /// Opens the promotion's link for an image of that kind (nothing without a link).
  void OnPressBanner(QXXPMSource source);
  bool IsEnable() const { return isEnable_; }
  bool IsCompleted() const { return isCompleted_; }

  /// The service's address: ZOBLE_XPM_URL when it is https or on this machine, else the game server.
  static std::string ServiceURL();
  /// The cache folder of the promotion images (inside the persistent folder; created when missing).
  static std::string CacheDir();
  /// The cache file name for a name from the service or the store: its last path component when that is
  /// a plain PNG file name (letters, digits, '_', '-', '.', not starting with a dot, ending ".png", at
  /// most 96 characters); empty otherwise, and then nothing is read, written or deleted.
  static std::string CacheFileName(const std::string& name);
  /// The store key of a kind's cached file name ("BannerName", ...).
  static std::string NameKey(QXXPMSource source);
  /// A downloaded or cached image larger than this is refused.
  static constexpr size_t kMaxImageBytes = 4u << 20;
  static constexpr int kMaxImageSide = 2048;
  /// Forgets the answer and the textures (tests start each case from a run that has not asked).
  void ResetForTests();

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine Request();
  engine::Routine ImageRoutine();
  engine::Routine Download(std::string url, std::string fileName, QXXPMSource source);
  std::shared_ptr<engine::Texture2D>& Slot(QXXPMSource source);
  const std::string& FileNameOf(QXXPMSource source) const;

  bool isEnable_ = false;
  bool isCompleted_ = false;
  std::vector<std::pair<engine::Ref<engine::Component>, IQXCrossPromotionObserver*>> listObserver_;
};

/// Reads a PNG within the image limits into a texture; none for anything else.
std::shared_ptr<engine::Texture2D> DecodePromotionImage(const std::vector<std::uint8_t>& bytes);

}  // namespace zoble
