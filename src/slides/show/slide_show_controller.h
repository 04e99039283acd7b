#pragma once

#include "animator/records/slide_data.h"
#include "slides/panel/slide_panel_event.h"

namespace lm {
class TextBox;
class NotificationEvent;
namespace display {
class Container;
class KeyboardEvent;
class Sprite;
} // namespace display
} // namespace lm

namespace lm::slides {

class SlideShowControllerUI;
class SlidesData3DSceneDirtyController;
class SlidesDataHtmlTextController;
class SlidesDataLPLDirtyController;

/// Presents a lesson's slides one after another over the 3D view: the slide's name at the top, a control bar at the
/// bottom, and the arrow keys step too. Its own controllers restore each slide and mark nothing.
///
/// It lives from its making until it has slid out after Stop, and holds itself meanwhile. A show of no slides ends at
/// once, as if Stop had been pressed.
class SlideShowController final : public Object {
public:
    static constexpr double SlideSeconds = 0.4;

    /// `onEnd` runs once the bar has slid out; the lesson player reopens its slides panel there.
    SlideShowController(display::Container& container, SharedSlides slides, Callback<> onEnd);

    void next();
    void previous();
    /// Ends the show: posts "ON_SLIDE_SHOW_END" at once, and once the bar is out of sight calls `onEnd`.
    void hide();
    /// Takes everything away without posting anything.
    void destroy();

    int index() const { return _index; }
    const SharedSlides& slides() const { return _slides; }
    const Ref<SlideShowControllerUI>& bar() const { return _bar; }
    const Ref<TextBox>& nameLabel() const { return _nameLabel; }
    bool isEnding() const { return _isEnding; }

protected:
    void construct() override;
    void onDispose() override;

private:
    void onBarReady();
    void restoreSlide(int index);
    void updateButtons();
    void align();
    void reserveRoom();
    double barX() const;
    double barShownY() const;
    double barHiddenY() const;
    double labelX() const;
    void onKeyDown(display::KeyboardEvent& event);
    void onScreenStateChange(NotificationEvent& event);
    void onFullScreenToggle();
    void endAtOnce();

    Weak<display::Container> _container;
    SharedSlides _slides;
    Callback<> _onEnd;
    Ref<SlideShowControllerUI> _bar;
    Ref<TextBox> _nameLabel;
    Ref<SlidesDataHtmlTextController> _textController;
    Ref<SlidesData3DSceneDirtyController> _sceneController;
    Ref<SlidesDataLPLDirtyController> _lessonController;
    int _index = 0;
    bool _isTweening = false;
    bool _isEnding = false;
    bool _isDestroyed = false;
};

} // namespace lm::slides
