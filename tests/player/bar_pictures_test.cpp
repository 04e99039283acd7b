/*
 * Builds the player bar and then the recorder bar for four languages at two window sizes, and
 * takes a picture of each. The language is made active before a bar is created. Along the way the
 * first label of the camera chooser is gathered, so that the words can be compared once all eight
 * rounds are done.
 */
#include "platform/display/sprite.h"
#include "platform/kit/buttons/button.h"
#include "player/bar/lpl_player_controller.h"
#include "player/bar/player_ui.h"
#include "player/buttons/player_button.h"
#include "player/panels/recorder/camera_callout.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/recorder/lpl_recorder_controller.h"
#include "player/recorder/recorder_ui.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitles_renderer.h"
#include "player_fixture.h"
#include "services/lang/language.h"

namespace lm::test {
namespace {

using BarPictures = PlayerFixture;

/// Both bars in each language at the two sizes of a classroom, each with its camera chooser open, whose words must be
/// the language's own. Set LUMETRAS_SHOTS to look at them.
TEST_F(BarPictures, BothBarsInEveryLanguageAndSize) {
    QStringList lockedWords;
    for (const char* language : {"en", "pt-br", "de", "es"}) {
        Language::forAbbreviation(language)->activate();
        for (const auto& size : {QSize(1024, 700), QSize(1920, 1080)}) {
            resize(size.width(), size.height());
            const auto view = show(make<display::Sprite>());
            const auto player = make<player::LPLPlayerController>(view.get());
            player->setTotalFrames(300);
            player->setEnabledUI(true);
            player->setPlayHead(45);
            advance(1s);
            click(player->ui()->btnCameraLock());
            advance(1s);
            ASSERT_TRUE(player::CameraCallout::isOpen());
            lockedWords << player::CameraCallout::rowAt(0)->label();
            const QString name = QString("%1-%2x%3").arg(language).arg(size.width()).arg(size.height());
            saveShot("player-bar-" + name);
            // The chooser and the player go before the recorder bar is made on the same view, so
            // the two bars do not share a picture.
            player::CameraCallout::close();
            player->destroy();

            const auto recorder = make<player::LPLRecorderController>(true, view.get(), false, false);
            recorder->setTotalFrames(300);
            recorder->setPlayHead(45);
            advance(1s);
            click(recorder->ui()->btnSubtitle());
            advance(1s);
            saveShot("recorder-bar-" + name);
            recorder->destroy();
            view->removeFromParent();
        }
    }
    // Eight labels were gathered, two for each language; without repeats four must remain, which
    // fails when two languages show the same word.
    lockedWords.removeDuplicates();
    EXPECT_EQ(lockedWords.size(), 4) << lockedWords.join(", ").toStdString();
    // No word of these languages is written with an underscore, so one here is not a translation.
    for (const auto& word : lockedWords)
        EXPECT_FALSE(word.contains('_')) << word.toStdString();
}

} // namespace
} // namespace lm::test
