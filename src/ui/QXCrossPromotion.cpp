/*
 * LoadData starts a chain of coroutines: Request posts the app key and stores the parsed answer,
 * ImageRoutine fills the texture slots from the disk cache or through Download, and Update then
 * tells the waiting observers. The flags isEnable_ and isCompleted_ are the shared gate, and
 * observers are called only once both are true. Names from the service or PlayerPrefs pass
 * CacheFileName before they reach the disk, and image bytes pass DecodePromotionImage before they
 * become a texture.
 */
#include "ui/QXCrossPromotion.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/GlobalSetting.h"
#include "data/RecordJson.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "net/NetworkManager.h"
#include "ui/EngineGlue.h"

namespace zoble {

using namespace zoble::engine;
namespace fs = std::filesystem;

namespace {

// PlayerPrefs key of the table version seen last; ImageRoutine reads the disk cache only when it
// equals the version in the answer.
constexpr const char* kVersionKey = "QXXPMVer";

// A missing key or a value of another type reads as empty text, so Parse accepts a partial answer.
std::string ReadText(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A whole number, or one written as text; anything else, or a number an int cannot hold, reads as 0.
int ReadInt(const Json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) return 0;
  if (it->is_number_integer()) {
    try {
      return recordjson::CheckedInt(*it, key);
    } catch (const nlohmann::json::exception&) {
      return 0;
    }
  }
  if (it->is_string()) {
    const std::string text = it->get<std::string>();
    // strtol reports overflow only through errno and never clears it, so an old value has to be
    // reset first.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The parse stops at the first character that is no digit: "12abc" gives 12, while "abc"
    // leaves end at the start and gives 0. The int limits matter where long is wider than int.
    if (end == text.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return 0;
    return static_cast<int>(v);
  }
  return 0;
}

bool ReadFile(const fs::path& path, std::vector<std::uint8_t>& out) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // The size is tested before reading, so an oversized file is never loaded into memory; a missing
  // file fails here through ec.
  if (ec || size > QXCrossPromotion::kMaxImageBytes) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

// The name comes from PlayerPrefs and is filtered again here; a file that is already gone is
// ignored through the error code.
void RemoveCached(const std::string& name) {
  const std::string safe = QXCrossPromotion::CacheFileName(name);
  if (safe.empty()) return;
  std::error_code ec;
  fs::remove(fs::path(QXCrossPromotion::CacheDir()) / safe, ec);
}

}  // namespace

bool QXCPData::Parse(const std::string& text, QXCPData& out) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  // Filled locally and moved out at the end; fields that are missing or of the wrong type keep
  // zero or empty text.
  QXCPData d;
  d.show_on = ReadInt(j, "show_on");
  if (auto v = j.find("data_version"); v != j.end() && v->is_object()) d.data_version.table_version = ReadInt(*v, "table_version");
  d.xpm_url = ReadText(j, "xpm_url");
  if (auto v = j.find("xpm_image_info"); v != j.end() && v->is_object()) {
    d.xpm_image_info.app_id = ReadInt(*v, "app_id");
    d.xpm_image_info.url = ReadText(*v, "url");
    d.xpm_image_info.icon_name = ReadText(*v, "icon_name");
    d.xpm_image_info.front_popup_name = ReadText(*v, "front_popup_name");
    d.xpm_image_info.banner_name = ReadText(*v, "banner_name");
  }
  out = std::move(d);
  return true;
}

// Downloads and cached files both come through here and so meet the same byte and side limits.
std::shared_ptr<Texture2D> DecodePromotionImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.empty() || bytes.size() > QXCrossPromotion::kMaxImageBytes) return nullptr;
  Bitmap bmp;
  if (!DecodePng(bytes, bmp, QXCrossPromotion::kMaxImageSide)) return nullptr;
  auto tex = std::make_shared<Texture2D>(bmp.width, bmp.height);
  tex->image() = std::move(bmp);
  tex->Apply();
  return tex;
}

void QXCrossPromotion::Awake() {
  MonoSingleton<QXCrossPromotion>::Awake();
  APP_KEY = ZobleGameSettings::QXCrossPromotionAppID;
}

std::string QXCrossPromotion::ServiceURL() {
  std::string base;
  if (const char* env = std::getenv("ZOBLE_XPM_URL"); env != nullptr && *env != '\0') base = env;
  // The slash is present for the address test and is stripped below, because Request appends a
  // path that starts with one.
  if (!base.empty() && base.back() != '/') base += '/';
  if (base.empty() || !ZobleGameSettings::IsAllowedServerURL(base)) base = ZobleGameSettings::GameServerURL();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// A folder that cannot be created is not reported here; the later read or write fails instead, and
// its caller handles that.
std::string QXCrossPromotion::CacheDir() {
  const fs::path dir = fs::path(PersistentDataPath()) / "xpm";
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir.string();
}

std::string QXCrossPromotion::CacheFileName(const std::string& name) {
  const auto slash = name.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  // Five characters is the shortest possible name, as in "a.png"; refusing a leading dot also
  // rules out "..".
  if (last.size() < 5 || last.size() > 96 || last[0] == '.') return {};
  for (char c : last) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return {};
  }
  // Only the copy is lowered for the comparison: "img/Banner.PNG" is returned as "Banner.PNG".
  std::string ext = last.substr(last.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" ? last : std::string();
}

std::string QXCrossPromotion::NameKey(QXXPMSource source) {
  switch (source) {
    case QXXPMSource::Icon: return "IconName";
    case QXXPMSource::Banner: return "BannerName";
    case QXXPMSource::Popup: return "PopupName";
    case QXXPMSource::Message: return "MessageName";
  }
  return {};
}

void QXCrossPromotion::LoadData() {
  ++loadRequests;
  StartCoroutine(Request());
}

Routine QXCrossPromotion::Request() {
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "POST";
  request->url = ServiceURL() + "/xpm/get_xpm_info";
  request->form = {{"app_key", APP_KEY}, {"device", "aos"}};
  // At most 65536 bytes of answer are accepted.
  request->maxResponseBytes = 64u << 10;
  NetworkManager::Instance()->SendRequest(request);
  // The wait captures a raw pointer; the shared_ptr in this coroutine's frame keeps the request
  // alive until the wait is over.
  net::HttpRequest* req = request.get();
  WaitUntil done([req] { return req->done(); });
  co_await done;
  QXCPData answer;
  if (request->state == net::HttpState::Finished && request->status >= 200 && request->status < 300 &&
      QXCPData::Parse(request->ResponseText(), answer)) {
    data = std::move(answer);
    isEnable_ = data.show_on == 1;
    if (isEnable_) {
      // isCompleted_ stays false on this path, since ImageRoutine sets it after the images are in;
      // otherwise observers would be called too early.
      StartCoroutine(ImageRoutine());
      co_return;
    }
  }
  isCompleted_ = true;
}

// Returns a reference so that loaders can assign the member directly; anything but the first three
// kinds lands in textureMessage.
std::shared_ptr<Texture2D>& QXCrossPromotion::Slot(QXXPMSource source) {
  switch (source) {
    case QXXPMSource::Icon: return textureIcon;
    case QXXPMSource::Banner: return textureBanner;
    case QXXPMSource::Popup: return texturePopup;
    case QXXPMSource::Message: break;
  }
  return textureMessage;
}

const std::string& QXCrossPromotion::FileNameOf(QXXPMSource source) const {
  // The answer names no file for Message, so a static empty string is returned, which outlives the
  // call as a reference must.
  static const std::string none;
  switch (source) {
    case QXXPMSource::Icon: return data.xpm_image_info.icon_name;
    case QXXPMSource::Banner: return data.xpm_image_info.banner_name;
    case QXXPMSource::Popup: return data.xpm_image_info.front_popup_name;
    case QXXPMSource::Message: break;
  }
  return none;
}

std::shared_ptr<Texture2D> QXCrossPromotion::GetTexture(QXXPMSource source) const {
  switch (source) {
    case QXXPMSource::Icon: return textureIcon;
    case QXXPMSource::Banner: return textureBanner;
    case QXXPMSource::Popup: return texturePopup;
    case QXXPMSource::Message: return textureMessage;
  }
  Debug::LogError("GetTexture: not an image kind");
  return nullptr;
}

// Works in two passes: the first takes what the cache holds for a matching version, the second
// downloads the enabled kinds still needed, one after another. Message takes part in neither.
Routine QXCrossPromotion::ImageRoutine() {
  // Indexed by the numeric value of QXXPMSource, so the size must follow that enum.
  bool needed[4] = {true, true, true, true};
  const QXXPMSource order[] = {QXXPMSource::Icon, QXXPMSource::Banner, QXXPMSource::Popup};
  auto used = [this](QXXPMSource s) {
    return std::find(listEnableSource.begin(), listEnableSource.end(), s) != listEnableSource.end();
  };
  const int version = data.data_version.table_version;
  if (PlayerPrefs::GetInt(kVersionKey, 0) == version) {
    for (QXXPMSource s : order) {
      if (!used(s)) continue;
      const std::string name = CacheFileName(FileNameOf(s));
      if (name.empty()) continue;
      std::vector<std::uint8_t> bytes;
      if (!ReadFile(fs::path(CacheDir()) / name, bytes)) continue;
      // A cached file that no longer reads as an image is fetched again.
      if (auto tex = DecodePromotionImage(bytes)) {
        Slot(s) = std::move(tex);
        needed[static_cast<int>(s)] = false;
      }
    }
  }
  PlayerPrefs::SetInt(kVersionKey, version);
  for (QXXPMSource s : order) {
    if (!needed[static_cast<int>(s)] || !used(s)) continue;
    // A failed Download simply returns, so one bad image holds up neither the next one nor
    // completion.
    Routine child = Download(data.xpm_image_info.url, FileNameOf(s), s);
    co_await child;
  }
  PlayerPrefs::Save();
  // Set even when slots stayed empty, so an observer must cope with GetTexture returning none.
  isCompleted_ = true;
}

// The strings are taken by value because the coroutine outlasts its suspension points, during
// which another answer may replace data.
Routine QXCrossPromotion::Download(std::string url, std::string fileName, QXXPMSource source) {
  const std::string name = CacheFileName(fileName);
  if (name.empty()) {
    Debug::LogWarning("cross-promotion: an image name that is not a plain PNG file name was refused");
    co_return;
  }
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "GET";
  // The address uses the whole name, the cache only its last part: "a/b.png" is fetched under that
  // path but stored as "b.png".
  request->url = url + fileName;
  request->maxResponseBytes = kMaxImageBytes;
  NetworkManager::Instance()->SendRequest(request);
  net::HttpRequest* req = request.get();
  WaitUntil done([req] { return req->done(); });
  co_await done;
  if (request->state != net::HttpState::Finished || request->status < 200 || request->status >= 300) co_return;
  auto tex = DecodePromotionImage(request->response);
  if (!tex) {
    Debug::LogWarning("cross-promotion: a downloaded image is not a PNG within the size limits");
    co_return;
  }
  // The slot is filled before the cache is touched, so a failed write costs only the cached copy.
  Slot(source) = std::move(tex);
  const fs::path dir = CacheDir();
  std::error_code ec;
  fs::remove(dir / name, ec);
  // Drops the file stored last for this kind, so a renamed image leaves no orphan. This must
  // precede the write: if the old and new names are equal, removing later would delete the new
  // file.
  RemoveCached(PlayerPrefs::GetString(NameKey(source)));
  {
    std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(request->response.data()), static_cast<std::streamsize>(request->response.size()));
    if (!f) {
      Debug::LogWarning("cross-promotion: the image cache could not be written");
      // Closed first because some platforms refuse to delete an open file; the removal keeps a
      // partial image out of the cache.
      f.close();
      fs::remove(dir / name, ec);
      co_return;
    }
  }
  PlayerPrefs::SetString(NameKey(source), name);
}

void QXCrossPromotion::AddObserver(IQXCrossPromotionObserver* observer) {
  if (observer == nullptr) return;
  for (auto& o : listObserver_)
    if (o.second == observer) return;
  // The Ref lets Update skip an observer destroyed in the meantime. An observer that is not a
  // Component gets an empty Ref and is never called.
  listObserver_.emplace_back(Ref<Component>(dynamic_cast<Component*>(observer)), observer);
}

void QXCrossPromotion::Update() {
  if (!isEnable_ || !isCompleted_ || listObserver_.empty()) return;
  // The list is moved out before the calls, so SetImage may register observers without disturbing
  // this loop. Each registration yields at most one call.
  auto observers = std::move(listObserver_);
  listObserver_.clear();
  for (auto& [alive, observer] : observers)
    if (alive) observer->SetImage();
}

void QXCrossPromotion::OnPressBanner(QXXPMSource source) {
  const char* adset = "icon";
  switch (source) {
    case QXXPMSource::Icon: adset = "icon"; break;
    case QXXPMSource::Banner: adset = "banner"; break;
    case QXXPMSource::Popup: adset = "front_popup"; break;
    case QXXPMSource::Message: adset = "message"; break;
  }
  if (data.xpm_url.empty()) return;
  // The parameters are appended with '&', so xpm_url must already carry a query part; a Banner tap
  // ends in "&af_adset=banner".
  OpenUrl(data.xpm_url + "&c=" + APP_KEY + "&af_adset=" + adset);
}

void QXCrossPromotion::ResetForTests() {
  // Coroutines stop first, or a running download could fill a slot again after the reset.
  StopAllCoroutines();
  data = QXCPData{};
  textureBanner = textureIcon = texturePopup = textureMessage = nullptr;
  isEnable_ = isCompleted_ = false;
  listObserver_.clear();
}

}  // namespace zoble
