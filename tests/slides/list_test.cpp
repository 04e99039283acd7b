/*
 * Drives the slides list of a running sample module with drags, clicks, keys and scrolling, then
 * compares what its renderers show with the slide vector that test and panel share. The test class
 * fills that vector and remembers which colour each picture got, so a check can follow a slide to
 * whatever place or renderer it moves. Gestures are followed by advances of time that let the list
 * settle before it is read.
 */
#include "controls/buttons/icon_buttons.h"
#include "platform/kit/base/image_loader.h"
#include "slides/list/slide_name_panel.h"
#include "slides_fixture.h"

namespace lm::test {
namespace {

class SlidesList_ : public SlidesFixture {
public:
    /// Slides named A, B, C … without captures, the first one selected; with `pictures`, each but every fifth has a
    /// picture of a colour of its own.
    void lettered(int count, bool pictures = false) {
        SharedSlides made = std::make_shared<SlideVector>();
        for (int index = 0; index < count; ++index) {
            made->push_back(make<SlideData>());
            // Index 25 is Z; from 26 on the name is the number itself, so index 26 is called 26.
            made->back()->setName(index < 26 ? QString(QChar('A' + index)) : QString::number(index));
            if (pictures && index % 5 != 3) {
                // The channels must stay within 0 to 255 for colours to follow the formula: index
                // 23, the last of 24 slides, gives 247, 105 and 221, while index 24 would bring
                // red to 256, which qRgb cuts to 0.
                const QRgb colour = qRgb(40 + index * 9, 220 - index * 5, 60 + index * 7);
                QImage picture(258, 160, QImage::Format_ARGB32);
                picture.fill(colour);
                made->back()->setBitmapData(picture);
                colours[made->back().get()] = colour;
            }
        }
        // The member has to point at the very vector that the panel gets, as names() and the
        // checks read reorders and deletions from it.
        slides = made;
        panel->setSlidesWithSelected(slides, 0);
        advance(500ms);
    }

    /// The colour in the middle of the picture that an item shows, if it shows one.
    static std::optional<QRgb> shownColour(const SlideItemRenderer& item) {
        const auto loader = find<kit::ImageLoader>(*item.frame());
        if (!loader || !loader->texture())
            return std::nullopt;
        const QImage shown = loader->texture()->toImage();
        // The middle pixel keeps clear of the picture's edges; its alpha takes part in the
        // comparison, since qRgb gives opaque values.
        return shown.pixel(shown.width() / 2, shown.height() / 2);
    }

    /// Every item in view shows its own slide's picture, or a blank one for a slide that has none.
    void expectOwnPictures(const char* after) {
        const auto [first, count] = panel->list()->visibleIndices();
        ASSERT_GT(count, 2) << after;
        for (int index = first; index < first + count; ++index) {
            const auto* item = rendererOf(index);
            ASSERT_TRUE(item) << after;
            ASSERT_EQ(item->slide(), (*slides)[index]) << after;
            const auto colour = colours.find(item->slide().get());
            EXPECT_EQ(shownColour(*item), colour == colours.end() ? qRgb(255, 255, 255) : colour->second)
                << after << ", slide " << item->slide()->name().toStdString();
        }
    }

    // Keyed by address, so an entry keeps to its slide through moves; slides without a picture
    // have no entry and are expected to show white.
    std::map<const SlideData*, QRgb> colours;

    QPointF centreOf(const display::DisplayObject& object) const { return object.boundsIn(nullptr).center(); }

    /// Drags the first slide's handle so that its ghost's left edge ends at that fraction of another item's width.
    void dragFirstOver(int target, double fraction) {
        panel->setEnableSlidesOrderingModus(true);
        advance(200ms);
        const auto* first = rendererOf(0);
        const auto* over = rendererOf(target);
        ASSERT_TRUE(first && over);
        ASSERT_TRUE(first->dragHandle()->visible());
        const QPointF handle = centreOf(*first->dragHandle());
        const QRectF from = first->boundsIn(nullptr);
        const QRectF to = over->boundsIn(nullptr);
        // The pointer holds the handle, not the ghost's left edge, so it travels as far as that
        // edge has to. With left edges at 100 and 700, a width of 280 and a fraction of 0.8, that
        // is 700 + 224 - 100 = 824.
        drag(handle, handle + QPointF(to.left() + fraction * to.width() - from.left(), 0), 20);
        advance(1s);
        for (const auto& item : findAll<SlideItemRenderer>(stage()))
            EXPECT_FALSE(item->isClone()) << "the ghost has gone";
    }
};

// Taking A out leaves B, C, D; dropped at 0.8 of C's width it goes in behind C, so endIndex 2
// counts in the finished order B, C, A, D.
TEST_F(SlidesList_, DroppingAOverTheRightOfCPutsItAfterC) {
    lettered(4);
    SlideDrag finished;
    panel->on(SlidePanelEvent::ON_DRAGGING_FINISHED, Owner::none(), [&](const SlideDrag& drag) { finished = drag; });
    dragFirstOver(2, 0.8);
    EXPECT_EQ(names(), QStringList({"B", "C", "A", "D"}));
    EXPECT_EQ(finished.startIndex, 0);
    EXPECT_EQ(finished.endIndex, 2);
    EXPECT_EQ(panel->selectedItem()->name(), "A") << "the selection goes with its slide";
    EXPECT_TRUE(heard.contains("onSlidePanelGotDirty")) << "a new order must be saved";
}

TEST_F(SlidesList_, DroppingAOverTheLeftOfCPutsItBeforeC) {
    lettered(4);
    // At 0.04 of C's width the ghost has barely passed C's left edge, so A lands at index 1,
    // between B and C.
    dragFirstOver(2, 0.04);
    EXPECT_EQ(names(), QStringList({"B", "A", "C", "D"}));
}

TEST_F(SlidesList_, EveryItemShowsItsOwnSlidesPictureAsTheListScrollsReordersAndDeletes) {
    lettered(24, true);
    const auto& list = panel->list();
    // Each step starts from what the one before left behind. The drag gives B, C, A, D; deleting
    // index 1 removes C; in B, A, D the slide at index 2 is D, made with index 3 and so without a
    // picture, and it moves to index 0.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"at the start", [] {}},
        {"scrolled to the end", [&] { list->scrollToPosition(list->maxHorizontalScrollPosition(), 0); }},
        {"scrolled back", [&] { list->scrollToPosition(0, 0); }},
        {"A dragged after C", [&] { dragFirstOver(2, 0.8); }},
        {"the second deleted", [&] { panel->deleteItemAt(1); }},
        {"D, which has no picture, moved to the front", [&] { list->moveSlide(2, 0, false); }},
    };
    for (const auto& [after, step] : steps) {
        step();
        advance(1s);
        expectOwnPictures(after);
    }
}

TEST_F(SlidesList_, ASlideWithoutAPictureIsDrawnAsOneWithABlankPicture) {
    // A damaged body leaves a slide without a picture; the second has a blank capture.
    slides = std::make_shared<SlideVector>(SlideVector{make<SlideData>(), make<SlideData>()});
    QImage blank(258, 160, QImage::Format_RGB32);
    blank.fill(Qt::white);
    slides->back()->setBitmapData(blank);
    panel->setSlidesWithSelected(slides, 0);
    advance(500ms);
    // Each of the two is selected once, so both the selected and the unselected look of the bare
    // slide are compared with its twin in the opposite state.
    for (const int selected : {0, 1}) {
        click(*rendererOf(selected)->frame());
        advance(1s);
        const auto* bare = rendererOf(0);
        const auto* blanked = rendererOf(1);
        ASSERT_TRUE(bare && blanked);
        EXPECT_EQ(shownColour(*bare), qRgb(255, 255, 255));
        const QRectF frame = bare->frame()->boundsIn(bare);
        EXPECT_EQ(frame, blanked->frame()->boundsIn(blanked)) << "the frame, with its shadow";
        EXPECT_GT(bare->frame()->contentHeight(), 0);
        EXPECT_EQ(bare->frame()->contentHeight(), blanked->frame()->contentHeight());
        for (const auto& [part, twin] : std::vector<std::pair<display::DisplayObject*, display::DisplayObject*>>{
                 {bare->strip().get(), blanked->strip().get()},
                 {bare->settingsButton().get(), blanked->settingsButton().get()}}) {
            const QRectF at = part->boundsIn(bare);
            EXPECT_EQ(at, twin->boundsIn(blanked)) << "selected " << selected;
            EXPECT_TRUE(frame.contains(at.center())) << "inside its frame, not above the list";
        }
        EXPECT_NEAR(bare->strip()->boundsIn(bare).bottom(),
                    bare->frame()->y() + bare->frame()->contentY() + bare->frame()->contentHeight(), 0.5)
            << "the strip along the picture's bottom";
    }
}

// Space on a focused item would select it, but the selected slide has changes, so the index stays
// 0 while the question is open. Cancel keeps both the selection and the mark.
TEST_F(SlidesList_, SpaceAsksBeforeLeavingASlideWithChanges) {
    lettered(3);
    panel->markSelectedItemAsDirty();
    auto* second = rendererOf(1);
    ASSERT_TRUE(second);
    second->focusIn(kit::FocusCause::Keyboard);
    press(Key::Space);
    advanceFrames(2);
    EXPECT_EQ(panel->selectedIndex(), 0) << "the key waits for the answer";
    clickButton("Cancel");
    EXPECT_EQ(panel->selectedIndex(), 0);
    EXPECT_TRUE((*slides)[0]->isDirty);
}

TEST_F(SlidesList_, TheDeleteQuestionDeletesTheSlideItWasAskedAbout) {
    lettered(3);
    auto* first = rendererOf(0);
    ASSERT_TRUE(first);
    first->openSettingsMenu();
    advanceFrames(2);
    first->deleteFlow();
    advanceFrames(2);
    // Meanwhile the item comes to show another slide, as a recycled one does.
    const auto other = (*slides)[2];
    // The answer must be bound to A, about which the question was put. Were the item's slide read
    // after Yes, C would go and A, B remain.
    first->setData(other);
    clickButton("Yes");
    EXPECT_EQ(names(), QStringList({"B", "C"}));
}

TEST_F(SlidesList_, RenamingChangesTheNameAndMarksThePanel) {
    lettered(2);
    SlideRename renamed;
    panel->on(SlidePanelEvent::ON_SLIDE_NAME_CHANGED, Owner::none(),
              [&](const SlideRename& rename) { renamed = rename; });
    rendererOf(1)->renameFlow();
    advance(300ms);
    for (int i = 0; i < 3; ++i)
        press(Key::Backspace);
    type("  Cells ");
    press(Key::Enter);
    advance(100ms);
    EXPECT_EQ((*slides)[1]->name(), "  Cells ") << "as typed";
    EXPECT_EQ(renamed.index, 1);
    EXPECT_EQ(renamed.name, "  Cells ");
    EXPECT_TRUE(panel->hasDirtySlides());
}

TEST_F(SlidesList_, PagingWorksBeyondTwoHundredSlides) {
    lettered(260);
    const auto& list = panel->list();
    list->scrollToPosition(list->maxHorizontalScrollPosition(), 0);
    advance(500ms);
    const auto [first, count] = list->visibleIndices();
    EXPECT_EQ(first + count, 260) << "the last slides are in view";
    list->previousPage();
    advance(1s);
    EXPECT_LT(list->visibleIndices().first, first);
    // One page back moves by about a screenful, so the first visible index stays above 200 of the
    // 260.
    EXPECT_GT(list->visibleIndices().first, 200);
    list->nextPage();
    advance(1s);
    EXPECT_EQ(list->horizontalScrollPosition(), list->maxHorizontalScrollPosition());
    // Items are recycled, so with 6 slides in view the view port may hold at most 10 children, not
    // 260.
    EXPECT_LE(std::ssize(list->viewPort().children()), count + 4) << "only a screenful of items";
}

} // namespace
} // namespace lm::test
