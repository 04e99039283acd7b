/*
 * Plays a slide show over slides made in the panel, stepping with the keyboard and stopping by the
 * bar, and also starts one with nothing to show. The end has two signs: the notification, logged
 * at the moment of stopping, and the callback, which sets a flag once the bar has slid out.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/text/text_box.h"
#include "slides/show/slide_show_controller.h"
#include "slides/show/slide_show_controller_ui.h"
#include "slides_fixture.h"

namespace lm::test {
namespace {

class SlideShow : public SlidesFixture {
public:
    Ref<SlideShowController> startShow() {
        ended = false;
        // Registered before the show is made, so that one which ends at once is heard too.
        NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_END, Owner::none(),
                                             [this] { heard << "ON_SLIDE_SHOW_END"; });
        const auto show =
            make<SlideShowController>(stage(), slides, Callback<>{Owner::none(), [this] { ended = true; }});
        advance(500ms);
        return show;
    }

    bool ended = false;
};

TEST_F(SlideShow, StepsToTheLastSlideAndEndsOnStopAfterItsBarHasSlidOut) {
    addSlide();
    const double first = panAngle();
    turnCamera();
    addSlideAnswering("No");
    const double second = panAngle();
    panel->setSelectedIndex(0);
    advance(2s);
    // Without a clear gap between the angles, the 0.5 tolerance further down could not tell the
    // second slide's view from the first's.
    ASSERT_GT(std::abs(first - second), 10);

    const auto show = startShow();
    EXPECT_EQ(show->nameLabel()->text(), "Slide 1");
    EXPECT_FALSE(show->bar()->btnBackward()->isEnabled());
    EXPECT_TRUE(show->bar()->btnMaximize()->visible()) << "Linux counts as a desktop";
    press(Key::Right);
    advance(2s);
    EXPECT_EQ(show->index(), 1);
    EXPECT_EQ(show->nameLabel()->text(), "Slide 2");
    EXPECT_NEAR(panAngle(), second, 0.5);
    EXPECT_FALSE(show->bar()->btnForward()->isEnabled());
    press(Key::Right);
    EXPECT_EQ(show->index(), 1) << "nothing past the end";
    EXPECT_FALSE((*slides)[0]->isDirty || (*slides)[1]->isDirty) << "the show marks nothing";

    takeHeard();
    click(*show->bar()->btnStop());
    EXPECT_THAT(takeHeard(), ElementsAre("ON_SLIDE_SHOW_END")) << "at once";
    EXPECT_FALSE(ended);
    // At 300 ms the bar is still sliding; the callback must have come after 200 more.
    advance(300ms);
    EXPECT_FALSE(ended);
    advance(200ms);
    EXPECT_TRUE(ended) << "once the bar is out of sight";
}

TEST_F(SlideShow, AShowWithoutSlidesEndsAtOnce) {
    startShow();
    EXPECT_TRUE(ended);
    EXPECT_THAT(takeHeard(), ElementsAre("ON_SLIDE_SHOW_END"));
}

} // namespace
} // namespace lm::test
