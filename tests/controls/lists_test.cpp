/*
 * Drives focus handling and the list control with simulated keys, taps, drags and passing time,
 * and judges them by what is spoken, by indices and by captured pixels. The Focus fixture installs
 * the policy and enables the focus manager on the stage; Lists builds on it with a list already on
 * the stage. A list test usually calls fill() to load items and choose what the keys move, then
 * walk() to press keys and collect the index after each. Frames or time have to be advanced
 * between an input and a check, since layout, skins and speech follow later.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/small_buttons.h"
#include "controls/focus/focus_policy.h"
#include "controls/focus/focus_skins.h"
#include "controls/lists/basic_item_renderer.h"
#include "controls/lists/extended_basic_item_renderer.h"
#include "controls/lists/lm_list.h"
#include "controls/lists/option_renderers.h"
#include "platform/display/image.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/popups/pop_ups.h"
#include "support/accessibility_harness.h"
#include "support/find.h"
#include "theme/textures.h"

namespace lm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Focus : public test::AccessibilityHarness {
public:
    // Being the base constructor, this runs before the member initializers of Lists, so the list
    // there is put on a stage whose focus is already managed.
    Focus() {
        installFocusPolicy();
        kit::FocusManager::enable(stage());
    }
};

TEST_F(Focus, OnlyTheControlOnWhichItRestsIsSpokenAndVeiled) {
    std::vector<Ref<SmallRedButton>> buttons;
    for (const char* label : {"A", "left out", "B"}) {
        buttons.push_back(show(make<SmallRedButton>(label)));
        // The size is read after the push, so the three buttons stand at x = 0, 400 and 800, the
        // positions the pixel checks below count on.
        buttons.back()->setX(400.0 * (buttons.size() - 1));
    }
    buttons[1]->setIncludeInLayout(false);
    press(Key::F10);
    // Drops what has been spoken so far, so that the checks below hear nothing but the effect of
    // the Tab keys.
    takeSpoken();

    // Speech waits until the focus has rested 500 ms. A has it for 499 ms and stays silent; the
    // second Tab passes over the button left out of the layout and starts the wait again for B,
    // which is spoken on the last millisecond.
    press(Key::Tab);
    advance(499ms);
    press(Key::Tab);
    advance(499ms);
    EXPECT_THAT(takeSpoken(), IsEmpty());
    advance(1ms);
    EXPECT_THAT(takeSpoken(), ElementsAre("B, button"));
    // The veil lies beneath the button's face, which shows as it is, framed in the two shades.
    const QImage shown = capture();
    EXPECT_THAT(test::colorOf(shown, 20, 20), test::IsColor(0xB72323));
    EXPECT_THAT(test::colorOf(shown, 820, 20), test::IsColor(0xB72323));
    // B begins at x = 800, so these points lie one and three pixels outside its left edge: light
    // next to the button, dark further out.
    EXPECT_THAT(test::colorOf(shown, 800 - 1, 20), test::IsColor(FocusColors::Light));
    EXPECT_THAT(test::colorOf(shown, 800 - 3, 20), test::IsColor(FocusColors::Dark));
    EXPECT_THAT(test::colorOf(shown, 400 - 3, 20), test::IsColor(test::colorOf(shown, 400 - 30, 20))) << "A has none";
}

TEST_F(Focus, TheVeilIsDarkBeneathWhatIsDrawnLightAndYellowBeneathWhatIsDrawnDark) {
    const struct {
        Rgb drawn, veil;
    } cases[] = {{0xFFFFFF, FocusColors::Dark}, {0xE0E0E0, FocusColors::Dark}, {0x202020, FocusColors::Light}};
    for (const auto& [drawn, veil] : cases) {
        const auto control = show(make<kit::Button>());
        control->addChild(make<display::Quad>(100, 50, drawn));
        // The focus is given with the keyboard as its cause, because a focus that comes from a
        // touch shows no mark.
        kit::FocusManager::active()->setFocus(control.get(), kit::FocusCause::Keyboard);
        advanceFrames();
        const auto skin = test::find<CommonFocusSkin>(*control);
        ASSERT_TRUE(skin);
        // A tolerance of 0 asks for the exact shade, so a blend of the two would fail.
        EXPECT_THAT(test::find<display::Quad>(*skin)->color(), test::IsColor(veil, 0)) << std::hex << drawn;
        control->removeFromParent(true);
    }
}

class Lists : public Focus {
public:
    // Replaces the items and rebuilds the list around them. With keysSelect the arrow keys move
    // the selection itself; without it they move the focus and leave selecting to Space. It may be
    // called again within a test to shrink, empty or retype the same list.
    template <class Row = CalloutListItemRenderer>
    void fill(int count, bool keysSelect = true) {
        items.clear();
        for (int i = 0; i < count; ++i)
            items.push_back(make<CalloutListItem>(QString("Item %1").arg(i), textures().iconCheckTexture));
        list->setItemRendererType<Row>();
        list->setDataProvider(make<kit::ListCollection>(items));
        list->setSelectChildOnKeyDownOrUp(keysSelect);
        list->setSize(400, 300);
        // Lays the list out at once, so that rows can be fetched or clicked without waiting for a
        // frame.
        list->validate();
    }

    /// The selected or focused index after each key.
    std::vector<int> walk(std::initializer_list<Key> keys) {
        std::vector<int> indices;
        for (const Key key : keys) {
            press(key);
            advanceFrames();
            // Which index is read depends on the mode set by fill(): the selection where keys
            // select, the focus otherwise. Either is -1 while there is none.
            indices.push_back(list->selectChildOnKeyDownOrUp() ? list->selectedIndex() : list->focusIndex());
        }
        return indices;
    }

    template <class Row = CalloutListItemRenderer>
    Row& row(int index) {
        // The index must be that of a row which has a renderer at the moment, as the result is
        // dereferenced. A Row other than the type given to fill() makes the cast throw
        // std::bad_cast.
        return dynamic_cast<Row&>(*list->rendererAt(index));
    }

    Ref<LMList> list = show(make<LMList>());
    std::vector<Ref<CalloutListItem>> items;
};

TEST_F(Lists, KeysMoveTheSelectionAndBringItIntoView) {
    fill(50);
    // The index and the item reported must belong together; each report is also noted, to be
    // counted at the end.
    list->eventHandler().onChange({Owner::none(), [&](kit::List&, int index, const kit::Item& item) {
                                       EXPECT_EQ(item, items[index]);
                                       heard << "change";
                                   }});
    // Tab enters the list without selecting, hence -1, and the first Down selects item 0. Left at
    // item 0 and Down at item 49 stay where they are instead of wrapping round.
    EXPECT_THAT(walk({Key::Tab, Key::Down, Key::Right, Key::Up, Key::Left, Key::End, Key::Down}),
                ElementsAre(-1, 0, 1, 0, 0, 49, 49));
    // Fifty rows do not fit into a height of 300, so a renderer for item 49 shows that the list
    // has scrolled to it.
    EXPECT_TRUE(list->rendererAt(49));
    EXPECT_THAT(walk({Key::Home}), ElementsAre(0));
    // The selection went to 0, 1, 0, 49 and 0, which makes five changes; the keys that ran against
    // an end reported nothing.
    EXPECT_EQ(heard.size(), 5);
}

TEST_F(Lists, InAMenuKeysMoveOnlyTheFocusAndSpaceSelects) {
    fill(50, false);
    switchReaderOn();
    EXPECT_THAT(walk({Key::Tab, Key::Down, Key::Down, Key::Home, Key::End}), ElementsAre(-1, 0, 1, 0, 49));
    EXPECT_EQ(list->selectedIndex(), -1);
    // Long enough for the focus to come to rest, so the row it ended on is spoken and those it
    // passed on the way are not.
    advance(2s);
    // The list's own name and hint were passed over on the way to its rows.
    EXPECT_THAT(takeSpoken(), ElementsAre("Item 49, list item"));

    walk({Key::Space});
    EXPECT_EQ(list->selectedIndex(), 49);
    // Home leaves item 49 selected but scrolled out of sight; Space must still move the selection
    // to item 0.
    walk({Key::Home, Key::Space});
    EXPECT_EQ(list->selectedIndex(), 0) << "though the former selection is far away";
}

TEST_F(Lists, InADialogSpaceReachesTheRowThatHasTheFocus) {
    const auto dialog = make<display::Sprite>();
    // Takes the list off the stage and into the dialog, so that its keys have to arrive through a
    // popup.
    dialog->addChild(list);
    fill(5, false);
    kit::addPopUp(dialog);
    advanceFrames();
    // The last 1 is the focus index after Space: selecting a row leaves the focus on it.
    EXPECT_THAT(walk({Key::Tab, Key::Down, Key::Down, Key::Space}), ElementsAre(-1, 0, 1, 1));
    EXPECT_EQ(list->selectedIndex(), 1);
}

TEST_F(Lists, TheFocusFollowsNeitherARecycledRowNorAVanishedItem) {
    fill(50, false);
    walk({Key::Tab, Key::End});
    // Scrolling to the top takes row 49 out of view and frees its renderer for another item. Space
    // must not select whatever item that renderer now shows.
    list->setVerticalScrollPosition(0);
    advanceFrames();
    walk({Key::Space});
    EXPECT_EQ(list->selectedIndex(), -1);

    // The focus was last at 49, which no longer exists. Up lands on 1, the item above the last of
    // three, and not on 48.
    fill(3, false);
    EXPECT_THAT(walk({Key::Up}), ElementsAre(1));
    // An empty list has nothing to focus, so both keys give -1.
    fill(0, false);
    EXPECT_THAT(walk({Key::Up, Key::End}), ElementsAre(-1, -1));
}

// A row of fixed size that can take the focus and claims one key for itself, to test both tiled
// layouts and rows that handle keys.
struct Tile : ExtendedBasicItemRenderer, IListItemRendererCustomFocusAction {
    Tile() {
        addChild(makeHitArea(90, 90));
        setIsFocusEnabled(true);
    }
    // Returning true tells the list that the key is used up, so Left does not move the focus off a
    // tile.
    bool executeCustomActionForKeyEvent(display::KeyboardEvent& event) override { return event.key == Key::Left; }
};

TEST_F(Lists, UpAndDownMoveByRowsOfTilesAndARowMayTakeAKey) {
    list->setLayout(make<kit::TiledRowsLayout>());
    fill<Tile>(12, false);
    // Four tiles of 90 fit into the width of 400, so Down goes from 1 to 5 to 9. From 9 it would
    // reach 13, past the end, and stops at 11. Left is taken by the tile, and Up goes back by four
    // to 7.
    EXPECT_THAT(walk({Key::Tab, Key::Down, Key::Right, Key::Down, Key::Down, Key::Down, Key::Left, Key::Up}),
                ElementsAre(-1, 0, 1, 5, 9, 11, 11, 7));
}

TEST_F(Lists, ATouchHidesTheFocusAndTheKeyboardResumesIt) {
    fill(3, false);
    // A second control that takes the focus, so that Tab has somewhere to go besides the list.
    show(make<SmallRedButton>("next"))->setX(600);
    walk({Key::Tab, Key::Down, Key::Down});
    click(QPointF(100, 40));
    EXPECT_FALSE(row(1).hasFocus());
    EXPECT_FALSE(list->showsFocus());
    // With one button beside the list, two Tabs end in the list again, and row 1, where the arrow
    // keys had left the focus, shows it once more.
    walk({Key::Tab, Key::Tab});
    EXPECT_TRUE(row(1).showsFocus());
}

TEST_F(Lists, TheFocusMarksLieBeneathTheRowsInTwoShadesAndTheBadgeKeepsClearOfThem) {
    list->setBackgroundSkin(make<display::Quad>(10, 10, 0xFFFFFF));
    fill(50, false);
    list->setPosition(400, 100);
    advanceFrames();
    // Taken before the list has the focus, as the picture that later captures are compared with.
    const QImage before = capture();
    // The rows that show, in the window.
    const auto shownRows = [&] {
        // The clip rectangle is in the view port's own coordinates; both corners are turned into
        // window coordinates to match the captured pixels.
        const auto& view = list->viewPort();
        return QRectF(view.localToGlobal(view.clipRect()->topLeft()),
                      view.localToGlobal(view.clipRect()->bottomRight()))
            .toRect();
    };
    // Each pixel inside a letter or a check of the rows that show, which nothing may cover, is as it was (its smoothed
    // edge blends a little with what lies beneath); the edges, where the frame shows through the translucent scroll
    // bar, aside.
    const auto isSolid = [](Rgb color) { return qRed(color) + qGreen(color) + qBlue(color) < 3 * 0x60; };
    // Two colours differ when one channel is more than 48 apart: 0x20 against 0x50 still counts as
    // the same, 0x20 against 0x51 does not.
    const auto differs = [](Rgb a, Rgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) >
               0x30;
    };
    const auto changedText = [&](const QImage& now) {
        // The margin is wider on the right, where the scroll bar lies.
        const QRect texts = shownRows().adjusted(12, 12, -16, -12);
        int changed = 0;
        for (int y = texts.top(); y <= texts.bottom(); ++y)
            for (int x = texts.left(); x <= texts.right(); ++x)
                changed += isSolid(test::colorOf(before, x, y)) &&
                           differs(test::colorOf(before, x, y), test::colorOf(now, x, y));
        return changed;
    };
    walk({Key::Tab});
    const auto skin = test::find<ListFocusSkin>(*list);
    ASSERT_TRUE(skin);
    // Children are drawn in the order of their index, so the lower index puts the skin beneath the
    // rows.
    EXPECT_LT(list->childIndex(skin.get()), list->childIndex(&list->viewPort()));
    EXPECT_EQ(changedText(capture()), 0) << "the picture of the arrow keys lies beneath the rows";

    // The skin first shows the arrow keys and changes to its lasting state after a while; the
    // checks below are about that state.
    advance(1s);
    advanceFrames();
    ASSERT_EQ(skin->state(), ListFocusSkin::STATE_FOCUS);
    const QImage after = capture();
    saveShot("list-focus");
    EXPECT_EQ(changedText(after), 0);
    for (const auto& picture : test::findAll<display::Image>(*skin))
        EXPECT_FALSE(picture->boundsIn(nullptr).intersects(shownRows())) << "the badge covers no row";
    // The list stands at (400, 100) and is 400 wide, so this collects the colours along its top
    // edge.
    std::set<Rgb> frame;
    for (int x = 400; x < 800; ++x)
        frame.insert(test::colorOf(after, x, 100));
    EXPECT_TRUE(frame.contains(FocusColors::Dark) && frame.contains(FocusColors::Light)) << "dark dashes on yellow";
    // Across the line, at every point along it, the yellow shows beside the dark: one of the two stands out.
    for (int x = 420; x < 780; ++x) {
        // Dashes alternate along the line, so one pixel row could be dark at some x. A band of 20
        // pixels across the edge is searched instead, away from the corners.
        std::set<Rgb> across;
        for (int y = 94; y < 114; ++y)
            across.insert(test::colorOf(after, x, y));
        EXPECT_TRUE(across.contains(FocusColors::Light)) << "no yellow beside the dash at " << x;
    }
    // The yellow badge stands out from the white panel by a line of the dark shade around it, as the veil does.
    using test::contrast;
    const QRect picture = test::find<display::Image>(*skin)->boundsIn(nullptr).toRect();
    const int y = picture.center().y();
    // Starts in the yellow just left of the picture and walks outwards to the first pixel that is
    // not yellow, where the dark line should begin.
    int x = picture.left() - 2;
    ASSERT_EQ(test::colorOf(after, x, y), FocusColors::Light);
    while (test::colorOf(after, x, y) == FocusColors::Light)
        --x;
    const Rgb panel = test::colorOf(after, x - 30, y);
    // Starting from the panel's own colour, which has the least contrast with itself, the loop
    // keeps the strongest of the six pixels outside the yellow. Smoothing may spread the line over
    // several pixels, so no single one is relied on.
    Rgb edge = panel;
    for (int outside = x; outside > x - 6; --outside)
        if (const Rgb color = test::colorOf(after, outside, y); contrast(color, panel) > contrast(edge, panel))
            edge = color;
    EXPECT_GE(contrast(edge, panel), 3) << std::hex << edge << " around the badge on " << panel;
    EXPECT_GE(contrast(edge, FocusColors::Light), 3) << std::hex << edge << " around the badge's yellow";

    kit::FocusManager::active()->setFocus(nullptr);
    advanceFrames();
    EXPECT_EQ(list->padding().bottom, 0) << "the strip goes with the focus";
}

TEST_F(Lists, TheScrollStepRestsWhileTheBarIsDragged) {
    fill(50);
    list->setVerticalScrollStep(40);
    const QPointF thumb = centreOf(list->verticalScrollBar().thumb());
    // The pointer is moved onto the thumb before it is pressed, as a real mouse would be.
    mouseMove(thumb);
    mouseDown(thumb);
    mouseMove(thumb + QPointF(0, 30));
    // The step of 40 is set aside during the drag, so that the list can follow the thumb smoothly,
    // and comes back on release.
    EXPECT_EQ(list->verticalScrollStep(), 0);
    mouseUp(thumb + QPointF(0, 30));
    EXPECT_EQ(list->verticalScrollStep(), 40);
}

TEST_F(Lists, OptionRowsMarkTheSelectionInTheirIconAndItem) {
    fill(3);
    for (const auto& item : items) {
        item->active = false;
        item->iconColor = 0x999999;
        item->selectedIconColor = 0x000000;
    }
    // The items were changed in place, which the collection cannot notice; this makes the rows
    // read them again.
    list->dataProvider()->updateAll();
    advanceFrames();
    // Two rows are selected in turn, so that the marks of the first must also be taken back.
    click(row(0));
    click(row(1));
    advanceFrames();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->active, i == 1);
        EXPECT_EQ(row(i).iconLoader().alpha(), i == 1 ? 1 : 0);
        EXPECT_EQ(row(i).iconLoader().color(), i == 1 ? 0x000000u : 0x999999u);
        // The last row has nothing below it to be divided from.
        EXPECT_EQ(row(i).divider().visible(), i != 2);
    }
}

TEST_F(Lists, RecyclingAnOptionRowLeavesTheItemsMarksAlone) {
    fill(50);
    for (const auto& item : items)
        item->active = false;
    click(row(1));
    // Both jumps hand the renderer of row 1 to other items. If it wrote its unselected state into
    // the item it leaves or the one it takes, the marks would change.
    for (const double position : {500, 4000}) {
        list->setVerticalScrollPosition(position);
        advanceFrames();
    }
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(items[i]->active, i == 1) << i;
}

TEST_F(Lists, ATapSelectsARowButADragThatScrollsDoesNot) {
    const auto tryOut = [&] {
        drag({40, 250}, {40, 150});
        // Lets the throw that follows the drag run out, so that a late selection would be seen
        // too.
        advance(3s);
        EXPECT_EQ(list->selectedIndex(), -1);
        // Back at the top, the point (20, 20) lies on item 0 again.
        list->setVerticalScrollPosition(0);
        advanceFrames();
        click(QPointF(20, 20));
        // A second tap on the selected row must not take the selection back.
        click(QPointF(20, 20));
        EXPECT_EQ(list->selectedIndex(), 0);
    };
    fill<BasicItemRenderer>(50);
    tryOut();
    // The first round left item 0 selected, yet the second expects -1 after its drag, so it also
    // relies on the refill dropping the selection.
    fill<Tile>(50);
    tryOut();
    // The flag is shared by all rows of this kind; left set, it would outlast the drag.
    EXPECT_FALSE(ExtendedBasicItemRenderer::isScrolling);
}

TEST_F(Lists, AListenerMayVetoASelectionButIsNotAskedAboutADeselection) {
    fill<Tile>(3);
    auto& tile = row<Tile>(0);
    // Lets a tap on the selected tile deselect it, which the third tap below needs.
    tile.toggleSelection = true;
    tile.on(Tile::TRIGGERED, Owner::none(), note("triggered"));
    bool vetoes = true;
    list->on(ListItemRendererEvent::ITEM_WILL_BE_SELECTED, Owner::none(), [&](const kit::Item& item, Event& event) {
        EXPECT_EQ(item, items[0]);
        heard << "asked";
        // Reads the flag and clears it in one step, so the first question is refused and later
        // ones are let through.
        if (std::exchange(vetoes, false))
            event.preventDefault();
    });

    // The first tap is asked about and refused, so it does not trigger. The second is asked about,
    // selects and triggers. The third deselects and triggers without a question.
    for (const int selected : {-1, 0, -1}) {
        tap({20, 20});
        EXPECT_EQ(list->selectedIndex(), selected);
    }
    EXPECT_THAT(heard, ElementsAre("asked", "asked", "triggered", "triggered"));
}

} // namespace
} // namespace lm
