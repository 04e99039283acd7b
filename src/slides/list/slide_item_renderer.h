#pragma once

#include "controls/lists/extended_basic_item_renderer.h"
#include "slides/list/slides_list.h"

namespace lm {
class IconButton;
class LMLabel;
class SmallShadowImage;
class TweenObject;
namespace display {
class Image;
class Quad;
} // namespace display
namespace kit {
class Callout;
}
} // namespace lm

namespace lm::slides {

class DirtyButtonsPanel;
class SlidesListPanel;

/// One slide in the slides list: its thumbnail and name, the colours of selection and of uncaptured changes, a strip
/// with a drag handle, a text button and a settings button (delete, rename), and the drag that reorders slides, which
/// moves a ghost of the item over the stage.
///
/// Items are recycled as the list scrolls, so whatever outlives a gesture (a menu's slide, a ghost's slide) is held
/// by slide, not by index.
class SlideItemRenderer final : public ExtendedBasicItemRenderer {
public:
    static constexpr double Width = 316, Height = 240;
    static constexpr Rgb UpColor = 0xFFFFFF, SelectedColor = 0xFA9400, DirtyColor = 0x990000;
    static constexpr double ColorSeconds = 0.3;

    SlideItemRenderer();

    /// A ghost floats over the stage during a drag and belongs to no list.
    bool isClone() const { return _isClone; }
    void setIsClone(bool isClone);
    bool showUIControls() const { return _showUIControls; }
    void setShowUIControls(bool show);
    void setOwner(kit::List* owner) override;
    void setIsSelected(bool isSelected) override;

    Ref<SlideData> slide() const { return dataAs<SlideData>(); }
    SlidesList* list() const { return _list.get(); }
    SlidesListPanel* panel() const { return _panel.get(); }

    const Ref<display::Quad>& strip() const { return _strip; }
    const Ref<SmallShadowImage>& frame() const { return _frame; }
    const Ref<display::Image>& divider() const { return _divider; }
    const Ref<IconButton>& dragHandle() const { return _dragHandle; }
    const Ref<IconButton>& textButton() const { return _textButton; }
    const Ref<IconButton>& settingsButton() const { return _settingsButton; }
    const Ref<DirtyButtonsPanel>& dirtyPanel() const { return _dirtyPanel; }
    const Ref<LMLabel>& nameLabel() const { return _nameLabel; }
    bool isMenuOpen() const { return _callout != nullptr; }
    /// Where the last drag hit on this item fell.
    bool leftSide() const { return _leftSide; }
    bool rightSide() const { return _rightSide; }

    /// The settings menu's two flows, as its rows run them.
    void openSettingsMenu();
    void deleteFlow();
    void renameFlow();

protected:
    void initialize() override;
    void commitData() override;
    void draw() override;
    void onKeyDown(display::KeyboardEvent& event) override;
    void onKeyUp(display::KeyboardEvent& event) override;
    void onFocusIn(kit::FocusCause cause) override;
    void onDispose() override;

private:
    void build();
    void alignButtons();
    void applyButtonColors();
    void applyButtonVisibility();
    void applySelectionColors(bool selected);
    void stopColorTweens();
    void tweenColor(Rgb color, double seconds);
    void updateDivider();
    void listenToList(SlidesList* list, bool listen);
    void onDragHit(const SlideDragHit& hit);
    void onReleaseHit(const SlideDragHit& hit);
    void startDrag();
    void onGhostMove(QPointF pointer);
    void onGhostRelease(QPointF pointer);
    Ref<SlideItemRenderer> makeGhost();
    int slideIndex() const;

    Weak<SlidesList> _list;
    Weak<SlidesListPanel> _panel;
    Weak<SlidesListItemRendererController> _controller;
    Ref<display::Quad> _background;
    Ref<display::Image> _divider;
    Ref<SmallShadowImage> _frame;
    Ref<display::Quad> _strip;
    Ref<IconButton> _dragHandle;
    Ref<IconButton> _textButton;
    Ref<IconButton> _settingsButton;
    Ref<DirtyButtonsPanel> _dirtyPanel;
    Ref<LMLabel> _nameLabel;
    Ref<display::Quad> _nameHitArea;
    Ref<kit::Callout> _callout;
    Ref<SlideData> _menuSlide;
    Ref<TweenObject> _colorTween;
    Timer _alignTimer;
    bool _isClone = false;
    bool _showUIControls = true;
    bool _controlsOn = true;
    bool _leftSide = false;
    bool _rightSide = false;
    bool _dragging = false;
    bool _isKeyPressed = false;
    bool _isBuilt = false;
};

} // namespace lm::slides
