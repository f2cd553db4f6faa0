/*
 * Registers a template for each swap combination under the name it is spawned by. Every entry goes
 * through Add, which builds an object with one component, sets neutral defaults and then applies
 * an optional setup. The rolling candy hook is installed at the end of the same call.
 */
#include "board/combination/CombinationTemplates.h"

#include "board/ChipKinds.h"
#include "board/combination/CandyMixEffects.h"
#include "board/combination/LineAreaMixEffects.h"
#include "board/combination/RainbowMixEffects.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace zoble {

using namespace zoble::engine;

namespace {
template <class T>
void Add(const char* name, void (*setup)(T&) = nullptr) {
    // A template the content already registered under the name is kept.
    if (Templates::Has(name)) return;
    // The factory runs later and keeps just the name pointer, so names must outlive the call, as
    // string literals do.
    Templates::Register(name, [name, setup]() -> GameObject* {
        GameObject* go = GameObject::Create(name);
        T* c = go->AddComponent<T>();
        c->id = -1;
        c->chipType = ChipType::None;
        // Runs after the defaults so that it can override them, as the SimpleBomb entry does with
        // chipType.
        if (setup) setup(*c);
        return go;
    });
}
}  // namespace

void RegisterCombinationTemplates() {
    Add<SimpleSimpleMixEffect>("SimpleSimpleMixEffect");
    Add<HVBombMixEffect>("HVBombMixEffect");
    Add<SimpleHBombMixEffect>("SimpleHBombMixEffect");
    Add<SimpleVBombMixEffect>("SimpleVBombMixEffect");
    Add<RainbowChipMixEffect>("RainbowChipMixEffect");
    Add<RainbowRainbowMixEffect>("RainbowRainbowMixEffect");
    // Three names share one class and differ only in the bomb kind set here.
    Add<RainbowBombMixEffect>("RainbowSimpleMixEffect", [](RainbowBombMixEffect& c) { c.targetBomb = Powerup::SimpleBomb; });
    Add<RainbowBombMixEffect>("RainbowHBombMixEffect", [](RainbowBombMixEffect& c) { c.targetBomb = Powerup::ColorHBomb; });
    Add<RainbowBombMixEffect>("RainbowVBombMixEffect", [](RainbowBombMixEffect& c) { c.targetBomb = Powerup::ColorVBomb; });
    Add<LargeCandyMixEffect>("LargeCandyMixEffect");
    Add<SmallCandyMixEffect>("SmallCandyMixEffect");
    Add<SmallCandyHVBombMixEffect>("SmallCandyHVBombMixEffect");
    Add<SmallCandySimpleBombMixEffect>("SmallCandySimpleBombMixEffect");
    Add<SmallCandyRainbowBombMixEffect>("SmallCandyRainbowBombMixEffect");
    // The piece a small candy sets off after rolling with an area bomb.
    Add<SimpleBomb>("CandyAfterMixEffectBomb", [](SimpleBomb& c) {
        c.chipType = ChipType::SimpleBomb;
        c.powerId = 2;
    });
    Add<HVBombMixEffect>("CandyAfterMixEffectHVBomb");
    SmallCandyMixEffect::InstallHooks();
}

}  // namespace zoble
