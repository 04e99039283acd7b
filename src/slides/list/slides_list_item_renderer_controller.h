#pragma once

#include "slides/panel/slide_panel_event.h"

namespace lm::slides {

class SlideItemRenderer;
class SlidesList;
class SmoothHorizontalLayout;

/// The slides list's companion for reordering by drag: it scrolls the list while the ghost nears an edge, moves a
/// slide to its new index in the shared vector and plays the landing.
class SlidesListItemRendererController final : public Object {
public:
    static constexpr double FadeSeconds = 0.2;
    static constexpr double GhostGlideSeconds = 0.4;

    SlidesListItemRendererController(SlidesList* list, Ref<SmoothHorizontalLayout> layout);

    void setSlides(SharedSlides slides) { _slides = std::move(slides); }
    /// Whether the last frame's check scrolled.
    bool isScrolling() const { return _isScrolling; }
    double scrollStep() const { return _scrollStep; }

    void onStartDrag(const Ref<SlideItemRenderer>& ghost);
    void onDragStopped(const Ref<SlideItemRenderer>& ghost);
    /// With a ghost, the move glides and the ghost flies to the slide's new place.
    void moveItemTo(const Ref<SlideData>& slide, int index, QPointF dropPoint, const Ref<SlideItemRenderer>& ghost);
    /// One frame's check of the ghost against the list's edges.
    void autoScroll();

private:
    void onDispose() override;
    void removeGhost(const Ref<SlideItemRenderer>& ghost);

    Weak<SlidesList> _list;
    Ref<SmoothHorizontalLayout> _layout;
    SharedSlides _slides;
    Ref<SlideItemRenderer> _ghost;
    Timer _fadeTimer;
    Listener _frameListener;
    bool _isScrolling = false;
    double _scrollStep = 0;
};

} // namespace lm::slides
