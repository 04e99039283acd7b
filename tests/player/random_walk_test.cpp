#include "animator/records/subtitle.h"
#include "platform/display/sprite.h"
#include "player/bar/lpl_player_controller.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player/subtitles/subtitles_timeline.h"
#include "player_fixture.h"
#include "support/shell/random_walk.h"

namespace lm::test {
namespace {

using player::LPLPlayerController;
using player::LPLRecorderController;

/// Subtitles over the first 300 frames: two apart, two that touch, one of a single frame.
std::shared_ptr<player::SubtitleList> someSubtitles() {
    auto list = std::make_shared<player::SubtitleList>();
    for (const auto& [start, end] : {std::pair{0, 40}, {60, 90}, {90, 150}, {200, 200}}) {
        list->push_back(make<animator::Subtitle>(QString("From %1 to %2").arg(start).arg(end), start, end));
        list->back()->setFrameEnd(end);
    }
    return list;
}

/// The bars over a view of the stage of a running module, each brought back whenever the walk has sent it away.
struct BarsUnderStress : PlayerFixture {
    void openPlayer() {
        if (player && !player->isDestroyed())
            player->destroy();
        player = make<LPLPlayerController>(view.get());
        player->setTotalFrames(300);
        player->setSubtitles(someSubtitles());
        player->setEnabledUI(true);
        advance(1s);
    }
    /// The scene recorder's variant, or the editing one with the subtitle track and the caption.
    void openRecorder(bool editing) {
        if (recorder && !recorder->isDestroyed())
            recorder->destroy();
        recorder = make<LPLRecorderController>(true, view.get(), !editing, !editing);
        recorder->setTotalFrames(300);
        if (editing)
            recorder->setSubtitles(someSubtitles());
        advance(1s);
    }

    Ref<display::Sprite> view = show(make<display::Sprite>());
    Ref<LPLPlayerController> player;
    Ref<LPLRecorderController> recorder;
};

TEST_F(BarsUnderStress, ThePlayerBarSurvivesARandomWalk) {
    openPlayer();
    RandomWalk(*this).run([this] {
        if (player->isDestroyed())
            openPlayer();
    });
}

TEST_F(BarsUnderStress, TheRecorderBarSurvivesARandomWalk) {
    openRecorder(false);
    RandomWalk(*this).run([this] {
        if (recorder->isDestroyed())
            openRecorder(false);
    });
}

TEST_F(BarsUnderStress, TheEditingBarWithItsSubtitlesSurvivesARandomWalk) {
    openRecorder(true);
    RandomWalk(*this).run([this] {
        // Subtitles again once the walk has deleted them all.
        if (recorder->isDestroyed() || recorder->subtitles().empty())
            openRecorder(true);
    });
}

} // namespace
} // namespace lm::test
