#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "support/harness.h"

namespace lm::display {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Tree : public test::Harness {
protected:
    Ref<Sprite> logged(const std::string& name) {
        auto sprite = make<Sprite>();
        sprite->on(Sprite::ADDED_TO_STAGE, Owner::none(), [this, name] { log.push_back('+' + name); });
        sprite->on(Sprite::REMOVED_FROM_STAGE, Owner::none(),
                   [this, name, self = sprite.get()] { log.push_back((self->stage() ? "-" : "too late: ") + name); });
        return sprite;
    }
    void TearDown() override { stage().removeChildren(true); }

    std::vector<std::string> log;
};

TEST_F(Tree, StageEventsReachDescendantsAndReorderingRaisesNone) {
    const auto parent = logged("parent");
    const auto a = parent->addChild(logged("a"));
    const auto b = parent->addChild(logged("b"));
    EXPECT_THAT(log, IsEmpty());

    show(parent);
    EXPECT_THAT(std::exchange(log, {}), ElementsAre("+parent", "+a", "+b"));
    parent->addChild(a);
    EXPECT_THAT(parent->children(), ElementsAre(b, a));
    parent->swapChildren(a, b);
    EXPECT_THAT(parent->children(), ElementsAre(a, b));
    EXPECT_THAT(log, IsEmpty());

    show(b);
    parent->removeFromParent();
    EXPECT_THAT(log, ElementsAre("-b", "+b", "-parent", "-a"));
    EXPECT_EQ(a->stage(), nullptr);
}

TEST_F(Tree, AChildBuiltOnArrivalIsAnnouncedOnce) {
    const auto parent = make<Sprite>();
    parent->on(Sprite::ADDED_TO_STAGE, parent, [this, p = parent.get()] { p->addChild(logged("late")); });
    show(parent);
    EXPECT_THAT(log, ElementsAre("+late"));
}

TEST_F(Tree, AnObjectMayDisposeAndDropItselfInItsOwnListeners) {
    for (const auto& type : {Sprite::ADDED, Sprite::ADDED_TO_STAGE, Sprite::REMOVED, Sprite::REMOVED_FROM_STAGE}) {
        auto sprite = make<Sprite>();
        const Weak<Sprite> weak = sprite;
        sprite->addChild(logged("child"));
        sprite->on(type, sprite, [self = sprite.get()] { self->removeFromParent(true); });
        stage().addChildAt(std::move(sprite), 0);
        stage().removeChildren();

        EXPECT_FALSE(weak) << type.name;
        if (!log.empty()) {
            EXPECT_THAT(std::exchange(log, {}), ElementsAre("+child", "-child")) << type.name;
        }
    }
}

TEST_F(Tree, RefusesCyclesNullAndBadIndices) {
    const auto parent = make<Sprite>();
    const auto child = parent->addChild(make<Sprite>());
    EXPECT_THROW(child->addChild(parent), Error);
    EXPECT_THROW(parent->addChild(Ref<Sprite>()), Error);
    EXPECT_THROW(parent->addChildAt(make<Sprite>(), 2), Error);
    EXPECT_THROW(parent->removeChildAt(1), Error);
}

TEST_F(Tree, PivotScaleAndRotationPlaceAnObject) {
    const auto parent = show(make<Sprite>());
    parent->setPosition(100, 100);
    const auto quad = parent->addChild(make<Quad>(40, 20));
    quad->alignPivot();
    quad->setScaleX(2);
    quad->setRotation(toRadians(90));
    quad->setX(NaN);

    EXPECT_EQ(quad->boundsIn(nullptr).toRect(), QRect(90, 60, 20, 80));
    EXPECT_EQ(quad->localToGlobal({0, 0}).toPoint(), QPoint(110, 60));
    EXPECT_EQ(quad->globalToLocal({110, 60}).toPoint(), QPoint(0, 0));

    const auto sibling = show(make<Sprite>());
    sibling->setScale(0.5);
    EXPECT_EQ(quad->boundsIn(sibling.get()).toRect(), QRect(180, 120, 40, 160));

    quad->setRotation(45);
    EXPECT_NEAR(quad->rotation(), 1.018, 1e-3);
}

TEST_F(Tree, SizeScalesAndSurvivesZero) {
    const auto quad = make<Quad>(10, 0);
    quad->setSize(0, 30);
    quad->setWidth(25);
    EXPECT_EQ(quad->bounds(), QRectF(0, 0, 25, 30));
    EXPECT_EQ(quad->scaleX(), 2.5);
}

TEST_F(Tree, HitTestsFindTheTopmostTouchableObject) {
    const auto below = show(make<Quad>(100, 100));
    const auto group = show(make<Sprite>());
    const auto above = group->addChild(make<Quad>(100, 100));
    const auto hit = [&] { return stage().targetAt({50, 50}); };

    above->setAlpha(0);
    EXPECT_EQ(hit(), above.get());
    group->setTouchGroup(true);
    EXPECT_EQ(hit(), group.get());
    group->setClipRect(QRectF(0, 0, 40, 40));
    EXPECT_EQ(hit(), below.get());
    EXPECT_EQ(group->width(), 40);
    below->setTouchable(false);
    EXPECT_EQ(hit(), &stage());
    group->setClipRect({});
    group->setVisible(false);
    EXPECT_EQ(hit(), &stage());
}

TEST_F(Tree, AShapeIsHitPreciselyOnRequest) {
    const auto shape = make<Shape>();
    shape->fillCircle({50, 50}, 50, 0xFF0000);
    shape->strokeLine({100, 0}, {200, 100}, 10, 0);
    EXPECT_TRUE(shape->hitTest({2, 2}));
    shape->setPreciseHitTest(true);
    EXPECT_FALSE(shape->hitTest({2, 2}));
    EXPECT_TRUE(shape->hitTest({50, 50}));
    EXPECT_TRUE(shape->hitTest({152, 48}));
    EXPECT_FALSE(shape->hitTest({170, 30}));
}

TEST_F(Tree, AFailingFrameListenerDoesNotStopTheOthers) {
    double seconds = 0;
    show(make<Sprite>())->on(Sprite::ENTER_FRAME, Owner::none(), [] { throw Error("broken"); });
    show(make<Sprite>())->on(Sprite::ENTER_FRAME, Owner::none(), [&](double passed) { seconds += passed; });
    advanceFrames(3);
    EXPECT_NEAR(seconds, 0.1, 1e-9);
    EXPECT_THAT(takeUncaughtErrors(), ElementsAre("broken", "broken", "broken"));
}

} // namespace
} // namespace lm::display
