// The zoble program: boots the engine and its first scene, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/AppOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "content/editor/EditorScene.h"
#include "content/ingame/GameContent.h"
#include "content/ui/FirstScene.h"
#include "engine/audio/MixerSoundBackend.h"
#include "engine/sdl/AppDisplay.h"
#include "services/AdNetworkManager.h"
#include "services/IAPManager.h"

using namespace zoble::engine;

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> usage = DisplayUsage();
  usage.insert(usage.begin(), "--level-test      start the batch level test's start screen (first and last level, time scale)");
  usage.insert(usage.begin(), "--editor          start the level editor (it edits the catalogue of its game server)");
  DisplayOptions display;
  std::string displayError;
  if (!ParseDisplayArgs(args, display, displayError)) {
    std::fprintf(stderr, "zoble: %s\n%s", displayError.c_str(), AppUsage(usage).c_str());
    return 2;
  }
  // --editor starts the level editor instead of the game.
  // --level-test starts the batch level test's start screen, a designers' tool as well.
  bool editor = false, levelTest = false;
  for (auto it = args.begin(); it != args.end();)
    if (*it == "--editor") {
      editor = true;
      it = args.erase(it);
    } else if (*it == "--level-test") {
      levelTest = true;
      it = args.erase(it);
    } else {
      ++it;
    }
  AppOptionsResult parsed = ParseAppOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "zoble: %s\n%s", parsed.error.c_str(), AppUsage(usage).c_str());
    return 2;
  }
  const AppOptions& opt = *parsed.options;
  if (opt.help) {
    std::fputs(AppUsage(usage).c_str(), stdout);
    return 0;
  }
  if (!opt.headless && !DisplayAvailable()) {
    std::fputs("zoble: no display found (DISPLAY and WAYLAND_DISPLAY are not set); "
               "run with --headless to play without a window\n",
               stderr);
    return 1;
  }

  EngineOptions eo;
  eo.headless = opt.headless;
  eo.dataDir = opt.dataDir;
  eo.seed = opt.seedGiven ? opt.seed : 1;
  // A scripted run plays the same game in a window as headless: its events are placed by frame.
  eo.fixedStep = !display.inputScript.empty();
  Engine engine(eo);
  display.headless = opt.headless;
  display.title = "zoble";
  // The log file first, so it keeps the display's own lines (the renderer picked).
  Debug::OpenFile(PersistentDataPath() + "/zoble.log");
  Debug::Log("zoble started" + std::string(opt.headless ? " (headless)" : ""));
  if (!InstallDisplay(engine, display, displayError)) {
    std::fprintf(stderr, "zoble: %s\n", displayError.c_str());
    Debug::OpenFile("");
    return 1;
  }
  // Real sound in the window; headless (and without an audio device) the silent backend stays.
  if (!opt.headless) MixerSoundBackend::Install();
  zoble::content::RegisterGameContent();
  // No platform store or ad network on the desktop: the on-screen stand-ins take their place.
  zoble::IAPManager::controllerFactory = [] { return std::make_unique<zoble::LocalStoreController>(); };
  // The editor is a designers' tool: no ads there, in its test plays either.
  if (!editor && !levelTest) zoble::AdNetworkManager::networkFactory = [] { return std::make_unique<zoble::LocalAdNetwork>(); };
  if (editor) {
    Debug::Log("level editor");
    zoble::content::BootEditorScene();
  } else if (levelTest) {
    Debug::Log("batch level test");
    zoble::content::BootLevelTestScene();
  } else {
    zoble::content::BootFirstScene();
  }
  long frames = engine.Run(opt.frames);
  Debug::Log("zoble quit after " + std::to_string(frames) + " frames");
  Debug::OpenFile("");
  return 0;
}
