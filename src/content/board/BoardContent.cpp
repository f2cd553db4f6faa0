/*
 * Ties the names the board spawns by to builders that put together the object: its sprite, its
 * sorting order and the components that give it behaviour. RegisterBoardContent is the way in; it
 * installs the sound and popup hooks, has the sprites registered and then goes through the
 * templates group by group. Small helpers cover the recurring shapes: a plain object, a piece, a
 * fading effect and a beam across the board. The names are a contract with the spawning code, and
 * some templates also refer to others by name, so a name must change everywhere at once.
 */
#include "content/board/BoardContent.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/ChipKinds.h"
#include "board/Decorations.h"
#include "board/ScoreEffect.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "board/BoardHooks.h"
#include "content/board/BoardSprites.h"
#include "content/board/EffectContent.h"
#include "ui/PopupManager.h"
#include "ui/SoundSFX.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Animator.h"
#include "engine/Rendering.h"
#include "play/Lightning.h"

namespace zoble::content {

using namespace zoble::engine;

namespace {

// Indexed by colour id: entry c belongs to the pieces registered with id c, and the letter ends
// both their template names and their sprite names. A different order here would give the pieces
// another colour's picture.
const char* const kL[6] = {"R", "O", "Y", "G", "B", "P"};

// Sorting orders inside the board layers: cells, tile layers, pieces, obstacles over pieces, effects.
constexpr int kOrderCell = 0, kOrderTile = 2, kOrderPiece = 10, kOrderBlock = 20, kOrderEffect = 40;

// An empty sprite name gives a bare object with no picture, which the rail cell uses. Layer and
// order then have no effect.
GameObject* Obj(const std::string& name, const std::string& sprite, int order, const char* layer = "Default") {
    GameObject* go = GameObject::Create(name);
    if (!sprite.empty()) boardfx::AddSprite(go, sprite, layer, order);
    return go;
}

// Takes a builder, not a finished object. The builder may run long after the registering function
// has returned, so the lambdas in this code capture their loop variables and strings by value.
void Reg(const std::string& name, std::function<GameObject*()> build) { boardfx::RegisterTemplate(name, std::move(build)); }

// The outline of a moving or rotating group breathes, so the player sees which cells will move.
class OutlinePulse : public Component {
protected:
    void Update() override {
        auto* r = GetComponent<SpriteRenderer>();
        if (!r) return;
        Color c = r->color();
        // The sine is first brought into 0 to 1, so alpha moves between 0.6 and 1 and the outline
        // never disappears. One breath takes 2 pi / 5, about 1.26 s, and unscaled time keeps it
        // going while game time is slowed or stopped. Red, green and blue are left as they were.
        c.a = 0.6f + 0.4f * (0.5f + 0.5f * std::sin(Time::unscaledTime() * 5.f));
        r->color(c);
    }
};

template <class T>
void RegPiece(const std::string& name, const std::string& sprite, int colour, std::function<void(T*)> setup = {}) {
    // The setup function is optional and runs last, when the component exists and has its colour
    // id, so it may override what was set before it.
    Reg(name, [name, sprite, colour, setup] {
        GameObject* go = Obj(name, sprite, kOrderPiece);
        boardfx::AddAnimator(go, boardfx::AnimatorKind::Piece);
        T* c = go->AddComponent<T>();
        c->id = colour;
        if (setup) setup(c);
        return go;
    });
}

// An effect: a sprite that grows and fades over its life (the pool returns it when its time is up).
void RegEffect(const std::string& name, const std::string& sprite, float life = 0.6f, float scaleTo = 1.4f,
               const char* layer = "GameEffect", int order = kOrderEffect) {
    // The layer is captured as a bare pointer, unlike the two strings, so it must be a literal or
    // something else that lives as long as the template. A scaleTo of 1 keeps the size during the
    // fade, and one below 1 makes the picture shrink.
    Reg(name, [name, sprite, life, scaleTo, layer, order] {
        GameObject* go = Obj(name, sprite, order, layer);
        boardfx::AddFadeOut(go, life, scaleTo);
        return go;
    });
}

// A line bomb's beam is a band as long as the board is wide (or high): it lies across the whole board
// along its line, wherever on that line the bomb was, rather than centred on the bomb and hanging out
// past the board's edge on one side.
class AcrossTheBoard : public Component {
public:
    bool vertical = false;

protected:
    void LateUpdate() override {
        const Vector3 p = transform()->position(), on = boardfx::OnBoardMiddle(p, vertical);
        if (on.x != p.x || on.y != p.y) transform()->position(on);
        // Under a grown piece (a new bomb at its resting scale) the band keeps the board's length: its
        // length along the line is its own scale (the one across it) undone of the parent's.
        if (Transform* parent = transform()->parent()) {
            const Vector3 ps = parent->lossyScale();
            const float k = vertical ? ps.y : ps.x;
            Vector3 s = transform()->localScale();
            float& along = vertical ? s.y : s.x;
            // The wanted length is worked out from the scale across the line, which this code
            // never writes. Under a parent scaled 1.25, a band with scale 1 across gets 1 / 1.25 =
            // 0.8 along, and 0.8 x 1.25 is 1 again. Dividing the length by k instead would shrink
            // it further each frame: 0.8, 0.64 and so on. A parent scale of zero or less leaves
            // the length alone, which avoids the division.
            const float want = k > 0 ? (vertical ? s.x : s.y) / k : along;
            // Once the length fits, the transform is not written again; the small tolerance keeps
            // rounding from causing a write on each frame.
            if (std::fabs(along - want) > 1e-5f) {
                along = want;
                transform()->localScale(s);
            }
        }
    }
};

void RegBeam(const std::string& name, const std::string& sprite, float life, bool vertical, const char* layer) {
    Reg(name, [name, sprite, life, vertical, layer] {
        GameObject* go = Obj(name, sprite, kOrderEffect, layer);
        // The fade must not scale the band (scaleTo is 1), because AcrossTheBoard derives the
        // length from the scale across it, and a growing band would become longer than the board.
        boardfx::AddFadeOut(go, life, 1.f);
        go->AddComponent<AcrossTheBoard>()->vertical = vertical;
        return go;
    });
}

void RegBlocks() {
    for (int c = 0; c < 6; ++c) {
        const std::string L = kL[c];
        RegPiece<SimpleChip>("EffSimple" + L, "board/piece_" + L, c, [](SimpleChip* p) { p->powerId = 0; });
        RegPiece<SimpleBomb>("EffBomb" + L, "board/bomb_" + L, c, [](SimpleBomb* p) { p->powerId = 2; });
        RegPiece<ColorHBomb>("EffHBomb" + L, "board/hbomb_" + L, c, [](ColorHBomb* p) { p->powerId = 1; });
        RegPiece<ColorVBomb>("EffVBomb" + L, "board/vbomb_" + L, c, [](ColorVBomb* p) { p->powerId = 1; });
        RegPiece<SimpleChip>("EffPlusMove" + L, "board/plusmove_" + L, c, [](SimpleChip* p) {
            p->increaseMoveCount = true;
            p->powerId = 0;
        });
        RegPiece<CandyChip>("EffCandyBomb" + L, "board/bomb_" + L, c);
        RegEffect("EffBombMake" + L, "board/burst_" + L, 0.5f, 1.6f, "Default");
        RegBeam("EffHBombMake" + L, "board/beam_h_" + L, 0.45f, false, "Default");
        RegBeam("EffVBombMake" + L, "board/beam_v_" + L, 0.45f, true, "Default");
    }
    // The id of -1 marks a piece without a colour. The rainbow mixes count only ids 0 to 5 when
    // they look for the most frequent colour, so these pieces never tip that choice.
    RegPiece<RainbowBomb>("EffRainbow", "board/rainbow", -1, [](RainbowBomb* p) { p->powerId = 3; });
    RegPiece<RainbowBomb>("EffRainbowUse", "board/rainbow", -1, [](RainbowBomb* p) { p->powerId = 3; });
    RegPiece<CandyChip>("EffSmallCandy", "board/smallcandy", -1);
    const char* bringDown[3] = {"BringDownObjectHat", "BringDownObjectBag", "BringDownObjectShoes"};
    const char* bringDownSprite[3] = {"board/bringdown_hat", "board/bringdown_bag", "board/bringdown_shoes"};
    for (int k = 0; k < 3; ++k)
        RegPiece<BringDownChip>(bringDown[k], bringDownSprite[k], -1, [k](BringDownChip* p) {
            p->spriteType = BringDownChip::BringDownSpriteType(k);
        });
    RegPiece<OreoCracker>("EffOreoCracker", "board/cracker", -1);
    RegPiece<NumberChocolateChip>("EffNumberChocolate", "board/numchoc_R1", 4, [](NumberChocolateChip* p) {
        // Fills a flat list of 54 names, nine numbers for each colour in turn, so colour c with
        // number n sits at c * 9 + n - 1. Blue (c = 4) with number 3 is entry 38. Swapping the
        // loops would change that layout.
        for (int c = 0; c < 6; ++c)
            for (int n = 1; n <= 9; ++n) p->activeBlockSprites.push_back("board/numchoc_" + std::string(kL[c]) + std::to_string(n));
    });
    Reg("EffSmallCandyRolling", [] { return Obj("EffSmallCandyRolling", "board/rollingcandy", kOrderPiece + 1); });
    Reg("EffLargeCandyRolling", [] { return Obj("EffLargeCandyRolling", "board/largecandy", kOrderPiece + 1); });
    RegEffect("EffRainbowMake", "board/burst_rainbow", 0.7f, 1.3f, "Default");
    RegEffect("EffRainbowRainbowMixMake", "board/burst_rainbow", 0.7f, 1.6f, "Default");
    RegEffect("EffSmallCandyMake", "board/burst_white", 0.58f, 1.4f, "Default");
    RegEffect("EffLargeCandyMake", "board/burst_white", 0.58f, 2.f, "Default");
}

// The teleport's lightning: a thin bright line (its colour is the piece's) over the pieces, with a short
// fade state its end plays.
GameObject* BuildLightning() {
    GameObject* go = GameObject::Create("Lightning");
    auto* line = go->AddComponent<LineRenderer>();
    line->startWidth = 7;
    line->endWidth = 4;
    line->useWorldSpace = true;
    auto* anim = go->AddComponent<Animator>();
    auto ctl = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    base.defaultState = "Idle";
    base.states = {{"Idle", 1, true, "", 1}, {"LightningFadeOut", 0.25f, false, "", 1}};
    ctl->layers.push_back(base);
    anim->controller(ctl);
    auto* l = go->AddComponent<Lightning>();
    l->sortingLayer = "GameEffect";
    // This comes to 45, above the ordinary effects at 40, so the line is not covered by bursts on
    // the same layer.
    l->sortingOrder = kOrderEffect + 5;
    return go;
}

void RegEffects() {
    Reg("Lightning", BuildLightning);
    for (int c = 0; c < 6; ++c) {
        const std::string L = kL[c];
        RegEffect("EffSimpleRemove" + L, "board/burst_" + L, 0.5f);
        RegEffect("EffBombRemove" + L, "board/burst_big_" + L, 0.7f, 1.6f);
        RegBeam("EffHBombRemove" + L, "board/beam_h_" + L, 0.6f, false, "GameEffect");
        RegBeam("EffVBombRemove" + L, "board/beam_v_" + L, 0.6f, true, "GameEffect");
        // Runs parallel to kL: entry c has to name the same colour as letter c, because the name
        // picks the template and the letter picks its sprite.
        static const char* const kNames[6] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
        RegEffect(std::string("Eff_Collect_") + kNames[c], "board/piece_" + L, 1.f, 0.8f);
        RegEffect(std::string("Eff_Collect_block_") + kNames[c], "board/piece_" + L, 1.f, 0.8f);
        RegEffect("Eff_candy_hv_make_" + L, "board/burst_" + L);
        RegEffect("Eff_candy_hv_remove_" + L, "board/burst_" + L);
        // Uses the beam picture but is registered as a plain effect, so it stays where it is
        // spawned and grows to 1.4; it is not centred on the board or fitted to its length as the
        // RegBeam bands are.
        RegEffect("Eff_candy_hv_line_" + L, "board/beam_h_" + L);
        RegEffect("Eff_candy_bomb_make_" + L, "board/burst_" + L);
        RegEffect("Eff_candy_bomb_remove_" + L, "board/burst_big_" + L);
        RegEffect("Eff_candy_bomb_line_" + L, "board/beam_v_" + L);
    }
    for (const char* n : {"EffRainbowThrow", "EffBombBombMix", "EffHBombBombMix", "EffVBombBombMix", "EffHVBombMix",
                          "EffRainbowRainbowMixRemove", "Eff_candy_remove", "Eff_large_candy_remove"})
        RegEffect(n, "board/burst_rainbow", 0.8f, 1.6f);
    RegEffect("Eff_jam_yellow_attack", "board/jelly", 2.f, 1.f);
    RegEffect("Eff_jam_yellow_damage", "board/jelly", 1.9f, 1.5f);
    RegEffect("Eff_Jam_make", "board/jelly", 1.4f, 1.2f, "Default");
    RegEffect("Eff_bd_light", "board/burst_white", 0.5f, 1.5f);
    RegEffect("Obstacle_bd_cap", "board/bringdown_hat", 2.f, 1.f);
    RegEffect("Obstacle_bd_bag", "board/bringdown_bag", 2.f, 1.f);
    RegEffect("Obstacle_bd_shoes", "board/bringdown_shoes", 2.f, 1.f);
    RegEffect("Eff_bd_taillight", "board/burst_white", 2.f, 0.6f);
    RegEffect("Eff_Collect_Obastacle", "board/burst_white", 0.8f);
    RegEffect("CollectMakeSpecialRainbowBlock", "board/rainbow", 1.f, 0.8f);
    RegEffect("CollectMakeSpecialCandyBlock", "board/smallcandy", 1.f, 0.8f);
    RegEffect("Obstacle_chocolatejail_make", "board/jail", 0.5f, 1.2f);
    Reg("Eff_Chameleon_idle", [] { return Obj("Eff_Chameleon_idle", "board/chameleon", kOrderPiece + 2); });
    RegEffect("Eff_Chameleon_action", "board/burst_white", 0.6f);
    RegEffect("Eff_gingerman_remove", "board/burst_white", 1.f);
    RegEffect("Eff_gingerman_collect", "board/burst_white", 1.f);
    // The milk runs in under the pieces, as the filled tile it leaves.
    RegEffect("Eff_TMmode_fill", "board/milk", 1.017f, 1.f, "Default", kOrderTile + 1);
    // Both milk effects sort at 3, over the tile layers at 2 and under the pieces at 10, and keep
    // their size while they fade.
    RegEffect("Eff_TMmode_fill_diagonal", "board/milk", 1.017f, 1.f, "Default", kOrderTile + 1);
    for (const char* n : {"Eff_pocket_collect_finish", "Eff_pocket_goal_in_top", "Eff_pocket_goal_in_bottom",
                          "Eff_pocket_goal_in_right", "Eff_pocket_goal_in_left", "Eff_gauge_item", "Eff_Rainbow_idle"})
        RegEffect(n, "board/burst_white", 1.f);
    // The score pop-up: six digit places, ones digit first, right to left.
    Reg("ScoreEffect", [] {
        GameObject* go = GameObject::Create("ScoreEffect");
        auto* e = go->AddComponent<ScoreEffect>();
        for (int k = 0; k < 6; ++k) {
            GameObject* d = Obj("Digit" + std::to_string(k), "board/digit_red_0", kOrderEffect + 1, "GameEffect");
            d->transform()->SetParent(go->transform(), false);
            // Places the digits 12 apart, from x = 30 for the ones to x = -30 for the sixth place,
            // so the six are centred on the object. In a score of 1250 the 0 stands at 30, the 5
            // at 18, the 2 at 6 and the 1 at -6. The order of push_back makes the list index equal
            // to the decimal place.
            d->transform()->localPosition({30.f - 12.f * float(k), 0, 0});
            e->ImageScoresDigit.push_back(d);
        }
        return go;
    });
}

void RegGamePlaying() {
    const char* names[] = {"Eff_Boss_stick_appear", "Eff_Boss_stick", "Eff_witch_hit", "Eff_Crow_move",
                           "Eff_Crow_attack", "Eff_Crow_remove", "Eff_MC_move", "Eff_MC_attack", "Eff_MC_remove",
                           "Eff_MC_hit", "Eff_MC_magic", "Effect_Digging_Collect", "Effect_Digging_Collect_Treasure_G1",
                           "Effect_Digging_Collect_Treasure_G2", "Effect_Digging_Collect_Treasure_G3",
                           "Obstacle_Pocket_collect_02", "Obstacle_chocolatejail_crush"};
    for (const char* n : names) RegEffect(n, "board/burst_white", 1.f);
    Reg("Eff_board_light_04", [] {
        GameObject* go = Obj("Eff_board_light_04", "board/group_edge", kOrderBlock + 5);
        go->AddComponent<OutlinePulse>();
        return go;
    });
}

void RegCells() {
    // Both kinds of cell carry the same three components on one object and differ only in the
    // picture. A rail cell has none of its own, as the bed and track are separate templates. The
    // name is captured as a bare pointer, so it has to be a literal.
    auto cell = [](const char* name, bool rail) {
        Reg(name, [name, rail] {
            GameObject* go = Obj(name, rail ? "" : "board/slot_bg_0", kOrderCell);
            go->AddComponent<Slot>();
            go->AddComponent<SlotForChip>();
            go->AddComponent<SlotGravity>();
            return go;
        });
    };
    cell("SlotEmpty", false);
    cell("SlotEmptyRail", true);
    Reg("RailBed", [] { return Obj("RailBed", "board/rail_bed", kOrderCell); });
    Reg("RailTrack", [] { return Obj("RailTrack", "board/rail_half", kOrderCell + 1); });
    Reg("RailArrow", [] { return Obj("RailArrow", "board/rail_arrow", kOrderTile + 1); });
    Reg("Wall", [] {
        GameObject* go = Obj("Wall", "board/wall", kOrderBlock + 2);
        go->AddComponent<Wall>();
        return go;
    });
    Reg("TunnelMark", [] { return Obj("TunnelMark", "board/tunnel", kOrderTile + 1); });
    Reg("BringDownEndInfo", [] {
        GameObject* go = Obj("BringDownEndInfo", "board/marker_arrow", kOrderBlock + 3);
        go->AddComponent<AnimationBringdownExit>();
        return go;
    });
    Reg("BringDownStartInfo", [] {
        GameObject* go = Obj("BringDownStartInfo", "board/marker_arrow", kOrderBlock + 3);
        go->AddComponent<AnimationBringdownEntry>();
        return go;
    });
    Reg("CowBell", [] { return Obj("CowBell", "board/cowbell", kOrderBlock + 3); });
    Reg("RockCandy", [] {
        GameObject* go = Obj("RockCandy", "board/rock_1", kOrderTile);
        auto* r = go->AddComponent<RockCandy>();
        r->sprites = {"board/rock_1", "board/rock_2", "board/rock_3"};
        // The overlay starts with the same picture as the rock and sorts one step above it.
        // Parenting with false keeps its local values, so it lies exactly on the rock wherever
        // that is placed.
        GameObject* overlay = Obj("Overlay", "board/rock_1", kOrderTile + 1);
        overlay->transform()->SetParent(go->transform(), false);
        r->effSr = overlay;
        return go;
    });
    Reg("JellyLayer", [] { return Obj("JellyLayer", "board/jelly", kOrderTile); });
    Reg("MilkLayer", [] {
        GameObject* go = Obj("MilkLayer", "board/milk", kOrderTile);
        GameObject* child = Obj("Shine", "board/burst_white", kOrderTile + 1);
        child->transform()->SetParent(go->transform(), false);
        child->transform()->localScale({0.5f, 0.5f, 1});
        return go;
    });
    // The number t is part of the template name and of the sprite name and also selects the runs,
    // so all three must keep the same numbering from 0 to 17.
    for (int t = 0; t < 18; ++t) {
        const std::string name = "BoardOutline_" + std::to_string(t);
        Reg(name, [name, t] {
            // The board line keeps its own look: its kind loops by itself, so the idle queue leaves it be.
            GameObject* go = Obj(name, "board/outline_" + std::to_string(t), kOrderCell + 1);
            go->AddComponent<AnimationBoardLine>();
            // A turn's straight runs are thin pictures of their own, drawn as the straight pieces are.
            for (const OutlineRun& run : OutlineRuns(t)) {
                GameObject* r = Obj("run", run.sprite, kOrderCell + 1);
                r->transform()->SetParent(go->transform(), false);
                r->transform()->localPosition({run.x, run.y, 0});
            }
            return go;
        });
    }
    Reg("TutorialOutlineEffect", [] { return Obj("TutorialOutlineEffect", "board/edge_light", kOrderBlock + 6); });
    Reg("TutorialGuideCursor", [] { return Obj("TutorialGuideCursor", "board/tutorial_cursor", kOrderEffect + 5); });
    for (int c = 0; c < 6; ++c) {
        const std::string name = std::string("EffPotal") + kL[c];
        Reg(name, [name, c] {
            GameObject* go = Obj(name, std::string("board/portal_") + kL[c], kOrderBlock + 1);
            go->AddComponent<AnimationRailPortal>();
            return go;
        });
    }
    Reg("TansymoorGate", [] {
        GameObject* go = Obj("TansymoorGate", "board/gate", kOrderBlock + 1);
        go->AddComponent<AnimationTansymoorExit>();
        // The milk at the gate: a drop on its arch, with the splash of its idle animation (silent until
        // the idle queue wakes milk gates).
        GameObject* milkGate = Obj("Milk", "board/milk_drop", kOrderBlock + 2);
        milkGate->transform()->SetParent(go->transform(), false);
        milkGate->transform()->localPosition({0, 2, 0});
        GameObject* splash = GameObject::Create("Splash", milkGate->transform());
        auto* ps = splash->AddComponent<ParticleSystem>();
        // With no start on awake, no loop and a rate of 0, the splash emits only its burst of 8
        // drops each time something plays it. It sorts at 23, over the drop at 22 and the gate at
        // 21.
        ps->playOnAwake = false;
        ps->loop = false;
        ps->burstCount = 8;
        ps->rateOverTime = 0;
        ps->startSpeed = 60;
        ps->startLifetime = 0.6f;
        ps->startSize = 10;
        ps->gravityModifier = 12;
        ps->spreadAngle = 120;
        ps->sortingLayerName("Default");
        ps->sortingOrder(kOrderBlock + 3);
        milkGate->AddComponent<AnimationMilk>()->milk = splash;
        return go;
    });
    Reg("Eff_straw_arrow2", [] { return Obj("Eff_straw_arrow2", "board/marker_arrow", kOrderBlock + 2); });
    Reg("Eff_TMmode_fillmilk", [] { return Obj("Eff_TMmode_fillmilk", "board/milk_filled", kOrderBlock + 2); });
}

void RegObstacles() {
    Reg("ChocolateJail", [] {
        GameObject* go = Obj("ChocolateJail", "board/jail", kOrderBlock);
        boardfx::AddAnimator(go, boardfx::AnimatorKind::Obstacle);
        auto* b = go->AddComponent<ChocolateJail>();
        b->blockType = IBlockType::ChocolateJail;
        // Refers by name to the effect registered in RegGamePlaying; the two strings have to stay
        // equal.
        b->PrefabCrushPoolObject = "Obstacle_chocolatejail_crush";
        return go;
    });
    for (int hp = 1; hp <= 3; ++hp) {
        const std::string name = "Obstacle_Crunky_lv" + std::to_string(hp);
        Reg(name, [name, hp] {
            GameObject* go = Obj(name, "board/crunky_" + std::to_string(hp), kOrderBlock);
            auto* b = go->AddComponent<Crunky>();
            b->level = hp;
            // Levels 1 to 3 become block types 9 to 11, so the enum has to keep the three levels
            // next to each other and in rising order.
            b->blockType = IBlockType(8 + hp);
            return go;
        });
    }
    Reg("Obstacle_MilkCarton", [] {
        GameObject* go = Obj("Obstacle_MilkCarton", "board/milkcarton", kOrderBlock);
        go->AddComponent<MilkCarton>()->blockType = IBlockType::MilkCarton;
        return go;
    });
    for (int c = 0; c < 6; ++c) {
        const std::string name = std::string("Obstacle_Sprite_Drink_") + kL[c];
        Reg(name, [name, c] {
            GameObject* go = Obj(name, "board/drink_" + std::string(kL[c]) + "3", kOrderBlock);
            auto* b = go->AddComponent<SpriteDrink>();
            // Sprite names count from 1 and the array from 0, so levelSprites[0] ends in 1 and
            // levelSprites[2] in 3. The object is built with the picture ending in 3, which is the
            // same as the last entry.
            for (int lv = 0; lv < 3; ++lv) b->levelSprites[lv] = "board/drink_" + std::string(kL[c]) + std::to_string(lv + 1);
            return go;
        });
    }
}

}  // namespace

void RegisterBoardContent() {
    // The board plays its sounds through the sound table and asks the popup stack before a tap.
    BoardHooks::playSfx = [](int index, bool capped) {
        // The board passes a plain int, so its code needs no sound type from the ui; the cast here
        // means callers must pass valid SFXIndex values.
        if (capped)
            SoundSFX::PlayCap(SFXIndex(index), "");
        else
            SoundSFX::Play(SFXIndex(index));
    };
    BoardHooks::isPopupOpen = [] {
        // Looked up on each call instead of being kept, so a manager that is created or replaced
        // later is still found. Without one the answer is false and taps go through.
        PopupManager* p = engine::FindObjectOfType<PopupManager>();
        return p && p->CurrentPopup;
    };
    static bool spritesDone = false;
    // The flag outlives the call, so repeated calls register the sprites once, while the hooks and
    // templates are set anew each time.
    if (!spritesDone) {
        RegisterBoardSprites();
        RegisterObstacleSprites();
        spritesDone = true;
    }
    RegBlocks();
    RegEffects();
    RegGamePlaying();
    RegCells();
    RegObstacles();
    RegisterObstacleContent();
    RegisterEffectContent();
}

}  // namespace zoble::content
