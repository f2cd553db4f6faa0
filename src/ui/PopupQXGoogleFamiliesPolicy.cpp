/*
 * Asks a service at start whether the player must enter an age, shows the question if so, and
 * finally runs acceptEvent and destroys its own object. Start reads a stored age, CheckRoutine
 * sends the request and waits, and ShowGate fills the view in the device language. Both the accept
 * button and the path without a question end in OnPressAccept. ShowPopup links these steps: the
 * service's answer can set it, and it decides whether the age is stored and reported.
 */
#include "ui/PopupQXGoogleFamiliesPolicy.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "data/TextSheets.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "net/HttpClient.h"
#include "net/NetworkManager.h"
#include "nlohmann/json.hpp"
#include "services/AppEventManager.h"
#include "ui/EngineGlue.h"

namespace zoble::Quorvane::QX {

using namespace zoble::engine;

namespace {

int CurrentYear() {
  const std::time_t t = std::chrono::system_clock::to_time_t(WallClock::LocalNow());
  std::tm tm{};
  gmtime_r(&t, &tm);  // LocalNow is already shifted to the local zone
  // tm_year counts from 1900, so 125 gives 2025.
  return tm.tm_year + 1900;
}

}  // namespace

// Parsing runs without exceptions: broken text yields a value that is not an object, and the
// result is false. A field that is absent or of the wrong type keeps its default, and the result
// is still true.
bool POPUP_SHOWN_STATUS::Parse(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  auto num = [&j](const char* k, int& out) {
    if (j.contains(k) && j[k].is_number_integer()) {
      // Read as 64 bits and checked before narrowing, so 3000000000 is ignored instead of wrapping
      // to a negative number.
      const auto v = j[k].get<long long>();
      if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int>(v);
    }
  };
  auto str = [&j](const char* k, std::string& out) {
    if (j.contains(k) && j[k].is_string()) out = j[k].get<std::string>();
  };
  num("popup_on_android", popup_on_android);
  num("popup_on_ios", popup_on_ios);
  str("string_en", string_en);
  str("string_kr", string_kr);
  return true;
}

std::string PopupQXGoogleFamiliesPolicy::ServiceURL() {
  std::string base;
  if (const char* env = std::getenv("ZOBLE_AGE_GATE_URL"); env != nullptr && *env != '\0') base = env;
  // The address from the environment is used only if it passes the game's server check, which gets
  // it with a trailing slash. The result has none, because CheckRoutine appends a path that starts
  // with one. Emptiness is tested first since back() needs a character.
  if (base.empty() || !ZobleGameSettings::IsAllowedServerURL(base.back() == '/' ? base : base + "/"))
    base = ZobleGameSettings::GameServerURL();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

std::string PopupQXGoogleFamiliesPolicy::LanguageColumn(const std::string& lang) {
  static const std::map<std::string, std::string> columns = {
      {"Arabic", "Ar"},    {"Dutch", "Nl"},   {"Finnish", "Fi"},    {"French", "Fr"},   {"German", "De"},
      {"Indonesian", "Id"}, {"Italian", "It"}, {"Japanese", "Jp"},   {"Korean", "Kr"},   {"Polish", "Pl"},
      {"Portuguese", "Pt"}, {"Russian", "Ru"}, {"Spanish", "Es"},    {"Thai", "Th"},     {"Turkish", "Tr"},
      {"Ukrainian", "Uk"}, {"Vietnamese", "Vi"}, {"ChineseSimplified", "Cn"}, {"ChineseTraditional", "Tw"},
  };
  auto it = columns.find(lang);
  // A language without an entry falls back to the English column.
  return it == columns.end() ? "En" : it->second;
}

// Keeps the object across scene loads, since CheckRoutine may still be waiting for its answer.
void PopupQXGoogleFamiliesPolicy::Awake() { DontDestroyOnLoad(gameObject()); }

// A gate still waiting for the service does not count, because its view is hidden until ShowGate.
bool PopupQXGoogleFamiliesPolicy::IsShowing() {
  for (auto* gate : FindObjectsOfType<PopupQXGoogleFamiliesPolicy>())
    if (gate->ObjView && gate->ObjView->activeInHierarchy()) return true;
  return false;
}

void PopupQXGoogleFamiliesPolicy::Start() {
  if (ObjView) ObjView->SetActive(false);
  age = store::GetInt("MWTH_Ages", 0);
  bool answerOnly = false;
  if (age != 0) {
    const int year = CurrentYear();
    // Without a stored year the current one is used, which adds nothing.
    const int entered = store::GetInt("MWTH_InputtedYear", year);
    // An age of 10 entered in 2022 becomes 13 in 2025. If the clock is set back to 2021 the
    // difference is negative and the age stays 10.
    age += std::max(0, year - entered);
    answerOnly = true;
  }
  StartCoroutine(CheckRoutine(answerOnly));
}

Routine PopupQXGoogleFamiliesPolicy::CheckRoutine(bool answerOnly) {
  auto request = std::make_shared<net::HttpRequest>();
  request->method = "POST";
  request->url = ServiceURL() + "/common/gg_family";
  request->form = {{"studio_id", StudioID}, {"app_id", ProjectID}};
  NetworkManager::Instance()->SendRequest(request);
  // The raw pointer stays valid during the wait because the shared pointer is held in this
  // coroutine until the reset below.
  net::HttpRequest* req = request.get();
  WaitUntil done([req] { return req->done(); });
  co_await done;
  // A failed request or a status of 400 and above gives an empty answer, which leaves ShowPopup as
  // it was.
  const std::string answer =
      request->state == net::HttpState::Finished && request->status < 400 ? request->ResponseText() : std::string();
  if (!answer.empty()) {
    // An answer that is not JSON counts as empty.
    POPUP_SHOWN_STATUS status;
    if (status.Parse(answer)) {
      // 1 shows the question, 3 shows it unless this is the first install, and 2 sets ShutDown;
      // other values change nothing.
      switch (status.popup_on_android) {
        case 1: ShowPopup = true; break;
        case 3: ShowPopup = !PlayerDataManager::Instance()->IsFirstAppInstall; break;
        case 2: ShutDown = true; break;
        default: break;
      }
    }
  }
  request.reset();
  // With a stored age the view is skipped even if the service asks for it, and the updated age is
  // then stored and reported without input.
  if (!ShowPopup || answerOnly) {
    OnPressAccept();
    co_return;
  }
  ShowGate();
}

void PopupQXGoogleFamiliesPolicy::ShowGate() {
  if (ObjView) ObjView->SetActive(true);
  AppEventManager::Instance()->SendAppEventAgeGateStart();
  const std::string lang = GlobalSetting::GetSystemLanguage();
  std::string font;
  if (lang == "Korean" && !CustomKoreanFont.empty())
    font = CustomKoreanFont;
  else if (lang == "Japanese" && !CustomJapaneseFont.empty())
    font = CustomJapaneseFont;
  else if (!CustomFont.empty())
    font = CustomFont;
  if (!font.empty())
    for (auto* t : GetComponentsInChildren<Text>(true)) t->font(font);
  std::string column = LanguageColumn(lang);
  // The table returns names such as "Kr" while the sheet is asked for "kr". The cast matters
  // because tolower is undefined for negative char values.
  column[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(column[0])));
  std::map<std::string, std::string> texts;
  for (const auto& row : TextSheet::Load(TextSheets::AgeGatePath).dataArray) texts[row.key] = row.Column(column);
  // A key the sheet does not have gives an empty text here, since operator[] adds an empty entry.
  if (TextInputAge) TextInputAge->text(texts["TITLE"]);
  if (TextDesc) TextDesc->text(texts["DESC"]);
  if (TextButtonAccept) TextButtonAccept->text(texts["PP_BUTTON_NAME"]);
  // Stays locked until OnInputAgeChanged sees an age above zero.
  if (ButtonAccept) ButtonAccept->interactable(false);
}

void PopupQXGoogleFamiliesPolicy::OnInputAgeChanged(const std::string& text) {
  int value = 0;
  // Nine digits at most, so the largest value, 999999999, fits an int. Anything else counts as 0
  // and locks the button: "12" gives 12, "12a" gives 0.
  if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos)
    value = std::atoi(text.c_str());
  age = value;
  if (ButtonAccept) ButtonAccept->interactable(age > 0);
}

void PopupQXGoogleFamiliesPolicy::OnPressAccept() {
  if (ShowPopup) {
    // Age and year are written as a pair, because Start adds the years passed since that year.
    // Storing a raised age with the old year would count those years twice.
    store::SetInt("MWTH_Ages", age);
    store::SetInt("MWTH_InputtedYear", CurrentYear());
    store::Save();
    AppEventManager::Instance()->SendAppEventAgeGateResponse(age);
  }
  if (acceptEvent) acceptEvent();
  Destroy(gameObject());
}

void PopupQXGoogleFamiliesPolicy::OnPressOutLinkPP() { OpenUrl(URLOutLinkForPP); }
void PopupQXGoogleFamiliesPolicy::OnPressOutLinkTS() { OpenUrl(URLOutLinkForTS); }

}  // namespace zoble::Quorvane::QX
