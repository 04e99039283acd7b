/*
 * Calls small stateless and pooled helpers directly and compares their exact results. The
 * delayed-call test alone runs on the harness, because it has to move the clock itself. Several
 * expectations pin results that are easy to mispredict, such as an angle just under 90 or a
 * tangent that is no hit, so changing a helper's rounding or limits shows up here.
 */
#include "foundation/globals/points_pool.h"
#include "foundation/util/array_util.h"
#include "foundation/util/color.h"
#include "foundation/util/math_util.h"
#include "foundation/util/properties_handler.h"
#include "foundation/util/util.h"
#include "foundation/util/vector_2d.h"
#include "platform/codec/amf3.h"
#include "platform/display/quad.h"
#include "support/harness.h"

namespace lm {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Helpers = test::Harness;

// Id 0 goes to the call without delay and id 1 to the one that is stopped. The next request gets
// 2, so neither a finished nor a stopped call frees its number.
TEST_F(Helpers, DelayedCallsHaveIdsThatAreNeverReused) {
    int calls = 0;
    const Callback<> count{Owner::none(), [&] { ++calls; }};
    EXPECT_EQ(Util::doLater(count, 0ms), 0);
    EXPECT_EQ(Util::doLater(count, 10ms), 1);
    EXPECT_EQ(calls, 0);
    // Stopping id 1 twice, or ids that were never handed out, must leave the pending call 0 alone.
    for (const int id : {1, 1, -1, 99})
        Util::stopDoLaterAction(id);
    advance(1s);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Util::doLater(count, 0ms), 2);
}

TEST(PropertiesHandler, PushesAPropertyIntoTheFirstRegistrationOfEachTarget) {
    const auto owner = make<display::Quad>(1, 1);
    const auto target = make<display::Quad>(1, 1);
    PropertiesHandler handler(owner);
    // The test keeps no reference to this first listener; informing must still reach the ones
    // after it.
    handler.addListener(make<display::Quad>(1, 1), "x", "x");
    handler.addListener(target, "x", "y");
    handler.addListener(target, "x", "x");

    owner->setX(5);
    handler.informListeners("x");
    // Removal must silence the target altogether. Were the second registration to take over, the 6
    // pushed below would appear in x.
    handler.removeListener(target, "x");
    owner->setX(6);
    handler.informListeners("x");

    EXPECT_EQ(target->position(), QPointF(0, 5));
}

TEST(MathUtil, Answers) {
    EXPECT_EQ(MathUtil::max({-3, -5}), -3);
    EXPECT_EQ(MathUtil::max({}), 0);
    EXPECT_THROW(MathUtil::max({1, NaN}), Error);
    // The result falls about 1e-5 short of 90, far more than the tolerance, so an exact 90 would
    // fail.
    EXPECT_NEAR(MathUtil::getAngle({0, 0}, {0, 1}), 89.99999007, 1e-8);
    EXPECT_EQ(MathUtil::fitIn(200, 100, 100, 100), 0.5);
    EXPECT_EQ(MathUtil::fitOut(200, 100, 100, 100), 1);
    // The double nearest to 1.005 lies slightly below it, so two decimals give 1 and not 1.01.
    EXPECT_EQ(MathUtil::round(1.005, 2), 1);
    // Halfway along a cubic curve the weights are 1, 3, 3 and 1 eighths: (0 + 24 + 48 + 32) / 8 =
    // 13.
    EXPECT_EQ(MathUtil::calcBezierValue(0, 8, 16, 32, 0.5), 13);
}

TEST(ArrayUtil, RandomListsStayInRange) {
    EXPECT_THAT(ArrayUtil::getIntArray(1, 5), UnorderedElementsAre(1, 2, 3, 4, 5));
    EXPECT_THAT(ArrayUtil::getIntArray(7, 7, true, 3), ElementsAre(7, 7, 7));
    EXPECT_THAT(ArrayUtil::getIntArray(5, 1), ElementsAre());
    std::vector list{9};
    // The pick also takes the element out of the list, which is why the second pick finds nothing.
    EXPECT_EQ(ArrayUtil::randomPick(list), 9);
    EXPECT_EQ(ArrayUtil::randomPick(list), std::nullopt);
}

TEST(Vector2D, CrossesSegmentsAndLines) {
    const Vector2D base({0, 0}, {10, 0});
    EXPECT_EQ(base.checkIntersection({{5, -5}, {5, 5}}), QPointF(5, 0));
    EXPECT_EQ(base.checkIntersection({{10, 0}, {12, 5}}), QPointF(10, 0));
    EXPECT_FALSE(base.checkIntersection({{0, 1}, {10, 1}}));

    const Vector2D beyond({21, 1}, {22, 2});
    EXPECT_FALSE(base.checkIntersection(beyond));
    // The line through (21, 1) and (22, 2) meets y = 0 at x = 20, outside both segments; these two
    // methods extend the segments, checkIntersection does not.
    EXPECT_EQ(Vector2D::getPerIntersection(base, beyond), QPointF(20, 0));
    EXPECT_EQ(Vector2D::lineCrossing(base, beyond), QPointF(20, 0));
}

TEST(Vector2D, MeetsCirclesAndNormalizes) {
    const auto contact = [](double from, double to, double y = 0) {
        return Vector2D({from, y}, {to, y}).checkCircleIntersection({0, 0});
    };
    EXPECT_EQ(contact(-5, 5).enter, QPointF(-1, 0));
    EXPECT_EQ(contact(0, 5).exit, QPointF(1, 0));
    EXPECT_FALSE(contact(0, 5).enter || contact(0, 5).inside);
    EXPECT_TRUE(contact(-0.5, 0.5).inside);
    // A segment wholly outside and a tangent at y = 1 both count as no intersection.
    EXPECT_FALSE(contact(2, 5).inside || contact(2, 5).intersects || contact(-5, 5, 1).intersects);

    Vector2D segment({2, 2}, {5, 6});
    segment.normalize();
    // The offset (3, 4) has length 5, and the start moves to the origin, so the end is (3/5, 4/5).
    EXPECT_EQ(segment.getEndPoint(), QPointF(0.6, 0.8));
    segment.setAngle(370);
    EXPECT_NEAR(segment.angle(), 9.999999, 1e-6);
}

TEST(Color, PacksShadesAndSurvivesStorage) {
    // 0x99 is 153, and 153 * 0.8 = 122.4 is cut to 122, or 0x7A.
    EXPECT_EQ(Color(0x999999).darken(0.2).rgb(), 0x7A7A7Au);
    EXPECT_EQ(Color(0x336699).brighten(2).argb(), 0xFFFFFFFF);
    EXPECT_EQ(Color(0x336699).brighten(NaN).brightness(), 0.6);

    const Color color = Color::fromArgb(0x80FF0001);
    EXPECT_EQ(color.toString(), "Color>> rgb: 0xff0001, argb: 0x80ff0001");
    const Value stored = codec::deepClone(toValue(color));
    EXPECT_EQ(stored.asMap()->alias, "Color");
    EXPECT_EQ(fromValue<Color>(stored), color);
}

TEST(PointsPool, HandsOutWhatWasReturnedUntilItIsDestroyed) {
    PointsPool::init();
    // The set keeps each point referenced, so a duplicate would mean that a point still in use was
    // handed out again.
    std::set<Ref<QPointF>> taken;
    for (int i = 0; i < 501; ++i)
        taken.insert(PointsPool::getPoint());
    EXPECT_EQ(taken.size(), 501u);

    const auto point = *taken.begin();
    PointsPool::returnToPool(point);
    EXPECT_EQ(PointsPool::clone({3, 4}), point);
    EXPECT_EQ(*point, QPointF(3, 4));

    PointsPool::destroy();
    PointsPool::returnToPool(point);
    // The test still holds the point, so a newly made one cannot share its address; equality would
    // mean the destroyed pool had kept it.
    EXPECT_NE(PointsPool::getPoint(), point);
}

} // namespace
} // namespace lm
