/*
 * Fills tile lists with made-up files, drives them by mouse, keys and resizing, and checks which
 * files are picked and what the tiles draw. The fixture puts one list on the stage, and a pick
 * leaves the file's name in `calls`, so a test proves a pick, or the lack of one, by the names
 * found there. Marks and thumbnails are judged mostly by the colour of stage pixels, which needs
 * the tile in view and the frames advanced first. Tests of the files page set
 * `ScreenData::actualScreen` and then make a second list beside the fixture's.
 */
#include "controls/buttons/icon_buttons.h"
#include "foundation/designpatterns/notification_center.h"
#include "lists/files_tile_list.h"
#include "lists/images/lm_image_loader.h"
#include "lists/list_fixture.h"
#include "lists/share/share_panel.h"
#include "lists/templates_tile_list.h"
#include "lists/tiles/file_tile_list_item_renderer.h"
#include "lists/tiles/tile_grid.h"
#include "model/config/config.h"
#include "model/records/screen_data.h"
#include "platform/runtime/files.h"
#include "platform/runtime/http_loader.h"
#include "platform/runtime/web_view.h"
#include "support/fake_machine.h"

namespace lm::test {
namespace {

struct FileTiles : ListFixture {
    void showFiles(const ProjectFiles& files) {
        list->resize(1800, 1000);
        list->setFiles(files);
        advance(500ms);
    }
    // The renderer is used without a check, so the index must belong to a tile that exists at the
    // moment; in a long list, scroll there first.
    kit::Control& tile(int index) { return list->list().rendererAt(index)->control(); }
    bool hasBorder(int index) { return colorAt(tile(index).localToGlobal({2, 100})) == palette::Amber; }
    void scrollTo(double position) {
        list->list().setVerticalScrollPosition(position);
        advanceFrames();
    }

    // Base classes are built before members, so the stage size and the service address are set by
    // the time this list is made.
    const Ref<FilesTileList> list = show(make<FilesTileList>(noteFile()));
};

TEST_F(FileTiles, ATileOpensEachTimeItIsPickedButNotAfterADrag) {
    showFiles(projects(30));
    click(tile(1));
    click(tile(1));
    // Tiles are 242 high, so a pointer that ends 80 above the centre is still over the same tile,
    // and only its movement tells the drag from a tap.
    drag(centreOf(tile(4)), centreOf(tile(4)) - QPointF(0, 80));
    advance(2s);
    EXPECT_THAT(takeCalls(), ElementsAre("File 1", "File 1"));

    // At this width a row holds three tiles: the focus goes from 0 down to 3, then right to 4,
    // which Space picks.
    for (const Key key : {Key::Home, Key::Down, Key::Right, Key::Space})
        press(key);
    EXPECT_THAT(calls, ElementsAre("File 4"));
}

TEST_F(FileTiles, AThousandFilesScrollWithOnlyAScreenfulOfTiles) {
    showFiles(projects(1000));
    // Holding references keeps a dropped renderer alive, so a new one cannot take its address and
    // be counted as the same.
    std::set<Ref<FileTileListItemRenderer>> everUsed;
    // A step of 1700 is more than the height of 1000, so each stop shows other rows. Running to
    // 1700 past the maximum makes the last stop lie at or beyond the end, which puts tile 999 in
    // view.
    for (double position = 0; position < list->list().maxVerticalScrollPosition() + 1700; position += 1700) {
        scrollTo(position);
        std::ranges::copy(findAll<FileTileListItemRenderer>(stage()), std::inserter(everUsed, everUsed.end()));
    }
    // Up to five rows of three are in view, and one more row waits on either side.
    EXPECT_LE(everUsed.size(), 7 * 3);
    click(tile(999));
    EXPECT_THAT(calls, ElementsAre("File 999"));
}

TEST_F(FileTiles, MarksBelongToTheFilesAndKeepTheirBorder) {
    const auto files = projects(100);
    showFiles(files);
    list->setEdit(true);
    // The second tap on 1 takes its mark away again. File 2 is marked before file 0, yet the
    // selection is expected in the order of the files.
    for (const int index : {2, 0, 1, 1})
        click(tile(index));
    // End moves the focus to the last tile, but Space marks nothing while editing: 99 gets no
    // border and is missing from the selection below.
    press(Key::End);
    press(Key::Space);
    mouseLeave();
    EXPECT_FALSE(hasBorder(99));
    click(tile(98));
    // Tiles are reused while scrolling, so a border at the top must come from the file now shown
    // and not from what the renderer showed at the end.
    scrollTo(0);

    EXPECT_THAT(calls, IsEmpty());
    EXPECT_THAT(list->getSelectedFiles(), ElementsAre(files[0], files[2], files[98]));
    EXPECT_THAT((std::array{hasBorder(0), hasBorder(1), hasBorder(2)}), ElementsAre(true, false, true));

    list->setEdit(false);
    EXPECT_THAT(list->getSelectedFiles(), IsEmpty());
    EXPECT_FALSE(hasBorder(0));
}

TEST_F(FileTiles, AThumbnailWaitsForScrollingToEndAndDimsInEditMode) {
    showFiles(projects(30, server.url("/blue")));
    const auto thumbnail = find<LMImageLoader>(tile(3));
    mouseDown({100, 600});
    mouseMove({100, 560});
    advanceFrames();
    // Once no download is active the bytes are in, so it is the drag still held down, not a slow
    // server, that keeps the thumbnail empty.
    ASSERT_TRUE(waitUntil([] { return runtime::HttpLoader::activeCount() == 0; }));
    EXPECT_FALSE(thumbnail->isLoaded());

    mouseUp({100, 560});
    advance(2s);
    EXPECT_THAT(colorAt(centreOf(tile(3))), IsColor(Blue));
    list->setEdit(true);
    EXPECT_EQ(thumbnail->alpha(), 0.3);
}

TEST_F(FileTiles, OnlyTheFilesPageExportsAndNotWhileEditing) {
    const auto files = projects(1);
    files[0]->fileURL = server.url("/red");
    showFiles(files);
    EXPECT_FALSE(find<ExportButton>(stage()));

    // Set before the page is made and filled, so that its tiles are built for the files page.
    ScreenData::actualScreen = ScreenData::FILES();
    const auto page = show(make<FilesTileList>(noteFile()));
    page->resize(1000, 1000);
    page->setFiles(files);
    page->setEdit(true);
    // The search covers the whole stage, so the fixture's own list, which is still there, is
    // checked along with the page.
    EXPECT_FALSE(find<ExportButton>(stage()));
    page->setEdit(false);

    fakeDesktop().choices = {storagePath("copy.smp")};
    click(find<ExportButton>(stage()));
    // The message appears when the export has ended, so the copy may be read from here on.
    ASSERT_TRUE(waitUntil([] { return Modal::current(); }));
    EXPECT_EQ(runtime::readFile(storagePath("copy.smp")), picture(Red));
    EXPECT_THAT(calls, IsEmpty());
}

/// A web view that never loads, so that the share panel stays open until it is told to close.
struct BlankPage final : runtime::WebView {
    void loadUrl(const QString&) override {}
    void loadString(const QString&, const QString&) override {}
};

TEST_F(FileTiles, OnlineProjectTilesOfTheFilesPageShareOutermostAndOpenTheSharePanelForThatFile) {
    Config::init();
    ASSERT_TRUE(Config::IS_ONLINE_VERSION());
    runtime::webViewFactory() = [] { return make<BlankPage>(); };
    const auto project = projects(1)[0];
    project->id = 41;
    const auto image = make<ImageInfo>();
    image->setName("Picture");
    showFiles(projects(1));
    EXPECT_FALSE(find<ShareButton>(stage())) << "no sharing in the choosers";

    ScreenData::actualScreen = ScreenData::FILES();
    const auto page = show(make<FilesTileList>(noteFile()));
    page->resize(1800, 1000);
    page->setFiles(LMFiles{project, image});
    advance(500ms);
    auto& projectTile = page->list().rendererAt(0)->control();
    auto& imageTile = page->list().rendererAt(1)->control();
    const auto share = find<ShareButton>(projectTile);
    ASSERT_TRUE(share);
    // The outermost button ends 20 from the tile's right edge and the next one 70 further in. On a
    // tile 560 wide, share ends at 540 and export at 470; an image has no share button, so its
    // export button moves out to 540.
    const double right = projectTile.actualWidth() - 20;
    EXPECT_EQ(share->boundsIn(&projectTile).right(), right);
    EXPECT_EQ(find<ExportButton>(projectTile)->boundsIn(&projectTile).right(), right - 70);
    EXPECT_FALSE(find<ShareButton>(imageTile)) << "images are not shared";
    EXPECT_EQ(find<ExportButton>(imageTile)->boundsIn(&imageTile).right(), right);

    page->setEdit(true);
    advance(200ms);
    EXPECT_FALSE(find<ShareButton>(stage()));
    page->setEdit(false);
    advance(200ms);

    click(*share);
    const auto panel = SharePanel::instance();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->address().endsWith("?files=41")) << panel->address().toStdString();
    EXPECT_THAT(calls, IsEmpty()) << "the touch stops at the button";
    // The panel is a single shared instance, so it has to be gone before the test ends.
    NotificationCenter::dispatchEvent({}, NotificationCenter::ON_HTML_ACTION_EVENT, "closeEditor");
    ASSERT_TRUE(advanceUntil([] { return SharePanel::instance() == nullptr; }));
}

TEST_F(FileTiles, TheWaitingGridTakesNoTapUntilTheWaitEnds) {
    showFiles(projects(2));
    list->setShowWaitingIndicator(true);
    advance(500ms);
    // This tap is dropped, not kept for later: after the wait `calls` holds just the tap on tile
    // 1.
    click(tile(0));
    list->setShowWaitingIndicator(false);
    advance(500ms);
    click(tile(1));
    EXPECT_THAT(calls, ElementsAre("File 1"));
    EXPECT_EQ(list->list().alpha(), 1);
}

TEST_F(FileTiles, ColumnsFollowTheWidthAndAreNeverFewerThanOne) {
    showFiles(projects(12));
    // The expected gap is what 484 a column leaves over, divided by the columns and not below
    // zero: (1752 - 3 * 484) / 3 = 100, (1600 - 2 * 484) / 2 = 316, 500 - 484 = 16, and 300 leaves
    // nothing.
    const std::tuple<double, int, double> cases[] = {{1752, 3, 100}, {1600, 2, 316}, {500, 1, 16}, {300, 1, 0}};
    for (const auto& [width, columns, gap] : cases) {
        list->resize(width, 800);
        EXPECT_EQ(list->list().rows().horizontalTileCount(), columns) << width;
        EXPECT_EQ(list->listProperties().horizontalGap, gap) << width;
    }
    // The widths sit on the edges of a step. Three columns take 3 * 560 + 76 = 1756 and the stage
    // must be 200 wider, so 1956 is enough and 1955 is not; two need 1396, so 1395 gives one. The
    // height stays at three rows whatever the column count.
    for (const auto& [stageWidth, columns] : {std::pair(1956, 3), {1955, 2}, {1395, 1}}) {
        resize(stageWidth, 1500);
        list->autoSize();
        EXPECT_EQ(list->bounds().size(), QSizeF(columns * 560 + 76, 3 * 242 + 4 * 76));
        EXPECT_EQ(list->list().rows().horizontalTileCount(), columns);
    }
}

TEST_F(FileTiles, ANarrowStageGetsRowsWithALineBetweenThem) {
    // With navy underneath, a white pixel can only come from the list itself.
    addDarkGround();
    showFiles(projects(2));
    resize(700, 900);
    list->autoSize(true);
    advanceFrames();
    EXPECT_EQ(tile(1).boundsIn(nullptr), QRectF(0, 242, 700, 242));
    // Rows are 242 high, so y = 241 is the last pixel line of the first row and 483 that of the
    // second, which gets no divider because nothing follows it.
    EXPECT_THAT(colorAt({600, 241}), IsColor(0xCCCCCC));
    EXPECT_THAT(colorAt({600, 483}), IsColor(palette::White));
}

TEST_F(FileTiles, ATemplateShowsItsOwnBytesAndIsPickedByTapOrSpaceButNotByAnArrow) {
    const auto files = projects(3, server.url("/red"));
    // This file has both an address that answers red and bytes of its own in blue; the bytes win.
    files[1]->jpgThumb = picture(Blue);
    const auto templates = show(make<TemplatesTileList>(noteFile()));
    templates->resize(2000, 1000);
    templates->setFiles(files, 99);
    auto& second = templates->list().rendererAt(1)->control();
    advance(400ms);
    EXPECT_THAT(colorAt(centreOf(second)), IsColor(Blue));

    click(second);
    // End moves the focus to the last template without picking it, so Space adds the one further
    // name.
    for (const Key key : {Key::End, Key::Space})
        press(key);
    EXPECT_THAT(calls, ElementsAre("File 1", "File 2"));
}

} // namespace
} // namespace lm::test
