#pragma once

#include "platform/kit/buttons/button.h"

namespace lm::kit {

/// An on/off switch: a thumb that a tap, a drag or Space slides over a track, with a text on either side of it. Both
/// tracks fill the switch and cross-fade; an off track without a skin leaves the on track showing always.
class ToggleSwitch : public Control {
public:
    ToggleSwitch();

    bool isSelected() const { return _isSelected; }
    virtual void setIsSelected(bool isSelected);
    void setOnText(const QString& text) { _onLabel->setText(text); }
    void setOffText(const QString& text) { _offLabel->setText(text); }

    Button& thumb() const { return *_thumb; }
    Button& onTrack() const { return *_onTrack; }
    Button& offTrack() const { return *_offTrack; }
    TextRenderer& onLabel() const { return *_onLabel; }
    TextRenderer& offLabel() const { return *_offLabel; }
    /// Only left and right count.
    const Insets& padding() const { return _padding; }
    void setPadding(const Insets& padding) { update(_padding, padding, Invalid::Style); }

    bool keepsDrags() const override { return true; }

protected:
    void draw() override;
    /// The size that the switch wants; the thumb and the labels are validated.
    virtual QSizeF measureContent();
    /// Centres each label in the thumb's travel and slides it with the thumb, which is in place.
    virtual void layOutLabels();
    /// The larger of the sizes that the tracks' skins came with.
    QSizeF naturalTrackSize() const { return _trackSize; }
    double travel() const;

    void onKeyUp(display::KeyboardEvent& event) override;

private:
    void onTouch(display::TouchEvent& event);
    void slide();

    Ref<Button> _offTrack;
    Ref<Button> _onTrack;
    Ref<TextRenderer> _onLabel;
    Ref<TextRenderer> _offLabel;
    Ref<Button> _thumb;
    Ref<Object> _slide;
    Insets _padding;
    QSizeF _trackSize;
    /// From 0 (off) to 1 (on).
    double _thumbPosition = 0;
    double _pressX = 0;
    bool _isDragging = false;
    bool _isSelected = false;
};

} // namespace lm::kit
