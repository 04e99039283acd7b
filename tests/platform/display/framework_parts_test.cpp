#include "platform/display/color_transform.h"
#include "platform/display/drag.h"
#include "platform/display/pixels.h"
#include "platform/display/simple_button.h"
#include "platform/display/text/scroll_text_field.h"
#include "platform/display/timeline_clip.h"
#include "platform/display/vector_sprite.h"
#include "support/harness.h"

namespace lm::display {
namespace {

using test::IsColor;

class FrameworkParts : public test::Harness {
protected:
    FrameworkParts() {
        resize(400, 300);
        nativeStage().setColor(0xFFFFFF);
    }

    static Ref<VectorSprite> square(double side, Rgb color) {
        auto sprite = make<VectorSprite>();
        QPainterPath path;
        path.addRect(0, 0, side, side);
        sprite->drawPath(path, toColor(color), Qt::NoPen);
        return sprite;
    }
};

TEST_F(FrameworkParts, NamesFindChildrenAndReAddingOnlyReorders) {
    auto parent = make<VectorSprite>();
    auto first = parent->addChild(make<VectorSprite>());
    auto second = parent->addChild(make<VectorSprite>());
    second->setName("second");
    EXPECT_EQ(parent->childByName(""), nullptr);
    EXPECT_EQ(parent->childByName("second"), second);
    int added = 0;
    first->on(DisplayObject::ADDED, Owner::none(), [&] { ++added; });
    parent->addChild(first);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(parent->childAt(1), first);
}

TEST_F(FrameworkParts, ADrawingSitsBeneathTheChildrenAndIsHitWhereItIsDrawn) {
    auto sprite = nativeStage().addChild(square(100, 0x0000FF));
    auto child = sprite->addChild(square(20, 0xFF0000));
    child->setPosition(40, 40);
    EXPECT_THAT(colorAt({10, 10}), IsColor(0x0000FF));
    EXPECT_THAT(colorAt({50, 50}), IsColor(0xFF0000));
    EXPECT_EQ(sprite->hitTest({10, 10}), sprite.get());
    EXPECT_EQ(sprite->hitTest({50, 50}), child.get());
    EXPECT_EQ(sprite->hitTest({150, 10}), nullptr);

    sprite->setFilter(colorTransformFilter({0, 0, 0, 1, 0, 255, 0, 0}));
    EXPECT_THAT(colorAt({10, 10}), IsColor(0x00FF00));
    EXPECT_EQ(colorTransformOf(*sprite).greenOffset, 255);
}

TEST_F(FrameworkParts, AButtonShowsOneStateAndIsHitOnlyByItsHitArea) {
    auto button = nativeStage().addChild(make<SimpleButton>());
    button->setUpState(square(50, 0x0000FF));
    button->setOverState(square(50, 0x00FF00));
    button->setDownState(square(50, 0xFF0000));
    button->setHitTestState(square(30, 0x000000));
    EXPECT_THAT(colorAt({40, 40}), IsColor(0x0000FF));
    EXPECT_EQ(nativeStage().targetAt({40, 40}), &nativeStage());
    mouseMove({10, 10});
    EXPECT_THAT(colorAt({40, 40}), IsColor(0x00FF00));
    mouseDown({10, 10});
    EXPECT_THAT(colorAt({40, 40}), IsColor(0xFF0000));
    mouseUp({200, 200});
    EXPECT_EQ(button->state(), SimpleButton::State::Up);
}

TEST_F(FrameworkParts, AScrollingFieldCountsItsLinesAndReportsEventLinks) {
    auto field = nativeStage().addChild(make<ScrollTextField>(200, 60));
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines.append(QString("line %1").arg(i));
    field->setPlainText(lines.join('\n'));
    EXPECT_EQ(field->numLines(), 30);
    EXPECT_GT(field->maxScrollV(), 20);
    int scrolled = 0;
    field->on(ScrollTextField::SCROLL, Owner::none(), [&] { ++scrolled; });
    field->setScrollV(5);
    EXPECT_EQ(field->scrollV(), 5);
    EXPECT_EQ(scrolled, 1);
    EXPECT_FALSE(field->charBoundaries(0));
    EXPECT_TRUE(field->charBoundaries(field->lineOffset(4)));
    EXPECT_EQ(field->lineText(4), "line 5\n");

    field->setHtmlText(R"(<a href="event:help">Help</a>)");
    EXPECT_EQ(field->htmlText(), R"(<a href="event:help">Help</a>)");
    QString link;
    field->on(ScrollTextField::LINK, Owner::none(), [&](const QString& text) { link = text; });
    click(field->localToGlobal({8, 6}));
    EXPECT_EQ(link, "help");
}

TEST_F(FrameworkParts, AppendedPartsReadAsOneText) {
    auto field = nativeStage().addChild(make<ScrollTextField>(300, 40));
    field->setHtmlText("");
    for (int i = 0; i < 10; ++i)
        field->appendHtml(QString("<b>part %1</b><br />").arg(i));
    EXPECT_EQ(field->htmlText().count("<b>"), 10);
    EXPECT_TRUE(field->plainText().startsWith("part 0\npart 1\n"));
    const int before = field->numLines();
    field->appendHtml("last");
    EXPECT_GT(field->numLines(), before);
    field->setScrollV(field->maxScrollV());
    const auto last = field->charBoundaries(int(field->plainText().size()) - 1);
    ASSERT_TRUE(last);
    EXPECT_LE(last->bottom(), 40.5);
}

TEST_F(FrameworkParts, TimelinesRunTheirFrameScriptsAndLabels) {
    auto clip = nativeStage().addChild(make<TimelineClip>());
    clip->setTotalFrames(5);
    clip->addFrameLabel(3, "in");
    QList<int> seen;
    for (int frame = 1; frame <= 5; ++frame)
        clip->setFrameScript(frame, {Owner::none(), [&seen, frame] { seen.append(frame); }});
    clip->gotoAndPlay("in");
    advanceFrames(2);
    EXPECT_EQ(seen, QList<int>({3, 4, 5}));
    EXPECT_TRUE(clip->hasFrameLabel("in"));
    EXPECT_FALSE(clip->hasFrameLabel("out"));
    clip->gotoAndStop(1);
    advanceFrames(2);
    EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(FrameworkParts, ADragKeepsItsGrabAndItsBounds) {
    auto sprite = nativeStage().addChild(square(40, 0x0000FF));
    mouseMove({10, 10});
    startDrag(*sprite, false, QRectF(0, 0, 100, 0));
    mouseMove({60, 80});
    EXPECT_EQ(sprite->position(), QPointF(50, 0));
    mouseMove({300, 10});
    EXPECT_EQ(sprite->position(), QPointF(100, 0));
    stopDrag();
    mouseMove({0, 0});
    EXPECT_EQ(sprite->position(), QPointF(100, 0));
}

} // namespace
} // namespace lm::display
