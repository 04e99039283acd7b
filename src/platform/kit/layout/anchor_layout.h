#pragma once

#include "platform/kit/layout/layout.h"

namespace lm::kit {

/// Ties a control's edges or centre to its group: `setAnchors({.top = 0, .left = {8, neighbour}})`. With two opposite
/// edges tied it stretches.
struct AnchorData {
    /// A distance from the group's edge, or from the facing edge of a sibling; for a centre, from the sibling's centre.
    struct Anchor {
        Anchor(double distance = Unset, Weak<DisplayObject> sibling = {})
            : distance(distance), sibling(std::move(sibling)) {}

        double distance;
        Weak<DisplayObject> sibling;
    };

    Anchor top, right, bottom, left, horizontalCenter, verticalCenter;
};

/// Places controls by their anchors and leaves all other items where they are. A tie to a sibling that is left out of
/// the layout passes on to what that sibling is tied to. Ties that form a circle throw.
class AnchorLayout : public Layout {
public:
    QSizeF layOut(std::span<DisplayObject* const> items, const SizeBounds& bounds) override;
};

} // namespace lm::kit
