/*
 * Drives the caption and the subtitle track through simulated time and input, then compares
 * frames, texts, positions and colours. The first tests use the caption or the play controller
 * alone; the later ones use a whole bar in which track, prompt, caption and playhead line share
 * one recorder double. There a frame set on the recorder goes to the play controller, which hands
 * the subtitle for it to the track, while edits come back as the recorder's counters. Tweens and
 * delayed closing advance only with the test's clock, so a check that follows `advance` or
 * `settle` depends on the time just run.
 */
#include "controls/text/lm_text_area.h"
#include "platform/display/text/shown_text.h"
#include "subtitle_fixture.h"
#include "support/accessibility_harness.h"
#include "support/fake_machine.h"

namespace lm::player {
namespace {

using animator::Subtitle;
using testing::ElementsAre;
using testing::Pair;

/// Keeps what the player hands it.
struct Shown : Object, ISubtitlesRenderer {
    // Null is kept like a subtitle, so a test can tell "nothing at this frame" from a subtitle
    // left over from an earlier one.
    void setActualSubtitle(const Ref<Subtitle>& subtitle) override { current = subtitle; }
    Ref<Subtitle> current;
};

using Caption = lm::test::AccessibilityHarness;

// Ranges are closed and list order breaks ties: frame 120 belongs to both a (0 to 120) and b (120
// to 200), and a wins because it comes first.
TEST_F(Caption, TheFirstSubtitleThatCoversTheFrameIsShownBothEndsIncluded) {
    const auto list = std::make_shared<SubtitleList>();
    const auto renderer = make<Shown>();
    // The controller gets only a weak reference, so the local `renderer` has to live as long as
    // the test uses the controller.
    const auto play = make<SubtitlesPlayController>(Weak<ISubtitlesRenderer>(renderer), list);
    // A reference to the double's field, not a copy: each later `setFrame` is visible through it.
    const auto& shown = renderer->current;
    const auto a = make<Subtitle>("a", 0, 120), b = make<Subtitle>("b", 120, 200), c = make<Subtitle>("c", 210, 250);
    *list = {a, b, c};
    struct Case {
        int frame;
        Ref<Subtitle> expected;
    };
    // 205 falls into the gap from 201 to 209 and 251 lies one past the last end, so both must
    // clear what was shown before rather than leave it standing.
    for (const auto& [frame, expected] : {Case{0, a}, Case{119, a}, Case{120, a}, Case{121, b}, Case{200, b},
                                          Case{205, nullptr}, Case{250, c}, Case{251, nullptr}}) {
        play->setFrame(frame);
        EXPECT_EQ(shown, expected) << frame;
    }
    // The last frame set was 251, which no subtitle covers, so applying the shortened list gives
    // null. With a gone, frame 120 then falls to b, whose range starts there.
    list->erase(list->begin());
    play->setSubtitles(list);
    EXPECT_EQ(shown, nullptr) << "a new list applies the last frame again";
    play->setFrame(120);
    EXPECT_EQ(shown, b);
}

// The box is the text field plus 20 on each side, hence the 40 in both directions.
TEST_F(Caption, WrapsAt1036AndKeepsAMarginOf20AroundTheText) {
    const auto caption = show(make<SubtitlesRenderer>());
    caption->setActualSubtitle(make<Subtitle>("Short"));
    const double narrow = caption->textField().width();
    EXPECT_LT(narrow, 200);
    EXPECT_EQ(caption->backgroundSize(), QSizeF(narrow + 40, caption->textField().height() + 40));
    EXPECT_TRUE(caption->visible());

    const QString words = "The heart pumps blood through the arteries, which branch into ever smaller vessels";
    // Two copies of the sentence are too long for one line, so the field takes its full width and
    // the height grows past two font sizes.
    caption->setActualSubtitle(make<Subtitle>(words + ", " + words));
    EXPECT_EQ(caption->textField().width(), SubtitlesRenderer::MaxTextWidth);
    EXPECT_GT(caption->textField().height(), 2 * caption->textField().fontSize());
    // The field's bottom edge lies at y 0 of the caption, so further lines grow upwards and the
    // lower edge stays in place.
    EXPECT_EQ(caption->textField().y(), -caption->textField().height()) << "the text stands on the origin";
    // The box is centred on the 1280 wide stage and rounded down to a whole pixel: a box 1076 wide
    // stands at (1280 - 1076) / 2 = 102.
    EXPECT_EQ(caption->x(), std::floor((1280 - caption->backgroundSize().width()) / 2));

    // The subtitle is not null here; its text alone, being nothing but spaces, makes the caption
    // invisible.
    caption->setActualSubtitle(make<Subtitle>("   "));
    EXPECT_FALSE(caption->visible()) << "blanks show nothing";
}

// At most one callback is pending: a newer hide replaces it, and a show discards it without
// calling it.
TEST_F(Caption, HidingCallsOnlyTheLatestCallbackAndShowingCancelsIt) {
    const auto caption = show(make<SubtitlesRenderer>());
    caption->setActualSubtitle(make<Subtitle>("Text"));
    caption->show();
    advance(500ms);
    EXPECT_EQ(caption->y(), SubtitlesRenderer::ShownY);

    caption->hide(note("first"));
    // The second call comes while the first hide is still under way, so "first" is never heard.
    caption->hide(note("second"));
    advance(500ms);
    EXPECT_THAT(heard, ElementsAre("second"));
    EXPECT_FALSE(caption->visible());
    // The caption is already down, so there is no glide to wait for and the callback has to run
    // within the call; the check follows without any time passing.
    caption->hide(note("at once"));
    EXPECT_THAT(heard, ElementsAre("second", "at once"));

    caption->show();
    caption->hide(note("dropped"));
    // 100 ms leave the hide unfinished. Were its end still pending after the show, it would call
    // "dropped" and make the caption invisible again within the next 500 ms.
    advance(100ms);
    caption->show();
    advance(500ms);
    EXPECT_THAT(heard, ElementsAre("second", "at once")) << "showing drops the pending hide";
    EXPECT_TRUE(caption->visible());
    EXPECT_EQ(caption->y(), SubtitlesRenderer::ShownY);
}

// The caption keeps the subtitle object and reads its text again on each show, since an edit
// changes that object in place.
TEST_F(Caption, ACaptionThatComesUpShowsItsSubtitlesTextAsItIsNow) {
    const auto caption = show(make<SubtitlesRenderer>());
    const auto subtitle = make<Subtitle>("Nucleus");
    caption->setActualSubtitle(subtitle);
    caption->show();
    advance(500ms);
    const double shortWidth = caption->backgroundSize().width();
    caption->hide();
    advance(500ms);

    // Only the field changes: `setActualSubtitle` is not called again, so the coming `show` is the
    // only occasion to notice the new text.
    subtitle->text = "The nucleus and its three shells";
    caption->show();
    // Checked before any time passes: the new text has to be laid out when the glide starts, not
    // when it ends.
    EXPECT_EQ(caption->textField().text(), subtitle->text) << "at once";
    EXPECT_TRUE(caption->visible());
    EXPECT_DOUBLE_EQ(caption->backgroundSize().width(), caption->textField().width() + 40 * uiScale());
    EXPECT_GT(caption->backgroundSize().width(), shortWidth) << "the box is laid out for the new text";

    caption->hide();
    advance(500ms);
    subtitle->text = " ";
    caption->show();
    EXPECT_FALSE(caption->visible()) << "a text made blank shows nothing";
}

// A glide may move only y. If it also carried the x it had at its start, a text set on the way
// would be centred at first and then pulled back to the old text's position.
TEST_F(Caption, KeepsItsCentreWhileItGlidesAndALaterShowTakesOver) {
    const auto caption = show(make<SubtitlesRenderer>());
    // Worked out from the box as it is at the moment of the call, so the expected x follows each
    // change of text.
    const auto centred = [&] { return std::floor((1280 - caption->backgroundSize().width()) / 2); };
    const QString longer = "The electron leaves its shell for a moment.";
    caption->setActualSubtitle(make<Subtitle>(longer));
    caption->show();
    advance(100ms);
    // A new text in the middle of the glide: the box is centred for it, and stays so when the glide ends.
    caption->setActualSubtitle(make<Subtitle>("An atom"));
    EXPECT_EQ(caption->x(), centred());
    advance(500ms);
    EXPECT_EQ(caption->x(), centred());
    EXPECT_EQ(caption->y(), SubtitlesRenderer::ShownY);

    // The same on the way down: the longer text arrives 100 ms into the hide, and its x has to
    // survive the end of that tween.
    caption->hide();
    advance(100ms);
    caption->setActualSubtitle(make<Subtitle>(longer));
    advance(500ms);
    EXPECT_EQ(caption->x(), centred()) << "nor does the way down take it back to where it was";

    caption->show(note("first"));
    advance(100ms);
    // As with hiding, the newer call replaces the callback of a show still under way.
    caption->show(note("second"));
    advance(500ms);
    EXPECT_THAT(heard, ElementsAre("second")) << "the later show takes over";
    EXPECT_EQ(caption->x(), centred());
    EXPECT_EQ(caption->y(), SubtitlesRenderer::ShownY);
}

// Breaks and blanks at either end of the text are left out of the layout, so they add neither
// height nor width to the box.
TEST_F(Caption, ALineBreakAtTheEndOfTheTextMakesTheBoxNoTaller) {
    const auto caption = show(make<SubtitlesRenderer>());
    caption->setActualSubtitle(make<Subtitle>("Short"));
    const QSizeF oneLine = caption->backgroundSize();
    // The last text has a break before the word and a space after it, which covers the leading
    // side and the width as well.
    for (const auto* text : {"Short\n", "Short\n\n", "\nShort "}) {
        caption->setActualSubtitle(make<Subtitle>(text));
        EXPECT_EQ(caption->backgroundSize(), oneLine) << text;
    }
    caption->setActualSubtitle(make<Subtitle>("Two\nlines"));
    EXPECT_GT(caption->backgroundSize().height(), oneLine.height() * 1.4) << "a break inside the text is a line";
}

// The cost of laying out a very long text is bounded by cutting the text before the layout, while
// the subtitle itself keeps every character.
TEST_F(Caption, ASubtitleTooLongToShowIsLaidOutOnlyAsFarAsItsLinesReach) {
    const auto caption = show(make<SubtitlesRenderer>());
    const display::TextField& field = caption->textField();
    QString words;
    while (words.size() < 20'000)
        words += "Electrons fill the shells ";
    // One text is a single unbroken run, the other offers a break after each word, so the limit is
    // tested for both ways of wrapping.
    for (const QString& text : {QString(20'000, 'x'), words}) {
        const auto subtitle = make<Subtitle>(text);
        caption->setActualSubtitle(subtitle);
        const qsizetype perLine = display::charactersAcross(SubtitlesRenderer::MaxTextWidth, field.fontSize());
        // The bound is the characters that fit across one line times the most lines, plus one for
        // the ellipsis that marks the cut.
        EXPECT_LE(field.layout().text().size(), SubtitlesRenderer::MostLines * perLine + 1);
        EXPECT_LE(std::ssize(field.layout().lines()), SubtitlesRenderer::MostLines);
        EXPECT_TRUE(field.layout().text().endsWith(display::Ellipsis));
        EXPECT_EQ(field.width(), SubtitlesRenderer::MaxTextWidth);
        EXPECT_EQ(subtitle->text, text) << "the subtitle stays whole";
    }
}

using SubtitleTrack = test::SubtitleBar;

// A slot holds a frame and the list index at which the new subtitle goes in. The frame is not yet
// the final start: `createSubtitleAt` still fits it between the neighbours and the ends of the
// track.
TEST_F(SubtitleTrack, ANewSubtitleTakesTheFirstWideEnoughGapAfterThePlayhead) {
    struct Case {
        int total;
        std::vector<std::pair<int, int>> before;
        int playhead;
        std::optional<Frame> slot;
        std::pair<int, int> made;
    };
    // Case by case: 290 moves back to 300 - 15 = 285 to leave the shortest length. A playhead
    // inside 100 to 219 keeps frame 150 in the slot, but the subtitle starts at 220. The gap from
    // 101 to 109 is under 15 frames, so the one after 200 is taken. With only 151 to 159 free
    // there is no slot. In a track of 10 frames the slot is 10 - 15 = -5, and the subtitle starts
    // at 0 and runs past the end to 15.
    const std::vector<Case> cases{
        {300, {}, 290, Frame{285, 0}, {285, 300}},
        {300, {{100, 219}}, 150, Frame{150, 1}, {220, 300}},
        {300, {{0, 100}, {110, 200}}, 105, Frame{105, 2}, {201, 300}},
        {300, {{0, 150}, {160, 300}}, 200, std::nullopt, {}},
        {10, {}, 0, Frame{-5, 0}, {0, 15}},
    };
    for (const auto& c : cases) {
        // The total is static and outlives a test; the fixture's constructor sets it back to 300
        // for the next one.
        SubtitlesTimeline::setTotalFrames(c.total);
        auto list = std::make_shared<SubtitleList>();
        for (const auto& [start, end] : c.before)
            list->push_back(make<Subtitle>("", start, end));
        track->setSubtitles(list);
        EXPECT_EQ(track->getInsertPosition(c.playhead), c.slot) << c.playhead;
        // Called without a slot too: the list then has to stay as it was.
        track->createSubtitleAt(c.playhead);
        if (c.slot) {
            // Looking the subtitle up by the slot's index also checks that the list stays in frame
            // order.
            const auto made = track->subtitles().at(c.slot->index);
            EXPECT_EQ(std::pair(made->frameStart(), made->frameEnd()), c.made) << c.playhead;
        } else {
            EXPECT_EQ(track->subtitles().size(), c.before.size());
        }
        settle();
    }
}

// An earlier subtitle gives way to a later one and ends one frame before it: 0 to 120 ahead of a
// start at 100 becomes 0 to 99.
TEST_F(SubtitleTrack, LoadingTrimsOverlapsButKeepsTheShortestLength) {
    load({{0, 120}, {100, 200}});
    EXPECT_THAT(spans(), ElementsAre(Pair(0, 99), Pair(100, 200)));
    load({{0, 120}, {10, 50}, {280, 400}});
    // Ahead of a start at 10 the first would end at 9, but the shortest length of 15 goes first,
    // so it ends at 15 and the overlap remains. The last one is cut at the track's 300 frames.
    EXPECT_THAT(spans(), ElementsAre(Pair(0, 15), Pair(10, 50), Pair(280, 300)));
    EXPECT_TRUE(track->isUp());
}

TEST_F(SubtitleTrack, ColoursComeInTurnAndStartAgainAfterTwenty) {
    // Gives 21 subtitles room at 200 frames apart. As their starts ascend, `back()` is the one
    // just made.
    SubtitlesTimeline::setTotalFrames(30000);
    std::vector<Rgb> colours;
    for (int i = 0; i < 21; ++i) {
        track->createSubtitleAt(i * 200);
        colours.push_back(track->subtitles().back()->color());
    }
    EXPECT_EQ(colours.front(), 0x007399u);
    EXPECT_EQ(colours[1], 0xF57E00u);
    EXPECT_EQ(colours[19], 0x60DF52u);
    EXPECT_EQ(colours[20], 0x007399u);
    auto list = std::make_shared<SubtitleList>(SubtitleList{make<Subtitle>("", 0, 20)});
    track->setSubtitles(list);
    // The turn carries on from created to loaded subtitles: the 21st took the first colour again,
    // so this one gets the second.
    EXPECT_EQ(list->front()->color(), 0xF57E00u) << "a loaded subtitle without colour takes the next";
}

// A new subtitle is 120 frames long, which at 30 frames a second reads "4.0s".
TEST_F(SubtitleTrack, ANewSubtitleOpensThePromptAndItsLengthButtonStretchesIt) {
    recorder->head = 30;
    track->createSubtitleAt(30);
    settle();
    const auto subtitle = track->subtitles().front();
    EXPECT_EQ(subtitle->color(), 0x007399u);
    ASSERT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->model(), subtitle);
    EXPECT_EQ(editor->timeButton()->label(), "4.0s");
    EXPECT_EQ(editor->y(), editor->showPosition());

    const QPointF from = centreOf(*editor->timeButton());
    // The button works in frames per pixel of its own, not in the track's scale: 30 to the left
    // takes 30 frames off, from 120 to 90.
    drag(from, from - QPointF(30, 0));
    EXPECT_EQ(subtitle->length(), 90);
    EXPECT_EQ(editor->timeButton()->label(), "3.0s");
    // 300 to the left would take the 90 frames far below zero, so the length stops at the minimum
    // of 15.
    drag(from, from - QPointF(300, 0));
    EXPECT_EQ(editor->timeButton()->label(), "0.5s") << "never shorter than 15 frames";
    EXPECT_TRUE(editor->isOpen());
}

// At 30 frames a second, 100 frames are 3.33 s and show as 3.3, and 125 are 4.17 s and show as
// 4.2.
TEST_F(SubtitleTrack, TheLengthLabelRoundsToTenthsOfASecond) {
    for (const auto& [frames, text] :
         std::vector<std::pair<int, QString>>{{120, "4.0s"}, {15, "0.5s"}, {100, "3.3s"}, {125, "4.2s"}, {0, "0.0s"}})
        EXPECT_EQ(SubtitleEditor::lengthText(frames), text) << frames;
}

// The prompt may hold a shortened copy of the text. That copy must not be written back just
// because the prompt was filled, or opening it would cut the subtitle.
TEST_F(SubtitleTrack, ASubtitleLongerThanThePromptStaysWholeUntilItIsEdited) {
    load({{0, 100}});
    const auto subtitle = track->subtitles()[0];
    const QString whole = "one\ntwo\nthree\n" + QString(5'000, 'x');
    subtitle->text = whole;
    // Cleared after the loading, so that whatever is counted below comes from opening the prompt.
    recorder->edits = 0;
    click(*track->itemOf(subtitle.get())->bar());
    settle();
    ASSERT_TRUE(editor->isOpen());
    EXPECT_EQ(editor->model(), subtitle);
    // One line break means two lines; the third line and the long run stay in the subtitle only.
    EXPECT_EQ(editor->input()->text().count('\n'), 1) << "the prompt shows its two lines";
    EXPECT_EQ(subtitle->text, whole) << "opening the prompt is no edit";
    EXPECT_FALSE(recorder->needsSaving);
    EXPECT_EQ(recorder->edits, 0);

    editor->input()->setText("Aorta");
    EXPECT_EQ(subtitle->text, "Aorta") << "an edit still reaches the subtitle";
    EXPECT_TRUE(recorder->needsSaving);
}

// The counter is cleared before each kind of edit and then needs at least one call, as a single
// drag may report more than once.
TEST_F(SubtitleTrack, EveryEditOfASubtitleTellsTheRecorder) {
    recorder->head = 30;
    track->createSubtitleAt(30);
    settle();
    EXPECT_GE(recorder->edits, 1) << "added";
    const auto subtitle = editor->model();

    recorder->edits = 0;
    // The limit applies to text set by code as well as typed text, and the subtitle receives the
    // shortened form.
    editor->input()->setText("one\ntwo\nthree");
    EXPECT_EQ(subtitle->text.count('\n'), 1) << "two lines at most";
    editor->input()->setText("Aorta");
    EXPECT_EQ(subtitle->text, "Aorta");
    EXPECT_TRUE(recorder->needsSaving);
    EXPECT_GE(recorder->edits, 1) << "retexted";

    recorder->edits = 0;
    const auto item = track->itemOf(subtitle.get());
    const QPointF band = centreOf(*item->band());
    drag(band, band + QPointF(100, 0));
    EXPECT_GT(subtitle->frameStart(), 30);
    EXPECT_GE(recorder->edits, 1) << "moved";

    recorder->edits = 0;
    // Taken after the move, because the marker has travelled with its subtitle.
    const QPointF marker = centreOf(*item->rightMarker());
    drag(marker, marker + QPointF(60, 0));
    EXPECT_GE(recorder->edits, 1) << "stretched";

    recorder->edits = 0;
    click(*editor->deleteButton());
    EXPECT_TRUE(track->subtitles().empty());
    EXPECT_GE(recorder->edits, 1) << "deleted";
    settle();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(track->isUp()) << "the last one gone, the track goes down";
    EXPECT_EQ(editor->model(), nullptr);
}

// Moving shifts both ends together. When the way is blocked the whole subtitle stops, rather than
// its start stopping while the end goes on.
TEST_F(SubtitleTrack, DraggingASubtitleAgainstItsNeighbourKeepsItsLength) {
    load({{0, 59}, {150, 209}});
    const auto second = track->subtitles()[1];
    click(*track->itemOf(second.get())->bar());
    settle();
    const auto item = track->itemOf(second.get());
    // The first drag asks for about 180 frames to the left, far beyond the free space, and stops
    // at 59 + 1 = 60. The next two push from there and would reveal a length that shrinks a little
    // with each attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QPointF band = centreOf(*item->band());
        drag(band, band - QPointF(600, 0));
        EXPECT_EQ(second->frameStart(), 60) << attempt;
        EXPECT_EQ(second->length(), 59) << attempt;
    }
    const QPointF band = centreOf(*item->band());
    drag(band, band + QPointF(2000, 0));
    // At the other side the end stops at 300, which puts the start at 300 - 59 = 241.
    EXPECT_EQ(second->frameEnd(), 300);
    EXPECT_EQ(second->length(), 59);
}

TEST_F(SubtitleTrack, AMarkerStopsFifteenFramesBeforeTheOther) {
    load({{60, 180}});
    click(*track->itemOf(track->subtitles()[0].get())->bar());
    settle();
    const auto subtitle = track->subtitles()[0];
    const auto item = track->itemOf(subtitle.get());
    const QPointF left = centreOf(*item->leftMarker());
    // 900 pixels are about 270 frames, well past the right end. The start has to stop at 180 - 15
    // = 165 instead of crossing over or pushing the end along.
    drag(left, left + QPointF(900, 0));
    EXPECT_EQ(subtitle->frameEnd(), 180);
    EXPECT_NEAR(subtitle->frameStart(), 165, 1);
    EXPECT_GE(subtitle->length(), Subtitle::MINIMUM_FRAMES_LENGTH);
    EXPECT_EQ(recorder->head, subtitle->frameStart()) << "the scene follows the dragged end";
}

/// A handle moves its own end only: the other stays exactly where it was set, and the bar is drawn from the frames
/// kept, also for a start held at the subtitle before.
TEST_F(SubtitleTrack, AHandleMovesOnlyItsOwnEnd) {
    load({{0, 30}, {60, 120}, {200, 260}});
    struct Case {
        int index;
        bool left;
        double by;
    };
    // The cases build on one another, as each drag leaves its frames to the next. At 1000 pixels
    // for 300 frames, the first subtitle's end goes from 30 to about 24 and then to about 36, and
    // that is where the second one's start is held by the pull of -300.
    for (const auto& [index, left, by] :
         {Case{0, false, -20}, Case{0, false, 40}, Case{1, false, -30}, Case{1, false, 25}, Case{1, true, -300},
          Case{2, true, 50}, Case{2, true, -40}}) {
        SCOPED_TRACE(testing::Message() << index << (left ? " left " : " right ") << by);
        const auto subtitle = track->subtitles()[index];
        // Only the subtitle in the prompt is ready for its handles to be dragged, so another one
        // is selected first.
        if (editor->model() != subtitle) {
            click(*track->itemOf(subtitle.get())->bar());
            settle();
        }
        const auto item = track->itemOf(subtitle.get());
        const int start = subtitle->frameStart(), end = subtitle->frameEnd();
        const QPointF from = centreOf(left ? *item->leftMarker() : *item->rightMarker());
        drag(from, from + QPointF(by, 0));
        EXPECT_EQ(left ? subtitle->frameEnd() : subtitle->frameStart(), left ? end : start) << "the other end";
        // Without this, a drag that missed its handle would pass the check on the other end.
        EXPECT_NE(left ? subtitle->frameStart() : subtitle->frameEnd(), left ? start : end) << "the dragged end";
        if (index > 0)
            EXPECT_GT(subtitle->frameStart(), track->subtitles()[index - 1]->frameEnd());
        const double x0 = recorder->timelineXPosition();
        // Exact equality holds only if the bar is drawn from the whole frames kept; one drawn from
        // the pointer's position would be off by a fraction of a frame.
        EXPECT_EQ(item->bar()->x(), x0 + track->frameToPixel(subtitle->frameStart()));
        EXPECT_EQ(item->bar()->x() + item->bar()->width(), x0 + track->frameToPixel(subtitle->frameEnd()));
        EXPECT_EQ(item->leftMarker()->x() + item->leftMarker()->width(), item->bar()->x());
    }
    EXPECT_EQ(track->subtitles()[1]->frameStart(), track->subtitles()[0]->frameEnd() + 1) << "held at the one before";
}

// Closing is delayed so that a touch on another subtitle can keep the prompt open and merely
// change its model.
TEST_F(SubtitleTrack, ATouchElsewhereClosesThePromptATenthOfASecondLater) {
    load({{0, 100}, {150, 250}});
    const auto subtitles = track->subtitles();
    click(*track->itemOf(subtitles[0].get())->bar());
    settle();
    click(*track->itemOf(subtitles[1].get())->bar());
    // Longer than the closing delay, so a close still pending from this touch would have taken
    // effect by now.
    advance(200ms);
    EXPECT_TRUE(editor->isOpen()) << "another subtitle's bar moves the selection";
    EXPECT_EQ(editor->model(), subtitles[1]);
    EXPECT_FALSE(track->itemOf(subtitles[0].get())->isSelected());

    click(QPointF(640, 200));
    // The two steps enclose the delay: still open at 90 ms, closed at 110 ms.
    advance(90ms);
    EXPECT_TRUE(editor->isOpen());
    advance(20ms);
    EXPECT_FALSE(editor->isOpen());
    settle();
    EXPECT_FALSE(editor->visible());
    EXPECT_EQ(caption->actualSubtitle(), subtitles[1]);
    EXPECT_TRUE(caption->visible()) << "the caption comes back";
}

TEST_F(SubtitleTrack, TheCaptionComesBackWithTheTextJustTyped) {
    load({{0, 100}});
    const auto subtitle = track->subtitles()[0];
    // Frame 50 lies within the subtitle, so the caption already holds it with the old text before
    // the editing begins.
    recorder->setPlayHead(50);
    settle();
    ASSERT_EQ(caption->textField().text(), "at 0");
    click(*track->itemOf(subtitle.get())->bar());
    settle();
    editor->input()->setText("Aorta");
    press(Key::Escape);
    settle();
    ASSERT_FALSE(editor->isOpen());
    EXPECT_TRUE(caption->visible());
    EXPECT_EQ(caption->textField().text(), "Aorta");
    EXPECT_EQ(caption->backgroundSize().width(), caption->textField().width() + 40 * uiScale())
        << "the box is laid out for the new text";
}

// What no longer fits in two lines is refused at the end; the text typed first must not be pushed
// out or replaced.
TEST_F(SubtitleTrack, TypingIntoAFullPromptKeepsTheBeginningOfWhatWasTyped) {
    const QString sentence = "The electrons fill the shells one after another, two in the first, eight in the second "
                             "and the rest in the third, as the table shows them row by row";
    recorder->head = 30;
    track->createSubtitleAt(30);
    settle();
    const auto subtitle = editor->model();
    type(sentence);
    EXPECT_LT(subtitle->text.size(), sentence.size()) << "two lines hold less";
    EXPECT_TRUE(sentence.startsWith(subtitle->text)) << subtitle->text.toStdString();
    ASSERT_TRUE(editor->input()->fullNote());
    // The note counts as shown while it has a parent, so this checks the display and not just that
    // the object exists.
    EXPECT_TRUE(editor->input()->fullNote()->parent()) << "the teacher sees why keys do nothing";
    saveShot("subtitle-prompt-full");
    const QString typed = subtitle->text;

    press(Key::Escape);
    settle();
    EXPECT_EQ(caption->textField().text(), typed);
    click(*track->itemOf(subtitle.get())->bar());
    settle();
    EXPECT_FALSE(editor->input()->fullNote()->parent());
    lm::test::fakeDesktop().clipboard = sentence;
    // The whole text is selected first, so the paste replaces it and meets the same limit from an
    // empty prompt.
    press(Key::A, {.control = true});
    press(Key::V, {.control = true});
    EXPECT_EQ(subtitle->text, typed) << "a paste keeps its beginning, as typing it does";
}

// The end of a closing under way must not hide a prompt opened in the meantime, nor leave the
// caption showing beneath it.
TEST_F(SubtitleTrack, OpeningThePromptWhileItClosesKeepsItOpen) {
    load({{0, 100}});
    const auto subtitle = track->subtitles()[0];
    click(*track->itemOf(subtitle.get())->bar());
    settle();
    click(QPointF(640, 200));
    // Past the tenth of a second of delay but before the way down has ended: the prompt no longer
    // counts as open.
    advance(300ms);
    ASSERT_FALSE(editor->isOpen());
    track->itemOf(subtitle.get())->select();
    settle();
    EXPECT_TRUE(editor->isOpen());
    EXPECT_TRUE(editor->visible());
    EXPECT_EQ(editor->y(), editor->showPosition());
    EXPECT_FALSE(caption->visible()) << "the caption stays down under the open prompt";
}

TEST_F(SubtitleTrack, EscapeOrShiftEnterEndsTheEditing) {
    load({{0, 100}});
    // Control+Enter ends the editing too. The empty modifiers stand for Escape, as plain Enter is
    // not among the keys tested.
    for (const auto modifiers : {Modifiers{.shift = true}, Modifiers{.control = true}, Modifiers{}}) {
        click(*track->itemOf(track->subtitles()[0].get())->bar());
        settle();
        ASSERT_TRUE(editor->isOpen());
        press(modifiers == Modifiers{} ? Key::Escape : Key::Enter, modifiers);
        advance(150ms);
        EXPECT_FALSE(editor->isOpen());
        // The Enter that closes the prompt must not also put a line break into the text.
        EXPECT_FALSE(editor->input()->text().contains('\n'));
        settle();
    }
}

using lm::test::contrast;

TEST_F(SubtitleTrack, ThePromptsTextIsItsGreyAtHalfStrengthOverItsBackground) {
    recorder->head = 30;
    track->createSubtitleAt(30);
    settle();
    editor->input()->setText("Aorta and veins");
    settle();
    EXPECT_EQ(editor->alpha(), 1) << "a prompt with a subtitle to edit";
    EXPECT_EQ(editor->input()->alpha(), SubtitleEditor::InputAlpha);
    const QImage shot = capture();
    const QRectF area = editor->input()->boundsIn(nullptr);
    // The background is sampled two pixels inside the left edge at half height, where it is
    // expected to be free of letters.
    Rgb darkest = 0xFFFFFF, background = lm::test::colorOf(shot, int(area.left()) + 2, int(area.center().y()));
    // Smoothed edges of letters are mixtures with the background, so the pixel with the strongest
    // contrast is taken as the full ink.
    for (int y = int(area.top()); y < int(area.bottom()); ++y)
        for (int x = int(area.left()); x < int(area.right()); ++x)
            if (const Rgb color = lm::test::colorOf(shot, x, y);
                contrast(color, background) > contrast(darkest, background))
                darkest = color;
    // The ink of the letters' cores, half of the text's grey and half of what lies beneath.
    for (const int shift : {16, 8, 0}) {
        const auto channel = [shift](Rgb color) { return int((color >> shift) & 0xFF); };
        // Half ink and half background for each channel: red 0x6D is 109, so over a background of
        // 255 it comes to (109 + 255) / 2 = 182. The tolerance of 6 allows for rounding and
        // smoothing.
        const double expected = (channel(0x6D6E71) + channel(background)) / 2.0;
        EXPECT_NEAR(channel(darkest), expected, 6) << std::hex << darkest << " on " << background;
    }
    EXPECT_GE(contrast(darkest, background), 2) << "still legible from the author's seat";
}

TEST_F(SubtitleTrack, AnEditedSubtitleTakesItsOwnColourAgainWhenTheEditingEnds) {
    load({{60, 180}});
    const auto subtitle = track->subtitles()[0];
    // Read after loading, since a subtitle loaded without a colour is given one then.
    const Rgb own = subtitle->color();
    const auto item = track->itemOf(subtitle.get());
    // Each ending looks up its handle's position when it runs, because the earlier ones have
    // already moved or stretched the subtitle.
    const std::vector<std::pair<const char*, std::function<void()>>> endings{
        {"Escape after a marker's drag",
         [&] {
             const QPointF marker = centreOf(*item->rightMarker());
             drag(marker, marker + QPointF(40, 0));
             advance(200ms);
             press(Key::Escape);
         }},
        {"Escape after the whole subtitle's drag",
         [&] {
             const QPointF band = centreOf(*item->band());
             drag(band, band + QPointF(30, 0));
             advance(200ms);
             press(Key::Escape);
         }},
        {"Shift+Enter after typing",
         [&] {
             type("More");
             press(Key::Enter, {.shift = true});
         }},
        {"a touch elsewhere", [&] { click(QPointF(640, 200)); }},
    };
    for (const auto& [ending, end] : endings) {
        click(*item->bar());
        settle();
        ASSERT_TRUE(editor->isOpen()) << ending;
        // Makes sure that the selected colour was really there; otherwise finding the own colour
        // afterwards would prove nothing.
        EXPECT_EQ(colorAt(centreOf(*item->bar())), SubtitleItemBackground::Selected) << ending;
        // The hand rests on the subtitle a moment, over the band that now covers its bar.
        mouseMove(centreOf(*item->bar()) + QPointF(3, 0));
        advance(100ms);
        end();
        settle();
        EXPECT_FALSE(editor->isOpen()) << ending;
        EXPECT_FALSE(item->isSelected()) << ending;
        // Away from the bar, as the hand is once the editing has ended.
        mouseMove(QPointF(640, 100));
        advance(100ms);
        EXPECT_EQ(colorAt(centreOf(*item->bar())), own) << ending;
    }
}

TEST_F(SubtitleTrack, PlaybackClosesThePromptAndIgnoresTouches) {
    load({{0, 100}});
    click(*track->itemOf(track->subtitles()[0].get())->bar());
    settle();
    // Closes the prompt and drops the selection without any touch, and takes the track out of
    // reach of further ones.
    track->setIsEditable(false);
    settle();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_FALSE(track->itemOf(track->subtitles()[0].get())->isSelected());
    EXPECT_FALSE(track->touchable());
}

TEST_F(SubtitleTrack, WithThePromptOpenThePlayheadSelectsTheSubtitleUnderIt) {
    load({{0, 100}, {150, 250}});
    const auto subtitles = track->subtitles();
    click(*track->itemOf(subtitles[0].get())->bar());
    settle();
    // The recorder passes the frame to the play controller, which hands the second subtitle to the
    // track, and the track moves the selection and the prompt's model to it.
    recorder->setPlayHead(200);
    EXPECT_TRUE(track->itemOf(subtitles[1].get())->isSelected());
    EXPECT_EQ(editor->model(), subtitles[1]);
    // 120 lies in the gap from 101 to 149, so the controller hands over null: the prompt loses its
    // model and goes to half opacity.
    recorder->setPlayHead(120);
    EXPECT_FALSE(editor->isEnabled()) << "between subtitles there is nothing to edit";
    EXPECT_EQ(editor->model(), nullptr);
    EXPECT_EQ(editor->alpha(), 0.5);
}

} // namespace
} // namespace lm::player
