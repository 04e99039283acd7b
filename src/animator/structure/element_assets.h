#pragma once

#include "platform/engine/xray_material.h"

namespace lm::animator {

/// What every lesson structure shares: the see-through look of unselected elements, one instance for all of them, and
/// the pulsing highlight tint.
struct ElementAssets {
    static const Ref<engine::XRayMaterial>& unselectedMaterial();
    /// Its red offset swings between 5 and 55 every 60 ms from its first use.
    static const Ref<engine::ColorTransform>& highlightColorTransform();
    /// Ends the pulse and lets the look go; the next use makes a new one.
    static void dispose();
};

} // namespace lm::animator
