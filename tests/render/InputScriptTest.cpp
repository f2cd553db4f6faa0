/*
 * Scripted input, display arguments and the choice of renderer are tested here, from their parsers
 * up to a running engine. Script text goes through ParseInputScript into events, a
 * ScriptedPlatform wrapping a NullPlatform plays them, and the results are read back from Input or
 * a button's listener after stepping the harness. Frame numbers in the expectations therefore
 * depend on how many steps were taken before. The renderer tests feed made-up device directories,
 * OpenGL names and environment values to the functions that decide, and the last one runs this
 * binary again on a virtual display to ask a real one.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/sdl/InputScript.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <fstream>
#include <iterator>

#include "engine/Input.h"
#include "engine/render/Png.h"
#include "engine/render/RenderDevice.h"

using namespace zoble::engine;
using zoble::test::UiScene;

TEST(InputScript, ParsesEventsAndReportsBadLines) {
  std::vector<std::string> errors;
  auto ev = ParseInputScript(
      "# a comment\n"
      "f3 click 100 200\n"
      "1.5s down 10 20 right   # trailing comment\n"
      "f9 drag 0 0 30 0 3\n"
      "f10 key escape\n"
      "f11 text hello #1\n"
      "f12 jump 1 2\n"
      "x5 down 1 1\n"
      "f4 down 1\n",
      &errors);
  // The bad lines are the unknown command, the unknown time prefix x5 and the down with one
  // coordinate. Each costs one error and the good lines around them still give their events.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].rfind("line 7:", 0), 0u);
  // In script order: click gives a press and a release, the timed down one event, the drag a
  // press, three moves and a release, the key two events and the text one. That makes 11, and the
  // indices below rely on this order.
  ASSERT_EQ(ev.size(), 2u + 1u + 5u + 2u + 1u);
  EXPECT_EQ(ev[0].kind, ScriptEvent::Kind::Down);
  EXPECT_EQ(ev[1].kind, ScriptEvent::Kind::Up);
  EXPECT_EQ(ev[1].frameOffset, 1);
  EXPECT_TRUE(ev[2].byTime);
  EXPECT_DOUBLE_EQ(ev[2].time, 1.5);
  EXPECT_EQ(ev[2].button, PointerButton::Right);
  // The drag goes from x 0 to 30 in 3 moves, so the moves land on 10, 20 and 30. The press is
  // ev[3], which makes ev[5] the second move.
  EXPECT_EQ(ev[5].position.x, 20);  // second move of the drag
  EXPECT_EQ(ev[7].kind, ScriptEvent::Kind::Up);
  // Press at offset 0, moves at 1 to 3, release one frame after the last move.
  EXPECT_EQ(ev[7].frameOffset, 4);
  // In a text event the # belongs to the text, while after the down line it began a comment.
  EXPECT_EQ(ev[10].text, "hello #1");
}

// Numbers no player could make (NaN, infinities, huge values, a drag of no or endless frames) are bad lines,
// not events.
TEST(InputScript, DragFramesAndCoordinatesAreBounded) {
  struct Case {
    const char* line;
    // A drag of n frames gives n + 2 events, the extra two being its press and release: 3 gives 5,
    // and the longest allowed, 3600, gives 3602.
    size_t events;  // 0: refused with one error
  };
  const Case cases[] = {
      {"f1 drag 0 0 10 10 3", 5},         {"f1 drag 0 0 10 10 3600", 3602}, {"f1 drag 0 0 10 10 3601", 0},
      {"f1 drag 0 0 10 10 nan", 0},       {"f1 drag 0 0 10 10 1e30", 0},    {"f1 drag 0 0 10 10 0", 0},
      {"f1 drag 0 0 10 10 -4", 0},        {"f1 drag 0 0 10 10 2.5", 0},     {"f1 drag nan 0 10 10 3", 0},
      {"f1 drag 0 0 inf 10 3", 0},        {"f1 move 1e30 5", 0},            {"f1 click 5 -1e7", 0},
      {"infs down 1 1", 0},               {"nans down 1 1", 0},             {"2.5s down 1 1", 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    auto ev = ParseInputScript(c.line, &errors);
    EXPECT_EQ(ev.size(), c.events) << c.line;
    // A refused line must report exactly one error and leave no part of its events behind, and an
    // accepted line must report none.
    EXPECT_EQ(errors.size(), c.events == 0 ? 1u : 0u) << c.line;
  }
}

TEST(InputScript, PlaysThroughTheNormalInputPathAtItsFrames) {
  UiScene s;
  std::vector<long> clickFrames;
  Image* img = s.Box("button", s.canvas->transform(), {0, 0}, {200, 100}, Color::white());
  Button* b = img->gameObject()->AddComponent<Button>();
  // The listener notes the harness frame at which the click fires, which is the frame of the
  // release and not of the press.
  b->onClick.AddListener([&] { clickFrames.push_back(s.harness.frame()); });
  // Canvas pixels from the top-left: the button's centre is (360, 640).
  auto platform = std::make_unique<ScriptedPlatform>(std::make_unique<NullPlatform>(720, 1280),
                                                     ParseInputScript("f3 click 360 640\n0.2s click 360 640\nf20 quit\n"));
  // Taken before the platform is handed over. Moving the unique_ptr changes the owner but not the
  // object's address, so the reference holds as long as the engine keeps this platform.
  const InputScriptPlayer& player = platform->player();
  s.harness.engine().SetPlatform(std::move(platform));
  s.Frame(12);
  // The release comes one frame after the press; at 50 fps frame 10 is the first at 0.2 s.
  EXPECT_EQ(clickFrames, (std::vector<long>{4, 11}));
  // The quit at frame 20 is still to come after 12 frames; the 8 frames below bring it.
  EXPECT_FALSE(player.finished());
  s.Frame(8);
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(s.harness.engine().quitRequested());
}

#include "engine/sdl/AppDisplay.h"

TEST(DisplayArgs, ScreenshotsPairWithFramesAndOtherArgumentsStay) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    size_t shots;
    // What must be left in args: ParseDisplayArgs takes out the options it knows with their values
    // and keeps the others in order.
    std::vector<std::string> rest;
  };
  // Screenshots and frames may come in either order, but each needs its partner, and frame 0 is
  // refused. Renderer names are matched without regard to case, and an unknown or absent name is
  // an error.
  std::vector<Case> cases = {
      {{"--headless", "--screenshot", "a.png", "--at-frame", "30", "--frames", "60"}, true, 1, {"--headless", "--frames", "60"}},
      {{"--at-frame", "5", "--screenshot", "b.png", "--screenshot", "c.png", "--at-frame", "9"}, true, 2, {}},
      {{"--screenshot", "a.png"}, false, 0, {}},
      {{"--screenshot", "a.png", "--at-frame", "0"}, false, 0, {}},
      {{"--at-frame", "3"}, false, 0, {}},
      {{"--input-script"}, false, 0, {}},
      {{"--renderer", "Software", "--frames", "3"}, true, 0, {"--frames", "3"}},
      {{"--renderer", "fast"}, false, 0, {}},
      {{"--renderer"}, false, 0, {}},
  };
  for (auto& c : cases) {
    DisplayOptions o;
    std::string err;
    // A copy, because the parser edits the list it is given.
    std::vector<std::string> args = c.args;
    EXPECT_EQ(ParseDisplayArgs(args, o, err), c.ok) << err;
    // After a refusal only the return value is checked; nothing here relies on what the options or
    // the list then hold.
    if (!c.ok) continue;
    EXPECT_EQ(o.screenshots.size(), c.shots);
    EXPECT_EQ(args, c.rest);
  }
}

TEST(RendererChoice, AGraphicsDeviceIsADrmNodeOrAnNvidiaDevice) {
  struct Case {
    std::vector<std::string> files;
    bool device;
  };
  const std::vector<Case> cases = {
      {{}, false},
      {{"null", "tty0", "shm/x"}, false},
      {{"dri/by-path/x"}, false},
      {{"nvidiactl", "nvidia-modeset"}, false},  // the driver's control nodes without a card
      {{"dri/card0"}, true},
      {{"dri/renderD128"}, true},
      {{"nvidia0", "nvidiactl"}, true},
  };
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("zoble-dev-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    // Starts each case from an empty directory, or a card0 left by an earlier case would make a
    // later one pass or fail wrongly.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::string names;
    for (const std::string& f : c.files) {
      std::filesystem::create_directories((root / f).parent_path());
      // An ordinary file of one byte is enough, so the answer rests on the names in the directory
      // and not on the files being real device nodes.
      std::ofstream(root / f).put('x');
      names += f + " ";
    }
    EXPECT_EQ(HasGraphicsDevice(root.string()), c.device) << names;
  }
  std::filesystem::remove_all(root);
  EXPECT_FALSE(HasGraphicsDevice((root / "missing").string()));
  // Not looked for, a renderer counts as one that draws on the processor, for the reason given.
  AcceleratedRendererInfo none;
  none.notAsked = "no graphics device";
  EXPECT_TRUE(none.DrawsOnProcessor());
  EXPECT_EQ(none.Reason(), "no graphics device");
}

TEST(RendererChoice, SoftwareOpenGlIsRecognisedAndTheOptionWinsOverTheEnvironment) {
  // The zink entry shows that the software name may sit inside another renderer's name, so it has
  // to be found anywhere in the string.
  for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Mesa X11 swrast",
                           "Google SwiftShader", "zink (llvmpipe (LLVM 15.0.6, 256 bits))", "GDI Generic"})
    EXPECT_TRUE(IsSoftwareGlRenderer(soft)) << soft;
  // The Radeon's string mentions LLVM as well, so LLVM alone must not count as a sign of drawing
  // on the processor.
  for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)",
                          "NVIDIA GeForce GTX 1060/PCIe/SSE2", ""})
    EXPECT_FALSE(IsSoftwareGlRenderer(gpu)) << gpu;

  // What the accelerated renderer turned out to be, and whether the software one replaces it.
  struct Seen {
    AcceleratedRendererInfo info;
    bool onProcessor;
  };
  // The fields are available, name and gl. No accelerated renderer at all also counts as drawing
  // on the processor.
  for (const Seen& c : {Seen{{false, "", ""}, true}, Seen{{true, "software", ""}, true},
                        Seen{{true, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"}, true},
                        Seen{{true, "opengl", "Mesa Intel(R) UHD Graphics 620"}, false},
                        Seen{{true, "opengles2", ""}, false}})
    EXPECT_EQ(c.info.DrawsOnProcessor(), c.onProcessor) << c.info.name << " " << c.info.gl;

  // Catches the log, so that the cases below can be shown to give no warning and the unknown value
  // after them to give one.
  zoble::test::Harness h;
  struct Case {
    std::string option;
    const char* env;
    RendererChoice choice;
    std::string forcedBy;
  };
  // An option on the command line beats the environment, even when it is auto. forcedBy quotes the
  // source as it was written, ACCELERATED in capitals included, and stays empty when the result is
  // Auto.
  for (const Case& c : {Case{"", nullptr, RendererChoice::Auto, ""},
                        Case{"", "software", RendererChoice::Software, "ZOBLE_RENDERER=software"},
                        Case{"", "ACCELERATED", RendererChoice::Accelerated, "ZOBLE_RENDERER=ACCELERATED"},
                        Case{"accelerated", "software", RendererChoice::Accelerated, "--renderer accelerated"},
                        Case{"auto", "software", RendererChoice::Auto, ""},
                        Case{"", "", RendererChoice::Auto, ""}}) {
    // Filled beforehand to show that the call clears an old value when nothing forces the choice.
    std::string forcedBy = "stale";
    EXPECT_EQ(ResolveRendererChoice(c.option, c.env, forcedBy), c.choice) << c.option << "/" << (c.env ? c.env : "-");
    EXPECT_EQ(forcedBy, c.forcedBy);
  }
  EXPECT_EQ(h.CountLogs(LogType::Warning), 0);
  std::string forcedBy;
  // An unknown environment value does not stop the program: it falls back to Auto and logs a
  // warning.
  EXPECT_EQ(ResolveRendererChoice("", "gpu", forcedBy), RendererChoice::Auto);
  EXPECT_TRUE(h.Logged(LogType::Warning, "ZOBLE_RENDERER=gpu"));
}

TEST(DisplayArgs, HeadlessScreenshotIsWrittenAtItsFrame) {
  zoble::test::Harness h;
  DisplayOptions o;
  std::string path = std::string(ZOBLE_BINARY_DIR) + "/display_args_shot.png";
  // A picture left by an earlier run would otherwise be taken for one written too early.
  std::remove(path.c_str());
  o.screenshots = {{3, path}};
  std::string err;
  ASSERT_TRUE(InstallDisplay(h.engine(), o, err)) << err;
  // The screenshot is due at frame 3, so two steps must leave no file and the third must write it
  // before Step returns.
  h.Step(2);
  EXPECT_FALSE(std::ifstream(path).good());
  h.Step(1);
  std::ifstream f(path, std::ios::binary);
  ASSERT_TRUE(f.good());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
  Bitmap img;
  ASSERT_TRUE(DecodePng(bytes, img));
  EXPECT_EQ(img.width, 720);
  EXPECT_EQ(img.height, 1280);
}

TEST(InputScript, ThePrimaryButtonIsAlsoATouchAndKeysReachTheGame) {
  zoble::test::Harness h;
  h.engine().SetPlatform(std::make_unique<ScriptedPlatform>(
      std::make_unique<NullPlatform>(720, 1280),
      ParseInputScript("f2 down 100 200\nf3 move 120 200\nf4 up 120 200\nf5 key escape\n")));
  // Stops right at the press. Phases and the down and up flags describe the current frame, so from
  // here the test steps one frame at a time and looks after each.
  h.Step(2);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The script counts y from the top and Input from the bottom: 1280 - 200 = 1080.
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 1080}));  // y counted from the bottom
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  h.Step(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  h.Step(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  h.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

// Where a graphics device exists but its OpenGL draws on the processor (a virtual machine's display
// adapter, a virtual display), the accelerated renderer is made in a child to see what it is. Played
// here on a virtual display: this test runs itself again under xvfb-run, and there asks.
TEST(RendererChoice, TheChildAskingTheDisplaySeesOpenGlOnTheProcessorAndKeepsItOutOfTheGame) {
  // The variable is set only for the inner run. Without it this is the outer run, which starts the
  // inner one, judges its output and returns before touching SDL.
  if (!std::getenv("ZOBLE_PROBE_ON_DISPLAY")) {
    std::FILE* which = popen("command -v xvfb-run 2>/dev/null", "r");
    char buf[256] = {};
    // popen gives a stream even when the shell finds nothing, so it is the printed path that tells
    // whether xvfb-run exists.
    const bool found = which && std::fgets(buf, sizeof buf, which) != nullptr;
    if (which) pclose(which);
    if (!found) {
      // With ZOBLE_NO_SKIP set, a missing tool is a failure instead of a quietly skipped test.
      if (std::getenv("ZOBLE_NO_SKIP")) FAIL() << "xvfb-run is not installed";
      GTEST_SKIP() << "xvfb-run is not installed";
    }
    // Resolved here because /proc/self/exe names whichever process reads it; within the command
    // line it would no longer mean this test.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string leaks = std::string("LSAN_OPTIONS=suppressions=") + ZOBLE_SOURCE_DIR + "/tests/engine/window-leaks.supp";
    // ZOBLE_RENDERER is removed so that the caller's setting cannot reach the inner run, and -a
    // lets xvfb-run pick a free display number. The filter repeats this test's name and must
    // change along with it.
    const std::string cmd = "env -u ZOBLE_RENDERER ZOBLE_PROBE_ON_DISPLAY=1 " + leaks + " xvfb-run -a " + self +
                            " --gtest_filter=RendererChoice.TheChildAskingTheDisplaySeesOpenGlOnTheProcessorAndKeepsItOutOfTheGame 2>&1";
    std::FILE* run = popen(cmd.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string out;
    while (std::fgets(buf, sizeof buf, run)) out += buf;
    const int status = pclose(run);
    EXPECT_EQ(status, 0) << out;
    // The exit status is 0 as well when the filter matches nothing or the inner test is skipped,
    // so the output must also say that one test passed.
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    return;
  }
  // Looks for Mesa's and LLVM's libraries among the files mapped into this process, which shows
  // whether OpenGL was loaded here.
  const auto mapsOpenGl = [] {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
      if (line.find("swrast_dri") != std::string::npos || line.find("libGLX_mesa") != std::string::npos ||
          line.find("libLLVM") != std::string::npos)
        return true;
    return false;
  };
  // Video must not be running yet, or the check after the probe would say nothing about the probe.
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  const std::optional<AcceleratedRendererInfo> seen = RenderDevice::ProbeAccelerated();
  ASSERT_TRUE(seen.has_value());
  EXPECT_TRUE(seen->available);
  EXPECT_TRUE(IsSoftwareGlRenderer(seen->gl)) << seen->name << " on " << seen->gl;
  EXPECT_TRUE(seen->DrawsOnProcessor());
  // The reason must name the OpenGL renderer that was seen, so that the log tells why software was
  // chosen.
  EXPECT_NE(seen->Reason().find(seen->gl), std::string::npos) << seen->Reason();
  // Nothing of it here: video not started, no OpenGL mapped.
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  EXPECT_FALSE(mapsOpenGl());
  // The window made with what the child saw draws with the software renderer, still without OpenGL.
  zoble::test::Harness h;
  // Hands over what the probe found. With Auto, a finding that draws on the processor leads to the
  // software renderer.
  auto device = RenderDevice::CreateWindowed("probe", 72, 128, 72, 128, RendererChoice::Auto, "", &*seen);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->IsSoftware());
  EXPECT_FALSE(mapsOpenGl());
  EXPECT_TRUE(h.Logged(LogType::Log, "drawing with SDL's software renderer (the accelerated renderer's OpenGL is"));
}
