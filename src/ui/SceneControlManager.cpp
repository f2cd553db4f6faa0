/*
 * A switch runs as one coroutine: input goes off, the cover closes, the old root is hidden or
 * destroyed, the new one is shown, and the cover opens again. CurrentScene and OldScene with their
 * types are the state shared between the steps, and dicAllSceneClass holds the roots that can be
 * shown again. A reload puts its own cover around the same coroutine.
 */
#include "ui/SceneControlManager.h"

#include "ui/EngineGlue.h"
#include "ui/PopupManager.h"
#include "ui/UISceneLoading.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// An all-zero colour, such as SceneTitle passes, becomes opaque black; otherwise the fade would
// cover nothing.
Color OpaqueWhenClear(Color c) {
  if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0) return Color(0, 0, 0, 1);
  return c;
}

}  // namespace

void SceneControlManager::SwitchInputOff() {
  // SwitchInputOn acts only with this flag set, so it does nothing until input has been switched
  // off here.
  MainEventSystem = true;
  SetInputEnabled(false);
}

void SceneControlManager::SwitchInputOn() {
  if (MainEventSystem) SetInputEnabled(true);
}

void SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect, Color fadeColor) {
  if (newSceneType == CurrentSceneType) return;
  SwitchInputOff();
  // Recorded before the coroutine starts, because it leaves the old scene through OldScene, while
  // the new root's Awake overwrites CurrentScene.
  OldScene = CurrentScene;
  OldSceneType = CurrentSceneType;
  StartCoroutine(LoadSceneAsync(newSceneType, sceneChangeEffect, fadeColor));
}

Routine SceneControlManager::LoadSceneAsync(SceneType newSceneType, SceneChangeEffect effect, Color fadeColor) {
  IsLoadingScene = true;

  // FirstLoad is left without a cover, popup closing or OnSceneHideStart; OnSceneHideEnd below
  // still runs for it.
  if (CurrentSceneType != SceneType::FirstLoad) {
    PopupManager::Instance()->CloseAllPopup(false);
    fadeColor = OpaqueWhenClear(fadeColor);
    if (effect == SceneChangeEffect::Color && sceneChangeLoading) {
      sceneChangeLoading->FadeIn(newSceneType, effect, nullptr, fadeColor);
      // The Ref turns empty if the cover is destroyed, which ends the wait instead of hanging the
      // switch.
      Ref<UISceneLoading> cover = sceneChangeLoading;
      while (cover && !cover->IsOpaque()) co_await NextFrame();
    }
    if (OldScene) OldScene->OnSceneHideStart();
  }

  // Scheduled level work is stopped before the root it may use is destroyed.
  if (CurrentSceneType == SceneType::Game) GlobalScheduler::StopAll();

  if (SceneClass* old = OldScene) {
    old->OnSceneHideEnd();
    if (old->DontDestroyAtSceneChange) {
      old->gameObject()->SetActive(false);
    } else {
      // The entry goes together with the root, so a later visit adds the scene afresh.
      dicAllSceneClass.erase(static_cast<int>(OldSceneType));
      DestroyObject(old->gameObject());
      OldScene = nullptr;
    }
  }

  ReleaseUnusedAssets();

  auto kept = dicAllSceneClass.find(static_cast<int>(newSceneType));
  if (kept != dicAllSceneClass.end() && kept->second) {
    // A kept root was created earlier, so its Awake does not register it again and CurrentScene is
    // set by hand.
    CurrentScene = kept->second;
    CurrentSceneType = newSceneType;
    CurrentScene->gameObject()->SetActive(true);
  } else {
    co_await AddSceneOfType(newSceneType);
  }

  if (SceneClass* current = CurrentScene) {
    // A newly added root has made itself CurrentScene in Awake; here it is also entered under its
    // type, unless a live entry exists.
    if (!dicAllSceneClass.count(static_cast<int>(newSceneType)) || !dicAllSceneClass[static_cast<int>(newSceneType)])
      dicAllSceneClass[static_cast<int>(newSceneType)] = current;
    CurrentSceneType = newSceneType;
    if (OldSceneType == SceneType::Title && newSceneType == SceneType::Lobby && currentLevelNo && currentLevelNo() == 1 &&
        onTitleToLobbyFirstLevel) {
      onTitleToLobbyFirstLevel();
      co_return;
    }
    co_await current->OnSceneShow();
  }

  if (effect == SceneChangeEffect::Color && sceneChangeLoading) {
    co_await FadeOutCover();
  }

  SwitchInputOn();
  IsLoadingScene = false;
}

Routine SceneControlManager::FadeOutCover() {
  // The flag lives on the heap: the cover may end its fade after this routine was stopped.
  auto ended = std::make_shared<bool>(false);
  sceneChangeLoading->FadeOut([ended] { *ended = true; });
  Ref<UISceneLoading> cover = sceneChangeLoading;
  while (!*ended && cover) co_await NextFrame();
}

Routine SceneControlManager::AddSceneOfType(SceneType type) {
  switch (type) {
    case SceneType::Title:
      AddSceneNow(kTitleScene);
      break;
    case SceneType::Lobby:
      StopAllSoundEffects();
      co_await AddSceneAsync(kLobbyScene);
      break;
    case SceneType::Game:
      // The pool scene is added once, before the first game scene, and the flag makes later visits
      // skip it.
      if (!isLoadGamePool) {
        co_await AddSceneAsync(kGamePoolScene);
        isLoadGamePool = true;
      }
      co_await AddSceneAsync(kGameScene);
      break;
    default:
      break;
  }
}

void SceneControlManager::ReloadGameScene() { StartCoroutine(ReloadGameSceneAsync()); }

Routine SceneControlManager::ReloadGameSceneAsync() {
  SwitchInputOff();
  // A reload asked from a popup (retry, or play after a clear) comes with the screen already dimmed
  // nearly black, and the level behind it is torn down or stale: the cover goes up at once, so that
  // closing the popups never shows that level for the frames of a fade. (A retry closes its popups
  // just before it asks, in the same frame.)
  const bool dimmed = PopupManager::Instance()->WasBackBlockerShownThisFrame();
  PopupManager::Instance()->CloseAllPopup(false);
  if (sceneChangeLoading) {
    sceneChangeLoading->FadeIn(SceneType::Game, SceneChangeEffect::Color, nullptr, Color(0, 0, 0, 1),
                               dimmed ? 1.f : 0.f);
    Ref<UISceneLoading> cover = sceneChangeLoading;
    while (cover && !cover->IsOpaque()) co_await NextFrame();
  }
  RemoveCurrentScene();
  OldScene = CurrentScene;
  OldSceneType = CurrentSceneType;
  // Effect None keeps LoadSceneAsync away from the cover, which stays up until FadeOutCover below.
  co_await LoadSceneAsync(SceneType::Game, SceneChangeEffect::None, Color(0, 0, 0, 1));
  if (sceneChangeLoading) {
    co_await FadeOutCover();
  }
}

void SceneControlManager::RemoveCurrentScene() {
  if (SceneClass* current = CurrentScene) {
    current->OnSceneHideStart();
    current->OnSceneHideEnd();
  }
  if (CurrentSceneType == SceneType::Game) GlobalScheduler::StopAll();
  if (SceneClass* current = CurrentScene; current && current->DontDestroyAtSceneChange) {
    current->gameObject()->SetActive(false);
  } else {
    dicAllSceneClass.erase(static_cast<int>(CurrentSceneType));
    if (current) DestroyObject(current->gameObject());
    CurrentScene = nullptr;
  }
  // Only the record goes back to the previous scene; its root is not activated here.
  CurrentScene = OldScene;
  CurrentSceneType = OldSceneType;
}

void SceneControlManager::SetFirstMapToolSet(SceneClass* mapToolSceneClass) {
  // Only records the root: no hide or show hooks run and no cover is used.
  dicAllSceneClass[static_cast<int>(SceneType::MapTool)] = mapToolSceneClass;
  CurrentScene = mapToolSceneClass;
  CurrentSceneType = SceneType::MapTool;
}

}  // namespace zoble
