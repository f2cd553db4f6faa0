#pragma once
// The in-game panel's answers the board needs (`CPanelGameUI`): where the board sits, where a goal
// icon is, and the board mask of the digging goal. The panel sets them when it starts; unset, the
// board sits at the origin and goal icons answer the origin.

#include <functional>
#include <string>

#include "engine/Math.h"
#include "foundation/Side.h"

namespace zoble::engine {
class GameObject;
class Transform;
}  // namespace zoble::engine

namespace zoble {

class Slot;

struct BoardHooks {
    /// `CPanelGameUI.GetBoardPosition`: world position of the board's root.
    static inline std::function<engine::Vector3()> getBoardPosition;
    /// `CPanelGameUI.GetCollectObjectGameCameraPosition`: world position of a goal icon.
    static inline std::function<engine::Vector3(int collectType)> getCollectObjectGameCameraPosition;
    /// `CPanelGameUI.InitGameCameraMasking`: builds the panel's board mask of a kind.
    static inline std::function<void(int maskingType)> initGameCameraMasking;
    /// `CPanelGameUI.EnableGameCameraMasking` / `DisableGameCameraMasking`: the board mask shown while
    /// the board moves to its next part (0 the milk-road kind, 1 the digging kind).
    static inline std::function<void(int maskingType)> enableGameCameraMasking;
    static inline std::function<void()> disableGameCameraMasking;

    /// `PopupManager.CurrentPopup` is not none.
    static inline std::function<bool()> isPopupOpen;
    /// `GameMain.CheckRescueGingerMan`: a rescue figure covering (x, y) may be free now.
    static inline std::function<void(int x, int y)> checkRescueGingerMan;
    /// `GameMain.GameEffectCamera`: parent of the score pop-ups; none keeps them at the world root.
    static inline std::function<engine::Transform*()> gameEffectCamera;
    /// `SmallCandyMixEffect.Rolling`: the rolling candy made in `slot` starts rolling toward a side.
    static inline std::function<void(engine::GameObject* mix, Slot* slot, Side side)> smallCandyRolling;

    /// `SoundSFX.Play` / `SoundSFX.PlayCap` by `SFXIndex`.
    static inline std::function<void(int sfxIndex, bool capped)> playSfx;
    /// Writes the current frame as PNG (the drawing backend's screenshot).
    static inline std::function<bool(const std::string& path)> writeScreenshot;

    static void EnableGameCameraMasking(int maskingType) {
        if (enableGameCameraMasking) enableGameCameraMasking(maskingType);
    }
    static void DisableGameCameraMasking() {
        if (disableGameCameraMasking) disableGameCameraMasking();
    }
    static bool IsPopupOpen() { return isPopupOpen && isPopupOpen(); }
    static void CheckRescueGingerMan(int x, int y) {
        if (checkRescueGingerMan) checkRescueGingerMan(x, y);
    }
    /// `GameMain.SpriteFilledMilk`: the picture of a filled milk tile.
    static inline const char* SpriteFilledMilk = "board/milk_filled";

    static engine::Vector3 BoardPosition() { return getBoardPosition ? getBoardPosition() : engine::Vector3{}; }
    static engine::Vector3 CollectObjectGameCameraPosition(int collectType) {
        return getCollectObjectGameCameraPosition ? getCollectObjectGameCameraPosition(collectType)
                                                  : engine::Vector3{};
    }
};

}  // namespace zoble
