#pragma once

namespace zoble::content {

/// Registers the synthesised clips of every sound-effect index that has a clip.
void RegisterSfxClips();

}  // namespace zoble::content
