#pragma once

#include "input/touch/drag_util.h"
#include "platform/display/quad.h"
#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"
#include "player/subtitles/subtitles_renderer_interface.h"

namespace lm {
class TextureManager;
}

namespace lm::player {

class SubtitleEditor;
class SubtitlesTimeline;

/// The coloured bar of a subtitle on the track, or, plain amber, the band over a selected one.
class SubtitleItemBackground : public kit::Button {
public:
    static constexpr Rgb Pressed = 0xAF0000;
    static constexpr Rgb Selected = 0xFFC047;

    SubtitleItemBackground(bool isToggle, Rgb color);
};

/// One of the two handles by which a selected subtitle is stretched. Its item hears its drags.
class SubtitleMarker : public kit::Button {
public:
    explicit SubtitleMarker(bool isLeft);

    void setIsDragable(bool dragable, const Weak<IDragListener>& listener = {});
    void setDragBounds(const QRectF& bounds);

protected:
    void onDispose() override;

private:
    Ref<TextureManager> _textures;
    bool _isDragable = false;
};

/// One subtitle on the track. Touching its bar selects it and opens the prompt on it; while selected, a band covers
/// the bar and its row of markers: the band moves the whole subtitle, the markers its ends. A touch elsewhere closes it
/// 100 ms later.
///
/// It follows its record's "frameStart" and "frameEnd" and moves the playhead with them, so that the scene shows the
/// frame that is being timed. `destroy()` takes it off the track for good.
class SubtitleItem : public display::Sprite, public IDragListener {
public:
    /// All live items, for selecting one alone.
    static const std::vector<Weak<SubtitleItem>>& items();

    SubtitleItem(Ref<animator::Subtitle> subtitle, Weak<SubtitleEditor> editor);

    const Ref<animator::Subtitle>& model() const { return _model; }
    void setModel(const Ref<animator::Subtitle>& subtitle);

    void updateUI();
    void updateBounds();
    void select();
    void activate();
    void deactivate();
    bool isSelected() const { return _isSelected; }
    void destroy();
    bool isDestroyed() const { return _isDestroyed; }

    /// Called by the record when its first or last frame changes.
    int boundFrameStart() const;
    void setFrameStart(int frame);
    int boundFrameEnd() const;
    void setFrameEnd(int frame);

    void onDragStart(display::DisplayObject& view) override;
    void onDrag(display::DisplayObject& view) override;
    void onDragStop(display::DisplayObject& view) override;

    const Ref<SubtitleItemBackground>& bar() const { return _bar; }
    const Ref<SubtitleItemBackground>& band() const { return _band; }
    const Ref<SubtitleMarker>& leftMarker() const { return _leftMarker; }
    const Ref<SubtitleMarker>& rightMarker() const { return _rightMarker; }
    Rgb color() const { return _color; }

    const PropertyTable& properties() const override;

protected:
    void construct() override;
    void onDispose() override;

private:
    SubtitlesTimeline* track() const;
    void bind();
    void unbind();
    void setDragClamps();
    void watchStage(bool watch);
    void onStageTouch(display::TouchEvent& event);
    void closeLater();
    void closeNow();
    void onBarTriggered();

    Ref<animator::Subtitle> _model;
    Weak<SubtitleEditor> _editor;
    Ref<SubtitleItemBackground> _bar;
    Ref<SubtitleItemBackground> _band;
    Ref<SubtitleMarker> _leftMarker;
    Ref<SubtitleMarker> _rightMarker;
    Ref<display::Quad> _leftLine;
    Ref<display::Quad> _rightLine;
    Rgb _color;
    bool _isSelected = false;
    bool _isDestroyed = false;
    bool _isBound = false;
    bool _wasDeactivated = false;
    bool _draggedSinceTouch = false;
    bool _watchingStage = false;
    Timer _closeTimer;
    Timer _watchTimer;
};

} // namespace lm::player
