// Templates of the obstacles that act every turn and of the hit-only kinds, with their effects.

#include <functional>
#include <memory>
#include <string>

#include "board/BoardEngine.h"
#include "board/OtherBlocks.h"
#include "board/TurnBlocks.h"
#include "board/combination/RainbowMixEffects.h"
#include "play/Booster.h"
#include "play/PlayHost.h"
#include "content/board/BoardContent.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

const char* const kL[6] = {"R", "O", "Y", "G", "B", "P"};
// Same sorting orders as the rest of the board: pieces 10, obstacles over pieces 20, effects 40.
constexpr int kOrderPiece = 10, kOrderBlock = 20, kOrderEffect = 40;

GameObject* Obj(const std::string& name, const std::string& sprite, int order, const char* layer = "Default") {
    GameObject* go = GameObject::Create(name);
    if (!sprite.empty()) boardfx::AddSprite(go, sprite, layer, order);
    return go;
}

void Reg(const std::string& name, std::function<GameObject*()> build) { boardfx::RegisterTemplate(name, std::move(build)); }

// An effect that grows and fades over its life.
void RegEffect(const std::string& name, const std::string& sprite, float life, float scaleTo = 1.4f,
               const char* layer = "GameEffect", float scale = 1.f) {
    Reg(name, [name, sprite, life, scaleTo, layer, scale] {
        GameObject* go = Obj(name, sprite, kOrderEffect, layer);
        go->transform()->localScale({scale, scale, 1});
        boardfx::AddFadeOut(go, life, scaleTo);
        return go;
    });
}

// An effect that simply shows its picture until it is returned (moves, loops, flights).
void RegShow(const std::string& name, const std::string& sprite, int order = kOrderEffect,
             const char* layer = "GameEffect") {
    Reg(name, [name, sprite, order, layer] { return Obj(name, sprite, order, layer); });
}

// An obstacle whose picture sits on a child, so that it can be hidden and turned on its own.
GameObject* WithBody(const std::string& name, const std::string& sprite, int order) {
    GameObject* go = GameObject::Create(name);
    GameObject* body = Obj("Body", sprite, order);
    body->transform()->SetParent(go->transform(), false);
    return go;
}

// The dig block's animator: one state per hit level, entered from the level above by the hit's trigger,
// and a break when the last level goes. The plain and candy blocks step down with "SetSkip" (their
// level pictures need no motion), the others with "SetLevelDown".
std::string DigStateName(int variant, const std::string& stem, int lv) {
    if (variant == 0) return "Obstacle_D_normal_lv" + std::to_string(lv);
    if (variant == 1) return "Obstacle_D_normal_lv" + std::to_string(lv) + "_Candy";
    return stem + std::to_string(lv);
}

std::shared_ptr<const AnimatorController> DigController(int variant, const std::string& stem, int level) {
    auto ctl = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    const std::string broken = stem + "0";
    for (int lv = 3; lv >= 1; --lv) base.states.push_back({DigStateName(variant, stem, lv), 1, true, "", 1});
    base.states.push_back({broken, 0.3f, false, "", 1});
    base.defaultState = DigStateName(variant, stem, level);
    const char* step = variant <= 1 ? "SetSkip" : "SetLevelDown";
    base.transitions = {{DigStateName(variant, stem, 3), DigStateName(variant, stem, 2), step},
                        {DigStateName(variant, stem, 2), DigStateName(variant, stem, 1), step},
                        {DigStateName(variant, stem, 1), broken, "SetLevelDown"}};
    ctl->layers.push_back(base);
    return ctl;
}

void RegTurnObstacles() {
    Reg("Eff_Crow_idle", [] {
        GameObject* go = WithBody("Eff_Crow_idle", "board/crow", kOrderBlock);
        boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
        auto* c = go->AddComponent<Crow>();
        c->blockType = IBlockType::Crow;
        c->ObjHide = go->transform()->GetChild(0)->gameObject();
        c->ObjHide->transform()->localScale({0.9f, 0.9f, 0.9f});
        return go;
    });
    Reg("Eff_MC_idle", [] {
        GameObject* go = WithBody("Eff_MC_idle", "board/magical_crow", kOrderBlock);
        boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
        auto* c = go->AddComponent<MagicalCrow>();
        c->blockType = IBlockType::MagicalCrow;
        c->ObjHide = go->transform()->GetChild(0)->gameObject();
        c->ObjHide->transform()->localScale({0.8f, 0.8f, 0.8f});
        return go;
    });
    Reg("Obstacle_pastrybag_idle", [] {
        GameObject* go = Obj("Obstacle_pastrybag_idle", "board/pastrybag", kOrderBlock);
        boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
        go->AddComponent<PastryBag>()->blockType = IBlockType::PastryBag;
        return go;
    });
    Reg("Obstacle_Slime_body_idle", [] {
        GameObject* go = Obj("Obstacle_Slime_body_idle", "board/slime_body", kOrderBlock);
        boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
        go->AddComponent<GreenSlimeParent>()->blockType = IBlockType::GreenSlime;
        return go;
    });
    Reg("Obstacle_Slime_idle", [] {
        GameObject* go = Obj("Obstacle_Slime_idle", "board/slime_child", kOrderBlock);
        go->AddComponent<GreenSlimeChild>()->blockType = IBlockType::GreenSlimeChild;
        return go;
    });
    for (int c = 0; c < 6; ++c) {
        const std::string name = std::string("Eff_jam_") + kL[c];
        Reg(name, [name, c] {
            GameObject* go = Obj(name, std::string("board/jam_") + kL[c] + "0", kOrderBlock);
            boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
            auto* f = go->AddComponent<CandyFactory>();
            f->blockType = IBlockType(3 + c);
            f->SpewCandyID = c;
            return go;
        });
    }

    // The jam a bottle throws and its splash where it lands, in the bottle's colour; the purple pair is
    // the board's shared jam (the opening jelly's shot).
    for (int c = 0; c < 5; ++c) {
        RegShow(std::string("Eff_jam_shoot_") + kL[c], std::string("board/jam_drop_") + kL[c]);
        RegEffect(std::string("Eff_jam_spread_") + kL[c], std::string("board/burst_big_") + kL[c], 1.9f, 1.5f);
    }

    // Crow effects ("GamePlaying"): the bird in flight, its hit, its removal (the flight to the goal).
    RegShow("Eff_Crow_move", "board/crow", kOrderBlock + 1, "Default");
    RegEffect("Eff_Crow_attack", "board/burst_white", 0.583f, 1.5f);
    RegShow("Eff_Crow_remove", "board/crow");
    RegShow("Eff_MC_move", "board/magical_crow", kOrderBlock + 1, "Default");
    RegEffect("Eff_MC_attack", "board/burst_P", 0.583f, 1.5f);
    RegShow("Eff_MC_remove", "board/magical_crow");
    RegEffect("Eff_MC_hit", "board/burst_rainbow", 1.117f, 1.2f, "GameEffect", 0.5f);
    RegEffect("Eff_MC_magic", "board/burst_big_P", 0.667f, 1.2f, "GameEffect", 0.6f);

    // Pastry bag and its chocolate.
    RegEffect("Eff_pastrybag_action", "board/pastrybag", 1.667f, 1.15f);
    RegEffect("Eff_pastrybag_damaged", "board/burst_white", 0.833f, 1.5f);
    RegShow("Eff_pastrybag_crushed", "board/pastrybag_dead", kOrderBlock, "Default");
    RegShow("Eff_chocolate_drop", "board/choc_drop");
    RegEffect("Eff_pastrybag_stun_start", "board/stun_stars", 0.583f, 1.2f);
    Reg("Eff_pastrybag_stun_loop", [] {
        GameObject* go = Obj("Eff_pastrybag_stun_loop", "board/pastrybag_dead", kOrderBlock, "Default");
        GameObject* stars = Obj("Stars", "board/stun_stars", kOrderBlock + 1, "Default");
        stars->transform()->SetParent(go->transform(), false);
        return go;
    });
    RegEffect("Eff_pastrybag_stun_end", "board/pastrybag", 0.15f, 1.1f, "Default");

    // Slime.
    RegEffect("Eff_slime_breed", "board/slime_body", 1.217f, 1.2f, "Default");
    RegEffect("Eff_slime_pop", "board/slime_child", 1.f, 1.5f);
    const char* sides[4] = {"T", "B", "R", "L"};
    for (const char* s : sides) {
        RegEffect(std::string("Eff_slime_breed_start_") + s, "board/slime_child", 0.667f, 1.2f);
        RegEffect(std::string("Eff_slime_breed_end_") + s, "board/burst_G", 0.833f, 1.6f);
    }
    RegEffect("Eff_slime_death_start", "board/burst_G", 0.417f, 1.5f);
    RegShow("Eff_slime_death_loop", "board/slime_body_dead", kOrderBlock, "Default");
    RegEffect("Eff_slime_stun_start", "board/stun_stars", 0.167f, 1.2f);
    Reg("Eff_slime_stun_loop", [] {
        GameObject* go = Obj("Eff_slime_stun_loop", "board/slime_body_dead", kOrderBlock, "Default");
        GameObject* stars = Obj("Stars", "board/stun_stars", kOrderBlock + 1, "Default");
        stars->transform()->SetParent(go->transform(), false);
        return go;
    });
    RegEffect("Eff_slime_stun_end", "board/slime_body", 0.333f, 1.1f, "Default");

    // Yarn and cloth buttons.
    RegEffect("Eff_button_remove_hp1", "board/burst_O", 1.5f, 1.6f);
    RegEffect("Eff_button_remove_hp2", "board/burst_O", 1.f, 1.5f);
    RegEffect("Eff_button_remove_hp3", "board/burst_R", 1.f, 1.5f);
    RegEffect("Eff_button_remove_hp2_finish", "board/burst_O", 1.5f, 1.6f);
    RegEffect("Eff_button_remove_hp3_finish", "board/burst_R", 1.433f, 1.6f);
    RegEffect("Eff_yarn_remove", "board/yarn_knot", 1.f, 2.f);
}

void RegHitOnlyObstacles() {
    Reg("Obstacle_Number_Chocolate", [] {
        GameObject* go = Obj("Obstacle_Number_Chocolate", "board/numchoc_block1", kOrderBlock);
        auto* b = go->AddComponent<NumberChocolateBlock>();
        b->blockType = IBlockType::NumberChocolate;
        for (int n = 1; n <= 9; ++n) b->deactiveBlockSprites.push_back("board/numchoc_block" + std::to_string(n));
        return go;
    });
    Reg("Obstacle_Pocket", [] {
        GameObject* go = Obj("Obstacle_Pocket", "board/pocket", kOrderBlock);
        go->AddComponent<Pocket>()->blockType = IBlockType::Pocket;
        return go;
    });
    Reg("Obstacle_gingerman_idle", [] {
        GameObject* go = Obj("Obstacle_gingerman_idle", "board/gingerman", kOrderPiece - 2);
        boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
        go->AddComponent<RescueFriend>()->blockType = IBlockType::RescueFriend;
        return go;
    });
    Reg("Yarn", [] {
        GameObject* go = Obj("Yarn", "board/yarn_knot", kOrderBlock + 1);
        go->AddComponent<Yarn>()->blockType = IBlockType::Yarn;
        return go;
    });
    Reg("YarnImg", [] { return Obj("YarnImg", "board/yarn_h", kOrderBlock); });
    for (int lv = 1; lv <= 3; ++lv) {
        const std::string name = "ribbon_0" + std::to_string(lv) + "_before";
        Reg(name, [name, lv] { return Obj(name, "board/button_" + std::to_string(lv), kOrderBlock + 2); });
    }
    // Dig blocks: variant (sprite family), template stem and first block type of each family.
    struct Family {
        int variant;
        const char* stem;
        int firstType;
    };
    const Family families[] = {{0, "Obstacle_D_normal_lv", 21},       {1, "Obstacle_D_normal_Candy_lv", 24},
                               {2, "Obstacle_D_Question_b1_lv", 27},  {3, "Obstacle_D_Question_b2_lv", 30},
                               {4, "Obstacle_D_Question_b3_lv", 33},  {5, "Obstacle_D_normal_Treasure_G1_lv", 42},
                               {6, "Obstacle_D_normal_Treasure_G2_lv", 45}, {7, "Obstacle_D_normal_Treasure_G3_lv", 48}};
    for (const Family& f : families)
        for (int lv = 1; lv <= 3; ++lv) {
            const std::string name = f.stem + std::to_string(lv);
            const std::string sprite = "board/dig_" + std::to_string(f.variant) + "_" + std::to_string(lv);
            const int type = f.firstType + lv - 1;
            auto ctl = DigController(f.variant, f.stem, lv);
            Reg(name, [name, sprite, type, lv, ctl] {
                GameObject* go = Obj(name, sprite, kOrderBlock);
                go->AddComponent<Animator>()->controller(ctl);
                auto* d = go->AddComponent<Dig>();
                d->blockType = IBlockType(type);
                d->level = lv;
                return go;
            });
        }
    Reg("Obstacle_D_Blank", [] {
        GameObject* go = Obj("Obstacle_D_Blank", "board/dig_blank", kOrderBlock);
        go->AddComponent<DigBlank>()->blockType = IBlockType::DiggingBlank;
        return go;
    });
    // Goal flights of the dig blocks, the pocket and the rescued friend.
    RegShow("Effect_Digging_Collect", "board/smallcandy");
    RegShow("Effect_Digging_Collect_Treasure_G1", "board/dig_treasure_G1");
    RegShow("Effect_Digging_Collect_Treasure_G2", "board/dig_treasure_G2");
    RegShow("Effect_Digging_Collect_Treasure_G3", "board/dig_treasure_G3");
    RegShow("Obstacle_Pocket_collect_02", "board/smallcandy");
    RegEffect("Eff_gingerman_remove", "board/burst_O", 1.f, 1.6f);
    RegShow("Eff_gingerman_collect", "board/gingerman");
}

}  // namespace

void RegisterObstacleContent() {
    RegTurnObstacles();
    RegHitOnlyObstacles();
    // What the boosters do to the obstacles that only the hammer or the candy pack can move.
    BoosterMagicHammer::crushGreenSlimeByBooster = [](BlockInterface* b) {
        if (auto* slime = dynamic_cast<GreenSlimeParent*>(b)) slime->CrushByBooster(boostertype::Hammer);
    };
    BoosterMagicHammer::crushPastryBagByBooster = [](BlockInterface* b) {
        if (auto* bag = dynamic_cast<PastryBag*>(b)) bag->CrushByBooster(boostertype::Hammer);
    };
    // The hammer's strike and the candy pack's rings share this entry; the hammer is the one in use
    // while it strikes, and throws its drops one after another.
    RainbowRainbowMixEffect::spewCandyByBooster = [](BlockInterface* b) {
        if (auto* f = dynamic_cast<CandyFactory*>(b))
            f->SpewCandyByBooster(BoosterMagicHammer::isMagicHammerUsing ? boostertype::Hammer : boostertype::CandyPack);
    };
}

}  // namespace zoble::content
