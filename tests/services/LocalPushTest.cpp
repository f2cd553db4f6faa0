// Local notifications on the fake clock: the calls the game makes, the schedule kept in the data folder
// across runs, and what is shown when due.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Time.h"
#include "services/LocalPush.h"
#include "support/Harness.h"

namespace zoble {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Takes what the desktop would show, or refuses it like a service that went away.
class RecordingSink : public NotificationSink {
 public:
  explicit RecordingSink(std::vector<std::string>* log, bool accept = true) : log_(log), accept_(accept) {}
  bool Show(const ShownNotification& n) override {
    log_->push_back("show " + std::to_string(n.id) + " " + n.title);
    return accept_;
  }
  void CloseAll() override { log_->push_back("close all"); }

 private:
  std::vector<std::string>* log_;
  bool accept_;
};

class LocalPushFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zoble-push-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Start();
  }
  void TearDown() override {
    LocalNotification::SetSink(nullptr);
    LocalPush::ResetForTests();
    h.reset();
    fs::remove_all(dir);
  }
  void Start() {
    h.reset();
    LocalPush::ResetForTests();
    test::HarnessOptions o;
    o.dataDir = dir.string();
    h = std::make_unique<test::Harness>(o);
    LocalNotification::SetSink(std::make_unique<RecordingSink>(&desktop));
  }
  // Moves the fake clock on and lets the game run for a little more than a second of frames.
  void Pass(std::chrono::seconds by) {
    engine::WallClock::Advance(by);
    h->Step(60);
  }
  std::vector<int> Shown() const {
    std::vector<int> ids;
    for (const auto& n : LocalNotification::shown) ids.push_back(n.id);
    return ids;
  }

  fs::path dir;
  std::unique_ptr<test::Harness> h;
  std::vector<std::string> desktop;
};

TEST_F(LocalPushFixture, NothingReachesThePlatformBeforeInitAndEachIdIsSetOncePerRun) {
  LocalPush::DeleteAllNotification();
  LocalPush::SetNotification(1, "t", "Lives are full", "Come back and play", 60);
  LocalPush::DeleteNotification(1);
  EXPECT_TRUE(LocalNotification::calls.empty());
  EXPECT_TRUE(LocalPush::ID.empty());

  LocalPush::Init_Notification();
  LocalPush::SetNotification(7, "t", "A", "a", 60);
  LocalPush::SetNotification(7, "t", "again", "b", 10);
  LocalPush::SetNotification(3, "t", "B", "b", 120);
  EXPECT_EQ(LocalNotification::calls, (std::vector<std::string>{"SetLocalNoti", "SetLocalNoti"}));
  EXPECT_EQ(LocalPush::ID, (std::vector<int>{7, 3}));
  EXPECT_EQ(LocalNotification::ScheduledIds(), (std::vector<int>{7, 3}));
  EXPECT_TRUE(fs::exists(dir / "LocalNotifications.json"));

  // One cancel keeps the id in the run's list; the clean-up clears the bar, cancels every id in order.
  LocalNotification::calls.clear();
  LocalPush::DeleteNotification(7);
  EXPECT_EQ(LocalNotification::ScheduledIds(), (std::vector<int>{3}));
  EXPECT_EQ(LocalPush::ID, (std::vector<int>{7, 3}));
  LocalPush::DeleteAllNotification();
  EXPECT_EQ(LocalNotification::calls,
            (std::vector<std::string>{"CancelLocalNoti", "DeleteNotiBar", "CancelLocalNoti", "CancelLocalNoti"}));
  EXPECT_TRUE(LocalPush::ID.empty());
  EXPECT_TRUE(LocalNotification::ScheduledIds().empty());
  EXPECT_EQ(desktop, (std::vector<std::string>{"close all"}));
}

TEST_F(LocalPushFixture, ScheduledNotificationsShowWhenDueAndOutliveTheRun) {
  LocalPush::Init_Notification();
  LocalPush::SetNotification(1, "t", "Soon", "one minute", 60);
  LocalPush::SetNotification(2, "t", "Later", "one hour", 3600);
  Pass(59s);
  EXPECT_TRUE(Shown().empty());
  Pass(2s);
  EXPECT_EQ(Shown(), (std::vector<int>{1}));
  EXPECT_EQ(desktop, (std::vector<std::string>{"show 1 Soon"}));
  EXPECT_EQ(LocalNotification::ScheduledIds(), (std::vector<int>{2}));

  // A new run on the same data folder: the earlier run's id is not in this run's list, so the start-up
  // clean-up leaves it scheduled, and it shows when due.
  Start();
  LocalPush::Init_Notification();
  LocalPush::DeleteAllNotification();
  EXPECT_EQ(LocalNotification::ScheduledIds(), (std::vector<int>{2}));
  Pass(3600s);
  EXPECT_EQ(Shown(), (std::vector<int>{2}));
  EXPECT_TRUE(LocalNotification::ScheduledIds().empty());
}

// A schedule file written by someone else: entries with a number their field cannot hold or a member of
// the wrong kind are dropped with one warning; the good ones still show when due.
TEST_F(LocalPushFixture, UnreadableEntriesOfTheScheduleFileAreDropped) {
  LocalPush::Init_Notification();
  const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         engine::WallClock::UtcNow().time_since_epoch()).count();
  const std::string due = std::to_string(nowMs + 1000);
  {
    std::ofstream f(LocalNotification::SchedulePath(), std::ios::trunc);
    f << "[{\"id\":1e300,\"title\":\"a\",\"due\":" << due << "},"
      << "{\"id\":4294967297,\"due\":" << due << "},"
      << "{\"id\":2,\"due\":1e300},"
      << "{\"id\":3,\"due\":-1e19},"
      << "{\"id\":4,\"title\":7,\"due\":" << due << "},"
      << "{\"id\":\"5\",\"due\":" << due << "},"
      << "17,"
      << "{\"id\":6,\"title\":\"Good\",\"body\":\"b\",\"due\":" << due << "}]";
  }
  h->ClearLogs();
  EXPECT_EQ(LocalNotification::ScheduledIds(), (std::vector<int>{6}));
  EXPECT_EQ(h->CountLogs(engine::LogType::Warning), 1);
  EXPECT_TRUE(h->Logged(engine::LogType::Warning, "7 unreadable entries"));
  Pass(2s);
  EXPECT_EQ(Shown(), (std::vector<int>{6}));
}

TEST_F(LocalPushFixture, DelayIsWorkedOutInThirtyTwoBitsAndARefusingDesktopFallsBackToTheLog) {
  LocalNotification::SetSink(std::make_unique<RecordingSink>(&desktop, false));
  LocalPush::Init_Notification();
  // 3 000 000 s in milliseconds does not fit 32 bits: it wraps below zero, which is due at once.
  LocalPush::SetNotification(5, "ticker only", "", "wrapped", 3000000);
  // 2 000 000 s (23 days) fits: not due after a day.
  LocalPush::SetNotification(6, "t", "Fits", "fits", 2000000);
  Pass(1s);
  EXPECT_EQ(Shown(), (std::vector<int>{5})) << "shown in the log when the desktop refuses it";
  EXPECT_EQ(desktop, (std::vector<std::string>{"show 5 "}));
  ASSERT_EQ(LocalNotification::shown.size(), 1u);
  EXPECT_EQ(LocalNotification::shown[0].ticker, "ticker only");
  Pass(86400s);
  EXPECT_EQ(Shown(), (std::vector<int>{5}));
}

TEST_F(LocalPushFixture, NoSessionBusMeansNoDesktopService) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string keep = saved ? saved : "";
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_EQ(MakeDesktopNotificationSink(), nullptr);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zoble-bus", 1);
  EXPECT_EQ(MakeDesktopNotificationSink(), nullptr);
  if (saved)
    setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  // Without a service the schedule still works and shows to the log.
  LocalNotification::SetSink(nullptr);
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  LocalPush::Init_Notification();
  LocalPush::SetNotification(9, "t", "Log", "only", 0);
  Pass(1s);
  EXPECT_EQ(Shown(), (std::vector<int>{9}));
  if (saved) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

// A private session bus with a stand-in notification service answering on a thread of the test.
class FakeNotificationService {
 public:
  bool Start() {
    FILE* p = popen("dbus-daemon --session --print-address=1 --print-pid=1 --fork 2>/dev/null", "r");
    if (p == nullptr) return false;
    char line[512];
    if (fgets(line, sizeof line, p)) address = line;
    if (fgets(line, sizeof line, p)) pid = std::atoi(line);
    pclose(p);
    while (!address.empty() && (address.back() == '\n' || address.back() == '\r')) address.pop_back();
    if (address.empty() || pid <= 0) return false;
    DBusError err;
    dbus_error_init(&err);
    conn = dbus_connection_open_private(address.c_str(), &err);
    if (conn == nullptr || !dbus_bus_register(conn, &err) ||
        dbus_bus_request_name(conn, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      dbus_error_free(&err);
      return false;
    }
    worker = std::thread([this] { Serve(); });
    return true;
  }
  ~FakeNotificationService() {
    stop = true;
    if (worker.joinable()) worker.join();
    if (conn != nullptr) {
      dbus_connection_close(conn);
      dbus_connection_unref(conn);
    }
    if (pid > 0) kill(pid, SIGTERM);
  }
  std::vector<std::string> Seen() {
    std::lock_guard<std::mutex> lock(mu);
    return seen;
  }
  std::string address;

 private:
  void Serve() {
    while (!stop) {
      dbus_connection_read_write(conn, 20);
      while (DBusMessage* msg = dbus_connection_pop_message(conn)) {
        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call(msg, "org.freedesktop.Notifications", "Notify")) {
          DBusMessageIter it;
          std::vector<std::string> texts;
          if (dbus_message_iter_init(msg, &it)) {
            do {
              if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
                const char* s = nullptr;
                dbus_message_iter_get_basic(&it, &s);
                texts.emplace_back(s ? s : "");
              }
            } while (dbus_message_iter_next(&it));
          }
          {
            std::lock_guard<std::mutex> lock(mu);
            // app name, icon, summary, body
            seen.push_back(texts.size() >= 4 ? texts[0] + "|" + texts[2] + "|" + texts[3] : "bad call");
          }
          reply = dbus_message_new_method_return(msg);
          const dbus_uint32_t id = 41;
          dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        } else if (dbus_message_is_method_call(msg, "org.freedesktop.Notifications", "CloseNotification")) {
          dbus_uint32_t id = 0;
          dbus_message_get_args(msg, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
          {
            std::lock_guard<std::mutex> lock(mu);
            seen.push_back("close " + std::to_string(id));
          }
          reply = dbus_message_new_method_return(msg);
        }
        if (reply != nullptr) {
          dbus_connection_send(conn, reply, nullptr);
          dbus_message_unref(reply);
        }
        dbus_message_unref(msg);
      }
    }
  }
  DBusConnection* conn = nullptr;
  int pid = 0;
  std::thread worker;
  std::atomic<bool> stop{false};
  std::mutex mu;
  std::vector<std::string> seen;
};

TEST_F(LocalPushFixture, DueNotificationsReachTheDesktopServiceOnTheSessionBus) {
  if (std::system("command -v dbus-daemon >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-daemon";
  FakeNotificationService service;
  ASSERT_TRUE(service.Start());
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string keep = saved ? saved : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", service.address.c_str(), 1);
  LocalNotification::SetSink(nullptr);  // found again on the bus named now
  LocalPush::Init_Notification();
  LocalPush::SetNotification(4, "t", "Lives are full", "Come back and play", 0);
  Pass(1s);
  for (int i = 0; i < 100 && service.Seen().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(service.Seen(), (std::vector<std::string>{"zoble|Lives are full|Come back and play"}));
  EXPECT_EQ(Shown(), (std::vector<int>{4}));
  // The clean-up takes it off the desktop by the id the service gave.
  LocalPush::DeleteAllNotification();
  for (int i = 0; i < 100 && service.Seen().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(service.Seen().back(), "close 41");
  LocalNotification::SetSink(nullptr);
  if (saved)
    setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
  else
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace zoble
