#pragma once
// Video tutorial components kept for scenes that name them; they do nothing.
#include "engine/Component.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

class AVITutorialMain : public MonoSingleton<AVITutorialMain> {};

class AVVideoTest : public engine::Component {};

/// A component of the episode list with no behaviour.
class UIEpisodeControlArrow : public engine::Component {};

}  // namespace zoble
