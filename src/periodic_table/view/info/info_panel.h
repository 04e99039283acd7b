#pragma once

#include "platform/display/sprite.h"

#include <QMarginsF>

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

    /// It is built once, to fit a stage of that size whose edges keep what `reserved` says for the shell's and the
    /// overlay's own bars (the menu bar above, the side panel's tabs at the right); a stage that it no longer `fits`
    /// needs a new panel. However small the stage, its texts stay readable.
    explicit InfoPanel(QSizeF stageSize, QMarginsF reserved = {});

    bool fits(QSizeF stageSize, QMarginsF reserved = {}) const;

    double width() const override { return _fit.size.width(); }
    double height() const override { return _fit.size.height(); }
    /// How far left of the stage's middle it stands: beside the reserve in a small window, else 0.
    double offsetX() const { return _fit.offsetX; }
    /// What it covers once fully shown, its previous and next buttons included, around its position.
    QRectF reach() const;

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

    struct Fit {
        /// Pixels to each design unit.
        double scale;
        QSizeF size;
        double offsetX;
    };
    static Fit fitFor(QSizeF stageSize, QMarginsF reserved);

    Fit _fit;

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
