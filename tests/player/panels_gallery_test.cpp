/*
 * Builds the player's panels and bar widgets with sample content, lets them settle, saves pictures
 * of them and counts drawn pixels to catch a panel that stays blank. The suite parameters decide
 * language and window size, which the fixture applies before a test makes its first panel. Shots
 * are named after these parameters, so the runs do not overwrite each other's pictures. The
 * subtitle pictures come from a second fixture that varies only in window size and checks that the
 * prompt stays open.
 */
#include "controls/text/lm_text_area.h"
#include "player/panels/breadcrumbs/ui_breadcrumbs.h"
#include "player/panels/recorder/camera_callout.h"
#include "player/panels/recorder/recorder_button.h"
#include "player/panels/recorder/recorder_speed_control.h"
#include "player/panels/search/ui_search_panel.h"
#include "player/panels/settings/ui_settings_panel.h"
#include "scene_fixture.h"
#include "subtitle_fixture.h"
#include "theme/palette.h"

namespace lm::player {
namespace {

/// Every panel of the player in each language and at a small and a large window, as pictures in the folder that
/// LUMETRAS_SHOTS names. Each must draw: a panel that stays blank fails.
class PanelsGallery : public test::Scene, public testing::WithParamInterface<std::tuple<const char*, QSize>> {
public:
    PanelsGallery() {
        const auto [language, size] = GetParam();
        useLanguage(language);
        resize(size.width(), size.height());
        make<LumetraTheme>(stage(), true);
        window().setBackgroundColor(palette::Navy);
    }

    // Joins language, width, height and subject, as in player-pt-br-1024x700-tree.
    QString shot(const QString& what) const {
        const auto [language, size] = GetParam();
        return QString("player-%1-%2x%3-%4").arg(language).arg(size.width()).arg(size.height()).arg(what);
    }
    // Samples every second pixel in both directions, about a quarter of the picture, and counts
    // those with any opacity at all. More than 50 are needed: a filled area of 20 by 20 gives 100
    // and passes, one of 10 by 10 gives 25 and fails. An empty picture has no pixels to sample and
    // fails too.
    static void expectDrawn(const display::DisplayObject& object) {
        const QImage picture = object.toImage();
        int opaque = 0;
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2)
                opaque += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 50) << object.className().toStdString();
    }
    double stageWidth() { return stage().stageWidth(); }
    double stageHeight() { return stage().stageHeight(); }
};

TEST_P(PanelsGallery, DisplayToolPanels) {
    const double s = uiScale();
    const auto trail = show(make<UIBreadcrumbs>());
    trail->setY(110 * s);
    trail->setBreadcrumb(
        std::vector<Ref<animator::ElementBase>>{group("layers"), group("layers.outer"), element("femur")});

    const auto search = show(make<UISearchPanel>());
    search->setPosition(40 * s, 230 * s);
    search->setSearchElements(&controller->systemsGroup()->descendants());
    search->setGroups(group("filter_groups")->children());
    // Comes to 620 before scaling, the same for both panels.
    search->setHeight((180 + 100 * 4 + 40) * s);

    const auto settings = show(make<UISettingsPanel>());
    settings->setPosition(620 * s, 230 * s);
    settings->setShowModelChooser(true);
    settings->setDisplayLayers(controller->layersGroup()->children());
    settings->setHeight((180 + 100 * 4 + 40) * s);
    settings->update();
    advance(2s);
    saveShot(shot("tree"));
    expectDrawn(*trail);
    expectDrawn(*search);
    expectDrawn(*settings);

    // Opens the first group, so the groups given above must not be empty. This picture and the
    // next are saved without a pixel check.
    search->list()->switchToListItemView(*search->groupRows()[0]);
    settings->setShowGenderSwitcher(true);
    advance(1s);
    saveShot(shot("level"));

    search->searchField()->setText("a");
    advance(1s);
    saveShot(shot("search"));
}

TEST_P(PanelsGallery, RecorderBarWidgets) {
    const double s = uiScale();
    const auto bar = show(make<display::Quad>(stageWidth(), 120 * s, palette::Navy));
    bar->setY(stageHeight() - 120 * s);
    // Runs from left to right: the three buttons stand at 20, 108 and 196 and leave x at 284, so
    // the speed control lands at 294, the time at 484 and the lock at 774, all times the scale.
    double x = 20 * s;
    for (const auto& [up, on, hover] : std::vector<std::array<QString, 3>>{
             {"lpl-recorder-record-up", "lpl-recorder-record-blink1", "lpl-recorder-record-hover"},
             {"lpl-recorder-pause-up", "lpl-recorder-pause-blink1", "lpl-recorder-pause-hover"},
             {"lpl-recorder-loop-up", "lpl-recorder-loop-selected", "lpl-recorder-loop-down"}}) {
        const auto button = show(make<RecorderButton>(up, on, hover));
        button->setPosition(x, stageHeight() - 105 * s);
        x += 88 * s;
    }
    const auto speed = show(make<RecorderSpeedControl>());
    speed->setPosition(x + 10 * s, stageHeight() - 110 * s);
    speed->setSpeed(2);
    const auto time = show(make<RecorderTimeDisplay>());
    time->setPosition(x + 200 * s, stageHeight() - 105 * s);
    time->setTime(1, 15, 500);
    const auto lock = show(make<RecorderButton>("lpl-recorder-camera-locked-up", "lpl-recorder-camera-locked-down",
                                                "lpl-recorder-camera-locked-down"));
    lock->setPosition(x + 490 * s, stageHeight() - 105 * s);
    lock->validate();
    advanceFrames(2);
    CameraCallout::show(*lock, {});
    advance(1s);
    saveShot(shot("recorder"));
    expectDrawn(*speed);
    expectDrawn(*time);
    CameraCallout::close();
}

// Four languages by two sizes make eight runs of each PanelsGallery test; the size changes
// fastest.
INSTANTIATE_TEST_SUITE_P(, PanelsGallery,
                         testing::Combine(testing::Values("en", "pt-br", "de", "es"),
                                          testing::Values(QSize(1024, 700), QSize(1920, 1080))));

/// The subtitle track with a subtitle in the prompt, and the caption of another.
class SubtitleGallery : public test::SubtitleBar, public testing::WithParamInterface<QSize> {
public:
    SubtitleGallery() : SubtitleBar(GetParam()) {}
};

TEST_P(SubtitleGallery, TrackPromptAndCaption) {
    window().setBackgroundColor(palette::Navy);
    load({{10, 80}, {120, 200}});
    track->subtitles()[1]->text = "The aorta carries blood from the heart to the whole body";
    // Frame 150 lies within the second subtitle, 120 to 200, so the caption shows the long text
    // set just before.
    recorder->setPlayHead(150);
    caption->show();
    settle();
    saveShot(QString("player-%1x%2-caption").arg(GetParam().width()).arg(GetParam().height()));

    // Frame 30 falls in the first subtitle, 10 to 80, the one whose bar is clicked next to open
    // the prompt.
    recorder->head = 30;
    click(*track->itemOf(track->subtitles()[0].get())->bar());
    settle();
    editor->input()->setText("Two words");
    settle();
    saveShot(QString("player-%1x%2-subtitle-editor").arg(GetParam().width()).arg(GetParam().height()));
    EXPECT_TRUE(editor->isOpen());
}

INSTANTIATE_TEST_SUITE_P(, SubtitleGallery, testing::Values(QSize(1024, 700), QSize(1920, 1080)));

} // namespace
} // namespace lm::player
