#pragma once

namespace zoble::content {

/// The age gate's view.
void RegisterAgeGateTemplate();

}  // namespace zoble::content
