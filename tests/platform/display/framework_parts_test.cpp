/*
 * Exercises the display parts that imitate a classic display list: vector drawings, buttons,
 * scrolling and editable text, timelines and dragging. Each test puts a part on the native stage,
 * sends it pointer, key or frame input through the harness, and then compares pixels, hit results
 * or the part's own state. Positions for clicks in text come from the field's character rectangles
 * rather than from fixed numbers, so they don't depend on the font's measures.
 */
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
        // A fixed size and a white background make the coordinates and colours below comparable
        // from test to test.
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
    // The first child has no name set, yet an empty name must not find it.
    EXPECT_EQ(parent->childByName(""), nullptr);
    EXPECT_EQ(parent->childByName("second"), second);
    int added = 0;
    // Listening starts after the first insertion, so the count covers the second addChild alone.
    // That call moves the child to the end, from index 0 to 1, without announcing it as added.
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
    // The child covers 40 to 60 in both directions. A hit there gives the child, a hit elsewhere
    // in the blue square gives the sprite itself, and a point past its edge gives nothing.
    EXPECT_EQ(sprite->hitTest({10, 10}), sprite.get());
    EXPECT_EQ(sprite->hitTest({50, 50}), child.get());
    EXPECT_EQ(sprite->hitTest({150, 10}), nullptr);

    // The first four numbers multiply red, green, blue and alpha, the last four are added to them.
    // With the colours multiplied by 0 and 255 added to green, blue turns into pure green.
    sprite->setFilter(colorTransformFilter({0, 0, 0, 1, 0, 255, 0, 0}));
    EXPECT_THAT(colorAt({10, 10}), IsColor(0x00FF00));
    EXPECT_EQ(colorTransformOf(*sprite).greenOffset, 255);
}

TEST_F(FrameworkParts, AButtonShowsOneStateAndIsHitOnlyByItsHitArea) {
    auto button = nativeStage().addChild(make<SimpleButton>());
    button->setUpState(square(50, 0x0000FF));
    button->setOverState(square(50, 0x00FF00));
    button->setDownState(square(50, 0xFF0000));
    // Smaller than the visible states, so the point {40, 40} shows the button's colour but is hit
    // on the stage behind it. The hit area's own black is not seen.
    button->setHitTestState(square(30, 0x000000));
    EXPECT_THAT(colorAt({40, 40}), IsColor(0x0000FF));
    EXPECT_EQ(nativeStage().targetAt({40, 40}), &nativeStage());
    mouseMove({10, 10});
    EXPECT_THAT(colorAt({40, 40}), IsColor(0x00FF00));
    mouseDown({10, 10});
    EXPECT_THAT(colorAt({40, 40}), IsColor(0xFF0000));
    // The release happens outside the button, which must return to its up state and not stay down
    // or over.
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
    // Scroll positions count from 1, while line indices count from 0. Position 5 therefore puts
    // line index 4 at the top, and the first character, now scrolled out of view, has no
    // rectangle.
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
    // The point lies on the link's first letters. The listener receives what follows "event:" in
    // the address.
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
    // The text so far ends in a line break, and the appended word must still raise the line count.
    const int before = field->numLines();
    field->appendHtml("last");
    EXPECT_GT(field->numLines(), before);
    field->setScrollV(field->maxScrollV());
    // Scrolled to the end, the last character has to lie within the field's height of 40; the half
    // pixel allows for rounding.
    const auto last = field->charBoundaries(int(field->plainText().size()) - 1);
    ASSERT_TRUE(last);
    EXPECT_LE(last->bottom(), 40.5);
}

TEST_F(FrameworkParts, AnInputFieldEditsAtItsCaretAndReplacesItsSelection) {
    auto field = nativeStage().addChild(make<ScrollTextField>(300, 60));
    field->setType("input");
    field->setPlainText("hello world");
    int changes = 0;
    field->on(ScrollTextField::CHANGE, Owner::none(), [&] { ++changes; });

    // A click puts the caret between the characters it falls between.
    const QRectF o = *field->charBoundaries(4);
    // Half a pixel inside the right edge of the "o" is nearer to its end, so the caret goes to 5,
    // behind the letter, and not to 4.
    click(field->localToGlobal({o.right() - 0.5, o.center().y()}));
    EXPECT_EQ(field->caretIndex(), 5);
    type(",");
    EXPECT_EQ(field->plainText(), "hello, world");
    // The caret moves from behind the comma, 6, to 7, and three steps with shift select 7 to 10.
    // Typing replaces that selection, the first Backspace removes the "W", and the one after End
    // removes the final "d". With the comma this makes four changes.
    press(Key::Right);
    press(Key::Right, {.shift = true});
    press(Key::Right, {.shift = true});
    press(Key::Right, {.shift = true});
    EXPECT_EQ(field->selectedText(), "wor");
    type("W");
    EXPECT_EQ(field->plainText(), "hello, Wld");
    press(Key::Backspace);
    press(Key::End);
    press(Key::Backspace);
    EXPECT_EQ(field->plainText(), "hello, l");
    EXPECT_EQ(changes, 4);

    // A drag selects from where it began.
    field->setPlainText("one two three");
    // Characters 4 and 6 are the first and last letters of "two". Pressing just inside one and
    // releasing just inside the other must select both end letters as well.
    const QRectF t = *field->charBoundaries(4);
    const QRectF e = *field->charBoundaries(6);
    drag(field->localToGlobal({t.left() + 0.5, t.center().y()}),
         field->localToGlobal({e.right() - 0.5, e.center().y()}));
    EXPECT_EQ(field->selectedText(), "two");
    press(Key::A, {.control = true});
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 13);

    // A dynamic field selects but does not change.
    field->setType("dynamic");
    field->setSelection(0, 3);
    type("x");
    press(Key::Backspace);
    EXPECT_EQ(field->plainText(), "one two three");
    EXPECT_EQ(field->selectedText(), "one");

    // A press elsewhere takes the focus away, so typing reaches the field no more.
    field->setType("input");
    // The click gives the field the focus, so that the next click, on empty stage, has something
    // to take away.
    click(field->localToGlobal({5, 5}));
    EXPECT_EQ(nativeStage().focus(), field.get());
    click({390, 290});
    EXPECT_EQ(nativeStage().focus(), nullptr);
    type("x");
    EXPECT_EQ(field->plainText(), "one two three");
}

TEST_F(FrameworkParts, EditingHtmlKeepsTheFormatsOfWhatStays) {
    auto field = nativeStage().addChild(make<ScrollTextField>(300, 60));
    field->setHtmlText(R"(plain <b>bold</b> <a href="event:go"><font color="#ff0000">red</font></a> x<sup>2</sup>)");
    // The end index is exclusive: 7 to 9 covers the "ol" of "bold". The new letters take over the
    // bold format, and the caret lands behind them at 9.
    field->replaceText(7, 9, "OL");
    EXPECT_EQ(field->plainText(), "plain bOLd red x2");
    EXPECT_EQ(field->caretIndex(), 9);
    // The formats are checked by reading the field's HTML back, so both the edit and the writing
    // must have kept them. Index 5 is the space before the bold word, and 12 lies within "red".
    const StyledText after = StyledText::fromHtml(field->htmlText(), field->format());
    EXPECT_TRUE(after.formatAt(7).bold);
    EXPECT_TRUE(after.formatAt(8).bold);
    EXPECT_FALSE(after.formatAt(5).bold);
    EXPECT_EQ(after.formatAt(12).color, 0xFF0000u);
    QString link;
    field->on(ScrollTextField::LINK, Owner::none(), [&](const QString& text) { link = text; });
    click(field->localToGlobal(field->charBoundaries(12)->center()));
    EXPECT_EQ(link, "go");

    // Written out and read again, a styled text is what it was.
    for (const QString html : {R"(<p align="center">a <i>b</i></p><p>c &amp; &lt;d&gt;</p>)",
                               R"(<font face="Mono" size="20">x</font><u>y</u><sub>z</sub>)",
                               R"(<span style="letter-spacing:2px;leading:3px">s</span>)"}) {
        // Text and the format of each character are compared, not the HTML itself, which may be
        // written differently and still mean the same.
        const StyledText read = StyledText::fromHtml(html, {});
        const StyledText again = StyledText::fromHtml(read.toHtml(), {});
        EXPECT_EQ(again.text, read.text) << html.toStdString();
        for (int i = 0; i < read.text.size(); ++i)
            EXPECT_EQ(again.formatAt(i), read.formatAt(i)) << html.toStdString() << " at " << i;
    }
}

TEST_F(FrameworkParts, TimelinesRunTheirFrameScriptsAndLabels) {
    auto clip = nativeStage().addChild(make<TimelineClip>());
    clip->setTotalFrames(5);
    clip->addFrameLabel(3, "in");
    QList<int> seen;
    for (int frame = 1; frame <= 5; ++frame)
        clip->setFrameScript(frame, {Owner::none(), [&seen, frame] { seen.append(frame); }});
    // Frames count from 1, and the label stands at 3. Three scripts run although two frames pass,
    // so reaching the label costs no frame of its own.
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
    // The bounds limit the sprite's position, not its edges, and their height of 0 keeps it on one
    // line. The grab at {10, 10} is kept: the pointer at {60, 80} would put the sprite at {50,
    // 70}, which becomes {50, 0}, and at x = 300 it would be at 290, which becomes 100.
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
