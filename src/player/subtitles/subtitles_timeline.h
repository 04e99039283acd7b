#pragma once

#include "foundation/tween/tween_object.h"
#include "platform/core/global.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "platform/display/sprite.h"
#include "player/subtitles/recorder_timeline.h"
#include "player/subtitles/subtitles_renderer_interface.h"

#include <array>

namespace lm {
class TextureManager;
}

namespace lm::player {

class SubtitleEditor;
class SubtitleItem;
class SubtitlesRenderer;

/// Where a new subtitle can go: its first frame, which may be negative in a lesson shorter than a subtitle, and its
/// place in the list.
struct Frame {
    int frame = 0;
    int index = 0;
    bool operator==(const Frame&) const = default;
};

/// The thin red line on the track at the playhead.
class PlayheadLine : public display::Quad {
public:
    PlayheadLine();

    int frame() const { return _frame; }
    /// Moves the line to the frame's place on the track.
    void setFrame(int frame);

private:
    int _frame = 0;
};

/// The strip on top of the recorder bar on which subtitles are timed: one coloured bar per subtitle between its first
/// and last frame, frame 0 at the left edge of the bar's first button and the last frame at the right edge of its last.
/// It is the renderer of the recorder's subtitle player: with the prompt closed it hands the subtitle on to the
/// caption, with the prompt open it selects that subtitle's item.
///
/// The bar makes one, as its first child, and hands it the prompt, the caption and the playhead line. It stays down,
/// behind the bar, until the first subtitle arrives. Positions are the bar's: the track stands at its x 0.
class SubtitlesTimeline : public display::Sprite, public ISubtitlesRenderer {
public:
    static constexpr int FPS = 30;
    static constexpr double StripHeight = 18;
    static constexpr std::array<Rgb, 20> COLORS{0x007399, 0xF57E00, 0xF1000C, 0x13C900, 0x3791AF, 0xA87035, 0xA5343A,
                                                0x348A2B, 0x006B8F, 0x894600, 0xFF4FF0, 0x0B7000, 0x289CC3, 0xF99933,
                                                0xF7333C, 0x3FDF2E, 0x48A4C3, 0xF9AD5C, 0xF75B63, 0x60DF52};

    /// The lesson's frame count, set by the recorder; the playhead runs from 0 to this, inclusive.
    static int totalFrames();
    static void setTotalFrames(int frames);
    /// The live track, or null.
    static SubtitlesTimeline* instance();

    explicit SubtitlesTimeline(Weak<IRecorderTimeline> recorder);

    int frameToPixel(int frame) const;
    int pixelToFrame(double pixel) const;
    double timelineXPosition() const;
    double timelineWidth() const;

    /// The frames a subtitle may take without touching its neighbours, and their pixels on the track.
    int getLeftFrameLimit(const animator::Subtitle& subtitle) const;
    int getRightFrameLimit(const animator::Subtitle& subtitle) const;
    int getLeftPixelLimit(const animator::Subtitle& subtitle) const;
    int getRightPixelLimit(const animator::Subtitle& subtitle) const;

    /// The first gap of at least the shortest subtitle's length that ends after the frame; none when there is none.
    std::optional<Frame> getInsertPosition(int frame) const;
    /// Adds an empty subtitle of four seconds at the slot for that frame, selects it and opens the prompt on it.
    void createSubtitleAt(int frame);

    /// A new list of the records, in track order.
    SubtitleList subtitles() const;
    /// Loads a list, which stays shared with the caller: overlaps are trimmed, and missing colours given. The list is
    /// taken to be in frame order.
    void setSubtitles(std::shared_ptr<SubtitleList> subtitles);
    const std::shared_ptr<SubtitleList>& sharedSubtitles() const { return _subtitles; }
    const std::vector<Ref<SubtitleItem>>& items() const { return _items; }
    SubtitleItem* itemOf(const animator::Subtitle* subtitle) const;

    void setWidth(double width) override;
    void show();
    void hide();
    bool isUp() const;

    void setEditor(const Ref<SubtitleEditor>& editor) { _editor = editor; }
    SubtitleEditor* editor() const { return _editor.get(); }
    void setSubtitleRenderer(const Ref<SubtitlesRenderer>& renderer) { _caption = renderer; }
    SubtitlesRenderer* subtitleRenderer() const { return _caption.get(); }
    void setFramePointer(const Ref<PlayheadLine>& line) { _framePointer = line; }
    void setItemIsDragging(bool dragging) { _itemIsDragging = dragging; }
    bool itemIsDragging() const { return _itemIsDragging; }
    IRecorderTimeline* recorder() const { return _recorder.get(); }

    void setActualSubtitle(const Ref<animator::Subtitle>& subtitle) override;
    void activateSubTitle(const animator::Subtitle* subtitle);
    void deleteSubtitle(const Ref<animator::Subtitle>& subtitle);
    /// False while playing or recording: touches are ignored, the prompt closes and nothing stays selected.
    void setIsEditable(bool editable);

    /// For the prompt: takes the caption down, then calls back; brings it up again.
    void hideSubtitleRenderer(Callback<> callback);
    void showSubtitleRenderer();

    /// Tells the recorder that the subtitles were edited.
    void noteEdit();

protected:
    void onDispose() override;

private:
    Rgb nextColor();
    void ensureItems();
    void moveTo(double y);
    void onMoved();
    Ref<SubtitleItem> makeItem(const Ref<animator::Subtitle>& subtitle);
    int indexOf(const animator::Subtitle& subtitle) const;

    Ref<TextureManager> _textures;
    Ref<display::Scale3Image> _shadow;
    Ref<display::Quad> _strip;
    Ref<TweenObject> _moveTween;
    std::vector<Ref<SubtitleItem>> _items;
    bool _hasItems = false;
    bool _isHidden = false;
    Weak<SubtitleEditor> _editor;
    Weak<SubtitlesRenderer> _caption;
    Weak<PlayheadLine> _framePointer;
    std::shared_ptr<SubtitleList> _subtitles = std::make_shared<SubtitleList>();
    bool _itemIsDragging = false;
    Weak<IRecorderTimeline> _recorder;
    bool _openCaptionAtOnce = false;
    Ref<animator::Subtitle> _current;
    int _colorIndex = 0;
};

} // namespace lm::player
