#pragma once

namespace lm::player {

/// What the display settings panel's rows need of the scene display tool that opened it. The tool implements it; it
/// must be an `Object`.
class IDisplayTool {
public:
    virtual ~IDisplayTool() = default;
    /// Puts the layer knob back at the top of its track, leaving the layers as they are.
    virtual void resetSlider() = 0;
    /// Forgets the group states that the search panel reported last.
    virtual void resetSelections() = 0;
};

} // namespace lm::player
