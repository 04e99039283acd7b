#pragma once

#include "foundation/tween/glide.h"
#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"

namespace lm {
class TextureManager;
} // namespace lm
namespace lm::display {
class Quad;
class Image;
class Scale9Image;
} // namespace lm::display

namespace lm::drawing {

class Toolbar;
class ToolbarCalloutComponent;

/// A square button of an edge toolbar: a white skin, a frame, a tinted icon and optionally a label, with hover and
/// press feedback. It can belong to a radio group, shared by name across every toolbar, whose selected member shows a
/// thick bar on the strip's inner edge and cannot be unselected but by another member; it can fan out sub-buttons whose
/// choice (`id` and icon) it then takes over; it can blink; and a tap can slide out its callout component.
///
/// CHANGE comes on every selection change (also when a peer of its group unselects it) and on a fan-out choice.
class ToolbarButton : public kit::Button {
public:
    /// The colour of hover layers and selection bars of buttons made from now on.
    static inline Rgb selectionColor = 0x417EAF;
    /// The members of each radio group by name; a group leaves the map with its last member.
    static std::map<QString, std::vector<Weak<ToolbarButton>>>& BUTTONS_GROUPS();

    /// A texture name, a display object of the caller's, or neither.
    explicit ToolbarButton(const QString& iconTexture = {}, bool isToggle = false);
    explicit ToolbarButton(Ref<display::DisplayObject> icon, bool isToggle = false);

    const QString& toggleGroupName() const { return _toggleGroup; }
    void setToggleGroupName(const QString& name);
    bool isRadio() const { return _isRadio; }
    void setIsRadio(bool isRadio);
    void setIsToggle(bool isToggle) override;
    void setIsSelected(bool isSelected) override;
    void setIsEnabled(bool isEnabled) override;
    void setLabel(const QString& label) override;
    void setLabelColor(Rgb color);

    bool isHorizontal() const { return _isHorizontal; }
    void setIsHorizontal(bool horizontal);
    /// A labelled button shows only its icon while it is compact, where the strip lacks room for its label; the
    /// label and its padding come back when it is not. A new label ends the compact state.
    bool isCompact() const { return _isCompact; }
    void setIsCompact(bool compact);
    const QString& id() const { return _id; }
    void setId(const QString& id) { _id = id; }

    void setSelectedIconTexture(const QString& name);
    Rgb selectedIconColor() const { return _selectedIconColor; }
    void setSelectedIconColor(Rgb color);
    Rgb defaultIconColor() const { return _defaultIconColor; }
    void setDefaultIconColor(Rgb color);
    Rgb downIconColor() const { return _downIconColor; }
    void setDownIconColor(Rgb color) { _downIconColor = color; }
    Rgb backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(Rgb color);
    double backgroundAlpha() const { return _backgroundAlpha; }
    void setBackgroundAlpha(double alpha);
    Rgb borderColor() const { return _borderColor; }
    void setBorderColor(Rgb color);

    /// A sub-button of the fan-out, holding one choice.
    Ref<ToolbarButton> addGroupButton(const QString& iconTexture, const QString& id);
    /// Takes that choice over without an event; nothing when no sub-button holds it.
    void selectSubButton(const QString& id);
    const std::vector<Ref<ToolbarButton>>& subButtons() const { return _subButtons; }
    bool isFanOutOpen() const { return _isFanOutOpen; }

    ToolbarCalloutComponent* toggleComponent() const { return _toggleComponent.get(); }
    void setToggleComponent(Ref<ToolbarCalloutComponent> component);
    Toolbar* owner() const;

    display::Scale9Image& border() const { return *_border; }
    double frameWidth() const;
    double frameHeight() const;
    void setBorderWidth(double width);
    void resetSize();
    display::Quad& selectionBar() const { return *_selectionBar; }
    display::Quad& hoverLayer() const { return *_hoverLayer; }
    /// The icon of the plain state, if any.
    display::DisplayObject* icon() const { return _defaultIcon.get(); }

    void blinkIconColor(Rgb color1, Rgb color2, double speed = 0.5, bool updateLabelColor = false);
    void stopIconColorBlink();
    void blinkBackgroundColor(Rgb color1, Rgb color2, double speed = 0.5);
    void stopBackgroundColorBlink();
    bool isIconBlinking() const { return _iconBlink.running; }
    bool isBackgroundBlinking() const { return _backgroundBlink.running; }

    /// Sizes and places the selection bar and the group indicator.
    void layoutDecorations();

protected:
    void construct() override;
    void onDispose() override;
    void onTouch(display::TouchEvent& event) override;
    void trigger() override;

private:
    struct Blink {
        Rgb first = 0, second = 0;
        double speed = 0.5;
        bool running = false;
        Ref<TweenObject> tween;
    };

    void tintIcon(Rgb color);
    void setIcons(Ref<display::DisplayObject> icon);
    void applySelectionLook(bool animate);
    void openFanOut();
    void closeFanOut();
    void onStageTouchForFanOut(display::TouchEvent& event);
    /// Takes the sub-button's icon and id, and gives it this button's.
    void trade(ToolbarButton& sub);
    void onSubButton(ToolbarButton& sub);
    void blinkLeg(bool isIcon);
    void setSkinColor(Rgb color);
    void fadeHover(double alpha);

    Ref<TextureManager> _textures;
    QString _iconTexture;
    Ref<display::DisplayObject> _defaultIcon;
    Ref<display::DisplayObject> _selectedIcon;
    Ref<display::Quad> _skin;
    Ref<display::Quad> _hoverLayer;
    Ref<display::Quad> _selectionBar;
    Ref<display::Scale9Image> _border;
    Ref<display::Image> _groupIndicator;
    std::vector<Ref<ToolbarButton>> _subButtons;
    bool _isFanOutOpen = false;
    Ref<ToolbarCalloutComponent> _toggleComponent;
    QString _toggleGroup;
    bool _isRadio = false;
    QString _id;
    bool _isHorizontal = false;
    bool _isCompact = false;
    QString _wideLabel;
    kit::Insets _widePadding;
    Rgb _selection = selectionColor;
    Rgb _borderColor = 0xCCCCCC;
    Rgb _defaultIconColor = 0xA9A9A9;
    Rgb _downIconColor = 0x999999;
    Rgb _selectedIconColor = 0xA9A9A9;
    Rgb _backgroundColor = 0xFFFFFF;
    double _backgroundAlpha = 1;
    Rgb _iconColor = 0xA9A9A9;
    Blink _iconBlink, _backgroundBlink;
    bool _blinkLabel = false;
};

/// A panel that slides out of the strip beside a button (a colour picker, a size slider) and slides back when a touch
/// begins anywhere outside it, or on Escape; that touch, to its end, goes nowhere else. It counts as open until it has
/// slid back, and then leaves its parent. Opened by the keyboard, it takes the focus in and is said by the name of its
/// button; closing, it gives the focus back to that button.
class ToolbarCalloutComponent : public display::Sprite {
public:
    ToolbarCalloutComponent();

    void setInitialPosition(double x, double y);
    QPointF initialPosition() const { return _start; }
    virtual void open();
    virtual void close();
    bool isOpen() const { return _isOpen; }
    const QString& direction() const { return _direction; }
    virtual void setDirection(const QString& direction);
    bool isHorizontal() const { return _direction == "horizontal"; }
    Rgb borderColor() const { return _borderColor; }
    void setBorderColor(Rgb color);
    /// The size in toolbar cells.
    virtual int widthQuad() const { return 3; }
    virtual int heightQuad() const { return 3; }
    double frameWidth() const;
    double frameHeight() const;
    display::Scale9Image& frame() const { return *_frame; }

    virtual void layout();

protected:
    void construct() override;
    void onDispose() override;
    TextureManager& textures() const { return *_textures; }

private:
    void onStageTouch(display::TouchEvent& event);
    /// Escape closes it.
    void onKeyDown(display::KeyboardEvent& event);
    void stopWatchingTouches();

    Ref<TextureManager> _textures;
    Ref<display::Quad> _background;
    Ref<display::Scale9Image> _frame;
    QString _direction;
    Rgb _borderColor = 0xE5E5E5;
    QPointF _start;
    bool _isOpen = false;
    Weak<display::Stage> _touchStage;
    /// The touch that closed the panel, while it lasts; -1 for none.
    int _closingTouch = -1;
};

/// A strip one button deep along the bottom edge (horizontal) or the left edge (vertical) of the stage, which slides
/// in and out. Its first group runs from the strip's start, its second is packed against the far end. Nothing that
/// needs the stage (`open`, `close`, `align`, `layout`) happens while it is not on one.
class Toolbar : public display::Sprite {
public:
    explicit Toolbar(const QString& direction = "horizontal");

    Ref<ToolbarButton> createButtonInFirstGroup(const QString& icon, bool isToggle = false,
                                                const QString& buttonGroup = {});
    Ref<ToolbarButton> createButtonInFirstGroup(Ref<display::DisplayObject> icon, bool isToggle = false,
                                                const QString& buttonGroup = {});
    Ref<ToolbarButton> createButtonInSecondGroup(const QString& icon, bool isToggle = false,
                                                 const QString& buttonGroup = {});
    Ref<ToolbarButton> addButtonToFirstGroup(Ref<ToolbarButton> button);
    Ref<ToolbarButton> addButtonToSecondGroup(Ref<ToolbarButton> button);

    void open(double speed = 0.4, Callback<> onComplete = {});
    void close(double speed = 0.4, Callback<> onComplete = {});
    bool isOpen() const { return _isOpen; }
    void setIsOpen(bool open);

    virtual void align();
    virtual void layout();
    const QString& direction() const { return _direction; }
    void setDirection(const QString& direction);
    bool isHorizontal() const { return _direction == "horizontal"; }
    bool isVertical() const { return !isHorizontal(); }
    Rgb borderColor() const { return _borderColor; }
    void setBorderColor(Rgb color);
    void openCalloutComponent(ToolbarCalloutComponent& component, const ToolbarButton& button);

    std::vector<Ref<ToolbarButton>>& firstGroup() { return _firstGroup; }
    std::vector<Ref<ToolbarButton>>& secondGroup() { return _secondGroup; }
    display::Scale9Image& frame() const { return *_frame; }

protected:
    void construct() override;
    void onDispose() override;
    /// Room that a horizontal strip keeps free after its first group, for a display of its own.
    virtual double roomAfterFirstGroup() const { return 0; }
    /// Where the strip stands for its open flag.
    QPointF position() const;
    /// Takes the button off the strip's display.
    void hideButton(ToolbarButton& button);

private:
    void onAddedToStage();
    void placeButtons();
    /// Places the horizontal strip's buttons; answers whether its first group runs into its second.
    bool placeRow();
    /// Moves the strip to where its open flag puts it.
    void slide(double seconds, Callback<> onComplete);

    QString _direction;
    bool _isOpen = false;
    Glide _glide{this};
    Rgb _borderColor = 0xCCCCCC;
    Ref<TextureManager> _textures;
    Ref<display::Quad> _background;
    Ref<display::Scale9Image> _frame;
    std::vector<Ref<ToolbarButton>> _firstGroup, _secondGroup;
};

} // namespace lm::drawing
