#pragma once

#include "platform/display/sprite.h"

namespace lm {
class LMLabel;
namespace display {
class Quad;
}
} // namespace lm

namespace lm::kelvorn {

struct ElementData;

/// An element's tile as a printed table has it: number, symbol, category, mass and the electrons of each shell.
class InfoPanel_ElementBox : public display::Sprite {
public:
    /// In design units.
    static constexpr double SIDE = 500;

    explicit InfoPanel_ElementBox(double scale);

    /// On the stage only.
    void setData(const ElementData& data);
    void setColor(Rgb color);

private:
    Ref<LMLabel> addLabel(double x, double baseline, double size);

    double _scale;
    Ref<display::Quad> _background;
    Ref<LMLabel> _atomic;
    Ref<LMLabel> _symbol;
    Ref<LMLabel> _category;
    Ref<LMLabel> _mass;
    Ref<LMLabel> _shells;
};

} // namespace lm::kelvorn
