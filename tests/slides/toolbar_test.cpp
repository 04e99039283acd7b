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
