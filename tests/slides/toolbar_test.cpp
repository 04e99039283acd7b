/*
 * Checks the buttons, button groups and separators of the slides panel's toolbar: selection,
 * labels and tooltips, icon colours, rendered shapes, fades and the callout. A test makes its
 * parts with the factories, places them on the stage or in the panel's top-left layout group, lets
 * time pass and then reads properties or pictures. Where a part stands matters, since a button
 * treats its label differently in the top bar. Sizes that the toolbar chooses are expected in
 * multiples of `uiScale()`.
 */
#include "model/records/tool_tip_properties.h"
#include "platform/kit/base/image_loader.h"
#include "slides/panel/slides_list_panel_layout_controller.h"
#include "slides/toolbar/slides_list_panel_button.h"
#include "slides_fixture.h"
#include "theme/lumetras_fonts.h"

namespace lm::test {
namespace {

class Toolbar : public SlidesFixture {
public:
    // The label and the tooltip differ on purpose, so that a test can tell which of the two a
    // button shows. Each call makes a new button.
    Ref<SlidesListPanelButton> button(const QString& label = "Shells", const QString& tooltip = "Show the shells") {
        return SlidesListPanelButton::createColoredButton("slides_panel/settings", label, tooltip);
    }
};

TEST_F(Toolbar, ARadioGroupSelectsTheTappedButtonAlone) {
    const auto& row = panel->defaultLayoutController()->topLeftLayoutGroup();
    std::vector<Ref<SlidesListPanelButton>> group;
    for (int index = 0; index < 3; ++index) {
        group.push_back(row->addChild(button()));
        group.back()->setRadioGroup("views");
    }
    // It stands in the same row as the others, so only the name of the group keeps it apart from
    // them.
    const auto other = row->addChild(button());
    other->setRadioGroup("tools");
    // Selected beforehand: a click that cleared selections beyond its own group would show here.
    other->setIsSelected(true);
    panel->validate();
    advance(500ms);

    click(*group[1]);
    EXPECT_FALSE(group[0]->isSelected());
    EXPECT_TRUE(group[1]->isSelected());
    EXPECT_FALSE(group[2]->isSelected());
    EXPECT_TRUE(other->isSelected()) << "another group is left alone";

    // Disposes the selected member. Of the three in the group two remain, so the group must not
    // hold on to a disposed button.
    group[1]->dispose();
    EXPECT_EQ(SlidesListPanelButton::groupMembers("views").size(), 2u);
    // Joining the same group again must not enter the button twice: the count stays at 2 instead
    // of rising to 3.
    group[0]->setRadioGroup("views");
    EXPECT_EQ(SlidesListPanelButton::groupMembers("views").size(), 2u);
}

// The parent decides what becomes of the label: the same kind of button loses it in the top bar
// and keeps it on the stage.
TEST_F(Toolbar, InTheTopBarTheLabelIsATooltipAndElsewhereItShows) {
    const auto top = panel->defaultLayoutController()->topLeftLayoutGroup()->addChild(button());
    EXPECT_TRUE(top->label().isEmpty());
    EXPECT_EQ(top->tooltip(), "Show the shells");
    const auto aside = stage().addChild(button());
    EXPECT_EQ(aside->label(), "Shells");

    // Hiding takes effect at once, without time passing. Coming back starts at alpha 0 and has
    // reached 1 after 500 ms.
    top->setIncludeInLayout(false);
    EXPECT_FALSE(top->visible());
    top->setIncludeInLayout(true);
    EXPECT_EQ(top->alpha(), 0) << "it fades in";
    advance(500ms);
    EXPECT_EQ(top->alpha(), 1);
}

/// How many of the picture's pixels that are at least half opaque have that colour, give or take the rounding of
/// their alpha; and how many are that opaque.
std::pair<int, int> opaqueOf(const QImage& picture, Rgb color) {
    // The braces start both numbers at zero: `first` counts the pixels that match, `second` all
    // that are opaque enough.
    std::pair<int, int> count;
    // In this format colours are not multiplied by alpha, so a soft edge pixel reads like a full
    // one but for rounding. At alpha 128, a channel of 153 is held premultiplied as 77 and comes
    // back as about 153; the error stays near 1 there and would grow for fainter pixels, which are
    // left out.
    const QImage plain = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (const QRgb pixel = plain.pixel(x, y); qAlpha(pixel) >= 128) {
                ++count.second;
                // The comparison adds 1 or 0. All three channels must agree for a pixel to count.
                count.first += std::abs(qRed(pixel) - qRed(color)) <= 2 &&
                               std::abs(qGreen(pixel) - qGreen(color)) <= 2 &&
                               std::abs(qBlue(pixel) - qBlue(color)) <= 2;
            }
    return count;
}

// Makes one icon in two ways that differ only in the boolean argument: true tints the picture,
// false fills its outline with the colour of the state.
TEST_F(Toolbar, WithoutTintingEachStateFillsTheIconsShapeWithItsColour) {
    const ButtonColors colors{.up = 0x336699,
                              .hover = 0x993366,
                              .down = 0x993366,
                              .selected = 0x669933,
                              .selectedHover = 0x669933,
                              .selectedDown = 0x336699};
    // A many-coloured icon: a tint keeps its hues, the silhouette does not.
    const auto tinted = stage().addChild(
        SlidesListPanelButton::createColoredButton2("drawing/color-wheel", 32, "", true, "Show the shells", colors));
    const auto flat = stage().addChild(
        SlidesListPanelButton::createColoredButton2("drawing/color-wheel", 32, "", false, "Show the shells", colors));
    EXPECT_EQ(flat->tooltip(), "Show the shells");
    advanceFrames(2);
    const QImage shape = tinted->toImage(), picture = flat->toImage();
    // The sizes must agree before the loop below, which reads both pictures at the same
    // coordinates.
    ASSERT_EQ(picture.size(), shape.size()) << "the silhouette is scaled as the tinted icon is";
    // The pointer is not on the button and nothing is selected, so the up colour applies. Equal
    // counts mean that every pixel that is opaque enough has exactly this colour.
    const auto [ofUp, opaque] = opaqueOf(picture, colors.up);
    // An empty picture would give 0 of 0 and pass the comparison of the counts, so there must be
    // something to see.
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(ofUp, opaque) << "one flat colour";
    // The counterpart: the tinted icon keeps several hues, so fewer than half as many pixels may
    // match the up colour.
    EXPECT_LT(opaqueOf(shape, colors.up).first, opaque / 2);
    EXPECT_LT(opaqueOf(shape, colors.up).first, opaque / 2);
    // Looks at the alpha of every pixel, also of the faint ones that `opaqueOf` passes over, so
    // that soft edges are compared too.
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x)
            ASSERT_LE(std::abs(qAlpha(picture.pixel(x, y)) - qAlpha(shape.pixel(x, y))), 2)
                << "the outline stays: " << x << ", " << y;

    // In a row, the selected button of a radio group shows its selected colour and the others their up colour.
    const auto& row = panel->defaultLayoutController()->topLeftLayoutGroup();
    std::vector<Ref<SlidesListPanelButton>> group;
    for (int index = 0; index < 2; ++index) {
        group.push_back(row->addChild(
            SlidesListPanelButton::createColoredButton2("drawing/color-wheel", 32, "", false, "Shells", colors)));
        group.back()->setRadioGroup("flat");
    }
    panel->validate();
    advance(500ms);
    click(*group[0]);
    advanceFrames(2);
    saveShot("toolbar-silhouettes");
    // The pointer may still rest on the clicked button. `selected` and `selectedHover` are both
    // 0x669933 here, so the expected colour holds either way. The count from the stage serves
    // again because icon and size are the same.
    EXPECT_EQ(opaqueOf(group[0]->toImage(), colors.selected).first, opaque);
    EXPECT_EQ(opaqueOf(group[1]->toImage(), colors.up).first, opaque);
}

// The second constructor argument, false, makes the line of a column, whose bar stretches with the
// width.
TEST_F(Toolbar, AColumnSeparatorSpansItsWidthLessItsPaddings) {
    const auto separator = stage().addChild(make<SlidesListPanelButtonsSeparator>(0x999999, false));
    separator->setWidth(300);
    separator->validate();
    EXPECT_EQ(separator->bar()->width(), 300);
    EXPECT_DOUBLE_EQ(separator->height(), 26 * uiScale());
    separator->setPaddingLeft(12);
    separator->setPaddingRight(12);
    // Sets the same width once more after the paddings and validates, and the bar then gives up
    // both: 300 - 12 - 12 = 276. The paddings count as given, without `uiScale()`.
    separator->setWidth(300);
    separator->validate();
    EXPECT_EQ(separator->bar()->width(), 276);
}

/// The tint of an icon, or none for a missing one.
std::optional<Rgb> tintOf(const Ref<display::DisplayObject>& icon) {
    // A null result becomes an empty optional, so that a comparison with a colour fails as an
    // expectation instead of reading through null.
    const auto loader = as<kit::ImageLoader>(icon);
    return loader ? std::optional(loader->color()) : std::nullopt;
}

TEST_F(Toolbar, AButtonStandsOnAnInvisibleSquareWithAnOrangeTooltipAndAStateColouredLabel) {
    // The second button is there only to show that the two do not share their tooltip properties.
    const auto one = button(), other = button();
    const double side = 100 * uiScale();
    // The cast gives null for a missing skin as well as for one that is no quad, and the assertion
    // then stops the test before the skin is read.
    const auto* skin = dynamic_cast<const display::Quad*>(one->skins().normal.get());
    ASSERT_TRUE(skin);
    EXPECT_EQ(QSizeF(skin->width(), skin->height()), QSizeF(side, side));
    // The square is there for its size, not its looks: it has the same side as the smallest touch
    // area but is fully transparent.
    EXPECT_EQ(skin->alpha(), 0);
    EXPECT_EQ(skin->color(), 0xE9E9E9u);
    EXPECT_EQ(one->minTouchSize(), QSizeF(side, side));

    const auto& look = one->tooltipProperties();
    ASSERT_TRUE(look);
    EXPECT_NE(look, other->tooltipProperties()) << "a copy of its own";
    EXPECT_EQ(look->backgroundColor, 0xFA9400u);
    EXPECT_EQ(look->backgroundAlpha, 1);
    EXPECT_DOUBLE_EQ(look->backgroundCornerRadiusTopLeft, 10 * uiScale());
    EXPECT_DOUBLE_EQ(look->backgroundCornerRadiusTopRight, 10 * uiScale());
    EXPECT_EQ(look->backgroundCornerRadiusBottomLeft, 0);
    EXPECT_EQ(look->backgroundCornerRadiusBottomRight, 0);

    // Selection turns the press around: a button that is not selected goes from grey to orange
    // when pressed, a selected one from orange to grey. Disabled is tried only without selection.
    const struct {
        kit::ButtonState state;
        bool selected;
        Rgb color;
    } labels[] = {{kit::ButtonState::Up, false, 0x666666},      {kit::ButtonState::Hover, false, 0xD96F07},
                  {kit::ButtonState::Down, false, 0xD96F07},    {kit::ButtonState::Up, true, 0xD96F07},
                  {kit::ButtonState::Hover, true, 0xD96F07},    {kit::ButtonState::Down, true, 0x666666},
                  {kit::ButtonState::Disabled, false, 0x666666}};
    for (const auto& label : labels) {
        const auto& format = one->labelFormats().pick(label.state, label.selected);
        ASSERT_TRUE(format) << kit::stateName(label.state).toStdString() << label.selected;
        EXPECT_EQ(format->color, label.color) << kit::stateName(label.state).toStdString() << label.selected;
        // Font and size come from the theme's format; only the colour depends on the state.
        EXPECT_EQ(format->font, fonts().bmpMyriad32DarkTextFormat.font);
        EXPECT_EQ(format->size, fonts().bmpMyriad32DarkTextFormat.size);
    }
    EXPECT_DOUBLE_EQ(one->gap(), 10 * uiScale()) << "between icon and label";
    // Without a label there is nothing to keep apart from the icon, so the gap goes too.
    one->setPanelLabel("");
    EXPECT_EQ(one->gap(), 0);
}

TEST_F(Toolbar, EachStateChangeIsToldByItsName) {
    const auto one = stage().addChild(button());
    // Far enough from the corner that the later move to (5, 5) leaves the button.
    one->setPosition(300, 200);
    advanceFrames(2);
    QStringList states;
    // The callback writes to a local list by reference, so it must not outlive this test.
    // Disposing of the button below drops it.
    one->stateChangeCallback = {Owner::none(), [&](const QString& state) { states << state; }};
    const QPointF middle = centreOf(*one);
    mouseMove(middle);
    mouseDown(middle);
    mouseUp(middle);
    mouseMove(QPointF(5, 5));
    one->setIsEnabled(false);
    // Stops here if too few states came, as the checks below take the first two and the last. What
    // lies between them, after the release and on leaving, is left open.
    ASSERT_GE(states.size(), 3);
    EXPECT_EQ(states.mid(0, 2), (QStringList{"hover", "down"}));
    EXPECT_EQ(states.last(), "disabled");
    // Starts at 1 because each entry is compared with the one before it. A state told twice in a
    // row would fail.
    for (qsizetype index = 1; index < states.size(); ++index)
        EXPECT_NE(states[index], states[index - 1]) << "each change once: " << states.join(' ').toStdString();
    one->dispose();
    EXPECT_FALSE(one->stateChangeCallback) << "forgotten with the button";
}

// Runs each setter on a button of its own and then looks at all six icons: those listed for the
// setter must have the new value, the others their default. This also catches a setter that
// reaches too far.
TEST_F(Toolbar, EachColourAndScaleSetterChangesItsOwnStatesIcons) {
    using Icons = kit::Button::Pictures;
    using Icon = Ref<display::DisplayObject> Icons::*;
    // Pointers to members name an icon before any button exists. The order must match that of
    // `colors` below, since one index serves both lists.
    const std::vector<Icon> all{&Icons::normal,   &Icons::hover,         &Icons::down,
                                &Icons::selected, &Icons::selectedHover, &Icons::selectedDown};
    // The default setters differ in reach: `setColorDefault` changes the normal icon alone, while
    // `setScaleDefaultIcon` changes the hover and down icons as well, as `setColor` does. A row's
    // name is more than a message, for its beginning decides what is checked.
    const struct {
        const char* name;
        std::function<void(SlidesListPanelButton&)> set;
        std::vector<Icon> changed;
    } setters[] = {
        {"color", [](auto& b) { b.setColor(0x123456); }, {&Icons::normal, &Icons::hover, &Icons::down}},
        {"colorDefault", [](auto& b) { b.setColorDefault(0x123456); }, {&Icons::normal}},
        {"colorHover", [](auto& b) { b.setColorHover(0x123456); }, {&Icons::hover}},
        {"colorDown", [](auto& b) { b.setColorDown(0x123456); }, {&Icons::down}},
        {"selectedColor", [](auto& b) { b.setSelectedColor(0x123456); }, {&Icons::selected}},
        {"selectedColorHover", [](auto& b) { b.setSelectedColorHover(0x123456); }, {&Icons::selectedHover}},
        {"selectedColorDown", [](auto& b) { b.setSelectedColorDown(0x123456); }, {&Icons::selectedDown}},
        {"scaleDefaultIcon",
         [](auto& b) { b.setScaleDefaultIcon(0.5); },
         {&Icons::normal, &Icons::hover, &Icons::down}},
        {"scaleHoverIcon", [](auto& b) { b.setScaleHoverIcon(0.5); }, {&Icons::hover}},
        {"scaleDownIcon", [](auto& b) { b.setScaleDownIcon(0.5); }, {&Icons::down}},
        {"scaleSelectedIcon", [](auto& b) { b.setScaleSelectedIcon(0.5); }, {&Icons::selected}},
        {"scaleSelectedHoverIcon", [](auto& b) { b.setScaleSelectedHoverIcon(0.5); }, {&Icons::selectedHover}},
        {"scaleSelectedDownIcon", [](auto& b) { b.setScaleSelectedDownIcon(0.5); }, {&Icons::selectedDown}},
    };
    // `button()` passes no colours, so its icons start with the defaults of this struct.
    const ButtonColors before;
    const std::vector<Rgb> colors{before.up,       before.hover,         before.down,
                                  before.selected, before.selectedHover, before.selectedDown};
    for (const auto& setter : setters) {
        const auto one = button();
        setter.set(*one);
        // "scaleHoverIcon" leads to a look at the scale, "colorHover" to one at the tint. A new
        // row for a scale must therefore begin with "scale".
        const bool scales = QString(setter.name).startsWith("scale");
        for (std::size_t index = 0; index < all.size(); ++index) {
            const auto& icon = one->icons().*all[index];
            ASSERT_TRUE(icon) << setter.name;
            const bool changed = std::ranges::count(setter.changed, all[index]) > 0;
            if (scales)
                EXPECT_EQ(icon->scaleX(), changed ? 0.5 : 1) << setter.name << ' ' << index;
            else
                EXPECT_EQ(tintOf(icon), changed ? 0x123456 : colors[index]) << setter.name << ' ' << index;
        }
    }
}

// Follows a group that takes on the look of a member and gives it back, comparing rendered
// pictures as well as the icon objects behind them.
TEST_F(Toolbar, AGroupWearsOneOfItsButtonsIconsAndThenItsOwnAgain) {
    // Names only the three colours without selection; the selected ones keep their defaults.
    const ButtonColors blue{.up = 0x2F7AC6, .hover = 0x1F5C9E, .down = 0x1F5C9E};
    const auto group = SlidesListPanelButtonGroup::createColoredButton("slides_panel/settings", "", "Tools");
    const auto member = SlidesListPanelButton::create2StatesColoredButton(
        "slides_panel/text", "slides_panel/text-small", "", "Write a text", blue);
    // The member belongs to the group's list but also stands on the stage by itself, so that its
    // picture can be taken next to the group's.
    group->buttons.push_back(member);
    stage().addChild(group)->setPosition(100, 100);
    stage().addChild(member)->setPosition(400, 100);
    advanceFrames(2);
    const QImage own = group->toImage(), theirs = member->toImage();
    // Keeps the icon object itself, to tell later whether the group has its own icon back or
    // merely one that looks the same.
    const auto ownIcon = group->icons().normal;

    group->incorporate(*member);
    advanceFrames(2);
    EXPECT_TRUE(group->isIncorporating());
    EXPECT_EQ(group->toImage(), theirs) << "the member's look";
    EXPECT_EQ(member->toImage(), theirs) << "and the member keeps it";
    EXPECT_NE(group->icons().normal, member->icons().normal) << "in copies";
    EXPECT_EQ(tintOf(group->icons().selected), tintOf(member->icons().selected));
    EXPECT_EQ(as<kit::ImageLoader>(group->icons().selected)->texture(),
              as<kit::ImageLoader>(member->icons().selected)->texture())
        << "the selected icons too";

    // A second incorporation before the end must not take the member's copies for the group's own
    // icons. One end has to be enough to bring back `ownIcon`.
    group->incorporate(*member);
    group->endIncorporation();
    advanceFrames(2);
    EXPECT_FALSE(group->isIncorporating());
    EXPECT_EQ(group->icons().normal, ownIcon);
    EXPECT_EQ(group->toImage(), own);
    group->endIncorporation();
    EXPECT_EQ(group->icons().normal, ownIcon) << "a second end changes nothing";
}

TEST_F(Toolbar, AGroupWithTwoStatesAndAGroupInTheTopBarKeepTheirLookAndTooltip) {
    const auto group = SlidesListPanelButtonGroup::create2StatesColoredButton(
        "slides_panel/text", "slides_panel/text-small", "Texts", "Texts and notes");
    EXPECT_TRUE(group->isToggle());
    const auto textureOf = [&](const Ref<display::DisplayObject>& icon) {
        return as<kit::ImageLoader>(icon)->texture();
    };
    // The first two names give two textures, one for the normal and one for the selected icon, and
    // the selected states share theirs. No colours were passed, so the tints are the defaults.
    EXPECT_NE(textureOf(group->icons().normal), textureOf(group->icons().selected));
    EXPECT_EQ(textureOf(group->icons().selected), textureOf(group->icons().selectedDown));
    EXPECT_EQ(tintOf(group->icons().selectedDown), ButtonColors{}.selectedDown);

    const auto& row = panel->defaultLayoutController()->topLeftLayoutGroup();
    const auto plain = SlidesListPanelButtonGroup::createColoredButton("slides_panel/settings", "Tools", "More tools");
    // Unlike a single button, whose label becomes empty in the top bar, a group keeps its label
    // there. Both kinds of group are tried.
    for (const auto& placed : {group, plain}) {
        row->addChild(placed);
        EXPECT_EQ(placed->label(), placed->keptLabel()) << "a group shows its label in the top bar";
        EXPECT_EQ(placed->tooltip(), placed->tooltipText());
        // Without this, two empty texts would pass as equal.
        EXPECT_FALSE(placed->tooltip().isEmpty());
    }
    // Leaving the row and joining it again repeats whatever placement does to the texts. The
    // tooltip must not fall back to "More tools", which the factory was given.
    plain->setTooltip("Tools for the shells");
    plain->removeFromParent();
    row->addChild(plain);
    EXPECT_EQ(plain->tooltip(), "Tools for the shells") << "a tooltip given later stays too";
}

TEST_F(Toolbar, TheSeparatorFactoriesMakeARowsAndAColumnsLine) {
    const double u = uiScale();
    const auto row = SlidesListPanelButton::createHorizontalButtonsSeparator();
    EXPECT_TRUE(row->isHorizontal());
    EXPECT_EQ(row->bar()->color(), 0x999999u);
    EXPECT_DOUBLE_EQ(row->bar()->width(), 2 * u);
    EXPECT_DOUBLE_EQ(row->bar()->height(), 40 * u);
    // The bar of a row's separator begins where its padding of 20 units ends. The column's
    // separator has no such padding, so its bar can take the full width.
    EXPECT_DOUBLE_EQ(row->bar()->x(), 20 * u);
    EXPECT_DOUBLE_EQ(row->padding(), 20 * u);
    const auto column = SlidesListPanelButton::createVerticalButtonsSeparator(0x336699);
    EXPECT_FALSE(column->isHorizontal());
    EXPECT_EQ(column->bar()->color(), 0x336699u);
    EXPECT_DOUBLE_EQ(column->bar()->y(), 12 * u);
    EXPECT_EQ(column->padding(), 0);

    // Between the buttons of a group's callout, a column's line spans the column.
    const auto group = SlidesListPanelButtonGroup::createColoredButton("slides_panel/settings", "Tools", "More tools");
    // The line stands between a short and a long label, so the two buttons differ in width and the
    // line has to follow the wider one.
    group->buttons = {button("Shells"), column, button("Electrons and their orbits")};
    stage().addChild(group)->setPosition(300, 300);
    advanceFrames(2);
    click(*group);
    advanceFrames(2);
    // The widths below mean something only once the callout has laid out its buttons.
    ASSERT_TRUE(group->isCalloutOpen());
    saveShot("toolbar-callout");
    const double widest = std::max(group->buttons[0]->width(), group->buttons[2]->width());
    EXPECT_DOUBLE_EQ(column->width(), widest);
    EXPECT_DOUBLE_EQ(column->bar()->width(), widest);
    EXPECT_EQ(as<SlidesListPanelButton>(group->buttons[2])->label(), "Electrons and their orbits")
        << "in the callout a button shows its label";
}

TEST_F(Toolbar, LeavingOrRejoiningTheLayoutStopsAFadeThatStillRuns) {
    const auto& row = panel->defaultLayoutController()->topLeftLayoutGroup();
    const auto top = row->addChild(button());
    const auto line = row->addChild(SlidesListPanelButton::createHorizontalButtonsSeparator());
    panel->validate();
    advance(500ms);
    // Buttons and separators go through the same steps, so both are handled as plain controls.
    for (const auto& part : std::vector<Ref<kit::Control>>{top, line}) {
        part->setIncludeInLayout(false);
        part->setIncludeInLayout(true);
        advance(100ms);
        // The alpha must lie strictly between 0 and 1. Otherwise no fade would be running and the
        // next step would interrupt nothing.
        ASSERT_GT(part->alpha(), 0) << "fading in";
        ASSERT_LT(part->alpha(), 1);
        part->setIncludeInLayout(false);
        // Longer than the rest of the fade needs: one that still ran would have brought the alpha
        // up to 1 by now.
        advance(500ms);
        EXPECT_EQ(part->alpha(), 0) << "the fade does not bring it back";
        EXPECT_FALSE(part->visible());
    }

    // Nor does a fade go on with a disposed part.
    const auto again = row->addChild(button());
    const auto another = row->addChild(SlidesListPanelButton::createHorizontalButtonsSeparator());
    panel->validate();
    for (const auto& part : std::vector<Ref<kit::Control>>{again, another}) {
        part->setIncludeInLayout(false);
        part->setIncludeInLayout(true);
        advance(100ms);
        // Disposing must freeze the alpha at whatever value the fade had reached, so that value is
        // kept for the comparison.
        const double faded = part->alpha();
        part->dispose();
        advance(500ms);
        EXPECT_EQ(part->alpha(), faded);
    }
}

} // namespace
} // namespace lm::test
