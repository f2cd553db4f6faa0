/*
 * Switches the main camera's orthographic size each frame by device orientation. Portrait and
 * face-up restore the portrait size, while landscape replaces the size only if it still equals the
 * portrait one, so a size set elsewhere survives there. Other orientations keep the current view.
 */
#include "play/RotationCheckGameCamera.h"

#include "engine/Camera.h"
#include "engine/Engine.h"

namespace zoble {

using namespace zoble::engine;

void RotationCheckGameCamera::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    switch (Screen::orientation()) {
        case DeviceOrientation::Portrait:
        case DeviceOrientation::PortraitUpsideDown:
        case DeviceOrientation::FaceUp:
            if (cam->orthographicSize() != portraitSize) cam->orthographicSize(portraitSize);
            break;
        case DeviceOrientation::LandscapeLeft:
        case DeviceOrientation::LandscapeRight:
            if (cam->orthographicSize() == portraitSize) cam->orthographicSize(landscapeSize);
            break;
        default: break;
    }
}

}  // namespace zoble
