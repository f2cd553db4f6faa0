/*
 * Keeps one promotion client reachable through a stored reference and loads the promoted game's
 * data in steps. callAppInfo builds the form, Request posts it and reads the first list entry, and
 * FetchImage then runs once for each picture. Request and FetchImage are coroutines that wait for
 * the network and leave their results in public fields. A step that fails sets
 * isCrossPromotionSuceess to false and ends.
 */
#include "ui/PellMain.h"

#include <cstdlib>

#include "data/GlobalSetting.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "net/NetworkManager.h"
#include "ui/QXCrossPromotion.h"

namespace zoble {

using namespace zoble::engine;

namespace {
Ref<Pell_main>& Stored() {
  static Ref<Pell_main> stored;
  return stored;
}

std::string ListURL() {
  std::string base;
  if (const char* env = std::getenv("ZOBLE_XPROMO_LIST_URL"); env != nullptr && *env != '\0') base = env;
  // The slash is added before the address check and trailing ones are removed after it, so the
  // joined path has a single slash before mobile_xpromo.
  if (!base.empty() && base.back() != '/') base += '/';
  if (base.empty() || !ZobleGameSettings::IsAllowedServerURL(base)) base = ZobleGameSettings::GameServerURL();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/mobile_xpromo/list.php";
}
}  // namespace

Pell_main* Pell_main::instance() {
  if (Pell_main* p = Stored().get()) return p;
  if (Pell_main* found = FindObjectOfType<Pell_main>()) {
    Stored() = found;
    return found;
  }
  GameObject* go = GameObject::Create("CallBannerInofo");
  DontDestroyOnLoad(go);
  Pell_main* made = go->AddComponent<Pell_main>();
  Stored() = made;
  return made;
}

void Pell_main::Awake() {
  // The first instance to wake is kept; a later one does not replace it.
  if (!Stored()) Stored() = this;
  if (BannerURL.empty()) BannerURL = ListURL();
}

void Pell_main::OnDestroy() {
  // Only the stored instance clears the reference, so destroying a duplicate leaves it intact.
  if (Stored().get() == this) Stored() = nullptr;
}

void Pell_main::callAppInfo(const std::optional<std::string>& projectNameCode,
                            const std::optional<std::string>& displayForm, const std::optional<std::string>& platform) {
  std::vector<std::pair<std::string, std::string>> form;
  // An empty string is still sent as a field.
  if (projectNameCode) form.emplace_back("from", *projectNameCode);
  if (displayForm) form.emplace_back("display", *displayForm);
  if (platform) form.emplace_back("platform", *platform);
  form.emplace_back("data", "json");
  StartCoroutine(Request(std::move(form)));
}

Routine Pell_main::Request(std::vector<std::pair<std::string, std::string>> form) {
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "POST";
  request->url = BannerURL;
  request->form = std::move(form);
  // 64u << 10 is 65536 bytes.
  request->maxResponseBytes = 64u << 10;
  NetworkManager::Instance()->SendRequest(request);
  net::HttpRequest* req = request.get();
  WaitUntil done([req] { return req->done(); });
  co_await done;
  if (request->state != net::HttpState::Finished || request->status < 200 || request->status >= 300) {
    isCrossPromotionSuceess = false;
    co_return;
  }
  // With exceptions switched off, malformed JSON gives a discarded value, which the next check
  // catches along with an empty or differently shaped list.
  const Json list = Json::parse(request->ResponseText(), nullptr, false);
  if (list.is_discarded() || !list.is_array() || list.empty() || !list[0].is_object()) {
    isCrossPromotionSuceess = false;
    co_return;
  }
  const Json& first = list[0];
  // A missing or non-string field reads as an empty string, so get is never called on the wrong
  // type.
  auto text = [&first](const char* key) {
    auto it = first.find(key);
    return it != first.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  TargetProjectCode = text("destination_app");
  TargetAppUrl = text("store_url");
  TargetSmallIconUrl = text("icon_url");
  TargetLargeBannerUrl = text("image_url");
  StartCoroutine(FetchImage(TargetLargeBannerUrl, true));
  StartCoroutine(FetchImage(TargetSmallIconUrl, false));
}

// The address is taken by value because the Target field it came from may change while the
// coroutine waits.
Routine Pell_main::FetchImage(std::string url, bool largeBanner) {
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "GET";
  request->url = url;
  request->maxResponseBytes = QXCrossPromotion::kMaxImageBytes;
  NetworkManager::Instance()->SendRequest(request);
  net::HttpRequest* req = request.get();
  WaitUntil done([req] { return req->done(); });
  co_await done;
  std::shared_ptr<Texture2D> tex;
  if (request->state == net::HttpState::Finished && request->status >= 200 && request->status < 300)
    tex = DecodePromotionImage(request->response);
  // An earlier texture stays in place when the download or the decoding fails.
  if (!tex) {
    isCrossPromotionSuceess = false;
    co_return;
  }
  isCrossPromotionSuceess = true;
  if (largeBanner) {
    Pell_LageBanner = std::move(tex);
    co_return;
  }
  Pell_SmallIcon = std::move(tex);
  // Called after the icon is stored, so the callback can already use it; the large banner ends
  // above without a refresh.
  if (refreshLobbyIcon) refreshLobbyIcon();
}

}  // namespace zoble
