#pragma once

#include "player/subtitles/subtitles_renderer_interface.h"

namespace lm::player {

/// Picks the subtitle that covers the current frame and hands it to a renderer. The list is the caller's and is read
/// anew at each frame, so subtitles added to it or taken from it show at the next `setFrame`.
///
/// Where several subtitles cover a frame, the one earlier in the list wins.
class SubtitlesPlayController : public Object {
public:
    SubtitlesPlayController(Weak<ISubtitlesRenderer> renderer, std::shared_ptr<SubtitleList> subtitles);

    void setFrame(int frame);
    int frame() const { return _frame; }
    const std::shared_ptr<SubtitleList>& subtitles() const { return _subtitles; }
    /// Applies the last frame again, so that a caption appears or goes without a move of the playhead.
    void setSubtitles(std::shared_ptr<SubtitleList> subtitles);
    /// Forgets the renderer and the list.
    void destroy();

    /// The first subtitle of the list that covers the frame, both ends included; null for none.
    static Ref<animator::Subtitle> subtitleAt(const SubtitleList& subtitles, int frame);

private:
    Weak<ISubtitlesRenderer> _renderer;
    std::shared_ptr<SubtitleList> _subtitles;
    int _frame = 0;
};

} // namespace lm::player
