/*
 * Puts buttons, arrows, scroll bars and text panels on a harness stage, drives them with simulated
 * mouse, wheel, keys and frames, and reads back geometry, state, text or pixels. Points handed to
 * the mouse helpers are stage coordinates, so widget positions and click points have to be changed
 * together. Some results appear at once and others after a frame has run, which is why the place
 * of the frame steps among the checks matters. Where a test loops over cases, it takes its widgets
 * off the stage before the next round, as they would stand at the same place.
 */
#include "nembrel/components/text_panel.h"
#include "nembrel/events/simple_mouse_event.h"
#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/vector_sprite.h"
#include "support/harness.h"

namespace lm::nembrel {
namespace {

class Widgets : public test::Harness {
protected:
    // The stage is larger than the widgets tested, so points such as (850, 380) lie outside them
    // yet still on it. The white ground is what the pixel counts compare with: whatever is not
    // 0xFFFFFF counts as drawn.
    Widgets() {
        resize(900, 400);
        nativeStage().setColor(0xFFFFFF);
    }

    static QString lines(int count) {
        QStringList text;
        for (int i = 1; i <= count; ++i)
            text.append(QString("line %1").arg(i));
        return text.join('\n');
    }
};

TEST_F(Widgets, AButtonKeepsItsStoredSizeInTextOnlyMode) {
    auto button = nativeStage().addChild(make<XButton>("OK"));
    EXPECT_EQ(button->width(), 100);
    EXPECT_EQ(button->height(), 20);
    // Text-only mode narrows what is drawn to the label, but the stored width that callers read
    // stays at 100.
    button->setOnlyText(true);
    EXPECT_EQ(button->width(), 100);
    EXPECT_LT(button->textWidth(), 50);
    // The cell's shape takes the label's width rounded up to a whole pixel, so a label 15.2 wide
    // would get a shape of 16.
    EXPECT_EQ(button->cell(0).shape()->width(), int(std::ceil(button->cell(0).labelField()->localBounds().width())));
    button->setLabel("a much longer label");
    EXPECT_GT(button->textWidth(), 60);

    // A width of -1 means leave it as it is: the height goes from 20 to 30 while the width stays
    // 100.
    button->setSize(-1, 30);
    EXPECT_EQ(button->width(), 100);
    EXPECT_EQ(button->height(), 30);
    // Fractions are cut off, not rounded: 110.7 becomes 110 and not 111.
    button->setWidth(110.7);
    EXPECT_EQ(button->width(), 110);

    // Once a graphic of the caller's own stands in for a state, asking for a corner radius is an
    // error and throws.
    button->setUpState(make<FilledGraphic>());
    EXPECT_THROW(button->setCornerRadius(3), std::exception);
}

TEST_F(Widgets, ATextOnlyLabelThatGrowsIsShownWhole) {
    auto button = nativeStage().addChild(make<XButton>("error"));
    button->setPosition(20, 20);
    button->setFontColor(0x000000);
    button->setOnlyText(true);
    const double before = button->cell(0).labelField()->localBounds().width();
    button->setLabel("error 888");
    const double after = button->cell(0).labelField()->localBounds().width();
    // The scan below loses 3 pixels at its ends, so a growth of more than 10 leaves a strip over 7
    // pixels wide. Without this the ink count could fail for lack of room.
    ASSERT_GT(after, before + 10);
    advanceFrames(1);
    // The added count is drawn, though the cell was not drawn again.
    int inked = 0;
    // Starts 2 pixels past the old label's end and stops 1 before the new end, so ink found here
    // comes from the added characters and not from "error".
    for (double x = 20 + before + 2; x < 20 + after - 1; x += 1)
        for (double y = 22; y < 36; y += 1)
            inked += colorAt({x, y}) != 0xFFFFFF;
    EXPECT_GT(inked, 10);
}

TEST_F(Widgets, AnArrowIsStretchedToItsSizeWhateverItsSide) {
    for (const char* side : {"right", "bottom", "left", "top", "up"}) {
        auto arrow = nativeStage().addChild(make<Arrow>(side, 8, 7));
        arrow->setPosition(50, 50);
        // The bounds are taken in stage coordinates, so the box includes the position and must
        // begin at exactly (50, 50) whichever way the arrow is turned.
        const QRectF box = arrow->boundsIn(nullptr);
        EXPECT_NEAR(box.width(), 8, 0.01) << side;
        EXPECT_NEAR(box.height(), 7, 0.01) << side;
        EXPECT_NEAR(box.left(), 50, 0.01) << side;
        EXPECT_NEAR(box.top(), 50, 0.01) << side;
        arrow->removeFromParent();
    }
    // Pointing up, the tip is at the top: the top row holds less of the arrow than the bottom row.
    auto up = nativeStage().addChild(make<Arrow>("top", 80, 70, 0x000000));
    up->setPosition(100, 100);
    advanceFrames(1);
    int top = 0, bottom = 0;
    for (int x = 100; x < 180; ++x) {
        // Both rows lie 3.5 pixels in from their edge of the 70 high arrow, at 103.5 and 166.5,
        // and are sampled at pixel centres. A plain filled triangle 80 wide would cover about 4
        // pixels in the upper row and 76 in the lower.
        top += colorAt({x + 0.5, 103.5}) != 0xFFFFFF;
        bottom += colorAt({x + 0.5, 166.5}) != 0xFFFFFF;
    }
    EXPECT_LT(top, bottom / 2);
}

TEST_F(Widgets, AButtonShowsItsOverAndDownStates) {
    auto button = nativeStage().addChild(make<XButton>("OK"));
    button->setPosition(50, 50);
    // With the default size of 100 by 20, the button covers 50 to 150 across and 50 to 70 down, so
    // (60, 60) is on it.
    mouseMove({60, 60});
    EXPECT_EQ(button->state(), display::SimpleButton::State::Over);
    mouseDown({60, 60});
    EXPECT_EQ(button->state(), display::SimpleButton::State::Down);
    // The release happens away from the button, so it must fall back to Up and not to Over.
    mouseUp({300, 300});
    EXPECT_EQ(button->state(), display::SimpleButton::State::Up);
}

TEST_F(Widgets, RoundedShapesCutWhatTheyHold) {
    // A label as wide as its button keeps out of the rounded corners.
    auto button = nativeStage().addChild(make<XButton>("MMMMMMMMMMMMMMMMMMMMMMMMMMMM", 100, 40, 20));
    const auto& label = button->cell(0).labelField();
    ASSERT_TRUE(label->clipPath());
    // The clip path is in the label's own coordinates, so points given in the button's are shifted
    // by the label's position before they are tested.
    const QPointF labelAt = label->position();
    EXPECT_TRUE(label->clipPath()->contains(QPointF(50, 20) - labelAt));
    // With corners of radius 20, the nearest corner's centre is (20, 20), and (2, 2) is about 25.5
    // away from it, so it is cut off. The point (98, 38) mirrors it at the opposite corner.
    EXPECT_FALSE(label->clipPath()->contains(QPointF(2, 2) - labelAt));
    EXPECT_FALSE(label->clipPath()->contains(QPointF(98, 38) - labelAt));

    // Scrolled content keeps inside a drawn mask, not only inside its box.
    auto bar = nativeStage().addChild(make<Scrollbar>());
    auto content = nativeStage().addChild(make<display::Quad>(200, 400));
    auto mask = nativeStage().addChild(make<display::VectorSprite>());
    mask->drawPath(display::roundedRectPath({0, 0, 200, 100}, {30, 30, 30, 30}), QBrush(Qt::black), Qt::NoPen);
    mask->setPosition(10, 20);
    // Content and mask share one position, so a point in the mask has the same coordinates in the
    // content's clip path.
    content->setPosition(10, 20);
    bar->setScrollObject(content, mask);
    ASSERT_TRUE(content->clipPath());
    EXPECT_TRUE(content->clipPath()->contains({100, 50}));
    // This point is inside the mask's box but about 38 from the corner's centre at (30, 30),
    // beyond the radius of 30. Clipping to the box alone would let it through.
    EXPECT_FALSE(content->clipPath()->contains({3, 3}));
    EXPECT_FALSE(content->clipPath()->contains({100, 150}));
    // A masked content reports the height that shows, 100, and no longer its own 400.
    EXPECT_EQ(content->height(), 100);
}

TEST_F(Widgets, AContentBarShowsOnlyForContentTallerThanItsMaskAndScrollsAllOfIt) {
    // The mask is 100 high, and the cases close in on that limit: 101 needs a bar, while exactly
    // 100 does not.
    const struct {
        double contentHeight;
        bool shown;
    } cases[] = {{400, true}, {101, true}, {100, false}, {60, false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.contentHeight);
        auto content = nativeStage().addChild(make<display::Quad>(200, each.contentHeight));
        auto mask = nativeStage().addChild(make<display::Quad>(200, 100));
        auto bar = nativeStage().addChild(make<Scrollbar>());
        content->setPosition(10, 20);
        mask->setPosition(10, 20);
        bar->setScrollObject(content, mask);
        advanceFrames();
        bar->invalidate();
        EXPECT_EQ(bar->visible(), each.shown);
        if (each.shown) {
            // The thumb shows the share that the mask lets through, and its way down reaches the content's end.
            const auto thumb = bar->getSlider();
            // The thumb's track is what the mask's height leaves after both arrows and 2 more
            // pixels.
            const double track = 100 - (bar->getUpArrow()->height() + bar->getDownArrow()->height() + 2);
            // Content 400 high shows a quarter of itself, so the thumb takes a quarter of the
            // track. However long the content, the thumb is not made shorter than 10.
            EXPECT_NEAR(thumb->height(), std::max(10.0, 100 / each.contentHeight * track), 0.5);
            // Far more wheel steps than needed, so this also checks that scrolling stops at the
            // end. The pointer at (60, 60) is over the masked content.
            for (int i = 0; i < 400; ++i)
                wheel(QPointF(60, 60), -1);
            advanceFrames();
            // The content moves up by what the mask hides: 400 high ends at 20 - 300 = -280, and
            // 101 high at 19.
            EXPECT_NEAR(content->y(), 20 - (each.contentHeight - 100), 0.5);
            EXPECT_EQ(content->height(), 100) << "what shows stays the mask's";
        }
        for (const auto& object : std::initializer_list<Ref<display::DisplayObject>>{bar, content, mask}) {
            object->removeFromParent();
            object->dispose();
        }
    }
}

TEST_F(Widgets, AContentFollowsItsDraggedThumbWithinTheFrameAndAtTheRelease) {
    // The default thumb follows the pointer on frames; a plain container as the thumb follows each move at once.
    for (const bool plainThumb : {false, true}) {
        SCOPED_TRACE(plainThumb ? "plain container" : "button");
        auto content = nativeStage().addChild(make<display::Quad>(200, 1000));
        auto mask = nativeStage().addChild(make<display::Quad>(200, 300));
        auto bar = make<Scrollbar>();
        Ref<display::Sprite> skinThumb;
        if (plainThumb) {
            skinThumb = bar->addChild(make<display::Sprite>());
            skinThumb->addChild(make<display::Quad>(20, 40, 0x888888));
            // The container gets this name before the bar is put on the stage, and the bar is then
            // expected to use it as its thumb in place of the default one.
            skinThumb->setName("mc_slider");
        }
        nativeStage().addChild(bar);
        // The default track comes after a skin's own thumb; a designed skin has its thumb on top.
        if (skinThumb)
            bar->addChild(skinThumb);
        content->setPosition(10, 20);
        mask->setPosition(10, 20);
        bar->setScrollObject(content, mask);
        advanceFrames();
        const auto thumb = bar->getSlider();
        const double top = bar->sliderTop(), range = bar->sliderBottom() - top;
        // Where the content stands for the thumb's place: past 95 percent of the way, at its very end.
        const auto contentForThumb = [&] {
            // The content is 1000 high behind a mask of 300, which leaves 700 to scroll. With the
            // thumb half way it stands at 20 - 350 = -330; at 96 percent it snaps to 20 - 700 =
            // -680.
            const double percent = (thumb->y() - top) / range * 100;
            return 20 - 700 * (percent > 95 ? 100 : percent) / 100;
        };
        const QPointF grab = thumb->boundsIn(nullptr).center();
        mouseDown(grab);
        advanceFrames();
        for (const double share : {0.5, 0.96}) {
            // Moves are measured from the point where the thumb was taken hold of, so the thumb's
            // offset from its top equals the pointer's.
            mouseMove(grab + QPointF(0, share * range));
            advanceFrames();
            EXPECT_NEAR(thumb->y(), top + share * range, 0.5);
            EXPECT_NEAR(content->y(), contentForThumb(), 0.5) << share;
        }
        EXPECT_EQ(content->y(), 20 - 700) << "past 95 percent is the end";
        // Released before the next frame, after one more move.
        mouseMove(grab + QPointF(0, 0.6 * range));
        // No frame runs between this move and the release, so the release itself has to bring the
        // content to the thumb: 60 percent gives 20 - 420 = -400.
        mouseUp(grab + QPointF(0, 0.6 * range));
        EXPECT_FALSE(bar->isSliding());
        EXPECT_NEAR(content->y(), contentForThumb(), 0.5);
        // Further frames must not shift the content once the drag is over.
        advanceFrames(2);
        EXPECT_NEAR(content->y(), contentForThumb(), 0.5) << "and it stays where the thumb is";
        for (const auto& object : std::initializer_list<Ref<display::DisplayObject>>{bar, content, mask}) {
            object->removeFromParent();
            object->dispose();
        }
    }
}

TEST_F(Widgets, AnOverflowingPanelMakesRoomForItsBar) {
    auto panel = nativeStage().addChild(make<TextPanel>());
    // A new panel is 100 square and keeps a margin of 5 on each side, which leaves 90 by 90 for
    // text.
    EXPECT_EQ(panel->textArea(), QRectF(5, 5, 90, 90));
    panel->setBounds(0, 50, 800, 300);
    EXPECT_EQ(panel->width(), 800);
    panel->setText("short");
    EXPECT_EQ(panel->textArea().width(), 790);
    EXPECT_FALSE(panel->getScrollbar()->visible());
    panel->setText(lines(60));
    // The bar costs the text 20 pixels, 790 - 20 = 770, and begins where the text area ends, at 5
    // + 770 = 775.
    EXPECT_EQ(panel->textArea().width(), 770);
    EXPECT_TRUE(panel->getScrollbar()->visible());
    EXPECT_EQ(panel->getScrollbar()->x(), 775);
}

TEST_F(Widgets, APanelAnswersForItsTextFieldsLinesAndCharacters) {
    auto panel = nativeStage().addChild(make<TextPanel>(300, 100));
    panel->setText(lines(30));
    EXPECT_EQ(panel->numLines(), 30);
    EXPECT_EQ(panel->getLineText(2).trimmed(), "line 3");
    const int third = panel->getLineOffset(2);
    EXPECT_EQ(third, panel->text().indexOf("line 3"));
    EXPECT_EQ(panel->getLineLength(2), panel->getLineText(2).length());
    EXPECT_EQ(panel->getLineIndexOfChar(third + 2), 2);
    EXPECT_EQ(panel->getFirstCharInParagraph(third + 2), third);
    const auto box = panel->getCharBoundaries(third + 1);
    ASSERT_TRUE(box);
    // Goes the other way round: the centre of a character's box must lead back to the same
    // character and line.
    EXPECT_EQ(panel->getCharIndexAtPoint(box->center().x(), box->center().y()), third + 1);
    EXPECT_EQ(panel->getLineIndexAtPoint(box->center().x(), box->center().y()), 2);
    EXPECT_EQ(panel->getLineMetrics(2).start, third);
    EXPECT_EQ(panel->getRawText(), panel->text());

    panel->setScrollV(10);
    EXPECT_EQ(panel->bottomScrollV(), panel->getTextfield()->bottomScrollV());
    EXPECT_GT(panel->bottomScrollV(), 10);
    // A character that is out of view has no box, so callers must check the result before using
    // it.
    EXPECT_FALSE(panel->getCharBoundaries(third)) << "the third line is scrolled out of view";
    panel->setType("dynamic");
    panel->setSelectable(false);
    EXPECT_EQ(panel->getTextfield()->type(), "dynamic");
    EXPECT_FALSE(panel->getTextfield()->selectable());
    EXPECT_DOUBLE_EQ(panel->textHeight(), panel->getTextfield()->textHeight());
}

TEST_F(Widgets, APanelPassesOnItsFieldsLimitsScrollAcrossRunsXmlAndPictures) {
    auto panel = nativeStage().addChild(make<TextPanel>(200, 40));
    panel->setWordWrap(false);
    panel->setMultiline(false);
    panel->setRestrict("a-z ");
    panel->setMaxChars(60);
    EXPECT_EQ(panel->restrict(), "a-z ");
    EXPECT_EQ(panel->maxChars(), 60);
    // A click at the field's left edge gives it the focus, without which the typed text would not
    // arrive.
    click(panel->getTextfield()->localToGlobal({0.5, 5}));
    // The capital, the commas and the digits are refused by the restriction, and enough letters
    // and blanks remain to run into the limit of 60.
    type("Only the small letters and blanks of a long line go in, 60 at most, and it scrolls across");
    EXPECT_EQ(panel->length(), 60);
    EXPECT_FALSE(panel->text().contains(','));
    EXPECT_GT(panel->maxScrollH(), 0);
    EXPECT_EQ(panel->scrollH(), panel->maxScrollH());
    panel->setScrollH(0);
    EXPECT_EQ(panel->getTextfield()->scrollH(), 0);

    panel->setHtmlText(R"(a <b>b</b> <img id="p" width="12" height="12">)");
    // The runs are "a ", the bold "b", a blank and the picture. The bold letter is character 2,
    // which is why the range 2 to 3 is asked for next.
    ASSERT_EQ(panel->getTextRuns().size(), 4u);
    EXPECT_TRUE(panel->getTextRuns(2, 3).front().format.bold);
    EXPECT_TRUE(panel->getImageReference("p"));
    const QString xml = panel->getXMLText(0, 3);
    // Start and end are both the text's length, so the piece is added at the end and replaces
    // nothing.
    EXPECT_TRUE(panel->insertXMLText(panel->length(), panel->length(), xml));
    EXPECT_EQ(panel->text().right(3), "a b");
    // The end may lie far beyond the text. The run found is that of the last character, the "b"
    // that kept its bold through the XML.
    EXPECT_TRUE(panel->getTextRuns(panel->length() - 1, 2147483647).front().format.bold);
}

TEST_F(Widgets, TypingIntoAPanelEditsAtTheCaretAndMakesRoomForTheBar) {
    auto panel = nativeStage().addChild(make<TextPanel>(300, 100));
    panel->setText("first");
    click(panel->getTextfield()->localToGlobal({0.5, 5}));
    EXPECT_EQ(panel->caretIndex(), 0);
    type(">");
    EXPECT_EQ(panel->text(), ">first");
    EXPECT_FALSE(panel->getScrollbar()->visible());
    // The caret still stands after the ">", so it has to go to the line's end or the first break
    // would split "first".
    press(Key::End);
    for (int i = 0; i < 12; ++i) {
        press(Key::Enter);
        type(QString("line %1").arg(i));
    }
    EXPECT_TRUE(panel->getScrollbar()->visible());
    EXPECT_LT(panel->textArea().width(), 290);
    // The view has followed the caret to the last line.
    EXPECT_EQ(panel->scrollV(), panel->maxScrollV());
    // The end is exclusive: characters 1 to 5 are "first", and the ">" at 0 stays out.
    panel->setSelection(1, 6);
    EXPECT_EQ(panel->selectedText(), "first");
    panel->replaceSelectedText("1st");
    EXPECT_TRUE(panel->text().startsWith(">1st\nline 0\n"));
}

TEST_F(Widgets, HighlightsMarkEachOccurrenceOnceUntilTheNextDrawing) {
    auto panel = nativeStage().addChild(make<TextPanel>(300, 100));
    panel->setText("aaa");
    panel->highlightText("aa");
    // Overlapping finds count: "aa" starts at 0 and again at 1.
    EXPECT_EQ(panel->highlightMarks().size(), 2u);
    // With an empty text the call changes nothing, even though another word is given, and the two
    // marks stay.
    panel->highlightText("", {"a"});
    EXPECT_EQ(panel->highlightMarks().size(), 2u);
    // Three finds of "a" take the place of the two old marks, not added to them, and neither the
    // empty word nor the absent "b" adds one.
    panel->highlightText("a", {"", "b"});
    EXPECT_EQ(panel->highlightMarks().size(), 3u);
    // Setting the text clears the marks even when it is the same text as before.
    panel->setText("aaa");
    EXPECT_TRUE(panel->highlightMarks().empty());
}

TEST_F(Widgets, HoldingTheDownArrowScrollsEveryFrameToTheEnd) {
    auto panel = nativeStage().addChild(make<TextPanel>(300, 200));
    panel->setText(lines(80));
    auto bar = panel->getScrollbar();
    int events = 0;
    bar->on(ScrollEvent::VERTICAL, Owner::none(), [&] { ++events; });
    const QPointF downArrow = bar->getDownArrow()->boundsIn(nullptr).center();
    mouseDown(downArrow);
    advanceFrames(3);
    EXPECT_GE(events, 3);
    EXPECT_GT(panel->scrollV(), 1);
    // More frames than the 80 lines need, so the thumb and the text must both rest exactly at
    // their ends while the button is still held.
    advanceFrames(200);
    EXPECT_EQ(panel->scrollV(), panel->maxScrollV());
    EXPECT_EQ(bar->getSlider()->y(), bar->sliderBottom());
    // The release comes far outside the panel and must still end the scrolling.
    mouseUp({850, 380});
    EXPECT_FALSE(bar->isSliding());
}

TEST_F(Widgets, PressingTheTrackPagesByTheThumbsLength) {
    auto panel = nativeStage().addChild(make<TextPanel>(300, 200));
    panel->setText(lines(200));
    auto bar = panel->getScrollbar();
    auto thumb = bar->getSlider();
    const double top = thumb->y();
    // 20 pixels above the bar's lower edge is track below the thumb. With 200 lines the thumb is
    // short, so one page does not carry it as far as the click.
    click(QPointF(bar->boundsIn(nullptr).center().x(), bar->boundsIn(nullptr).bottom() - 20));
    // The field's scroll notice then puts the thumb at the line it came to, within a line of the page.
    EXPECT_NEAR(thumb->y(), top + thumb->height(), 1);
    EXPECT_GT(panel->scrollV(), 1);
}

TEST_F(Widgets, ATrackTooShortForItsPartsScrollsNothing) {
    // 30 high: shorter than both arrows and the smallest thumb, so the thumb has no range.
    auto panel = nativeStage().addChild(make<TextPanel>(300, 40));
    panel->setText(lines(50));
    auto bar = panel->getScrollbar();
    ASSERT_TRUE(bar->visible());
    EXPECT_LE(bar->sliderBottom() - bar->sliderTop(), 0);
    mouseDown(bar->getDownArrow()->boundsIn(nullptr).center());
    advanceFrames(5);
    mouseUp({850, 380});
    click(bar->getBackground()->boundsIn(nullptr).center());
    EXPECT_EQ(panel->scrollV(), 1);
    // With no range to move in, a thumb position worked out by division could become 0 / 0, which
    // is NaN, and then pass unnoticed through comparisons.
    EXPECT_FALSE(std::isnan(bar->getSlider()->y()));
}

TEST_F(Widgets, ReleasesOverAndOutsideAreToldApart) {
    auto target = nativeStage().addChild(make<XButton>("x"));
    // Registered twice on purpose: the list at the end must still hold one entry for each press
    // and release.
    SimpleMouseEventHandler::register_(*target);
    SimpleMouseEventHandler::register_(*target);
    QStringList seen;
    for (const auto* type : {&SimpleMouseEvent::PRESS, &SimpleMouseEvent::RELEASE, &SimpleMouseEvent::RELEASE_OUTSIDE})
        target->addListener(*type, Listener(Owner::none(), [&seen](Event& event) {
            seen.append(QString::fromStdString(std::string(event.type().name)));
        }));
    click({10, 10});
    mouseDown({10, 10});
    // Pressed on the button but let go elsewhere, which has to be told as a release outside and
    // not as a plain one.
    mouseUp({500, 300});
    EXPECT_EQ(seen, QStringList({"onPress", "onRelease", "onPress", "onReleaseOutside"}));
}

} // namespace
} // namespace lm::nembrel
