/*
 * Turns the display options of the command line into the engine's platform and renderer. Parsing
 * fills the options and leaves foreign arguments for others; installing then loads the script,
 * settles the renderer choice and builds the window or off-screen device. Failures come back as
 * false with a message, while problems that can be passed over are logged.
 */
#include "engine/sdl/AppDisplay.h"

#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/Text.h"
#include "engine/render/SceneRenderer.h"
#include "engine/sdl/InputScript.h"
#include "engine/sdl/SdlPlatform.h"

namespace zoble::engine {

namespace {

// The whole string must be a number: "12x" fails because parsing stops at the x. `out` is written
// only on success.
bool ReadFrame(const std::string& s, long& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || !end || *end || v < 1) return false;
  out = v;
  return true;
}
}  // namespace

std::vector<std::string> DisplayUsage() {
  return {"--input-script FILE  play timed pointer and key events from FILE (see engine/sdl/InputScript.h);",
          "                     frames then advance by the fixed frame time, in a window as headless",
          "--screenshot FILE --at-frame N  write frame N as a PNG file (repeatable)",
          "--renderer NAME      draw the window with SDL's \"software\" or \"accelerated\" renderer, or pick",
          "                     (\"auto\", the default: software when the OpenGL draws on the processor);",
          "                     $ZOBLE_RENDERER does the same when the option is not given"};
}

// `args` is replaced only on success, with the unrecognised arguments in their old order; `out`
// may be partly filled after a failure.
bool ParseDisplayArgs(std::vector<std::string>& args, DisplayOptions& out, std::string& error) {
  std::vector<std::string> rest;
  std::string pendingShot;
  long pendingFrame = -1;
  // Called after either half arrives and stores the pair once both are there, so "--at-frame 5
  // --screenshot a.png" works too. Clearing both halves lets the next pair begin.
  auto flush = [&] {
    if (!pendingShot.empty() && pendingFrame > 0) {
      out.screenshots.emplace_back(pendingFrame, pendingShot);
      pendingShot.clear();
      pendingFrame = -1;
    }
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps `i` past the value, so the loop doesn't read it as an option, even if it starts with
    // dashes.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    if (a == "--input-script") {
      if (!value(out.inputScript)) return false;
    } else if (a == "--renderer") {
      if (!value(out.renderer)) return false;
      RendererChoice c;
      if (!ParseRendererChoice(out.renderer, c)) {
        error = "--renderer needs auto, software or accelerated, not '" + out.renderer + "'";
        return false;
      }
    } else if (a == "--screenshot") {
      if (!pendingShot.empty()) {
        error = "--screenshot " + pendingShot + " has no --at-frame";
        return false;
      }
      if (!value(pendingShot)) return false;
      flush();
    } else if (a == "--at-frame") {
      std::string v;
      if (!value(v)) return false;
      // A frame above 0 is still waiting for its file; -1 means none is.
      if (pendingFrame > 0) {
        error = "--at-frame given twice";
        return false;
      }
      if (!ReadFrame(v, pendingFrame)) {
        error = "--at-frame needs a frame number of 1 or more, not '" + v + "'";
        return false;
      }
      flush();
    } else {
      rest.push_back(a);
    }
  }
  if (!pendingShot.empty()) {
    error = "--screenshot " + pendingShot + " has no --at-frame";
    return false;
  }
  if (pendingFrame > 0) {
    error = "--at-frame without --screenshot";
    return false;
  }
  args = std::move(rest);
  return true;
}

// An explicit "--renderer auto" also wins over the environment, but leaves `forcedBy` empty, since
// nothing is forced.
RendererChoice ResolveRendererChoice(const std::string& option, const char* environment, std::string& forcedBy) {
  RendererChoice c = RendererChoice::Auto;
  forcedBy.clear();
  if (!option.empty() && ParseRendererChoice(option, c)) {
    if (c != RendererChoice::Auto) forcedBy = "--renderer " + option;
    return c;
  }
  if (environment && *environment) {
    if (ParseRendererChoice(environment, c)) {
      if (c != RendererChoice::Auto) forcedBy = std::string("ZOBLE_RENDERER=") + environment;
      return c;
    }
    Debug::LogWarning(std::string("ZOBLE_RENDERER=") + environment +
                      " is not auto, software or accelerated: the renderer is picked as by auto");
  }
  return RendererChoice::Auto;
}

// The script is read first, so an unreadable one fails before a window opens.
bool InstallDisplay(Engine& engine, const DisplayOptions& o, std::string& error) {
  std::vector<ScriptEvent> events;
  if (!o.inputScript.empty()) {
    std::vector<std::string> problems;
    if (!LoadInputScript(o.inputScript, events, &problems)) {
      error = "cannot read the input script " + o.inputScript;
      return false;
    }
    for (const std::string& p : problems) Debug::LogWarning("input script " + o.inputScript + ", " + p);
  }
  // Moves the events out, so it can serve only one platform; the window and headless calls exclude
  // each other.
  auto withScript = [&](std::unique_ptr<IPlatformBackend> p) -> std::unique_ptr<IPlatformBackend> {
    if (o.inputScript.empty()) return p;
    return std::make_unique<ScriptedPlatform>(std::move(p), std::move(events));
  };
  if (!o.headless) {
    int w, h;
    std::string forcedBy;
    const RendererChoice choice = ResolveRendererChoice(o.renderer, std::getenv("ZOBLE_RENDERER"), forcedBy);
    // Asked before video starts here (the probe opens its own display connection).
    std::optional<AcceleratedRendererInfo> probe;
    // A forced choice needs no probe, and the device then gets a null pointer for it.
    if (choice == RendererChoice::Auto) {
      if (HasGraphicsDevice()) {
        probe = RenderDevice::ProbeAccelerated();
      } else {
        // Without a graphics device the probe is skipped and its result carries only the reason.
        probe.emplace();
        probe->notAsked = "no graphics device, so OpenGL could only draw on the processor";
      }
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no display: ") + SDL_GetError();
      return false;
    }
    SdlPlatform::DefaultWindowSize(w, h);
    auto device = RenderDevice::CreateWindowed(o.title, w, h, o.logicalWidth, o.logicalHeight, choice, forcedBy,
                                               probe ? &*probe : nullptr);
    if (!device) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_Window* window = device->Window();
    // The platform is built while `device` is still held here; the next step moves it into the
    // renderer.
    engine.SetPlatform(withScript(std::make_unique<SdlPlatform>(window, o.logicalWidth, o.logicalHeight,
                                                                 device->ShowsCanvasOnWindow())));
    auto renderer = std::make_unique<SceneRenderer>(std::move(device));
    for (auto& [frame, path] : o.screenshots) renderer->ScreenshotAt(frame, path);
    engine.SetRenderer(std::move(renderer));
  } else if (!o.screenshots.empty()) {
    auto device = RenderDevice::CreateHeadless(o.logicalWidth, o.logicalHeight);
    if (!device) {
      error = "cannot create the off-screen renderer";
      return false;
    }
    auto renderer = std::make_unique<SceneRenderer>(std::move(device));
    for (auto& [frame, path] : o.screenshots) renderer->ScreenshotAt(frame, path);
    engine.SetRenderer(std::move(renderer));
  }
  // The null platform gives the script something to wrap; headless without a script, the engine's
  // platform is left as it was.
  if (o.headless && !o.inputScript.empty())
    engine.SetPlatform(withScript(std::make_unique<NullPlatform>(o.logicalWidth, o.logicalHeight)));
  return true;
}

}  // namespace zoble::engine
