#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/numbers.h"

#include <QRectF>

namespace lm::display {
class NativeStage;
}

namespace lm::engine {

class MouseManager;
struct Frame;
struct RenderPass;
class View;

/// The 3D layer of a window, beneath its 2D stages, which any number of views draw into.
///
/// Every frame starts empty. The views that are rendered during it stack up in that order over the background colour,
/// and the window shows the result afterwards, unless it is the same as the last frame's. So a view that is to stay
/// visible is rendered in every frame, from `ENTER_FRAME`. A window that is resized paints at once, before the next
/// frame: the views rendered in this one then render again, at their new sizes, their scenes as they are. Its creator
/// owns the context.
class SharedContext : public EventDispatcher {
public:
    /// Once per frame of the stage, right after `clear()`.
    static constexpr EventType<> ENTER_FRAME{"enterFrame"};
    static constexpr EventType<> VIEWPORT_UPDATED{"viewportUpdated"};

    explicit SharedContext(display::NativeStage& stage);
    ~SharedContext() override;

    Rgb backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(Rgb color);
    /// Above 1, edges are smoothed with the window's four samples a pixel.
    int antiAlias() const { return _antiAlias; }
    void setAntiAlias(int samples);
    /// The area that the program has for 3D, in stage pixels. It follows the stage's size, and does not clip views.
    QRectF viewport() const { return _viewport; }
    void setViewport(const QRectF& viewport);

    /// Drops what has been rendered in this frame, to render it anew: around a capture, say.
    void clear();
    /// What `View::render` calls, with the view that it renders.
    void submit(RenderPass pass, View& view);
    /// What has been rendered in this frame so far.
    const Frame& frame() const;

    MouseManager& mouseManager() const { return *_mouseManager; }
    /// While on, as at first, a frame that equals the last one drawn shows that picture again rather than draw it;
    /// off, every paint draws, as a benchmark's floor does.
    void setReusesPicture(bool reuses);
    /// How many times its frame was drawn into a window or a capture, and how many times the picture last drawn was
    /// shown again because nothing in the frame had changed since.
    std::int64_t drawnFrameCount() const;
    std::int64_t shownAgainCount() const;
    /// Of those, the frames in which it was put back only where the 2D layers had painted over it.
    std::int64_t shownInPartCount() const;
    /// Of the frames drawn, those drawn only where they changed and where the 2D layers had painted over the last.
    std::int64_t drawnInPartCount() const;
    /// How many pictures the GPU held after the last paint; leak tests compare it.
    std::size_t gpuTextureCount() const;

protected:
    void construct() override;
    void onDispose() override;

private:
    class Layer;

    void enterFrame();
    void removeLayer();
    /// Once the stage's size has changed since this frame's views rendered.
    void renderAgainIfResized();

    Weak<display::NativeStage> _stage;
    Ref<Layer> _layer;
    Ref<MouseManager> _mouseManager;
    /// Which view rendered each pass of this frame.
    std::vector<Weak<View>> _renderedBy;
    bool _isResized = false;
    QRectF _viewport;
    Rgb _backgroundColor = 0x000000;
    int _antiAlias = 4;
};

} // namespace lm::engine
