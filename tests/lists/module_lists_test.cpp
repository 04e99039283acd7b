/*
 * Checks the module grid and the module column: what a tap, a key, a refill or the working-module
 * setting opens, and how tiles look when a module cannot be opened. The fixture fills the shared
 * catalog with three modules, and tests change that catalog before building a list from it. Opened
 * or chosen modules leave their names in `calls`. Availability depends on the session being
 * reachable or on a file at the module's native path.
 */
#include "foundation/globals/globals.h"
#include "lists/apps_list.h"
#include "lists/apps_tile_list.h"
#include "lists/list_fixture.h"
#include "lists/tiles/module_renderers.h"
#include "model/config/config.h"
#include "model/events/shell_events.h"
#include "model/monitoring/network_monitor.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/kit/base/image_loader.h"
#include "platform/runtime/files.h"
#include "services/lang/message.h"
#include "shell/lumetra.h"

namespace lm::test {
namespace {

struct ModuleLists : ListFixture {
    ModuleLists() { moduleCatalog().modules = {module("Atoms"), module("Bodies"), module("Cells")}; }

    Ref<AppsTileList> showGrid() {
        const auto grid = show(make<AppsTileList>());
        grid->openAppCallback = noteModule;
        grid->build(moduleCatalog().modules);
        advanceFrames();
        return grid;
    }
    Ref<kit::Control> tile(int index) { return findAll<ModulesTileListItemRenderer>(stage()).at(index); }

    const Callback<Ref<ModuleInfo>> noteModule{Owner::none(),
                                               [this](const Ref<ModuleInfo>& info) { calls << info->name; }};
};

TEST_F(ModuleLists, AGridOpensOneModuleOnly) {
    showGrid();
    click(tile(1));
    // The first tap has already opened a module, so the grid ignores this one.
    click(tile(2));
    EXPECT_THAT(calls, ElementsAre("Bodies"));
}

TEST_F(ModuleLists, SpaceOpensTheFocusedTileUnlessEscapeComesBetween) {
    showGrid()->setFocus();
    // End puts the focus on the last tile, Cells, and Left moves it back to Bodies.
    press(Key::End);
    press(Key::Left);
    keyDown(Key::Space);
    // A module opens when Space is released, so Escape during the hold calls it off and the
    // release does nothing.
    press(Key::Escape);
    keyUp(Key::Space);
    EXPECT_THAT(calls, IsEmpty());
    press(Key::Space);
    EXPECT_THAT(calls, ElementsAre("Bodies"));
}

TEST_F(ModuleLists, OfflineOnlyStoredModulesOpen) {
    session().serviceReachable = false;
    // A file at its native path makes the second module count as stored; the other two stay
    // unavailable.
    runtime::writeFile(moduleCatalog().modules[1]->nativePath(), "code");
    stage().setChildIndex(showGrid(), 0);
    const auto picture = find<kit::ImageLoader>(*tile(0)), storedPicture = find<kit::ImageLoader>(*tile(1));

    mouseMove(centreOf(*tile(1)));
    advance(300ms);
    EXPECT_DOUBLE_EQ(storedPicture->scale(), 1.08);
    // Hovering enlarges a module that can be opened, but the unavailable one stays at its size and
    // half faded.
    mouseMove(centreOf(*tile(0)));
    advance(300ms);
    EXPECT_EQ(storedPicture->scale(), 1);
    EXPECT_EQ(picture->scale(), 1);
    EXPECT_EQ(picture->alpha(), 0.5);

    click(tile(0));
    EXPECT_THAT(visibleTexts(stage()), testing::Contains(Message::MODULE_NOT_OFFLINE_AVAILABLE()));
    // The message has to be closed before the tap on the stored module can reach its tile.
    clickButton("OK");
    click(tile(1));
    EXPECT_THAT(calls, ElementsAre("Bodies"));

    session().serviceReachable = true;
    // The grid refreshes its tiles on this event, so the session must be marked reachable before
    // it is sent.
    NetworkMonitor::getInstance().dispatch(NetworkEvent::ONLINE);
    EXPECT_EQ(picture->alpha(), 1);
}

TEST_F(ModuleLists, TheWorkingModuleOpensByItselfOnceInARun) {
    Config::developer().activeWorkingModule = true;
    // The chained assignment also gives the third module the class name Bodies, so two modules
    // match. Its name remains Cells, so the single Bodies in `calls` shows that the first match
    // opened and the second did not.
    Config::developer().workingModule = moduleCatalog().modules[2]->className = "Bodies";
    const auto grid = showGrid();
    advance(100ms);
    // Building the grid again must not open the working module a second time.
    grid->build(moduleCatalog().modules);
    advance(200ms);
    EXPECT_THAT(calls, ElementsAre("Bodies"));
}

TEST_F(ModuleLists, EachOfferedModuleShowsItsOwnPictureOrTheStandIn) {
    // The service's offer by id: the table, the lesson module, and the viewer of recordings.
    moduleCatalog().modules = {module("com.brannix.lumetras.RevedizaVarez"), module("praxel"), module("viewer")};
    showGrid();
    std::vector<Ref<display::Texture>> pictures;
    for (int index = 0; index < 3; ++index) {
        pictures.push_back(find<kit::ImageLoader>(*tile(index))->texture());
        ASSERT_TRUE(pictures.back()) << index;
        EXPECT_EQ(pictures.back()->size(), QSizeF(606, 300)) << index << ": it fills its tile as the others do";
    }
    EXPECT_EQ(pictures[1], assets().getTexture("ostrelModule")) << "praxel has none of its own";
    EXPECT_NE(pictures[2], pictures[1]) << "the viewer is told from praxel at a glance";
    EXPECT_NE(pictures[2], pictures[0]);
}

TEST_F(ModuleLists, TheColumnReportsChoicesAndARefillButNotItsFirstSelection) {
    const auto column = make<AppsList>();
    column->onAppSelection = noteModule;
    // Selected before the column is on the stage; the selection holds but is not reported.
    column->setSelectedIndex(1);
    show(column);
    advanceFrames();
    EXPECT_EQ(column->selectedItem()->name, "Bodies");

    const auto rows = findAll<ModulesListItemRenderer>(stage());
    click(rows.at(2));
    // Disabling stops the tap on the first row. The refill is still reported, with Waves as the
    // new choice.
    column->setEnabled(false);
    click(centreOf(*rows.at(0)));
    moduleCatalog().modules = {module("Waves")};
    nativeStage().dispatch(LumetrasEvent::DEVELOPER_SETTINGS_CHANGED);
    EXPECT_THAT(calls, ElementsAre("Cells", "Waves"));
}

} // namespace
} // namespace lm::test
