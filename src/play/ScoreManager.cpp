#include "play/ScoreManager.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace zoble {

using namespace zoble::engine;

namespace {
Ref<ScoreManager>& Registered() {
    static Ref<ScoreManager> instance;
    return instance;
}
}  // namespace

ScoreManager& ScoreManager::Instance() {
    if (ScoreManager* s = Registered().get()) return *s;
    if (ScoreManager* found = FindObjectOfType<ScoreManager>()) {
        Registered() = found;
        return *found;
    }
    GameObject* go = GameObject::Create("ScoreManager");
    go->hideFlags(HideFlags::HideAndDontSave);
    DontDestroyOnLoad(go);
    ScoreManager* s = go->AddComponent<ScoreManager>();
    s->Fill();
    Registered() = s;
    return *s;
}

void ScoreManager::Awake() {
    Fill();
    Registered() = this;
}

void ScoreManager::OnDestroy() {
    if (Registered().get() == this) Registered() = nullptr;
}

void ScoreManager::Fill() {
    scoreArray = {60, 60, 120, 200, 120, 200, 120, 200, 120, 200, 240,
                  240, 320, 520, 320, 240, 520, 400, 600, 800, 3000, 4000};
}

int ScoreManager::GetScoreUnit(ScoreType type) const {
    const int i = int(type);
    if (i < 0 || i >= int(scoreArray.size())) return 0;
    return scoreArray[std::size_t(i)];
}

}  // namespace zoble
