/*
 * Tests labels in a 3D view and the panel that edits them. The `Labels` fixture sets up a view, a
 * controller on it and a log of the label notifications; `box` adds a mesh that labels can stand
 * on and registers it under its uid, which is how `loadLabels` finds bases. Most checks project
 * scene points to view pixels, so they need a rendered view with a current camera. `Editors` adds
 * a larger stage, the editor panel and one label ready to be selected. Gesture tests start the
 * gesture handler before their first tap or drag.
 */
#include "animator/codec/animable_object.h"
#include "animator/labels/label_assets.h"
#include "animator/labels/label_controller.h"
#include "animator/labels/label_editor_ui.h"
#include "animator/lang/locale.h"
#include "animator/records/label_data.h"
#include "animator/records/object_vectors.h"
#include "animator/structure/element_assets.h"
#include "controls/text/lm_text_area.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/text/shown_text.h"
#include "platform/engine/line_set.h"
#include "platform/engine/material.h"
#include "platform/engine/primitives.h"
#include "platform/engine/shared_context.h"
#include "platform/engine/static_mesh_container.h"
#include "platform/engine/text_sprite.h"
#include "platform/engine/view.h"
#include "platform/engine/xray_material.h"
#include "platform/runtime/device.h"
#include "support/themed_harness.h"
#include "support/vector_matchers.h"
#include "viewmanager/cameracontroller/lens_depth.h"
#include "viewmanager/gestures/gesture_handler.h"

namespace lm::animator {
namespace {

using test::IsAt;
using testing::ElementsAre;

/// A 400 × 400 view whose camera looks along +z from z = −100, over boxes 20 units wide.
struct Labels : test::ThemedHarness {
    Labels() {
        resize(400, 400);
        context = make<engine::SharedContext>(nativeStage());
        nativeStage().addChild(view);
        view->setContext(context);
        view->setShareContext(true);
        view->setSize(400, 400);
        view->camera()->setZ(-100);
        // The view is drawn on the shared context's frame event, so advancing frames redraws the
        // scene.
        context->on(engine::SharedContext::ENTER_FRAME, Owner::none(), [this] { view->render(); });
        // `posted` logs the names in the order they arrive, so tests can check both which
        // notifications came and how many.
        for (const auto& type :
             {NotificationCenter::LBLEVT___ON_LABEL_CREATED, NotificationCenter::LBLEVT___ON_LABEL_REMOVED,
              NotificationCenter::LBLEVT___ON_LABEL_DRAG, NotificationCenter::LBLEVT___ON_LABEL_CHANGE})
            NotificationCenter::addEventListener(type, Owner::none(),
                                                 [this, name = QString::fromUtf8(type.name)] { posted << name; });
    }

    // The uid is the name in lower case: "Nucleus" is found as "nucleus" in dumps and in
    // `animables`. Both the mesh and the list get it, so a dumped label finds its base again.
    Ref<engine::Mesh> box(const QString& name, double x, Rgb color = 0x3366CC, double alpha = 1) {
        auto made = make<engine::Mesh>(make<engine::CubeGeometry>(engine::CubeShape{20, 20, 20}),
                                       make<engine::ColorMaterial>(color, alpha));
        made->setName(name);
        made->setX(x);
        made->extra.set("uid", name.toLower());
        view->scene()->addChild(made);
        animables.emplace_back(name.toLower(), makeAnimable(name.toLower(), made));
        return made;
    }

    // Renders first, so that the projection uses the current camera and size, then turns view
    // pixels into stage coordinates for taps and drags.
    QPointF onScreen(const engine::Vector3& scenePoint) {
        view->render();
        const auto point = view->project(scenePoint);
        return view->localToGlobal({point.x, point.y});
    }

    // The view is initialised before the controller that takes it, and both exist before the
    // constructor's body sets up the context.
    Ref<engine::View> view = make<engine::View>();
    Ref<engine::SharedContext> context;
    std::vector<std::pair<QString, Ref<AnimableObject>>> animables;
    Ref<LabelController> controller = make<LabelController>(view);
    QStringList posted;
};

TEST_F(Labels, ALabelKeepsItsColourValueAndItsSizeOnAScaledBase) {
    const auto base = box("Nucleus", 0);
    const auto label = controller->createLabel("a", base, "Nucleus", 40, {0, 10, 0}, std::nullopt, "GEOSTATIC");
    // The label keeps the colour without an alpha byte, while its sprite gets the same colour made
    // fully opaque, 0xFFFF0000.
    label->setColor(0x00FF0000);
    EXPECT_EQ(label->color(), 0x00FF0000u);
    EXPECT_EQ(label->textSprite()->multiplyColor(), 0xFFFF0000u);
    // The marker's scale follows the text size, so a size of 2 gives a marker scaled by 2.
    label->setTextSize(2);
    EXPECT_EQ(label->marker()->scale(), engine::Vector3(2));

    label->setTextSize(40);
    const engine::Vector2 before = label->textSprite()->size();
    // A base ten times larger moves the anchor from y 10 to y 100, but the marker's scene scale
    // stays 40: the label has to cancel its base's scale.
    base->setScale(10);
    EXPECT_EQ(label->textSprite()->size(), before);
    EXPECT_THAT(engine::Vector3(label->marker()->sceneTransform()[0]), IsAt(40, 0, 0)) << "the marker keeps its size";
    EXPECT_THAT(label->marker()->scenePosition(), IsAt(0, 100, 0)) << "and its place on the anchor";
}

TEST_F(Labels, TheBaseGivesTheUidAndTheFirstMeshAtOrAboveIt) {
    const auto group = make<engine::Node>();
    view->scene()->addChild(group);
    const auto label = make<GeostaticLabel3D>("x", 40);
    // Without a base the uid is an empty text; with a base that has no uid it is null. Callers can
    // tell the two apart.
    EXPECT_EQ(label->base_uid(), Value(""));
    label->setBase(group);
    EXPECT_TRUE(label->base_uid().isNull());
    EXPECT_EQ(label->marker()->linkedMesh(), nullptr) << "no mesh at or above a plain container";

    const auto mesh = box("Shell", 0);
    const auto inner = make<engine::Node>();
    mesh->addChild(inner);
    // The base itself is a plain node, so the search goes up to the mesh that holds it.
    label->setBase(inner);
    EXPECT_EQ(label->marker()->linkedMesh(), mesh);
    EXPECT_TRUE(label->marker()->extra.get("labelOrigin").toBool());
}

TEST_F(Labels, TheLeaderLineEndsAtTheEdgeOfTheTextThatFacesTheAnchor) {
    const auto base = box("Nucleus", 0);
    const auto label =
        as<LeaderLabel3D>(controller->createLabel("a", base, "Nucleus", 10, {}, std::nullopt, "GEOSTATIC"));
    // The anchor is the label's own origin, and the line's end is given in the label's
    // coordinates.
    label->setTextPosition({30, 0, 0});
    const double halfWidth = label->textSprite()->size().x / 2;
    EXPECT_THAT(label->lineEnd(), IsAt(30 - halfWidth, 0, 0, 1e-6)) << "text to the right: its left edge";
    label->setTextPosition({-30, 0, 0});
    EXPECT_THAT(label->lineEnd(), IsAt(-30 + halfWidth, 0, 0, 1e-6));
    label->setTextPosition({0, 30, 0});
    const double halfHeight = label->textSprite()->size().y / 2;
    // With the text centred above the anchor neither side faces it, and the right edge is chosen.
    EXPECT_THAT(label->lineEnd(), IsAt(halfWidth, 30 - halfHeight, 0, 1e-6))
        << "straight above: its right edge, at its foot, so that the line keeps off the letters";

    label->hide();
    label->setTextPosition({40, 0, 0});
    EXPECT_THAT(label->lineEnd(), IsAt(40, 0, 0)) << "hidden, the end is the text position until the next aiming";
    label->show();
    // Moving the base by one unit is enough to trigger a new aim; the end is relative to the
    // label, so the move itself does not appear in it.
    base->setX(1);
    EXPECT_THAT(label->lineEnd(), IsAt(40 - halfWidth, 0, 0, 1e-6)) << "aimed again when its base moves";
    EXPECT_EQ(label->lineSet()->lines().front().startColor, 0x6E1D1Du);

    // Shown, the labels follow the camera: seen from +x, the text stands in front of its anchor, which is among its
    // letters, and the line ends at the foot of the edge that is now on the right.
    base->setX(0);
    label->setTextPosition({30, 0, 0});
    controller->showLabels();
    // From here the scene's +z lies to the right on screen, so the text's right edge is at z =
    // +halfWidth. The text's x of 30 is now depth, which puts it right in front of the anchor.
    view->camera()->setPosition({100, 0, 0});
    view->camera()->setRotation({0, -90, 0});
    EXPECT_THAT(label->lineEnd(), IsAt(30, -halfHeight, halfWidth, 1e-6));
    controller->hideLabels();
    // The values stay those of the last aim, made while the labels were shown; a hidden label
    // costs nothing when the camera moves.
    view->camera()->setPosition({0, 0, -100});
    EXPECT_THAT(label->lineEnd(), IsAt(30, -halfHeight, halfWidth, 1e-6)) << "hidden, they leave the camera alone";

    const auto hover = controller->createLabel("b", base, "Hover", 10, {}, std::nullopt, "HOVER");
    // A hover label keeps its sprite inside a container of its own, unlike a leader label's plain
    // child, so its parent is checked here.
    EXPECT_EQ(hover->textSprite()->parent(), as<HoverLabel3D>(hover)->container().get());
    EXPECT_EQ(hover->textSprite()->name(), "HOVER");
    hover->setOpened(false);
    EXPECT_FALSE(as<LeaderLabel3D>(hover)->lineSet()->visible());
}

TEST_F(Labels, ALineLongerThanTheViewIsCutWhereTheViewEndsAndTheLeaderLineKeepsOffIt) {
    const auto base = box("Nucleus", 0);
    const QString line = "The nucleus holds the protons and the neutrons; the electrons fill the shells";
    controller->showLabels();
    // The view's area of 400 × 400 with half a pixel of margin on each side for rounding.
    const QRectF seen(-0.5, -0.5, 401, 401);
    const auto onView = [this](const engine::Vector3& scenePoint) {
        const engine::Vector3 point = view->project(scenePoint);
        return QPointF(point.x, point.y);
    };
    // The view is some 115 units wide where the text stands, the line four times that.
    for (const double across : {0.0, 40.0, -40.0}) {
        SCOPED_TRACE(across);
        const auto label =
            as<LeaderLabel3D>(controller->createLabel({}, base, line, 10, {0, -10, -10}, std::nullopt, "GEOSTATIC"));
        label->setTextPosition({across, 30, 0});
        view->render();
        const auto& text = *label->textSprite();
        const QString shown = text.shownText();
        EXPECT_TRUE(shown.startsWith("The nucleus")) << "its beginning stays in sight: " << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(display::Ellipsis) || shown.endsWith("...")) << shown.toStdString();
        const QPointF left = onView(text.edgePoint(engine::TextSprite3D::Side::Left));
        const QPointF right = onView(text.edgePoint(engine::TextSprite3D::Side::Right));
        EXPECT_GE(left.x(), -0.5);
        // Together with the next check this puts the cut end between 360 and 400.5 pixels: close
        // to the view's edge, but not past it.
        EXPECT_LE(right.x(), 400.5);
        EXPECT_GT(right.x(), 400 - 40) << "cut where the view ends, not before";

        // The line ends on the edge that faces the anchor, below the letters: every point of it lies outside them.
        const QPointF anchor = onView(label->scenePosition());
        const QPointF end = onView(engine::transformPoint(label->sceneTransform(), label->lineEnd()));
        EXPECT_TRUE(seen.contains(end)) << end.x() << ", " << end.y();
        // The end must lie on one of the two side edges, within half a pixel, wherever the text
        // was cut.
        EXPECT_TRUE(std::abs(end.x() - left.x()) < 0.5 || std::abs(end.x() - right.x()) < 0.5);
        const double top = onView(text.scenePosition() + engine::Vector3(0, text.size().y / 2, 0)).y();
        const double foot = onView(text.scenePosition() - engine::Vector3(0, text.size().y / 2, 0)).y();
        // Samples twenty points from the anchor towards the end. None may lie inside the text's
        // rectangle, which is drawn in by half a pixel so that touching an edge is allowed.
        for (double step = 0; step < 1; step += 0.05) {
            const QPointF point = anchor + (end - anchor) * step;
            EXPECT_FALSE(point.y() > top + 0.5 && point.y() < foot - 0.5 && point.x() > left.x() + 0.5 &&
                         point.x() < right.x() - 0.5)
                << "through the letters at " << step;
        }
        controller->removeLabel(label);
    }

    // A panel over the view's right side at the text's height ends it where it begins; a panel below it does not.
    const auto covered = controller->createLabel({}, base, line, 10, {0, -10, -10}, std::nullopt, "GEOSTATIC");
    covered->setTextPosition({0, 30, 0});
    const auto rightEnd = [&] {
        return onView(covered->textSprite()->edgePoint(engine::TextSprite3D::Side::Right)).x();
    };
    // The panel spans the whole height from x 340, so the text has to end there instead of at 400.
    controller->setCovered(QRectF(340, 0, 50, 400));
    EXPECT_LE(rightEnd(), 340.5);
    EXPECT_GT(rightEnd(), 300);
    // This panel starts at y 300, below the text, which stands in the upper half, so the text may
    // run on past 360 again.
    controller->setCovered(QRectF(340, 300, 50, 100));
    EXPECT_GT(rightEnd(), 360);
    controller->setCovered(std::nullopt);
    controller->removeLabel(covered);

    // Seen from far enough, the same line is drawn whole: the labels follow the camera.
    const auto label = controller->createLabel({}, base, line, 10, {0, -10, -10}, std::nullopt, "GEOSTATIC");
    label->setTextPosition({0, 30, 0});
    // Twenty times as far away the view is some 2300 units wide, while the line takes about 460,
    // so nothing has to be cut.
    view->camera()->setZ(-2000);
    EXPECT_EQ(label->textSprite()->shownText(), line);
}

TEST_F(Labels, TheLeaderLineOfALabelOfAnyNumberOfLinesKeepsOffItsLetters) {
    const auto base = box("Nucleus", 0);
    controller->showLabels();
    const auto onView = [this](const engine::Vector3& scenePoint) {
        const engine::Vector3 point = view->project(scenePoint);
        return QPointF(point.x, point.y);
    };
    QStringList lines;
    const auto labelAt = [&](double x, double y) {
        const auto label = as<LeaderLabel3D>(
            controller->createLabel({}, base, lines.join('\n'), 4, {0, 0, -10}, std::nullopt, "GEOSTATIC"));
        label->setTextPosition({x, y, 0});
        view->render();
        return label;
    };
    // Goes two lines past the most a sprite shows, so texts that get cut in height are covered as
    // well.
    for (int count = 1; count <= engine::TextSprite3D::MostLines + 2; ++count) {
        // The run of one to three x's gives the lines different lengths, so the widest line is not
        // simply the last one.
        lines << QString("Shell %1 holds %2 electrons").arg(count).arg(QString(count % 3 + 1, 'x'));
        // Texts to the right, left, above and below the anchor, some only slightly off its height,
        // where a line could most easily cross the letters.
        for (const auto& [x, y] :
             {std::pair{30., 0.}, {30., 8.}, {30., -8.}, {-30., 4.}, {0., 30.}, {5., -30.}, {-40., 20.}, {40., -25.}}) {
            SCOPED_TRACE(QString("%1 lines, the text at %2, %3").arg(count).arg(x).arg(y).toStdString());
            const auto label = labelAt(x, y);
            const auto& text = *label->textSprite();
            const double left = onView(text.edgePoint(engine::TextSprite3D::Side::Left)).x();
            const double right = onView(text.edgePoint(engine::TextSprite3D::Side::Right)).x();
            const double top = onView(text.scenePosition() + engine::Vector3(0, text.size().y / 2, 0)).y();
            const double foot = onView(text.scenePosition() - engine::Vector3(0, text.size().y / 2, 0)).y();
            const QPointF anchor = onView(label->scenePosition());
            const QPointF end = onView(engine::transformPoint(label->sceneTransform(), label->lineEnd()));
            // Fifty-one samples, this time including the end point itself, which may touch the
            // text's edge but not lie inside it.
            for (double step = 0; step <= 1; step += 0.02) {
                const QPointF point = anchor + (end - anchor) * step;
                EXPECT_FALSE(point.y() > top + 0.5 && point.y() < foot - 0.5 && point.x() > left + 0.5 &&
                             point.x() < right - 0.5)
                    << "through the letters at " << step << ": " << point.x() << ", " << point.y();
            }
            controller->removeLabel(label);
        }
        // A text that stands over its anchor has the anchor among its lines: no height of its edge keeps a line off
        // the letters, and the line ends at the foot of the edge that faces the anchor.
        for (const auto& [x, y] : {std::pair{0., 0.}, {3., 1.}, {-3., -1.}}) {
            SCOPED_TRACE(QString("%1 lines over the anchor, at %2, %3").arg(count).arg(x).arg(y).toStdString());
            const auto label = labelAt(x, y);
            const auto& text = *label->textSprite();
            // A text centred to the right of the anchor is reached at its left edge; at x 0 and to
            // the left it is the right edge, the same choice as for a text straight above.
            const auto side = x > 0 ? engine::TextSprite3D::Side::Left : engine::TextSprite3D::Side::Right;
            const QPointF edge = onView(text.edgePoint(side));
            const double foot = onView(text.scenePosition() - engine::Vector3(0, text.size().y / 2, 0)).y();
            const QPointF end = onView(engine::transformPoint(label->sceneTransform(), label->lineEnd()));
            EXPECT_NEAR(end.x(), edge.x(), 0.5);
            EXPECT_NEAR(end.y(), foot, 0.5);
            controller->removeLabel(label);
        }
    }
}

TEST_F(Labels, ALabelTooLongToShowIsDrawnCutAndTheViewStaysDrawn) {
    const auto base = box("Nucleus", 0);
    // Made while the camera stood far off, so its letters are large in the scene; and closed, as the labels of a
    // lesson are until they are asked for, so that only the model is to be seen.
    const auto label = controller->createLabel("a", base, "Nucleus", 1000, {0, 10, 0}, std::nullopt, "GEOSTATIC");
    label->setTextPosition({0, 30, 0});
    label->setOpened(false);
    controller->showLabels();
    const auto picture = [&] {
        // As a lesson's view does for its model: the lens takes its depth from the model's bounds.
        fitLensDepth(*view->camera()->lens(), base->sceneBounds());
        advanceFrames();
        return capture();
    };
    // Takes the centre pixel with the box hidden and again with it shown. Unless the two colours
    // differ, the later comparison could not tell a drawn view from a blank one, so the test stops
    // there.
    base->setVisible(false);
    const Rgb blank = test::colorOf(picture(), 200, 200);
    base->setVisible(true);
    const Rgb boxColour = test::colorOf(picture(), 200, 200);
    ASSERT_NE(boxColour, blank) << "the box stands out of the blank view";

    const QString text(8192, 'w');
    // The label is still closed, so what this puts at risk is the bounds and the lens depth, not
    // the letters on screen.
    label->setText(text);
    EXPECT_EQ(test::colorOf(picture(), 200, 200), boxColour) << "the box is still drawn: the view is not left blank";
    EXPECT_EQ(label->text(), text) << "the text stays whole";
    // The label hangs on the base, yet the base's bounds must stay the box's 20 units; otherwise
    // the huge text would stretch the lens depth taken from them.
    const engine::Box own = base->sceneBounds();
    EXPECT_THAT(own.max - own.min, IsAt(20, 20, 20, 1e-9))
        << "the base's bounds, which camera and lens follow, are its own";
    const QString shown = label->textSprite()->shownText();
    // The 3 leaves room for an ellipsis written as three dots.
    EXPECT_LE(shown.size(), engine::TextSprite3D::MostLineCharacters + 3);
    EXPECT_TRUE(shown.endsWith(display::Ellipsis) || shown.endsWith("...")) << shown.toStdString();
}

TEST_F(Labels, LabelsOfOneTextShareOneSetOfGlyphs) {
    const auto base = box("Nucleus", 0);
    // Longer than a shown line may be, so the shared glyphs are those of the cut text.
    const QString text(4096, 'w');
    std::vector<Ref<Label3DBase>> made;
    for (int number = 0; number < 50; ++number)
        made.push_back(controller->createLabel("l" + QString::number(number), base, text, 10, {0, 10, 0}, std::nullopt,
                                               "GEOSTATIC"));
    const engine::Matrix4 camera = view->camera()->sceneTransform();
    const auto first = made.front()->textSprite()->face(camera);
    ASSERT_TRUE(first && first->first.indices);
    // A letter is a quad of two triangles, hence six indices each. The bound shows that the 4096
    // letters were cut before the geometry was built.
    EXPECT_LE(first->first.indices->size(), 6u * (engine::TextSprite3D::MostLineCharacters + 3));
    // Compares the buffers by address: equal contents in separate buffers would fail, since fifty
    // copies are what sharing is meant to avoid.
    for (const auto& label : made)
        EXPECT_EQ(label->textSprite()->face(camera)->first.indices.get(), first->first.indices.get());
}

TEST_F(Labels, TheGlyphAtlasStaysWithTheLabelsThatUseItWhenItIsDisposed) {
    const auto base = box("Nucleus", 0);
    const auto first = controller->createLabel("a", base, "Nucleus", 40, {}, {}, "GEOSTATIC");
    // Drops the shared atlas while a label still uses it. The label holds its own reference to the
    // font, so the pixels live on, and the next label causes a new atlas to be made.
    LabelTextAtlas::dispose();
    EXPECT_FALSE(LabelTextAtlas::exists());
    EXPECT_TRUE(first->textSprite()->font()->texture()->sharedPixels()) << "its text is still drawn";
    const auto second = controller->createLabel("b", base, "Nucleus", 40, {}, {}, "GEOSTATIC");
    EXPECT_NE(second->textSprite()->font(), first->textSprite()->font()) << "made again";
    EXPECT_GT(second->textSprite()->size().x, 0) << "from the glyphs shipped with the program";
}

TEST_F(Labels, NewLabelsTakeTheBaseColourThenTheMaterialsThenAGrey) {
    const auto plain = box("Plain", 0, 0x123456);
    // With no "basecolor" extra, the colour comes from the mesh's material.
    EXPECT_EQ(controller->createLabel({}, plain, "p", 40, {}, {}, "GEOSTATIC")->color(), 0x123456u);
    // Once the extra is set it goes before the material, whose colour is still 0x123456.
    plain->extra.set("basecolor", 0x00AA00);
    EXPECT_EQ(controller->createLabel({}, plain, "p", 40, {}, {}, "GEOSTATIC")->color(), 0x00AA00u);
    const auto container = make<engine::Node>();
    view->scene()->addChild(container);
    // A plain node has neither an extra nor a material to take a colour from, so the fixed grey is
    // used.
    const auto grey = controller->createLabel({}, container, "c", 40, {}, {}, "HOVER");
    EXPECT_EQ(grey->color(), 0xEEEEEEu);
    EXPECT_FALSE(grey->id().isEmpty()) << "an empty id gets a new one";
    // Counts the labels on `plain` alone; the one on the container belongs to another base.
    EXPECT_EQ(controller->getObjectLabels(plain).size(), 2u);
}

TEST_F(Labels, ADumpComesBackWithItsOpenedStatesAndDropsUnknownBases) {
    const auto nucleus = box("Nucleus", 0);
    const auto a =
        controller->createLabel("a", nucleus, "Nucleus", 30, {1, 2, 3}, engine::Vector3(0, 0, -1), "GEOSTATIC");
    a->setTextPosition({0, 20, 0});
    a->setColor(0xFF0000);
    // Closing "b" makes the two labels differ, so the dump has to carry an opened state for each
    // of them.
    controller->createLabel("b", nucleus, "Other", 30, {}, {}, "HOVER")->setOpened(false);
    controller->showLabels();
    Value dump = controller->dumpLabelsData();
    // Copies a valid list under a uid that `animables` does not have, so the uid is the sole
    // reason to drop it.
    dump.set("ghost", dump["nucleus"]);

    const auto reader = make<LabelController>(view);
    reader->loadLabels(dump, animables);
    ASSERT_EQ(reader->labels().size(), 2u);
    const auto back = reader->getLabelById("a");
    EXPECT_EQ(back->text(), "Nucleus");
    EXPECT_EQ(back->color(), 0xFF0000u);
    EXPECT_DOUBLE_EQ(back->textSize(), 30);
    EXPECT_THAT(back->position(), IsAt(1, 2, 3));
    EXPECT_THAT(back->textPosition(), IsAt(0, 20, 0));
    EXPECT_THAT(*back->normal(), IsAt(0, 0, -1));
    EXPECT_TRUE(back->isOpened());
    EXPECT_FALSE(reader->getLabelById("b")->isOpened());
    EXPECT_TRUE(reader->isVisible()) << "the dump said its labels were shown";
    // Loading sets many properties of the labels, but none of that may count as the user's change.
    EXPECT_FALSE(reader->hasChanges());
    EXPECT_FALSE(reader->dumpLabelsData().contains("ghost")) << "a list under an unknown uid is dropped";

    // A visibility that names only some labels closes the others; one that hides them leaves edit mode.
    auto visibility = make<ValueDictionary>();
    // Names "b" alone. Although "b" was dumped closed and "a" opened, the map decides for both:
    // "a" closes because it is not named.
    visibility->entries = {{"b", true}};
    dump.set("labelsVisibility", visibility);
    dump.set("showingLabels", false);
    // Edit mode is entered before loading, so leaving it must be the work of the dump that hides
    // the labels.
    reader->enableEditMode();
    reader->loadLabels(dump, animables);
    EXPECT_FALSE(reader->getLabelById("a")->isOpened());
    EXPECT_TRUE(reader->getLabelById("b")->isOpened());
    EXPECT_FALSE(reader->isEditMode());
    EXPECT_FALSE(reader->isVisible());
}

TEST_F(Labels, ARecordWithoutASizeIsDrawnFortyPixelsTallWhereItsAnchorIsWithTheCameraThatTheViewShows) {
    const auto near = box("Near", -20);
    const auto far = box("Far", 20);
    // Another depth and a base scaled by 4, so that a size worked out once for the whole view, or
    // without the base's scale, would fail here.
    far->setZ(300);
    far->setScale(4);
    const auto record = [](const QString& id, double size, engine::Vector3 origin) {
        auto made = make<LabelData>();
        made->id = id;
        made->text = "Nucleus";
        made->type = "GEOSTATIC";
        made->size = size;
        made->origin = origin;
        return Value(Ref<Object>(made));
    };
    // Builds the typed list that a label list has in a stored file, with the element's class name
    // beside the items.
    const auto listOf = [](std::vector<Value> items) {
        auto list = make<ValueList>();
        list->type = ValueList::Type::ObjectVector;
        list->elementAlias = "LabelData";
        list->items = std::move(items);
        return Value(list);
    };
    // NaN, 0 and −5 are three ways for a record to have no usable size. "kept" has 30, a real one,
    // which must survive unchanged.
    const auto dumpOf = [&](bool shown) {
        return Value::map({{"near", listOf({record("unset", NaN, {0, 0, -10}), record("zero", 0, {0, 10, 0}),
                                            record("negative", -5, {}), record("kept", 30, {})})},
                           {"far", listOf({record("far", NaN, {0, 0, -10})})},
                           {"showingLabels", shown}});
    };
    // Measures a scene height at the anchor's depth by projecting half of it above and half below.
    // View y grows downwards, so the lower point comes first in the subtraction.
    const auto tallOnScreen = [&](const Label3DBase& label, double size) {
        view->render();
        const engine::Vector3 anchor = label.scenePosition();
        return view->project(anchor - engine::Vector3(0, size / 2, 0)).y -
               view->project(anchor + engine::Vector3(0, size / 2, 0)).y;
    };
    const auto stored = [&](const Value& written, const QString& uid, const QString& id) {
        const auto records = objectsFrom<LabelData>(written[uid]);
        for (const auto& record : records.value_or(std::vector<Ref<LabelData>>{}))
            if (record->id == id)
                return record->size;
        // NaN equals nothing, so a record that is not found makes the comparison in the caller
        // fail.
        return NaN;
    };
    const char* unsized[] = {"unset", "zero", "negative", "far"};
    // Shown as the lesson opens, then the lesson's saved camera comes, and then a fit moves it again, and the view
    // changes its size: the teacher sees each of them 40 pixels tall, and a save writes the size of that moment.
    controller->loadLabels(dumpOf(true), animables);
    ASSERT_EQ(controller->labels().size(), 5u);
    const auto kept = controller->getLabelById("kept");
    // The first entry is the camera as it was at loading, the next two move it near and far, and
    // the last changes just the view's height, which alters the pixels per unit as well.
    for (const auto& [x, z, height] :
         {std::tuple{0., -100., 400.}, {30., -40., 400.}, {-10., -700., 400.}, {-10., -700., 250.}}) {
        view->camera()->setPosition({x, 0, z});
        view->setSize(400, height);
        for (const char* id : unsized) {
            const auto label = controller->getLabelById(id);
            EXPECT_NEAR(tallOnScreen(*label, label->textSize()), 40, 0.5) << id << " with the camera at z " << z;
            // The dump is taken anew for every label, and the size in it must be the one in use at
            // this camera position.
            EXPECT_DOUBLE_EQ(stored(controller->dumpLabelsData(), label->base_uid().toString(), id), label->textSize())
                << id;
        }
        EXPECT_DOUBLE_EQ(kept->textSize(), 30) << "a stored size is the file's";
        EXPECT_DOUBLE_EQ(stored(controller->dumpLabelsData(), "near", "kept"), 30);
    }

    // Hidden, they are sized when they show, and a save writes what they would be shown at.
    controller->loadLabels(dumpOf(false), animables);
    // The camera moves while the labels are hidden, so a size taken at loading would be out of
    // date in the dump that follows.
    view->camera()->setPosition({0, 0, -300});
    const Value written = controller->dumpLabelsData();
    for (const char* id : unsized) {
        const auto label = controller->getLabelById(id);
        EXPECT_NEAR(tallOnScreen(*label, stored(written, label->base_uid().toString(), id)), 40, 0.5) << id;
    }
    controller->showLabels();
    for (const char* id : unsized)
        EXPECT_NEAR(tallOnScreen(*controller->getLabelById(id), controller->getLabelById(id)->textSize()), 40, 0.5)
            << id;
    // Given a size of its own, as the editor's size buttons give it, a label keeps it wherever the camera goes.
    const auto resized = controller->getLabelById("unset");
    // Twice the size is about 80 pixels here. Setting a size by hand ends the following of the
    // view for this label alone.
    resized->setTextSize(resized->textSize() * 2);
    const double own = resized->textSize();
    view->camera()->setPosition({0, 0, -500});
    EXPECT_DOUBLE_EQ(resized->textSize(), own);
    EXPECT_DOUBLE_EQ(stored(controller->dumpLabelsData(), "near", "unset"), own);
    EXPECT_NEAR(tallOnScreen(*controller->getLabelById("zero"), controller->getLabelById("zero")->textSize()), 40, 0.5)
        << "the others follow the view still";
    // Read again from what was written, they keep that size, wherever the camera goes.
    controller->loadLabels(written, animables);
    view->camera()->setPosition({0, 0, -100});
    for (const char* id : unsized) {
        const auto label = controller->getLabelById(id);
        EXPECT_DOUBLE_EQ(label->textSize(), stored(written, label->base_uid().toString(), id)) << id;
    }
}

TEST_F(Labels, ADumpThatMakesTooManyLabelsOfRecordsUsedAgainMakesNone) {
    const auto listOf = [](std::vector<Ref<LabelData>> records) {
        auto list = make<ValueList>();
        list->type = ValueList::Type::ObjectVector;
        list->elementAlias = "LabelData";
        list->items.assign(records.begin(), records.end());
        return Value(list);
    };
    const auto record = [](int number) {
        auto made = make<LabelData>();
        made->id = "l" + QString::number(number);
        made->text = "Shared";
        made->type = "GEOSTATIC";
        return made;
    };
    std::vector<Ref<LabelData>> records;
    // Sixty bases with one list of 200 records ask for 12,000 labels from 200 objects, so counting
    // distinct records would miss how many labels are to be made.
    for (int number = 0; number < 200; ++number)
        records.push_back(record(number));
    for (int base = 0; base < 60; ++base)
        box("B" + QString::number(base), base);

    // Each use of a record is a label of its own: one list under 60 bases, one record 10,002 times in one list.
    const Value sharedList = Value::map();
    for (int base = 0; base < 60; ++base)
        sharedList.set("b" + QString::number(base), listOf(records));
    // Here a single record asks for 10,002 labels, all under one base.
    const Value sharedRecord = Value::map({{"b0", listOf(std::vector(10'002, records[0]))}});
    for (const auto& dump : {sharedList, sharedRecord}) {
        const auto reader = make<LabelController>(view);
        reader->loadLabels(dump, animables);
        // The dump is refused as a whole; no part of it is loaded up to the limit.
        EXPECT_TRUE(reader->labels().empty());
    }

    const auto reader = make<LabelController>(view);
    // Two records used six times in all, once twice within the same list: repeated use is allowed
    // as long as the total stays small.
    const Value few = Value::map({{"b0", listOf({records[0], records[1]})},
                                  {"b1", listOf({records[0], records[1]})},
                                  {"b2", listOf({records[0], records[0]})}});
    reader->loadLabels(few, animables);
    EXPECT_EQ(reader->labels().size(), 6u) << "a few uses are each made";
}

TEST_F(Labels, RemovingAnEntryOfTheControllersOwnListRemovesThatLabel) {
    const auto nucleus = box("Nucleus", 0);
    for (const char* id : {"a", "b", "c"})
        controller->createLabel(id, nucleus, id, 30, {}, {}, "GEOSTATIC");
    // The argument comes straight from the list that the call shortens, so the removal must not
    // depend on that entry after it is erased. Losing "b" instead of "a" would be the sign of it.
    controller->removeLabel(controller->labels().front());
    ASSERT_EQ(controller->labels().size(), 2u);
    EXPECT_EQ(controller->labels()[0]->id(), "b");
    EXPECT_FALSE(controller->getLabelById("a"));

    controller->setSelectedLabel(controller->getLabelById("c"));
    // The same with the selection: removing the label also clears `selectedLabel`, which is where
    // the argument came from.
    controller->removeLabel(controller->selectedLabel());
    EXPECT_EQ(controller->selectedLabel(), nullptr);
    ASSERT_EQ(controller->labels().size(), 1u);
    EXPECT_EQ(controller->labels()[0]->id(), "b");
}

TEST_F(Labels, MarkerTapsToggleAndCountAsChangesOnlyInEditMode) {
    const auto label = controller->createLabel("a", box("Nucleus", 0), "Nucleus", 40, {0, 0, -10}, {}, "GEOSTATIC");
    label->setTextPosition({0, 40, 0});
    // The stored and the current state both start as opened, so a later difference comes from a
    // tap.
    label->defaultOpened = true;
    label->setOpened(true);
    controller->showLabels();
    GestureHandler::init(nativeStage(), &stage());
    // The camera does not move during this test, so the marker's place on screen can be worked out
    // once and reused.
    const QPointF marker = onScreen(label->marker()->scenePosition());

    tap(marker);
    EXPECT_FALSE(label->isOpened());
    EXPECT_FALSE(controller->hasChanges());
    // Nothing is tapped here. The tap before had closed the label while its stored state is
    // opened, and entering edit mode is what makes that difference count.
    controller->enableEditMode();
    EXPECT_TRUE(controller->hasChanges()) << "its opened state differs from the stored one";
    controller->resetChangeState();
    // This tap brings the label back to its stored state, yet it counts as a change because it was
    // made in edit mode.
    tap(marker);
    EXPECT_TRUE(label->isOpened());
    EXPECT_TRUE(controller->hasChanges());

    tap(onScreen(label->textSprite()->scenePosition()));
    EXPECT_EQ(controller->selectedLabel(), label);
    EXPECT_TRUE(label->textSprite()->showsBounds());
    // A point clear of both the box and the text, which takes the selection away.
    tap(onScreen({40, -40, 0}));
    EXPECT_EQ(controller->selectedLabel(), nullptr);

    const auto hover = controller->createLabel("h", label->base(), "Hover", 40, {0, 0, -10}, {}, "HOVER");
    hover->setTextPosition({0, -40, 0});
    // Something is selected first, so the tap on the hover label's text is seen to clear the
    // selection and not merely to leave it empty.
    controller->setSelectedLabel(label);
    tap(onScreen(hover->textSprite()->scenePosition()));
    EXPECT_EQ(controller->selectedLabel(), nullptr) << "the text of a hover label selects nothing";
}

TEST_F(Labels, ADragInEditModeMakesALabelFortyPixelsTallNamedInTheLessonsWords) {
    Locale::loadLocaleData(
        R"(<data><locales><locale lang="en"><word key="nucleus_word">Nucleus</word></locale></locales></data>)",
        "SCENEANIMATION");
    const auto nucleus = box("Nucleus", 0);
    // The "wordkey" extra points to the entry loaded above, from which the new label's text is
    // taken.
    nucleus->extra.set("wordkey", "nucleus_word");
    bool locked = false;
    controller->setCameraLockCallback({Owner::none(), [&](bool lock) { locked = lock; }});
    controller->showLabels();
    GestureHandler::init(nativeStage(), &stage());

    drag(onScreen({0, 0, 0}), onScreen({40, 40, 0}));
    EXPECT_TRUE(controller->labels().empty()) << "outside edit mode the drag goes to the camera";

    controller->enableEditMode();
    // The box is 20 deep around z 0, so this is the middle of the face turned to the camera, where
    // the drag's ray meets it.
    const QPointF start = onScreen({0, 0, -10});
    drag(start, start + QPointF(60, -40));
    ASSERT_EQ(controller->labels().size(), 1u);
    const auto label = controller->labels().front();
    EXPECT_EQ(label->text(), "Nucleus");
    EXPECT_EQ(label->base(), nucleus);
    // Whatever the controller asked for during the drag, the camera must be released once it ends.
    EXPECT_FALSE(locked);
    EXPECT_TRUE(controller->hasChanges());
    EXPECT_THAT(posted, ElementsAre("LBLEVT___ON_LABEL_CREATED"));

    // 40 pixels tall at the anchor's depth, and the text followed the finger there.
    view->render();
    // The label's position is the anchor that the drag started on; the height is projected at that
    // depth because perspective would give another result elsewhere.
    const engine::Vector3 anchor = label->scenePosition();
    const double top = view->project(anchor + engine::Vector3(0, label->textSize() / 2, 0)).y;
    const double bottom = view->project(anchor - engine::Vector3(0, label->textSize() / 2, 0)).y;
    EXPECT_NEAR(bottom - top, 40, 0.5);
    const engine::Vector3 text = view->project(label->textSprite()->scenePosition());
    // The drag went 60 right and 40 up, and the text must follow within 2 pixels although it is
    // placed in scene units.
    EXPECT_NEAR(text.x, view->globalToLocal(start).x() + 60, 2);
    EXPECT_NEAR(text.y, view->globalToLocal(start).y() - 40, 2);

    // Dragging the text moves it from where the drag is recognised, without a jump.
    posted.clear();
    // Grips the text 5 pixels off its centre. If the text jumped to the finger, its centre would
    // shift by that offset.
    const QPointF grip = onScreen(label->textSprite()->scenePosition()) + QPointF(5, 0);
    drag(grip, grip + QPointF(0, 60));
    EXPECT_EQ(controller->labels().size(), 1u);
    const double moved = view->project(label->textSprite()->scenePosition()).y - text.y;
    // The way covered before the drag is recognised is lost, so the text moves less than the
    // finger's 60 pixels, but by more than half of them.
    EXPECT_GT(moved, 30) << "less only the slop";
    EXPECT_LE(moved, 60.5);
    EXPECT_THAT(posted, ElementsAre("LBLEVT___ON_LABEL_DRAG"));
}

TEST_F(Labels, DragsOnFadedNamelessOrUnselectedMeshesMakeNoLabel) {
    // Three reasons to refuse a mesh: an alpha of 0.4, the name "null" and the material for
    // unselected elements. They stand side by side, so each is tried alone.
    const auto faded = box("Faded", 0, 0x3366CC, 0.4);
    const auto nameless = box("null", 25);
    const auto unselected = box("Unselected", -25);
    unselected->setMaterial(ElementAssets::unselectedMaterial());
    view->render();
    for (const auto& mesh : {faded, nameless, unselected}) {
        // Aims at the front face, 10 units nearer to the camera than the mesh's centre.
        const auto point = view->project(mesh->scenePosition() - engine::Vector3(0, 0, 10));
        EXPECT_FALSE(controller->dragTarget({point.x, point.y})) << mesh->name().toStdString();
    }
    const auto solid = box("Solid", 0);
    // Puts the solid box behind the faded one on the same line of sight, so the ray has to pass
    // the first hit and go on to the next.
    solid->setZ(40);
    view->render();
    const auto point = view->project(faded->scenePosition() - engine::Vector3(0, 0, 10));
    const auto hit = controller->dragTarget({point.x, point.y});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->entity, solid) << "the faded one lets the ray through";
}

TEST_F(Labels, DeselectingALabelWhoseTextWasEmptiedRemovesIt) {
    const auto label = controller->createLabel("a", box("Nucleus", 0), "Nucleus", 40, {}, {}, "GEOSTATIC");
    controller->setSelectedLabel(label);
    // Emptying the text alone keeps the label, since the user may still be typing; the removal
    // comes with the deselection.
    label->setText("");
    controller->setSelectedLabel(nullptr);
    EXPECT_TRUE(controller->labels().empty());
    EXPECT_EQ(controller->getLabelById("a"), nullptr);
    EXPECT_THAT(posted, ElementsAre("LBLEVT___ON_LABEL_REMOVED"));
    EXPECT_TRUE(controller->hasChanges());
}

TEST_F(Labels, DuringASlideShowSelectionsAreKeptButNotShownUntilItEnds) {
    const auto base = box("Nucleus", 0);
    const auto label = controller->createLabel("a", base, "Nucleus", 40, {}, {}, "GEOSTATIC");
    controller->attachEditorUI(stage().addChild(make<display::Sprite>()));
    // Selections made from here until the end of the show are remembered by the controller but
    // neither marked on the label nor shown in the panel.
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_SLIDE_SHOW_START);
    controller->setSelectedLabel(label);
    EXPECT_EQ(controller->selectedLabel(), label);
    EXPECT_FALSE(label->selected());
    EXPECT_FALSE(controller->editorUI()->visible());
    // Clears the labels first, so the checks after the show rest on a fresh label and not on the
    // selection made during it.
    controller->clear();
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_SLIDE_SHOW_END);
    const auto next = controller->createLabel("b", base, "Nucleus", 40, {}, {}, "GEOSTATIC");
    controller->setSelectedLabel(next);
    EXPECT_TRUE(next->selected());
    EXPECT_TRUE(controller->editorUI()->visible());
}

// The label exists but is not selected, so the panel starts hidden and each test chooses when to
// open it.
struct Editors : Labels {
    Editors() {
        resize(1280, 900);
        controller->attachEditorUI(stage().addChild(make<display::Sprite>()));
        label = controller->createLabel("a", box("Nucleus", 0), "Nucleus", 40, {}, {}, "GEOSTATIC");
        editor = controller->editorUI();
    }

    Ref<Label3DBase> label;
    Ref<LabelEditorUI> editor;
};

TEST_F(Editors, TextIsTrimmedAndItsLineBreaksJoined) {
    // Outer spaces go, and the run of breaks and blank lines between the two words becomes a
    // single line break.
    EXPECT_EQ(LabelEditorUI::validateText("   first \n\r\n  \nsecond"), "first\nsecond");
    EXPECT_EQ(LabelEditorUI::validateText("one two"), "one two");
}

TEST_F(Editors, TheFirstShowingSlidesInAndAPanelTooLowComesUp) {
    // The panel waits just past the left edge, its own width and 10 more, so its first showing has
    // a way to slide in.
    EXPECT_DOUBLE_EQ(editor->x(), -editor->background()->width() - 10);
    controller->setSelectedLabel(label);
    advance(1s);
    EXPECT_DOUBLE_EQ(editor->x(), 100 * uiScale());
    // Leaves 100 below the panel, less than the 300 scaled units it needs, so showing it again has
    // to lift it. The result is rounded down to a whole pixel.
    editor->setPosition(editor->x(), stage().stageHeight() - editor->background()->height() - 100);
    editor->show(label);
    advance(1s);
    EXPECT_DOUBLE_EQ(editor->y(), std::floor(stage().stageHeight() - editor->background()->height() - 300 * uiScale()));
}

TEST_F(Editors, SizeButtonsScaleTheTextAndEveryEditIsAnnounced) {
    controller->setSelectedLabel(label);
    advance(1s);
    for (int press = 0; press < 3; ++press)
        click(editor->sizeUpButton());
    // One press multiplies the size by 1.25, and 1.25 three times over is 1.953125, which takes 40
    // to 78.125.
    EXPECT_DOUBLE_EQ(label->textSize(), 40 * 1.953125);
    // Down undoes up exactly, so the pair returns to the same size with no drift.
    click(editor->sizeDownButton());
    click(editor->sizeUpButton());
    EXPECT_DOUBLE_EQ(label->textSize(), 40 * 1.953125);
    // Three presses up, one down and one up make five announcements, one for each click.
    EXPECT_EQ(posted.count("LBLEVT___ON_LABEL_CHANGE"), 5);
    EXPECT_TRUE(editor->hasChanges());

    // Typing reaches the label at once, before the selection ends.
    editor->textField().setText("Kern");
    EXPECT_EQ(label->text(), "Kern");
    // Until now the changes were the editor's own; ending the selection hands them to the
    // controller, which is what a save asks.
    controller->setSelectedLabel(nullptr);
    EXPECT_TRUE(controller->hasChanges()) << "the editor's changes are folded in";
}

TEST_F(Editors, AColourOutsideTheTableSelectsNothingAndShowsItself) {
    // This grey is the default for labels without a colour source and is not in the selector's
    // table, so the index is −1 and the swatch shows the colour itself.
    label->setColor(0xEEEEEE);
    editor->show(label);
    EXPECT_EQ(editor->colorSelector().selectedIndex(), -1);
    EXPECT_EQ(editor->colorSelector().swatch()->color(), 0xEEEEEEu);
    // The top byte is ignored in the lookup: 0x550000FF is found as the blue 0x0000FF at index 1.
    label->setColor(0x550000FF);
    editor->refreshEditor();
    EXPECT_EQ(editor->colorSelector().selectedIndex(), 1);
    // Filling the panel from the label sets the selector too, which must not pass for an edit by
    // the user.
    EXPECT_FALSE(editor->hasChanges());

    // Choosing an entry, in contrast, writes to the label and counts as a change.
    editor->colorSelector().setSelectedIndex(10);
    EXPECT_EQ(label->color(), 0xFF0000u);
    EXPECT_TRUE(editor->hasChanges());
}

TEST_F(Editors, TrashRemovesTheLabelOnceAndClosesThePanelOnce) {
    int removes = 0, closes = 0;
    // Both counters sit on the editor itself, so a removal that closes the panel twice, by the
    // button and by the lost selection, would show.
    editor->on(LabelEditorUI::LABEL_REMOVE, Owner::none(), [&] { ++removes; });
    editor->on(LabelEditorUI::PANEL_CLOSE, Owner::none(), [&] { ++closes; });
    editor->hide();
    EXPECT_EQ(closes, 0) << "hiding a hidden panel says nothing";
    controller->setSelectedLabel(label);
    // The panel slides in, so the button has to come to rest before it can be clicked.
    advance(1s);
    click(editor->trashButton());
    EXPECT_EQ(removes, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(controller->labels().empty());
    EXPECT_FALSE(editor->visible());
}

TEST_F(Editors, UnselectingKeepsThePanelWhileTheColourListIsOpen) {
    controller->setSelectedLabel(label);
    advance(1s);
    editor->colorSelector().openList();
    advance(1s);
    saveShot("label-editor-colours");
    // While the list is open the panel must stay, or picking a colour would close the panel it
    // belongs to.
    editor->unselect();
    EXPECT_TRUE(editor->visible());
    editor->colorSelector().closeList();
    // The first request is not remembered: after the list closes, it takes another `unselect` to
    // hide the panel.
    editor->unselect();
    EXPECT_FALSE(editor->visible());
}

TEST_F(Editors, OnATabletTheTextFieldGoesWithThePanelAndLetsGoOfTheKeyboard) {
    // Shows the panel, lets it settle and puts the focus in the text field, checking that the
    // stage agrees, so that the later loss of focus means something.
    const auto typeInto = [&] {
        editor->show(label);
        advance(1s);
        editor->textField().setFocus();
        ASSERT_EQ(nativeStage().focus(), &editor->textField().textEditor());
    };
    typeInto();
    editor->hide();
    EXPECT_TRUE(editor->textField().visible()) << "on a desktop the field is only hidden with its panel";

    // Changes the device between the two halves, so the same panel goes through both ways of
    // hiding.
    runtime::device().os = "iPhone OS 16";
    typeInto();
    editor->hide();
    EXPECT_FALSE(editor->textField().visible());
    EXPECT_EQ(nativeStage().focus(), nullptr) << "the system keyboard goes too";
    editor->show(label);
    EXPECT_TRUE(editor->textField().visible()) << "and the field comes back with the panel";
}

TEST_F(Editors, AnEditorThatGoesLeavesTheOthersTheirIcons) {
    // Asking for its panel gives the second controller an editor of its own and makes it the
    // second user of the shared icons.
    const auto other = make<LabelController>(view);
    const auto otherEditor = other->editorUI();
    EXPECT_EQ(LabelAssets::users(), 2);
    controller->destroy();
    EXPECT_EQ(LabelAssets::users(), 1);
    // The icon is taken from the editor that remains, after the other has gone; had the shared
    // textures been released with the first user, it would be disposed by now.
    const auto icon = as<display::Image>(otherEditor->closeButton().icons().normal);
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->isDisposed());
    EXPECT_TRUE(LabelAssets::getTexture("close"));
    other->destroy();
    // The last user's going brings the count to zero, so none is left over from either editor.
    EXPECT_EQ(LabelAssets::users(), 0);
}

} // namespace
} // namespace lm::animator
