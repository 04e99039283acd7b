// Goes through every view of the table on several screens. With LUMETRAS_SHOTS set, it leaves a picture of each.

#include "table_harness.h"

#include "periodic_table/view/info/property_list_box.h"
#include "periodic_table/view/side/lm_picker_list.h"
#include "periodic_table/view/title_text.h"
#include "platform/engine/view.h"

namespace lm::kelvorn {
namespace {

// One run of the test; its name also begins the names of the pictures.
struct Screen {
    const char* name;
    QSize size;
    double pixelRatio;
    const char* language;
    /// One with a long name in that language.
    const char* symbol;
};

class Looks : public TableHarness, public testing::WithParamInterface<Screen> {
public:
    /// Every text of the part lies within the window's width, and none is wider than its room.
    void inspect(const QString& name, const display::Container& part) {
        SCOPED_TRACE(name.toStdString());
        // The brackets matter: without them the dash would be added to a plain char pointer and
        // shift it, instead of joining text. With them the result is, for example, "small-table".
        saveShot(GetParam().name + ('-' + name));
        for (const auto& text : test::findAll<kit::TextRenderer>(part)) {
            const QRectF bounds = text->boundsIn(nullptr);
            EXPECT_TRUE(bounds.left() >= 0 && bounds.right() <= GetParam().size.width()) << text->text().toStdString();
            EXPECT_LE(text->layout().size().width(), text->width()) << text->text().toStdString();
            // An ellipsis in the laid-out text means that it was shortened to fit, which the width
            // check alone would pass.
            EXPECT_EQ(text->layout().text().count(u'…'), 0) << text->text().toStdString();
        }
    }

    // Entries are named by position, counted from 0, so the test works in each screen's language.
    QString entryOf(int pickerIndex, int entry) {
        return picker(pickerIndex).dataProvider()->itemAt<LMPickerListItem>(entry)->label;
    }
};

TEST_P(Looks, NothingIsCutOffOrOverlaps) {
    // Size and pixel ratio must be set before opening, so that the table is built for them.
    windowSize = GetParam().size;
    setPixelRatio(GetParam().pixelRatio);
    open(GetParam().language);
    inspect("table", ui());
    const QRectF window({}, GetParam().size);
    for (const char* corner : {"H", "He", "Fr", "Lr"})
        EXPECT_TRUE(window.contains(faceOf(corner))) << corner;

    tapCube(GetParam().symbol);
    inspect("callout", ui());
    EXPECT_TRUE(window.contains(ui().floatingInfo().boundsIn(nullptr)));

    // The second tap on the same cube goes on from the callout to the information panel.
    tapCube(GetParam().symbol);
    rest();
    inspect("info", ui());
    EXPECT_LT(test::find<TitleText>(ui().infoPanel())->boundsIn(nullptr).right(),
              test::find<InfoPanel_PropertyListBox>(ui())->boundsIn(nullptr).left());
    press(Key::Escape);
    rest();

    openTab(SideListPanel::TAB_ID_TABLE);
    click(picker(2));
    advanceFrames(2);
    // Inspects the whole stage rather than the table's interface alone, so that the opened list is
    // covered wherever it hangs.
    inspect("choosers", stage());
    press(Key::Escape);
    chooseScale(entryOf(2, 1));
    openTab(SideListPanel::TAB_ID_ELEMENTS);
    inspect("scale", ui());

    // The first chooser is read twice with different meanings: under a scale its entries are
    // orders, and after entry 0 of the third chooser has ended the scale they are layouts. The
    // steps therefore cannot be swapped.
    chooseOrder(entryOf(0, 2));
    openTab(SideListPanel::TAB_ID_TABLE);
    chooseScale(entryOf(2, 0));
    chooseLayout(entryOf(0, 2));
    openTab(SideListPanel::TAB_ID_ELEMENTS);
    inspect("categories", ui());
    EXPECT_GT(view().project(cube("Ac").scenePosition() - engine::Z_AXIS * 4.0).y, 0);

    openTab(SideListPanel::TAB_ID_TABLE);
    chooseLayout(entryOf(0, 1));
    inspect("extended", ui());
    chooseCategory(entryOf(1, 4));
    openTab(SideListPanel::TAB_ID_APPINFO);
    inspect("about", ui());
}

// The last argument names each run after its screen; gtest needs such names to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Screens, Looks,
                         testing::Values(Screen{"small", {1024, 700}, 1, "de", "Rf"},
                                         Screen{"projector", {1920, 1080}, 1, "en", "Fe"},
                                         Screen{"dense", {1280, 800}, 2, "pt-BR", "Mg"}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace lm::kelvorn
