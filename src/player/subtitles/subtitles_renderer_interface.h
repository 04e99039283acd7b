#pragma once

#include "animator/records/subtitle.h"

namespace lm::player {

/// Whatever shows the subtitle of the current frame: the caption over the 3D view, or the recorder's subtitle track.
class ISubtitlesRenderer {
public:
    virtual ~ISubtitlesRenderer() = default;
    /// Null when no subtitle covers the frame.
    virtual void setActualSubtitle(const Ref<animator::Subtitle>& subtitle) = 0;
};

/// The subtitles of a lesson, shared between whoever edits them and whoever plays them: an edit shows at once.
using SubtitleList = std::vector<Ref<animator::Subtitle>>;

} // namespace lm::player
