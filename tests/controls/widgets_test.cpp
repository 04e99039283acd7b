/*
 * Covers small display widgets one by one; the tests share nothing but the themed harness.
 */
#include "controls/buttons/small_buttons.h"
#include "controls/widgets/dashed_line.h"
#include "controls/widgets/fa_spinner.h"
#include "controls/widgets/serializeable_sprite.h"
#include "controls/widgets/ui_layout_group.h"
#include "controls/widgets/ui_slider.h"
#include "support/themed_harness.h"

namespace lm {
namespace {

using testing::ElementsAre;

using Widgets = test::ThemedHarness;

TEST_F(Widgets, ALayoutGroupHidesWhatIsLeftOutOfItsLayout) {
    const auto group = show(make<UILayoutGroup>(kit::Direction::Horizontal, 10, 5, 5));
    const auto first = group->addChild(make<SmallRedButton>("a", 100));
    const auto second = group->addChild(make<SmallRedButton>("b", 100));
    // Two buttons of 100, a gap of 10 and a padding of 5 on either side.
    EXPECT_EQ(kit::measure(group.get()).width(), 220);

    first->setIncludeInLayout(false);
    advanceFrames();
    EXPECT_FALSE(first->visible());
    EXPECT_EQ(second->x(), 5);
    first->setIncludeInLayout(true);
    // refresh() applies the layout at once, where the change above waited for a frame.
    group->refresh();
    EXPECT_TRUE(first->visible());
}

TEST_F(Widgets, ATapOnOrNearASlidersTrackSetsItsValueOnce) {
    const auto slider = show(make<UISlider>());
    std::vector<double> values;
    slider->setMinimum(10);
    slider->setMaximum(20);
    slider->setValue(10);
    slider->on(kit::Control::CHANGE, Owner::none(), [&] { values.push_back(slider->value()); });
    kit::place(slider.get(), {100, 100, 400, 40});
    // The track spans x from 100 to 500, so 200 is a quarter of the way: 10 + 0.25 × 10 = 12.5. At
    // y 145 the click lies 5 pixels below the slider. The next click hits the thumb off its centre
    // and must change nothing.
    click(QPointF(200, 145));
    advanceFrames();
    click(centreOf(slider->thumb()) + QPointF(5, 0));
    EXPECT_THAT(values, ElementsAre(12.5));

    slider->setDirection(kit::Direction::Vertical);
    kit::place(slider.get(), {100, 100, 40, 400});
    // Vertical values grow upwards: 100 pixels from the top of 400 is three quarters, or 17.5.
    click(QPointF(120, 200));
    EXPECT_EQ(slider->value(), 17.5);
}

TEST_F(Widgets, DashesStartWhereTheLineSays) {
    const auto line = make<DashedLine>();
    const auto starts = [&] {
        std::vector<double> found;
        for (const auto& dash : line->dashes())
            found.push_back(line->transform().map(dash.topLeft()).y());
        return found;
    };
    line->draw(5, 0, 5, 100);
    // Setting the field redraws nothing. The dashes keep starting after a gap of 20 until
    // setColor() draws them again.
    line->startWithGap = false;
    EXPECT_THAT(starts(), testing::Pointwise(testing::DoubleNear(1e-9), {20, 60, 100}));
    line->setColor(0xFF0000);
    EXPECT_THAT(starts(), testing::Pointwise(testing::DoubleNear(1e-9), {0, 40, 80}));

    line->setGap(-5);
    // Negative lengths would never reach the end of the line; 101 dashes over 100 pixels mean that
    // the loop advances by 1.
    line->setDashLength(-20);
    EXPECT_EQ(line->dashes().size(), 101u) << "the loop must end";
}

TEST_F(Widgets, TheSpinnerTurnsAboutItsOriginAtOneSpeed) {
    const auto spinner = show(make<FaSpinner>());
    spinner->show();
    // A second show() must not add a second turn per frame: ten frames at 0.2 make 2.
    spinner->show();
    advanceFrames(10);
    spinner->hide();
    advanceFrames(10);
    EXPECT_NEAR(spinner->childAt(0)->rotation(), 2, 1e-9);

    spinner->setVisible(true);
    const QImage picture = spinner->toImage(1, QRectF(-60, -60, 120, 120));
    double nearest = Infinity, farthest = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            if (picture.pixelColor(x, y).alpha() > 128) {
                // The origin falls between pixels 59 and 60 of the 120, so distances are taken
                // from 59.5.
                nearest = std::min(nearest, std::hypot(x - 59.5, y - 59.5));
                farthest = std::max(farthest, std::hypot(x - 59.5, y - 59.5));
            }
        }
    }
    EXPECT_NEAR(farthest, 40, 1.5);
    EXPECT_NEAR(nearest, 28.5, 1.5);
}

TEST_F(Widgets, ASerializeableSpriteDisposesItsImagesWhereverTheyWent) {
    const auto layer = show(make<SerializeableSprite>());
    // show() moves the image out of the layer, which must still dispose what its child created.
    const auto image = show(layer->createChild()->createImage("ok-up"));
    layer->dispose();
    EXPECT_TRUE(image->isDisposed());
}

} // namespace
} // namespace lm
