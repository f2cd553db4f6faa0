/*
 * Turns a score into a floating number: SetScoreEffect takes an effect object, places it in the
 * world and schedules its despawn, then StartScoreEffect fills in the digit images and starts the
 * rise. The rise and the despawn share TweenTimeValue, so they end together.
 */
#include "board/ScoreEffect.h"

#include <string>

#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace zoble {

using namespace zoble::engine;

std::string ScoreEffect::DigitSprite(int digit, int colorId) {
    static const char* const kColour[6] = {"red", "orange", "yellow", "green", "blue", "purple"};
    const char* c = colorId >= 1 && colorId <= 5 ? kColour[colorId] : kColour[0];
    return std::string("board/digit_") + c + "_" + std::to_string(digit);
}

std::vector<int> ScoreEffect::ShownDigits(int score) {
    const std::string text = std::to_string(score);
    std::vector<int> out;
    // Only the six lowest digits are kept, so 1234567 gives 7, 6, 5, 4, 3, 2.
    for (int i = int(text.size()) - 1, k = 0; i >= 0 && k < 6; --i, ++k) out.push_back(text[std::size_t(i)] - '0');
    return out;
}

void ScoreEffect::SetScoreEffect(int score, Vector3 position, int colorId) {
    GameObject* go = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ScoreEffect);
    if (!go) return;
    if (BoardHooks::gameEffectCamera)
        if (Transform* cam = BoardHooks::gameEffectCamera()) go->transform()->SetParent(cam, false);
    // The world position is set after the parenting, so the camera's transform does not shift the
    // pop-up.
    go->transform()->position(position);
    go->transform()->localScale(score >= 2000 ? Vector3(1.4f, 1.4f, 1) : Vector3(1, 1, 1));
    boardfx::Despawn(go, TweenTimeValue);
    if (auto* e = go->GetComponent<ScoreEffect>()) e->StartScoreEffect(score, colorId);
}

void ScoreEffect::StartScoreEffect(int score, int colorId) {
    // Each place is hidden first because a reused object may still show its last score: 50 after
    // 1250 would otherwise keep the 2 and the 1.
    for (auto& d : ImageScoresDigit)
        if (GameObject* g = d.get()) g->SetActive(false);
    const std::string text = std::to_string(score);
    for (int i = int(text.size()) - 1, k = 0; i >= 0 && k < 6; --i, ++k) {
        const char ch = text[std::size_t(i)];
        if (ch < '0' || ch > '9' || k >= int(ImageScoresDigit.size())) continue;
        if (GameObject* g = ImageScoresDigit[std::size_t(k)].get()) {
            g->SetActive(true);
            boardfx::SetSprite(g, DigitSprite(ch - '0', colorId));
        }
    }
    boardfx::TweenLocalMoveY(transform(), transform()->localPosition().y + TweenPosYValue, TweenTimeValue, "OutBack");
}

}  // namespace zoble
