#include "platform/engine/material.h"
#include "platform/engine/material_color.h"
#include "platform/engine/mesh.h"
#include "platform/engine/point_entity.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/text_sprite.h"
#include "platform/engine/view.h"
#include "support/harness.h"
#include "support/vector_matchers.h"

namespace lm::engine {
namespace {

using test::IsAt;

/// One glyph, "I", a solid block 10 wide and 20 high on a line of 20, so that the text is one lit rectangle.
Ref<AtlasFont> blockFont() {
    QImage page(32, 32, QImage::Format_ARGB32);
    page.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 10; ++x)
            page.setPixel(x, y, 0xFFFFFFFF);
    }
    const QByteArray descriptor = R"(<font><info face="block" size="20"/><common lineHeight="20" base="16"/>
        <chars><char id="73" x="0" y="0" width="10" height="20" xoffset="0" yoffset="0" xadvance="10"/>
        <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="10"/></chars></font>)";
    return make<AtlasFont>(page, descriptor);
}

/// A 400 × 400 window on a black scene whose camera looks along +z from z = −100.
class Billboards : public test::Harness {
protected:
    Billboards() {
        resize(400, 400);
        context = make<SharedContext>(nativeStage());
        context->setBackgroundColor(0x000000);
        context->on(SharedContext::ENTER_FRAME, Owner::none(), [this] { view->render(); });
        view = nativeStage().addChild(make<View>());
        view->setContext(context);
        view->setShareContext(true);
        view->camera()->setZ(-100);
    }

    /// The box of the lit pixels, in window pixels.
    QRect litBox() {
        advanceFrames();
        const QImage shot = capture();
        QRect box;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (qGray(shot.pixel(x, y)) > 128)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }
    /// The text's height on screen for a scene length at the text's depth.
    double pixelsFor(double sceneLength, double depth) const {
        return sceneLength / (2 * view->camera()->lens()->halfHeightAt(depth)) * view->height();
    }

    Ref<SharedContext> context;
    Ref<View> view;
    Ref<AtlasFont> font = blockFont();
};

TEST_F(Billboards, ATextKeepsItsSizeUnderAScaledParentAndFacesATurnedCamera) {
    const auto parent = make<Node>();
    parent->setScale(10);
    const auto text = make<TextSprite3D>(font, "II", 20);
    text->setIgnoresInheritedScale(true);
    parent->addChild(text);
    view->scene()->addChild(parent);

    const double expected = pixelsFor(20, 100);
    QRect box = litBox();
    EXPECT_NEAR(box.height(), expected, 2);
    EXPECT_NEAR(box.width(), expected, 2);
    EXPECT_NEAR(box.center().x(), 200, 2);
    EXPECT_THAT(text->size(), testing::Eq(Vector2(20, 20)));

    // Seen from the side the text still shows its whole face.
    view->camera()->setPosition({-100, 0, 0});
    view->camera()->lookAt({});
    box = litBox();
    EXPECT_NEAR(box.height(), expected, 2);
    EXPECT_NEAR(box.width(), expected, 2);

    text->setIgnoresInheritedScale(false);
    EXPECT_THAT(text->size(), testing::Eq(Vector2(200, 200)));
    text->setMultiplyColor(0xFF000000);
    EXPECT_TRUE(litBox().isEmpty());
}

TEST_F(Billboards, TextsArePickedOnTheirFaceAndGiveTheirEdges) {
    const auto text = make<TextSprite3D>(font, "I I\nI", 20);
    text->setPosition({0, 0, 0});
    view->scene()->addChild(text);
    view->render();
    // Three glyph advances wide, two lines high, centred on its position.
    EXPECT_THAT(text->edgePoint(TextSprite3D::Side::Left), IsAt(-15, 0, 0));
    EXPECT_THAT(text->edgePoint(TextSprite3D::Side::Right), IsAt(15, 0, 0));
    EXPECT_DOUBLE_EQ(text->size().y, 40);

    const RayPicker anything(RayPicker::Precision::Triangles, [](const Entity&) { return true; });
    const auto pickAt = [&](const Vector3& scenePoint) {
        const Vector3 point = view->project(scenePoint);
        const auto hit = anything.pick(*view, {point.x, point.y});
        return hit ? hit->entity : nullptr;
    };
    EXPECT_EQ(pickAt({14, 19, 0}), text);
    EXPECT_EQ(pickAt({16, 0, 0}), nullptr);
    EXPECT_EQ(pickAt({0, 21, 0}), nullptr);

    // Seen from +x looking back at the origin, the camera's right is +z.
    const auto turned = compose({.position = {100, 0, 0}, .rotation = {0, -90, 0}});
    EXPECT_THAT(text->edgePoint(TextSprite3D::Side::Left, &turned), IsAt(0, 0, -15));
    text->setAlignment(TextSprite3D::Left);
    EXPECT_THAT(text->edgePoint(TextSprite3D::Side::Left, &turned), IsAt(0, 0, 0));
    text->setText("");
    EXPECT_TRUE(text->bounds().isEmpty());
}

TEST_F(Billboards, APointShowsWithItsLinkedMeshAndStandsOffItsSurface) {
    const auto wall = make<Mesh>(make<PlaneGeometry>(PlaneShape{.width = 100, .height = 100, .yUp = false}),
                                 make<ColorMaterial>(0x123456));
    wall->setZ(50);
    view->scene()->addChild(wall);
    const auto point = make<PointEntity>(nullptr, 100);
    point->setScale(10);
    point->setColor(0xFFFFFF);
    point->setLinkedMesh(wall);
    point->setSurfaceNormal(Vector3(0, 0, -1));
    wall->addChild(point);

    // Ten units across, half of them in front of the wall, so none of it is cut away.
    QRect box = litBox();
    EXPECT_NEAR(box.width(), pixelsFor(10, 145), 2);
    EXPECT_NEAR(box.height(), pixelsFor(10, 145), 2);
    wall->setVisible(false);
    EXPECT_TRUE(litBox().isEmpty());

    EXPECT_EQ(materialColor(*wall), 0x123456);
    EXPECT_EQ(materialColor(*point), -1);
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, 0xFFFF0000);
    halves.setPixel(1, 0, 0xFF0000FF);
    wall->setMaterial(make<TextureMaterial>(make<Texture>(halves)));
    EXPECT_THAT(materialColor(*wall), testing::AnyOf(0x7F007F, 0x800080)) << "a picture by its average";
}

} // namespace
} // namespace lm::engine
