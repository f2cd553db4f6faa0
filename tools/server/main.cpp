// zoble-server: the local game server on loopback, for the game, the level editor and the tests.
//
//   zoble-server [--port N] [--db FILE] [--tables DIR] [--store-version X.Y.Z]
//
// The level editor's writes are accepted only with the designers' credential, read from
// $ZOBLE_DESIGNER_KEY (an environment setting rather than an argument, so it never shows in a
// process list); without it the catalogue is read-only. Crash reports are stored only when they
// carry $ZOBLE_CRASH_APP_ID and $ZOBLE_CRASH_REST_KEY; analytics events (POST analytics/events)
// are stored as they come: `sqlite3 FILE 'SELECT time, event, params FROM analytics_events'`.
// --port 0 picks a free port. The catalogue lives in FILE (default: the zoble data folder's
// "server.sqlite"); a new file is seeded from the table sources.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "GameServer.h"

namespace {

std::string DefaultDb() {
  std::filesystem::path base;
  if (const char* d = std::getenv("ZOBLE_DATA_DIR"); d && *d) {
    base = d;
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = std::filesystem::path(x) / "zoble";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::filesystem::path(h) / ".local" / "share" / "zoble";
  } else {
    base = ".";
  }
  std::error_code ec;
  std::filesystem::create_directories(base, ec);
  return (base / "server.sqlite").string();
}

}  // namespace

int main(int argc, char** argv) {
  zoble::tools::GameServer::Options opt;
  opt.port = 8787;
  opt.tablesDir = ZOBLE_TABLE_SOURCES_DIR;
  opt.dbPath.clear();
  std::string ageGate;
  opt.crossPromotion = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--port" && hasValue) {
      opt.port = std::atoi(argv[++i]);
    } else if (a == "--db" && hasValue) {
      opt.dbPath = argv[++i];
    } else if (a == "--age-gate" && hasValue) {
      ageGate = argv[++i];
    } else if (a == "--store-version" && hasValue) {
      opt.storeVersion = argv[++i];
    } else if (a == "--no-cross-promotion") {
      opt.crossPromotion = false;
    } else if (a == "--cross-promotion-version" && hasValue) {
      opt.crossPromotionVersion = std::atoi(argv[++i]);
    } else if (a == "--tables" && hasValue) {
      opt.tablesDir = argv[++i];
    } else {
      std::fputs("usage: zoble-server [--port N] [--db FILE] [--tables DIR] [--store-version X.Y.Z] [--age-gate N]\n"
                 "                   [--no-cross-promotion] [--cross-promotion-version N]\n", a == "--help" ? stdout : stderr);
      return a == "--help" ? 0 : 2;
    }
  }
  if (opt.dbPath.empty()) opt.dbPath = DefaultDb();
  if (const char* k = std::getenv("ZOBLE_DESIGNER_KEY"); k && *k) opt.designerKey = k;
  // The crash-report credentials the game sends (the game reads the same two settings).
  if (const char* k = std::getenv("ZOBLE_CRASH_APP_ID"); k && *k) opt.crashAppId = k;
  if (const char* k = std::getenv("ZOBLE_CRASH_REST_KEY"); k && *k) opt.crashRestKey = k;
  try {
    zoble::tools::GameServer server(opt);
    // The families-policy answer: 1 shows the age gate, 0 never, 3 not on the first run.
    if (!ageGate.empty() && ageGate.find_first_not_of("0123456789") == std::string::npos && ageGate.size() < 3)
      server.SetAgeGateReply("{\"popup_on_android\":" + ageGate + "}");
    if (server.Start() < 0) {
      std::fprintf(stderr, "zoble-server: cannot listen on 127.0.0.1:%d: the port is taken or cannot be bound\n",
                   opt.port);
      return 1;
    }
    std::printf("zoble-server listening at %s (catalogue %s, %d levels, editor writes %s)\n",
                server.BaseUrl().c_str(), opt.dbPath.c_str(), server.LevelCount(),
                opt.designerKey.empty() ? "refused: ZOBLE_DESIGNER_KEY is not set" : "need the designer credential");
    std::fflush(stdout);
    for (;;) pause();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zoble-server: %s\n", e.what());
    return 1;
  }
}
