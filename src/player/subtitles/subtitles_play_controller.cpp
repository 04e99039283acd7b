/*
 * Turns a frame number into the caption to show: a new frame or a new list leads to one search of
 * the list, and the result, null included, goes to the renderer.
 */
#include "player/subtitles/subtitles_play_controller.h"

namespace lm::player {

SubtitlesPlayController::SubtitlesPlayController(Weak<ISubtitlesRenderer> renderer,
                                                 std::shared_ptr<SubtitleList> subtitles)
    : _renderer(std::move(renderer)) {
    setSubtitles(std::move(subtitles));
}

Ref<animator::Subtitle> SubtitlesPlayController::subtitleAt(const SubtitleList& subtitles, int frame) {
    // Null entries in the list are skipped, not dereferenced.
    const auto found = std::ranges::find_if(subtitles, [frame](const auto& s) { return s && s->covers(frame); });
    return found == subtitles.end() ? nullptr : *found;
}

void SubtitlesPlayController::setFrame(int frame) {
    _frame = frame;
    if (const auto renderer = _renderer.get())
        renderer->setActualSubtitle(_subtitles ? subtitleAt(*_subtitles, frame) : nullptr);
}

void SubtitlesPlayController::setSubtitles(std::shared_ptr<SubtitleList> subtitles) {
    _subtitles = std::move(subtitles);
    setFrame(_frame);
}

void SubtitlesPlayController::destroy() {
    // With renderer and list gone, a later setFrame() only stores its number.
    _renderer = nullptr;
    _subtitles.reset();
}

} // namespace lm::player
