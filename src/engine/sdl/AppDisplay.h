#pragma once
// What the app needs to show the game: the window or the headless software renderer, screenshots at
// chosen frames, scripted input, and the command-line options for them.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace zoble::engine {

class Engine;

struct DisplayOptions {
  bool headless = true;
  std::string title = "zoble";      ///< window title (the product name)
  std::string inputScript;          ///< --input-script FILE
  std::string renderer;             ///< --renderer auto|software|accelerated (empty: $ZOBLE_RENDERER, else auto)
  std::vector<std::pair<long, std::string>> screenshots;  ///< --screenshot FILE --at-frame N
  int logicalWidth = 720, logicalHeight = 1280;
};

/// Takes "--input-script FILE", "--renderer NAME" and "--screenshot FILE --at-frame N" (repeatable;
/// --at-frame may come first) out of args. False with a message for a missing value, an unknown renderer,
/// a bad frame number, or a screenshot without its frame.
bool ParseDisplayArgs(std::vector<std::string>& args, DisplayOptions& out, std::string& error);

/// The usage lines of these options (one option per line, no indent).
std::vector<std::string> DisplayUsage();

/// The window's renderer: --renderer when given, else $ZOBLE_RENDERER (an unknown value there is logged
/// and ignored), else Auto. `forcedBy` says which of the two forced it.
RendererChoice ResolveRendererChoice(const std::string& option, const char* environment, std::string& forcedBy);

/// Installs the drawing backend (software renderer headless, the window otherwise) and the window
/// platform, loads the input script and schedules the screenshots. False with a message when a window
/// cannot be opened or the script cannot be read. Headless without screenshots nothing is drawn.
bool InstallDisplay(Engine& engine, const DisplayOptions& options, std::string& error);

}  // namespace zoble::engine
