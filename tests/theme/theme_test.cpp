/*
 * Tests the theme, from the choice of its scale through its pictures and fonts to the look of
 * whole controls. `Theme` tests begin with the theme in place; `ThemeStart` and `Gallery` begin
 * with the plain harness, so that the test itself decides when and for what window the theme is
 * made. `Gallery` fills one page with controls, checks their sizes, and then checks that the
 * window stops repainting. It runs once for each of two window sizes.
 */
#include "foundation/designpatterns/notification_center.h"
#include "platform/display/text/fonts.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/buttons/slider.h"
#include "platform/kit/buttons/tab_bar.h"
#include "platform/kit/buttons/toggle_switch.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/lists/grouped_list.h"
#include "platform/kit/lists/picker_list.h"
#include "platform/kit/navigation/panel.h"
#include "platform/kit/text/label.h"
#include "platform/kit/text/text_input.h"
#include "support/themed_harness.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

#include <QDirIterator>
#include <QFontInfo>

namespace lm {
namespace {

using namespace testing;
using namespace kit;
using Theme = test::ThemedHarness;
using ThemeStart = test::Harness;

// The pairs show both limits. A window of 1024 × 700 gets 0.5 on a small and on a large screen, so
// there the window decides; on a screen of 1920 × 1080, windows of 1600 × 900 and of full size
// both get 0.6875, so there the screen does. Sizes of zero still give a usable 0.5.
TEST(UiScale, FollowsTheDisplayAsFarAsTheWindowHoldsEverything) {
    const struct {
        QSizeF window;
        QSizeF screen;
        double scale;
    } cases[] = {
        {{1024, 700}, {1366, 768}, 0.5},      {{1024, 700}, {3840, 2160}, 0.5},
        {{1366, 768}, {1366, 768}, 0.5},      {{1600, 900}, {1920, 1080}, 0.6875},
        {{1920, 1080}, {1920, 1080}, 0.6875}, {{2048, 1536}, {2048, 1536}, 1},
        {{3840, 2160}, {3840, 2160}, 1.375},  {{0, 0}, {0, 0}, 0.5},
    };
    // The scales can be compared exactly because they are binary fractions: 0.6875 is 11/16 and
    // 1.375 is 11/8.
    for (const auto& [window, screen, scale] : cases)
        EXPECT_EQ(LumetraTheme::chooseUiScale(window, screen), scale) << window.width() << " on " << screen.width();
}

// Textures and fonts must be usable as soon as the constructor returns, while the callback has to
// wait until time passes. The expected sizes belong to the scale 0.5, which the table above gives
// for this window.
TEST_F(ThemeStart, SetsTheHandlesAtOnceAndCallsBackLater) {
    resize(1024, 700);
    int calls = 0;
    make<LumetraTheme>(stage(), true, Callback<>(Owner::none(), [&] { ++calls; }));
    EXPECT_EQ(textures().iconCheckTexture->size(), QSizeF(24, 24));
    EXPECT_EQ(Textures::modulesAtlas()->getTexture("ostrelModule")->size(), QSizeF(606, 300));
    EXPECT_EQ(fonts().myriadPro32DarkTextFormat.size, 16);
    EXPECT_EQ(calls, 0);
    advance(1s);
    EXPECT_EQ(calls, 1);
}

TEST_F(Theme, EveryPictureDrawsAndNoNameIsTakenTwice) {
    QSet<QString> names;
    // The loop has no step of its own: `file.next()` in the body moves it on, and must be called
    // just once in each turn.
    for (QDirIterator file(":/images", {"*.svg"}, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
        // Drops ":/images", the folder below it and the ending: ":/images/a/b.svg" becomes "b".
        // Pictures of the same name in two such folders would therefore collide, which the set of
        // names detects.
        const QString name = file.next().section('/', 3).chopped(4);
        SCOPED_TRACE(file.filePath().toStdString());
        EXPECT_FALSE(names.contains(name));
        names.insert(name);
        EXPECT_FALSE(Textures::named(name)->toImage(0.25).isNull());
    }
    EXPECT_TRUE(names.contains("icon-check"));
    EXPECT_THROW(Textures::named("no-such-picture"), Error);
    // A failed lookup is reported as well as thrown; the report is taken here.
    EXPECT_THAT(takeUncaughtErrors(), ElementsAre("Missing picture: no-such-picture"));
}

TEST_F(Theme, FontNamesReachTheEmbeddedFacesAndExponentsAreRaised) {
    const std::pair<QString, QString> families[] = {{LumetrasFonts::myriadRegular, "Open Sans"},
                                                    {LumetrasFonts::arial, "Liberation Sans"},
                                                    {LumetrasFonts::consolas, "Liberation Mono"},
                                                    {LumetrasFonts::fontAwesome, "FontAwesome"}};
    // `QFontInfo` tells which font was really matched, where the font itself would only repeat the
    // family asked for. A prefix suffices, so a family name with an addition still passes.
    for (const auto& [name, family] : families)
        EXPECT_THAT(QFontInfo(display::outlineFont({.font = name})).family().toStdString(),
                    StartsWith(family.toStdString()));

    const auto editor = make<TextEditor>();
    // The text without its tags is "103m", so index 2 is the raised 3 and index 3 the plain m.
    editor->setHtmlText(R"(10<FONT FACE="SuperScript">3</FONT>m)");
    EXPECT_TRUE(editor->isSuperscriptAt(2));
    EXPECT_FALSE(editor->isSuperscriptAt(3));
}

TEST_F(Theme, DefaultsLeaveAloneWhatAControlBrought) {
    // Derives from `Button` without any change, to show that the default skins go by the exact
    // class and are not inherited.
    struct Bare : Button {};
    EXPECT_TRUE(show(make<Button>())->skins().normal);
    EXPECT_FALSE(show(make<Bare>())->skins().normal);

    const auto own = make<Button>();
    // One skin and one format are set before the button is shown. The theme must then not fill the
    // gaps either: the hover skin stays empty and the size stays 11.
    own->editSkins().normal = make<display::Quad>(5, 5);
    own->editLabelFormats().normal = LumetrasFonts::format(11, 0);
    show(own);
    EXPECT_FALSE(own->skins().hover);
    EXPECT_EQ(own->labelFormats().normal->size, 11);
}

TEST_F(Theme, CalloutsAreAnnouncedOnTheBus) {
    // Goes up with each opening and down with each closing. The callout is closed twice below, so
    // a second announcement would leave -1.
    int open = 0;
    NotificationCenter::addEventListener(NotificationCenter::ON_OPENED_CALLOUT, Owner::none(), [&] { ++open; });
    NotificationCenter::addEventListener(NotificationCenter::ON_CLOSED_CALLOUT, Owner::none(), [&] { --open; });
    const auto callout = Callout::show(make<Label>(), *show(make<Button>()));
    EXPECT_EQ(open, 1);
    callout->close();
    callout->close();
    EXPECT_EQ(open, 0);
}

// The parameter is true for the small window and false for the large one.
class Gallery : public test::Harness, public WithParamInterface<bool> {
public:
    // Needs a row from `startRow`. `setup` runs before the control joins that row, so the control
    // reaches the stage with its properties already set.
    template <class T, class Setup>
    Ref<T> add(Setup setup) {
        const auto control = make<T>();
        setup(*control);
        return _row->addChild(control);
    }

    // Later calls of `add` go into this row; the earlier rows stay on the page.
    void startRow(ScrollContainer& page) {
        _row = page.content().addChild(make<LayoutGroup>());
        _row->setLayout(make<HorizontalLayout>(24 * uiScale()));
    }

private:
    Ref<LayoutGroup> _row;
};

TEST_P(Gallery, EveryControlHasALookAndComesToRest) {
    GetParam() ? resize(1024, 700) : resize(2000, 1300);
    make<LumetraTheme>(stage(), GetParam());
    FocusManager::enable(stage());
    // Lengths below are multiplied by this, so that the page keeps its proportions at both scales.
    const double u = uiScale();
    const auto panel = show(make<Panel>());
    panel->setSize(stage().stageWidth(), stage().stageHeight());
    panel->header().setTitle("Controls");
    panel->header().setLeftItems({make<ImageLoader>(textures().iconConfiguration)});
    panel->setPadding(Insets::all(24 * u));
    panel->setLayout(make<VerticalLayout>(24 * u));
    // The list and the picker share these entries. The last label is much longer than the others
    // and begins with a letter outside ASCII.
    std::vector<Item> entries;
    for (const char* label :
         {"Hydrogen", "Helium", "Lithium", "Beryllium", "Boron", "Carbon", "Übergangsmetalle und ihre Nachbarn"})
        entries.push_back(make<ListEntry>(label, textures().iconCheckTexture));

    startRow(*panel);
    add<Button>([](Button& button) { button.setLabel("Button"); });
    add<Button>([](Button& button) { button.setLabel("Disabled"), button.setIsEnabled(false); });
    add<Check>([](Check& check) { check.setLabel("Check"); });
    add<Check>([](Check& check) { check.setLabel("Checked"), check.setIsSelected(true); });
    add<Radio>([](Radio& radio) { radio.setLabel("One"); });
    add<Radio>([](Radio& radio) { radio.setLabel("Two"); });
    for (const bool isOn : {false, true})
        add<ToggleSwitch>([=](ToggleSwitch& toggle) {
            toggle.setOnText("ON"), toggle.setOffText("OFF"), toggle.setIsSelected(isOn);
        });
    add<Slider>([](Slider& slider) { slider.setValue(0.4); });

    startRow(*panel);
    add<TabBar>([](TabBar& bar) {
        bar.setDataProvider(make<ListCollection>(std::vector{make<TabItem>(), make<TabItem>()}));
        for (const int index : {0, 1})
            bar.dataProvider()->itemAt<TabItem>(index)->label = QString("Tab %1").arg(index + 1);
    });
    add<TextInput>([](TextInput& input) { input.setPrompt("Search"); });
    // Kept, like the picker below, because the test comes back to it after the page is built.
    const auto input = add<TextInput>([](TextInput& input) { input.setText("Ação, año"); });
    add<Label>([](Label& label) {
        label.setText(R"(1.5×10<font face="SuperScript">-7</font> <b>bold</b>)"), label.textRenderer().setIsHtml(true);
    });
    const auto picker = add<PickerList>(
        [&](PickerList& list) { list.setWidth(400 * u), list.setDataProvider(make<ListCollection>(entries)); });

    startRow(*panel);
    add<Slider>([](Slider& slider) { slider.setDirection(Direction::Vertical), slider.setValue(0.3); });
    add<GroupedList>([&](GroupedList& list) {
        list.setSize(480 * u, 500 * u);
        list.setGroups({{make<ListEntry>("First periods"), entries}});
        list.setSelectedIndex(2);
    });
    add<TextArea>([&](TextArea& area) {
        area.setSize(360 * u, 200 * u), area.setText("Several lines of text that wrap\nand break.");
    });
    add<ScrollText>(
        [&](ScrollText& text) { text.setSize(360 * u, 300 * u), text.setText(QString("A long text. ").repeated(30)); });

    startRow(*panel);
    // The names come from the assets, so a new icon with this prefix joins the row, and the size
    // check, by itself.
    for (const QString& name : assets().textureNames("theme/icon-"))
        add<ImageLoader>([&](ImageLoader& icon) { icon.setSource(Textures::named(name)); });

    advanceFrames(2);
    // A control that got no look would come out too small. The shorter side has to reach 32 units,
    // which makes 16 at a scale of 0.5.
    for (const auto& row : panel->content().children())
        for (const auto& control : as<LayoutGroup>(row)->children())
            EXPECT_GE(std::min(control->width(), control->height()), 32 * u) << control->className().toStdString();
    // Moves the focus by keyboard before the picture is taken.
    press(Key::Tab);
    saveShot(GetParam() ? "controls-small" : "controls");
    click(picker);
    advanceFrames(2);
    // Counted with the picker's list open. Anything that still repaints during the following
    // second, such as an animation that does not end, raises the count and fails the test.
    const auto painted = window().changedFrameCount();
    advance(1s);
    EXPECT_EQ(window().changedFrameCount(), painted);

    input->setFocus();
    input->selectRange(0, 4);
    saveShot(GetParam() ? "picker-small" : "picker");
}

// `Bool()` yields false and true, hence one run in each window.
INSTANTIATE_TEST_SUITE_P(AtTwoScales, Gallery, Bool());

} // namespace
} // namespace lm
