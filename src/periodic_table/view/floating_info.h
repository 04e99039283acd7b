#pragma once

#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"

namespace lm {
class LMLabel;
namespace display {
class Quad;
class Scale9Image;
} // namespace display
} // namespace lm

namespace lm::kelvorn {

class TitleText;

/// The round button of the callout.
class FloatInfoButton : public kit::Button {
public:
    FloatInfoButton();
};

/// The callout beside the selected cube. Its origin is the anchor; everything reaches left from there.
class FloatingInfo : public display::Sprite {
public:
    static constexpr EventType<> SHOW_INFO{"SHOW_INFO"};

    /// It is built once, at the scale at which it fits into half of a stage of that width; a stage that it no longer
    /// `fits` needs a new callout.
    explicit FloatingInfo(double stageWidth);

    bool fits(double stageWidth) const;

    /// Pixels to each of its design units.
    double localScale() const { return _localScale; }

    bool isOpened() const { return visible(); }
    /// Swings in, also when it is open already; or, when it takes the place of another callout that was open, shows at
    /// once.
    void show(const QString& title, const QString& text, bool swings = true);
    void hide() { setVisible(false); }

private:
    void setText(const QString& title, const QString& text);

    double _localScale;
    Ref<display::Sprite> _container;
    /// Behind the texts, whose white would be lost against a light sky or among the cubes' labels.
    Ref<display::Scale9Image> _card;
    Ref<display::Quad> _line;
    Ref<LMLabel> _description;
    Ref<TitleText> _title;
};

} // namespace lm::kelvorn
