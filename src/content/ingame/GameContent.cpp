/*
 * Runs the lobby's registrations first, then the in-game ones, in one call.
 */
#include "content/ingame/GameContent.h"

#include "content/ingame/InGamePanel.h"
#include "content/lobby/LobbyScene.h"

namespace zoble::content {

void RegisterGameContent() {
  RegisterLobbyContent();
  RegisterInGameContent();
}

}  // namespace zoble::content
