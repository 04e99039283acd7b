#include "slides/panel/slides_list_panel_layout_controller.h"
#include "slides/toolbar/slides_list_panel_button.h"
#include "slides_fixture.h"

namespace lm::test {
namespace {

class Toolbar : public SlidesFixture {
public:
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
    const auto other = row->addChild(button());
    other->setRadioGroup("tools");
    other->setIsSelected(true);
    panel->validate();
    advance(500ms);

    click(*group[1]);
    EXPECT_FALSE(group[0]->isSelected());
    EXPECT_TRUE(group[1]->isSelected());
    EXPECT_FALSE(group[2]->isSelected());
    EXPECT_TRUE(other->isSelected()) << "another group is left alone";

    group[1]->dispose();
    EXPECT_EQ(SlidesListPanelButton::groupMembers("views").size(), 2u);
    group[0]->setRadioGroup("views");
    EXPECT_EQ(SlidesListPanelButton::groupMembers("views").size(), 2u);
}

TEST_F(Toolbar, InTheTopBarTheLabelIsATooltipAndElsewhereItShows) {
    const auto top = panel->defaultLayoutController()->topLeftLayoutGroup()->addChild(button());
    EXPECT_TRUE(top->label().isEmpty());
    EXPECT_EQ(top->tooltip(), "Show the shells");
    const auto aside = stage().addChild(button());
    EXPECT_EQ(aside->label(), "Shells");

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
    std::pair<int, int> count;
    const QImage plain = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (const QRgb pixel = plain.pixel(x, y); qAlpha(pixel) >= 128) {
                ++count.second;
                count.first += std::abs(qRed(pixel) - qRed(color)) <= 2 &&
                               std::abs(qGreen(pixel) - qGreen(color)) <= 2 &&
                               std::abs(qBlue(pixel) - qBlue(color)) <= 2;
            }
    return count;
}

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
    ASSERT_EQ(picture.size(), shape.size()) << "the silhouette is scaled as the tinted icon is";
    const auto [ofUp, opaque] = opaqueOf(picture, colors.up);
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(ofUp, opaque) << "one flat colour";
    EXPECT_LT(opaqueOf(shape, colors.up).first, opaque / 2);
    EXPECT_LT(opaqueOf(shape, colors.up).first, opaque / 2);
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
    EXPECT_EQ(opaqueOf(group[0]->toImage(), colors.selected).first, opaque);
    EXPECT_EQ(opaqueOf(group[1]->toImage(), colors.up).first, opaque);
}

TEST_F(Toolbar, AColumnSeparatorSpansItsWidthLessItsPaddings) {
    const auto separator = stage().addChild(make<SlidesListPanelButtonsSeparator>(0x999999, false));
    separator->setWidth(300);
    separator->validate();
    EXPECT_EQ(separator->bar()->width(), 300);
    EXPECT_DOUBLE_EQ(separator->height(), 26 * uiScale());
    separator->setPaddingLeft(12);
    separator->setPaddingRight(12);
    separator->setWidth(300);
    separator->validate();
    EXPECT_EQ(separator->bar()->width(), 276);
}

} // namespace
} // namespace lm::test
