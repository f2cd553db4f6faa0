/*
 * Keeps timed notifications in a JSON file and shows them once they are due. LocalPush is the
 * game's side, with its init flag and list of ids; LocalNotification edits the file; the poller
 * calls ShowDue about once a second, which passes due entries to the current sink or, failing
 * that, to the log. The sink is chosen on first need: the desktop's notification service over
 * D-Bus, unless SetSink has installed another. Each change loads the file, edits the list and
 * writes it back, so no copy in memory can go stale.
 */
#include "services/LocalPush.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/RecordJson.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"

namespace zoble {

using namespace zoble::engine;

namespace {

int g_deletes = 0;

std::string DefaultActivityClass() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("ZOBLE_PUSH_ACTIVITY"); env != nullptr && *env != '\0') return env;
  return "com.quorvane.zoble.PlayerActivity";
}

// ---- the desktop's notification service over the session bus ----

class DbusSink : public NotificationSink {
 public:
  // Takes over the caller's reference to a private connection; the destructor closes and releases
  // it.
  explicit DbusSink(DBusConnection* c) : conn_(c) {}
  ~DbusSink() override {
    if (conn_ == nullptr) return;
    dbus_connection_close(conn_);  // a private connection is closed before its last reference goes
    dbus_connection_unref(conn_);
  }
  // Builds the Notify call, whose arguments must come in the fixed order of the desktop
  // notification interface. True means the service replied without an error, so the caller need
  // not log the text.
  bool Show(const ShownNotification& n) override {
    DBusMessage* msg = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                    "org.freedesktop.Notifications", "Notify");
    if (msg == nullptr) return false;
    const char* app = "zoble";
    // Zero asks for a new notification rather than replacing one on screen.
    const dbus_uint32_t replaces = 0;
    const char* icon = "";
    const std::string summaryText = n.title.empty() ? n.ticker : n.title;
    const char* summary = summaryText.c_str();
    const char* body = n.body.c_str();
    // -1 leaves the display time to the notification service.
    const dbus_int32_t timeout = -1;
    DBusMessageIter it, sub;
    dbus_message_iter_init_append(msg, &it);
    bool ok = dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &body);
    // The action list and, after it, the hint map are empty but still have to be sent: without
    // them the message would not have the signature Notify expects.
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &sub) &&
         dbus_message_iter_close_container(&it, &sub);
    ok = ok && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &sub) &&
         dbus_message_iter_close_container(&it, &sub);
    ok = ok && dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &timeout);
    if (!ok) {
      dbus_message_unref(msg);
      return false;
    }
    DBusError err;
    dbus_error_init(&err);
    // Waits at most 1000 ms. A null reply covers both a timeout and an error answer.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(conn_, msg, 1000, &err);
    dbus_message_unref(msg);
    if (reply == nullptr) {
      dbus_error_free(&err);
      return false;
    }
    dbus_uint32_t id = 0;
    // The id is kept so CloseAll can take the notification down; a reply without a readable id
    // still counts as shown.
    if (dbus_message_get_args(reply, &err, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) shownIds_.push_back(id);
    dbus_error_free(&err);
    dbus_message_unref(reply);
    return true;
  }
  void CloseAll() override {
    for (dbus_uint32_t id : shownIds_) {
      DBusMessage* msg = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                      "org.freedesktop.Notifications", "CloseNotification");
      if (msg == nullptr) continue;
      dbus_message_append_args(msg, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      dbus_connection_send(conn_, msg, nullptr);
      dbus_message_unref(msg);
    }
    // The close calls were only queued, with no reply asked for; the flush writes them out before
    // the ids are forgotten.
    dbus_connection_flush(conn_);
    shownIds_.clear();
  }

 private:
  DBusConnection* conn_;
  std::vector<dbus_uint32_t> shownIds_;
};

std::unique_ptr<NotificationSink>& Sink() {
  static std::unique_ptr<NotificationSink> sink;
  return sink;
}
// Kept apart from the sink itself, since a null sink is a valid outcome: once the desktop has
// turned out to have no service, the search is not repeated at each notification.
bool& SinkChosen() {
  static bool chosen = false;
  return chosen;
}

NotificationSink* CurrentSink() {
  if (!SinkChosen()) {
    SinkChosen() = true;
    Sink() = MakeDesktopNotificationSink();
  }
  return Sink().get();
}

// ---- the schedule in the data folder ----

struct Scheduled {
  int id = 0;
  std::string ticker, title, body;
  std::int64_t dueMs = 0;  // UTC milliseconds
};

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(WallClock::UtcNow().time_since_epoch()).count();
}

// A file that is missing, malformed or not an array gives an empty schedule. One bad entry costs
// only itself.
std::vector<Scheduled> LoadSchedule() {
  std::vector<Scheduled> out;
  std::ifstream f(LocalNotification::SchedulePath());
  if (!f) return out;
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) return out;
  int unreadable = 0;
  for (const auto& e : j) {
    // An entry with a member of the wrong kind, or a number its field cannot hold, is dropped.
    try {
      // Thrown here so that a non-object entry ends in the same catch and count as the library's
      // own type errors.
      if (!e.is_object()) throw Json::type_error::create(302, "entry is not an object", &e);
      Scheduled s;
      auto text = [&e](const char* key) {
        auto it = e.find(key);
        // An absent text becomes empty, whereas one of another type makes get throw and drops the
        // entry.
        return it == e.end() ? std::string() : it->template get<std::string>();
      };
      if (auto it = e.find("id"); it != e.end()) s.id = recordjson::CheckedInt(*it, "id");
      s.ticker = text("ticker");
      s.title = text("title");
      s.body = text("body");
      // Without "due" the time stays 0, the epoch, so the entry is shown at the next check.
      if (auto it = e.find("due"); it != e.end()) s.dueMs = recordjson::CheckedWhole<std::int64_t>(*it, "due");
      out.push_back(std::move(s));
    } catch (const Json::exception&) {
      ++unreadable;
    }
  }
  if (unreadable > 0)
    Debug::LogWarning("local notifications: " + std::to_string(unreadable) + " unreadable entries of the schedule are dropped");
  return out;
}

void SaveSchedule(const std::vector<Scheduled>& list) {
  Json j = Json::array();
  for (const auto& s : list)
    j.push_back({{"id", s.id}, {"ticker", s.ticker}, {"title", s.title}, {"body", s.body}, {"due", s.dueMs}});
  const std::string path = LocalNotification::SchedulePath();
  const std::string tmp = path + ".tmp";
  {
    // Writes a temporary file beside the real one and closes it before the rename, so a failed
    // write leaves the previous schedule in place.
    std::ofstream f(tmp, std::ios::trunc);
    f << j.dump(1);
    if (!f) {
      Debug::LogWarning("local notifications: the schedule could not be written");
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
}

}  // namespace

std::unique_ptr<NotificationSink> MakeDesktopNotificationSink() {
  // Only a session that names its bus: asking libdbus to find one could start a bus of its own.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address == nullptr || *address == '\0') return nullptr;
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* conn = dbus_connection_open_private(address, &err);
  if (conn == nullptr) {
    dbus_error_free(&err);
    return nullptr;
  }
  // The connection must be registered before the bus will carry its calls. A bus on which nobody
  // owns the notification name is treated as no desktop service at all.
  if (!dbus_bus_register(conn, &err) || !dbus_bus_name_has_owner(conn, "org.freedesktop.Notifications", &err)) {
    dbus_error_free(&err);
    dbus_connection_close(conn);
    dbus_connection_unref(conn);
    return nullptr;
  }
  // With this off, libdbus does not end the process when the session bus goes away.
  dbus_connection_set_exit_on_disconnect(conn, false);
  return std::make_unique<DbusSink>(conn);
}

std::string LocalPush::classname = DefaultActivityClass();

void LocalPush::Init_Notification() {
  isInit = true;
  Notification_Class = true;
  LocalNotificationPoller::Instance();
}

// Cancels the ids listed in ID; entries of the file with other ids stay scheduled.
void LocalPush::DeleteAllNotification() {
  if (!isInit) return;
  ++g_deletes;
  LocalNotification::DeleteNotiBar();
  for (int id : ID) LocalNotification::CancelLocalNoti(id);
  ID.clear();
}

void LocalPush::SetNotification(int id, const std::string& ticker, const std::string& title, const std::string& body,
                                int second) {
  // An id already listed is ignored, so the first notification set under it stands until ID is
  // cleared.
  if (!isInit || std::find(ID.begin(), ID.end(), id) != ID.end()) return;
  ID.push_back(id);
  // The delay is worked out in 32 bits, as the platform call has always had it, and then widened.
  const auto delay32 = static_cast<std::int32_t>(static_cast<std::uint32_t>(second) * 1000u);
  // 3600 seconds give 3600000 ms. Above 2147483 seconds the product wraps: 2147484 gives
  // -2147483296, which SetLocalNoti raises to 0, making the notification due at once.
  LocalNotification::SetLocalNoti(classname, id, ticker, title, body, static_cast<std::int64_t>(delay32));
}

void LocalPush::DeleteNotification(int id) {
  if (!isInit) return;
  LocalNotification::CancelLocalNoti(id);
}

void LocalPush::CheckLocalPushOpend() {
  // The reopen event exists on the phone platform only.
}

int LocalPush::DeleteCount() { return g_deletes; }

// Leaves the schedule file and the chosen sink as they are.
void LocalPush::ResetForTests() {
  isInit = false;
  Notification_Class = false;
  ID.clear();
  g_deletes = 0;
  LocalNotification::calls.clear();
  LocalNotification::shown.clear();
}

std::string LocalNotification::SchedulePath() {
  return (std::filesystem::path(PersistentDataPath()) / "LocalNotifications.json").string();
}

void LocalNotification::SetLocalNoti(const std::string&, int id, const std::string& ticker, const std::string& title,
                                     const std::string& body, std::int64_t delayMs) {
  calls.push_back("SetLocalNoti");
  auto list = LoadSchedule();
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Scheduled& s) { return s.id == id; }), list.end());
  // Stores an absolute wall-clock time, so the entry keeps its moment across restarts. Entries
  // with the same id were removed just before, which keeps ids unique in the list.
  list.push_back({id, ticker, title, body, NowMs() + std::max<std::int64_t>(0, delayMs)});
  SaveSchedule(list);
}

void LocalNotification::CancelLocalNoti(int id) {
  calls.push_back("CancelLocalNoti");
  auto list = LoadSchedule();
  const size_t before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(), [id](const Scheduled& s) { return s.id == id; }), list.end());
  // The file is rewritten only when an entry was really removed.
  if (list.size() != before) SaveSchedule(list);
}

void LocalNotification::DeleteNotiBar() {
  calls.push_back("DeleteNotiBar");
  if (NotificationSink* sink = CurrentSink()) sink->CloseAll();
}

void LocalNotification::ShowDue() {
  auto list = LoadSchedule();
  if (list.empty()) return;
  const std::int64_t now = NowMs();
  std::vector<Scheduled> keep;
  bool changed = false;
  for (auto& s : list) {
    // An entry whose time equals `now` is already due. Those overdue from a time when the game was
    // not running are shown at the first check.
    if (s.dueMs > now) {
      keep.push_back(std::move(s));
      continue;
    }
    changed = true;
    // Copies the texts, because the log line below still reads them from `s`.
    ShownNotification n{s.id, s.ticker, s.title, s.body};
    NotificationSink* sink = CurrentSink();
    if (sink == nullptr || !sink->Show(n)) Debug::Log("notification: " + (s.title.empty() ? s.ticker : s.title) + " - " + s.body);
    shown.push_back(std::move(n));
  }
  if (changed) SaveSchedule(keep);
}

std::vector<int> LocalNotification::ScheduledIds() {
  std::vector<int> ids;
  for (const auto& s : LoadSchedule()) ids.push_back(s.id);
  return ids;
}

void LocalNotification::SetSink(std::unique_ptr<NotificationSink> sink) {
  Sink() = std::move(sink);
  // Passing null clears the choice too, so the next use looks for the desktop service again.
  SinkChosen() = Sink() != nullptr;
}

void LocalNotificationPoller::Update() {
  if (!LocalPush::isInit) return;
  const float now = Time::unscaledTime();
  if (now < nextCheck_) return;
  // Counts from now rather than from the last deadline, so a long stall leads to one check, not a
  // burst. Unscaled time keeps the checks going while game time is slowed or stopped.
  nextCheck_ = now + 1.f;
  LocalNotification::ShowDue();
}

}  // namespace zoble
