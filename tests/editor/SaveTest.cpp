// Saves that must leave on the server exactly what the editor showed: boards added and removed, saves
// without a catalogue, lost requests in a chain, and the same input drawn or not.
#include "EditorFixture.h"

#include <nlohmann/json.hpp>

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

// Level 3, Mode tab, Add board, a piece painted on the new board, Save: canvas pixels as read off a
// screenshot of the editor.
constexpr const char* kAddBoardScript =
    "f60 click 320 48\n"
    "f70 click 320 120\n"
    "f90 click 564 672\n"
    "f100 click 330 780\n"
    "f120 click 360 672\n"
    "f130 click 300 740\n"
    "f140 click 260 404\n"
    "f160 click 380 92\n";

class EditorScript : public EditorFixture {
 public:
  void SetUp() override {}
  /// What the server holds of level 3 after the script played on a fresh server.
  std::string Run(bool drawn) {
    StartServer();
    EXPECT_TRUE(PlayScriptFromStart(kAddBoardScript, drawn));
    EXPECT_EQ(M()->TextMessageLog->text(), "MapData Saved") << (drawn ? "drawn" : "undrawn");
    const std::string stored = server->StoredLevel(3);
    harness.reset();
    server->Stop();
    return stored;
  }
};

// Drawing never changes what input does, in the editor as in the game.
TEST_F(EditorScript, TheSameScriptSavesTheSameLevelDrawnOrNot) {
  const std::string undrawn = Run(false);
  const std::string drawn = Run(true);
  EXPECT_EQ(undrawn, drawn);
}

}  // namespace
}  // namespace zoble::test
