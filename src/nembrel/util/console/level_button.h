#pragma once

#include "nembrel/components/x_button.h"

namespace lm::nembrel {

/// A text button that blinks its label red and black every 500 ms while it has unseen messages.
class LevelButton : public XButton {
public:
    explicit LevelButton(const QString& label = {}, unsigned width = 100, unsigned height = 20, unsigned radius = 5)
        : XButton(label, width, height, radius) {}

    /// No effect while it blinks. A blink that starts again goes on with the alternation where it stopped.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _blink.isPending(); }
    /// The colour of the label's normal state.
    Rgb labelColor() const { return cell(0).format().color.value_or(0); }
    void setLabelColor(Rgb color);

protected:
    void onDispose() override;

private:
    Timer _blink;
    int _ticks = 0;
};

/// A vector button with a grip of dots that show under the pointer.
class ResizerButton : public XButton {
public:
    explicit ResizerButton(const QString& label = {}, unsigned width = 100, unsigned height = 20, unsigned radius = 5)
        : XButton(label, width, height, radius) {}

protected:
    void construct() override;
};

} // namespace lm::nembrel
