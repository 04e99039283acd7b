#pragma once

#include "platform/display/sprite.h"

namespace lm {
class LMLabel;
class Tween;
namespace display {
class Quad;
}
namespace gestures {
class Gesture;
class PanGesture;
class SwipeGesture;
class TapGesture;
class ZoomGesture;
} // namespace gestures
} // namespace lm

namespace lm::kelvorn {

class Element;
class InfoPanel_ElementBox;
class InfoPanel_PropertyListBox;
class InfoPanelButton;
class PropertyList;
class TitleText;

enum class InfoPanelAction {
    TRIGGERED_PREV,
    TRIGGERED_NEXT,
    TRIGGERED_LINK,
    TOGGLE_SHELLBEND,
    /// A drag asks for the info cube to stand at `panRotationY()`.
    PAN_ROTATION,
    /// A drag ended short of a step.
    PAN_ROTATION_END,
    PANEL_CLOSED,
    /// Any tap on the panel, whatever else it does.
    PANEL_TAPPED,
};

/// Frames the info cube with an element's name, tile and properties. It is centred on its position, and changes nothing
/// outside itself: whatever the user does is raised as a PANEL_ACTION.
class InfoPanel : public display::Sprite {
public:
    static constexpr EventType<InfoPanelAction> PANEL_ACTION{"PANEL_ACTION"};

    /// It is built once, to fit a stage of that size; a stage that it no longer `fits` needs a new panel.
    explicit InfoPanel(QSizeF stageSize);

    bool fits(QSizeF stageSize) const;

    double width() const override { return _size.width(); }
    double height() const override { return _size.height(); }

    void attachPropertyList(const PropertyList& propertyList);

    bool isOpened() const { return visible(); }
    /// Fades in after a pause, which is shorter when it is open already; or, when it takes the place of another panel
    /// that was open, shows at once.
    void show(const Element& element, bool fades = true);
    void hide();

    /// In degrees; 0 between drags.
    double panRotationY() const { return _panRotationY; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void createContent();
    void createButtons();
    Ref<InfoPanelButton> addButton(InfoPanelAction action, const QString& name, const QRectF& place,
                                   bool useBorders = false);
    void createGestures();
    std::array<gestures::Gesture*, 4> allGestures() const;

    void raise(InfoPanelAction action) { dispatch(PANEL_ACTION, action); }
    void onTap();
    void onSwipe();
    void onPan();
    void onPanEnd();
    void onPinch();
    void onPinchEnd();

    /// Pixels to each design unit.
    double _localScale;
    QSizeF _size;

    Ref<display::Sprite> _container;
    Ref<display::Quad> _titleLine;
    Ref<TitleText> _title;
    Ref<LMLabel> _link;
    Ref<InfoPanel_ElementBox> _elementBox;
    Ref<InfoPanel_PropertyListBox> _propertyBox;
    Ref<InfoPanelButton> _closeButton;
    Ref<Tween> _showTween;

    Ref<gestures::TapGesture> _tap;
    Ref<gestures::SwipeGesture> _swipe;
    Ref<gestures::PanGesture> _pan;
    Ref<gestures::ZoomGesture> _pinch;
    double _panRotationY = 0;
    double _lastPanStep = 0;
    /// The last factor other than 1 of the present pinch.
    double _lastPinchFactor = 0;
};

} // namespace lm::kelvorn
