/*
 * Checks the breadcrumb trail: which crumbs it shows for a path, how they move when the path
 * changes, what a tap posts and where the trail stands. The last level of a path becomes the
 * active crumb and the earlier ones the inactive crumbs, which stay in the trail's list when a
 * shorter path hides them. Changes are animated, so the tests look both during the movement and
 * after it. BesideThePanel adds the text panel, which narrows the room the trail is centred in.
 */
#include "foundation/designpatterns/notification_center.h"
#include "html_panel/html_panel.h"
#include "player/panels/breadcrumbs/ui_breadcrumbs.h"
#include "player_fixture.h"
#include "scene_fixture.h"
#include "shell/hooks.h"

namespace lm::player {
namespace {

using testing::ElementsAre;

class Breadcrumbs : public test::Scene {
public:
    Breadcrumbs() {
        NotificationCenter::addEventListener(
            NotificationCenter::BREADCRUMB_SELECTED, Owner::none(), [this](NotificationEvent& event) {
                // Notes a tap as two words: whether the event names a target, and the id of its
                // element, so "trail none" is a tap on a crumb without an element.
                const auto element = event.data<animator::ElementBase>();
                taps << QString("%1 %2").arg(event.target() ? "trail" : "none", element ? element->id : "none");
            });
        trail->setY(100);
    }

    std::vector<Ref<animator::ElementBase>> path(int levels) const {
        const std::vector<Ref<animator::ElementBase>> all{group("layers"), group("layers.outer"), element("femur"),
                                                          group("systems"), element("heart")};
        // Takes the first levels of the five, so a longer path begins with the shorter one, and
        // levels must not exceed 5.
        return {all.begin(), all.begin() + levels};
    }
    QStringList shownLabels() const {
        // Crumbs on their way out may still be visible, so isActive is asked as well; the active
        // crumb comes last.
        QStringList labels;
        for (const auto& crumb : trail->inactiveCrumbs())
            if (crumb->visible() && crumb->isActive)
                labels << crumb->label();
        return labels << trail->activeCrumb()->label();
    }

    Ref<UIBreadcrumbs> trail = make<UIBreadcrumbs>();
    QStringList taps;
};

TEST_F(Breadcrumbs, OneLevelShowsOnlyTheActiveCrumbAtTheLeft) {
    show(trail);
    trail->setBreadcrumb(path(1));
    advance(1s);
    EXPECT_THAT(shownLabels(), ElementsAre("layers"));
    EXPECT_EQ(trail->activeCrumb()->x(), 0);
    EXPECT_EQ(trail->activeCrumb()->padding().left, 40);
    EXPECT_EQ(trail->x(), std::floor((1280 - trail->activeCrumb()->backgroundWidth()) / 2)) << "centred";
}

TEST_F(Breadcrumbs, APathGivenOffTheStageShowsWhenTheTrailArrives) {
    trail->setBreadcrumb(path(3));
    EXPECT_TRUE(trail->inactiveCrumbs().empty());
    show(trail);
    advance(1s);
    EXPECT_THAT(shownLabels(), ElementsAre("layers", "Skeleton", "Fémur"));
    const auto& crumbs = trail->inactiveCrumbs();
    // Places follow the widths measured before the paddings of the final places are set.
    EXPECT_NEAR(crumbs[1]->x(), crumbs[0]->width() - 40, 6) << "neighbours overlap by 40";
    EXPECT_NEAR(trail->activeCrumb()->x(), crumbs[1]->x() + crumbs[1]->width() - 40, 6);
    EXPECT_EQ(trail->activeCrumb()->padding().left, 60);
}

TEST_F(Breadcrumbs, SurplusCrumbsFadeAndSlideAwayAndTheRestMove) {
    show(trail);
    trail->setBreadcrumb(path(5));
    advance(1s);
    // Five levels make four inactive crumbs and the active one. A path of three needs two, so
    // those at 2 and 3 are the surplus.
    ASSERT_EQ(trail->inactiveCrumbs().size(), 4);
    trail->setBreadcrumb(path(3));
    const auto& crumbs = trail->inactiveCrumbs();
    EXPECT_EQ(crumbs[2]->label(), "") << "the surplus lose their labels at once";
    EXPECT_TRUE(crumbs[2]->visible());
    advance(350ms);
    EXPECT_FALSE(crumbs[2]->visible());
    EXPECT_FALSE(crumbs[3]->visible());
    EXPECT_EQ(crumbs[3]->x(), 0);
    advance(1s);
    EXPECT_THAT(shownLabels(), ElementsAre("layers", "Skeleton", "Fémur"));
}

TEST_F(Breadcrumbs, ACrumbShownAgainDuringItsHideStaysVisible) {
    show(trail);
    trail->setBreadcrumb(path(5));
    advance(1s);
    trail->setBreadcrumb(path(3));
    // The hide is under way but not finished at 100 ms. If its end still took effect, crumbs would
    // vanish from the longer path.
    advance(100ms);
    trail->setBreadcrumb(path(5));
    advance(1s);
    EXPECT_THAT(shownLabels(), ElementsAre("layers", "Skeleton", "Fémur", "systems", "Coração"));
    for (const auto& crumb : trail->inactiveCrumbs()) {
        EXPECT_TRUE(crumb->visible());
        EXPECT_EQ(crumb->alpha(), 1);
    }
}

TEST_F(Breadcrumbs, TappingACrumbPostsItsElementOnceItHasArrived) {
    show(trail);
    trail->setBreadcrumb(path(3));
    advanceFrames(2);
    const auto& first = *trail->inactiveCrumbs()[0];
    // Ten pixels from the left end keeps clear of the part that the next crumb overlaps.
    click(first.localToGlobal(QPointF(10, first.height() / 2)));
    EXPECT_THAT(taps, ElementsAre()) << "still moving";
    advance(1s);
    click(first.localToGlobal(QPointF(10, first.height() / 2)));
    click(*trail->activeCrumb());
    // The active crumb posts as well, with neither target nor element.
    EXPECT_THAT(taps, ElementsAre("trail layers", "none none"));

    trail->setCrumbs({"One", "Two"});
    advance(1s);
    const auto& plain = *trail->inactiveCrumbs()[0];
    click(plain.localToGlobal(QPointF(10, plain.height() / 2)));
    EXPECT_THAT(taps, ElementsAre("trail layers", "none none", "trail none")) << "plain texts carry no element";
}

TEST_F(Breadcrumbs, TheShadowWaitsForTheActiveCrumbAndThenLiesUnderTheTrail) {
    show(trail);
    trail->setBreadcrumb(path(3));
    advance(100ms);
    EXPECT_EQ(trail->shadow()->alpha(), 0);
    advance(1500ms);
    EXPECT_EQ(trail->shadow()->alpha(), 1);
    EXPECT_EQ(trail->shadow()->width(), trail->activeCrumb()->x() + trail->activeCrumb()->backgroundWidth() + 18);
    // Index 0 lies at the back, so the shadow is under the trail, and the active crumb is under
    // the inactive ones that overlap it.
    EXPECT_EQ(trail->childIndex(trail->shadow()), 0);
    EXPECT_EQ(trail->childIndex(trail->activeCrumb()), 1);

    trail->setBreadcrumb(std::nullopt);
    EXPECT_EQ(trail->parent(), nullptr) << "no path takes the trail away";
}

/// A running module whose text panel opens at the stage's left edge, folds to a strip and goes.
class BesideThePanel : public lm::test::PlayerFixture {
public:
    BesideThePanel() {
        shellHooks().createHtmlPanel = [] { return Ref<IHTMLPanel>(make<HTMLPanel>(false)); };
    }
    /// The middle of the trail's crumbs, on the stage.
    double middle() const {
        // The crumbs begin at the trail's left edge, so half the active crumb's right edge is the
        // middle.
        return trail->x() + (trail->activeCrumb()->x() + trail->activeCrumb()->backgroundWidth()) / 2;
    }
    void slide() { advanceFrames(40); }

    Ref<UIBreadcrumbs> trail = make<UIBreadcrumbs>();
};

TEST_F(BesideThePanel, TheTrailStaysCentredInTheRoomTheTextPanelLeaves) {
    show(trail);
    trail->setCrumbs({"Skeleton", "Femur"});
    slide();
    const double width = stage().stageWidth();
    EXPECT_NEAR(middle(), width / 2, 1) << "without a panel";

    const auto panel = running().showHTMLPanel();
    slide();
    // Makes sure the panel takes up real room. With its right edge at 400 on a stage of 1280 the
    // middle would be 840 instead of 640.
    ASSERT_GT(panel->right(), 100);
    EXPECT_NEAR(middle(), (panel->right() + width) / 2, 1) << "beside the open panel";

    panel->toggle();
    slide();
    ASSERT_TRUE(panel->isCollapsed());
    EXPECT_NEAR(middle(), width / 2, 1) << "the strip of a folded panel counts for nothing";
    panel->toggle();
    slide();
    EXPECT_NEAR(middle(), (panel->right() + width) / 2, 1) << "open again";

    running().hideHTMLPanel();
    slide();
    ASSERT_TRUE(panel->isHidden());
    EXPECT_NEAR(middle(), width / 2, 1) << "with the panel hidden";
}

} // namespace
} // namespace lm::player
