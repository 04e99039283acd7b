#pragma once

#include "platform/kit/buttons/tab_bar.h"

namespace lm {
class LMLabel;
namespace display {
class Quad;
class Scale9Image;
} // namespace display
} // namespace lm

/// The small controls that the side panel and its tabs share.
namespace lm::kelvorn {

/// The column of square tabs at the panel's edge.
class LMTabBar : public kit::TabBar {
public:
    /// In design pixels.
    static constexpr double TABBUTTON_SIZE = 100;

    /// Raised for a tap on any tab, before the selection changes.
    static constexpr EventType<> TAB_TRIGGERED{"tabTriggered"};

    /// The active skin is also the panel's, so that the two read as one surface.
    static Ref<display::Scale9Image> createSkin(bool isActive);

    LMTabBar();
};

/// The caption of a section, with a rule across the rest of its width.
class PanelLabel : public kit::Control {
public:
    explicit PanelLabel(const QString& text);

    QString text() const;
    void setText(const QString& text);

protected:
    void draw() override;

private:
    Ref<LMLabel> _label;
    Ref<display::Quad> _rule;
};

/// A button that is only its icon.
class BlankButton : public kit::Button {
public:
    explicit BlankButton(Ref<DisplayObject> icon);
};

/// Puts a control at the left edge with that width and its own height, and answers its lower edge.
double stack(kit::Control& control, double y, double width);

} // namespace lm::kelvorn
