/*
 * Checks what the kit's controls share: delayed validation, measuring, styles, layouts, label text
 * and loading of pictures. Changes to a control wait for a frame or for an explicit validate(), so
 * the tests set everything first and then let one of the two run before they read sizes. Boxes
 * with a fixed natural size stand in for real controls, which makes the expected places plain
 * sums. The picture test also writes files and runs a local server, and there the tests wait for
 * events instead of frames.
 */
#include "platform/display/text/shown_text.h"
#include "platform/display/texture/texture.h"
#include "platform/kit/base/image_loader.h"
#include "platform/kit/base/styles.h"
#include "platform/kit/kit_harness.h"
#include "platform/kit/layout/anchor_layout.h"
#include "platform/kit/layout/layout_group.h"
#include "platform/kit/text/label.h"
#include "platform/runtime/files.h"
#include "support/test_server.h"

#include <QBuffer>

namespace lm::kit {
namespace {

using namespace testing;
using test::Box;
using Controls = test::KitHarness;

TEST_F(Controls, ChangesAreDrawnOnceBeforeTheNextFrameAndUnsetSizesAreMeasuredAgain) {
    const auto box = make<Box>(30, 20);
    // Off the stage, validating does nothing, not even the first initialization.
    box->validate();
    EXPECT_FALSE(box->isInitialized());

    show(box);
    box->setWidth(100);
    box->setMinHeight(25);
    // A size set by hand can be read at once, before anything is drawn.
    EXPECT_EQ(box->width(), 100);
    advanceFrames(3);
    // Two changes and three frames, but one drawing: changes are gathered, and a frame without
    // changes draws nothing.
    EXPECT_EQ(box->draws, 1);
    // The height was not set, so it is the natural 20 raised to the minimum of 25.
    EXPECT_EQ(box->actualSize(), QSizeF(100, 25));

    box->setWidth(Unset);
    box->setScale(2);
    box->validate();
    // Back to the natural width of 30; the width as seen from outside includes the scale, 30 * 2 =
    // 60.
    EXPECT_EQ(box->width(), 60);
}

TEST_F(Controls, StylesRunOnceFromDefaultsToStyleNames) {
    // Has no styles of its own, so whatever reaches it was registered for its base.
    struct Special : Box {};
    static const auto note = [](const char* word) {
        // Each initializer adds its word to the name, so the name spells out which ones ran and in
        // what order.
        return Callback<Box&>(Owner::none(), [word](Box& box) { box.setName(box.name() + word); });
    };
    // Registered in the reverse of the order in which they should run, to show that the kind of
    // style decides and not the time of registering.
    styles().setInitializer<Box>(note("named "), "loud");
    styles().setInitializer<Box>(note("replaced "));
    // A second initializer for the same class replaces the first, so "replaced" must not turn up.
    styles().setInitializer<Box>(note("class "));
    styles().setDefaults<Box>(note("defaults "));

    const auto special = make<Special>();
    special->addStyleName("loud");
    show(special)->removeFromParent();
    // The control comes onto the stage for the second time here; running the styles again would
    // double the words.
    EXPECT_EQ(show(special)->name(), "defaults class named ");
    EXPECT_EQ(show(make<Box>())->name(), "defaults class ");
}

TEST_F(Controls, AGroupFollowsChangesDeepInsideIt) {
    const auto outer = show(make<LayoutGroup>());
    const auto row = make<HorizontalLayout>(5);
    row->setPadding(Insets::all(2));
    row->setVerticalAlign(VAlign::Middle);
    outer->setLayout(row);
    const auto inner = outer->addChild(make<LayoutGroup>())->addChild(make<Box>(30, 40));
    const auto skipped = outer->addChild(make<Box>(500, 500));
    const auto last = outer->addChild(make<display::Quad>(20, 10));
    skipped->setIncludeInLayout(false);
    outer->validate();
    // Width 2 + 30 + 5 + 20 + 2 = 59 and height 2 + 40 + 2 = 44. The box of 500 is left out, and
    // so is the gap it would have brought.
    EXPECT_EQ(outer->actualSize(), QSizeF(59, 44));
    // x is 2 + 30 + 5 = 37, and centred in the row y is 2 + (40 - 10) / 2 = 17.
    EXPECT_EQ(last->position(), QPointF(37, 17));

    inner->setNatural(50, 20);
    // Only the outermost group is validated; the change two levels down must have reached it by
    // itself.
    outer->validate();
    EXPECT_EQ(last->position(), QPointF(57, 7));
}

TEST_F(Controls, TilesWrapAndKeepAColumnWhereNoneFits) {
    const auto tiles = make<TiledRowsLayout>();
    tiles->setGap(10);
    tiles->setHorizontalAlign(HAlign::Center);
    const std::vector<QSizeF> sizes(5, {100, 50});
    // n columns need 110 * n - 10. 320 holds exactly three; 318 holds two, 210 wide, centred at
    // (318 - 210) / 2 = 54. At 40 not even one fits, yet one column stays and starts at 0, not
    // left of it. Without a width all five share a row.
    const struct {
        double width;
        int columns;
        QPointF lastPlace;
    } cases[] = {{320, 3, {110, 60}}, {318, 2, {54, 120}}, {40, 1, {0, 240}}, {Unset, 5, {440, 0}}};
    for (const auto& [width, columns, lastPlace] : cases) {
        // The last tile shows the column and the row at once: with three columns the fifth is
        // second in the second row, at 110 and 60. A short last row keeps to the columns and is
        // not centred by itself.
        EXPECT_EQ(tiles->arrange(sizes, {.fixed = {width, Unset}}).places.back().topLeft(), lastPlace) << width;
        EXPECT_EQ(tiles->horizontalTileCount(), columns);
    }
}

TEST_F(Controls, AnchorsStretchBetweenSiblingsAndSkipThoseLeftOut) {
    const auto group = show(make<LayoutGroup>());
    group->setLayout(make<AnchorLayout>());
    group->setWidth(300);
    // Added before the siblings it is anchored to, so the layout cannot simply place children in
    // the order they come.
    const auto middle = group->addChild(make<Box>(10, 10));
    const auto left = group->addChild(make<Box>(40, 30));
    const auto right = group->addChild(make<Box>(50, 20));
    left->setAnchors({.top = 5, .left = 10});
    right->setAnchors({.right = 0, .bottom = 0});
    middle->setAnchors({.right = {4, right}, .left = {6, left}, .verticalCenter = {0, left}});
    group->validate();
    // The height of the group is not set and comes from the left box, 5 + 30 = 35, so the right
    // box sits at 35 - 20 = 15.
    EXPECT_EQ(right->bounds(), QRectF(250, 15, 50, 20));
    // Stretched from 10 + 40 + 6 = 56 to 250 - 4 = 246. Its centre is that of the left box, 5 + 15
    // = 20, so it starts at 15.
    EXPECT_EQ(middle->bounds(), QRectF(56, 15, 190, 10));

    right->setIncludeInLayout(false);
    group->validate();
    // An anchor to a sibling that is left out falls back to the edge of the group: 300 - 4 = 296.
    EXPECT_EQ(middle->bounds().right(), 296);

    // Left now hangs on the middle and the middle on left. Such a circle has no solution and must
    // be reported instead of looping.
    left->setAnchors({.left = {0, middle}});
    EXPECT_THROW(group->validate(), Error);
}

TEST_F(Controls, ALabelWrapsOrEndsInAnEllipsisAtItsLimit) {
    const auto label = show(make<Label>());
    label->setText("Transition metals and their neighbours");
    // The size of the whole text on one line, taken before the limit is set, is the measure for
    // both cases below.
    const QSizeF line = measure(label.get());
    label->setMaxWidth(line.width() / 2);

    label->textRenderer().setTruncates(true);
    EXPECT_EQ(measure(label.get()).height(), line.height());
    // The ellipsis is in the text that is laid out; the label's own text is not what is read here.
    EXPECT_THAT(label->textRenderer().layout().text().toStdString(), AllOf(StartsWith("Transition"), EndsWith("…")));

    label->textRenderer().setWordWrap(true);
    // Half the width needs at least two lines, and 1.5 leaves room for rounding in the line
    // height.
    EXPECT_GT(measure(label.get()).height(), 1.5 * line.height());
    EXPECT_LE(label->textRenderer().layout().size().width(), line.width() / 2);
}

TEST_F(Controls, ALabelSetsIntoLinesOnlyWhatAScreenCouldShowOfItsText) {
    // No spaces, so that a wrapping label breaks it anywhere; each case lays out a few screens' worth at most.
    const QString text(300'000, 'x');
    for (const bool wraps : {false, true}) {
        const auto label = show(make<Label>());
        label->setMaxWidth(400);
        label->textRenderer().setWordWrap(wraps);
        label->setText(text);
        measure(label.get());
        const auto& format = label->textRenderer().format();
        const display::TextRoom room = display::roomAcross(400, format.size, wraps);
        const QString& laidOut = label->textRenderer().layout().text();
        // The room is a number of lines times the characters in one; the extra character for each
        // line allows for marks added to the text, such as the ellipsis.
        EXPECT_LE(laidOut.size(), qsizetype(room.lines) * (room.lineCharacters + 1)) << wraps;
        EXPECT_TRUE(laidOut.endsWith(display::Ellipsis)) << wraps;
        EXPECT_EQ(label->text().size(), text.size()) << "the text stays whole";
    }
}

TEST_F(Controls, AWrappingLabelSetsIntoLinesAFewLinesOfARunThatNoLineCanBreak) {
    // Wrapping such a run costs the toolkit the square of its length; words are wrapped as far as a screen holds.
    const auto label = show(make<Label>());
    label->setMaxWidth(100);
    label->textRenderer().setWordWrap(true);
    const struct {
        const char* what;
        QString text;
        bool isHtml, isOneLine;
    } cases[] = {
        {"one run", QString(200'000, 'x'), false, true},
        {"one run of HTML", "<b>" + QString(200'000, 'x') + "</b>", true, true},
        {"words", QString("element ").repeated(12'500), false, false},
    };
    for (const auto& [what, text, isHtml, isOneLine] : cases) {
        SCOPED_TRACE(what);
        // One label goes through all cases, so the HTML setting has to be renewed each time,
        // before the new text.
        label->textRenderer().setIsHtml(isHtml);
        label->setText(text);
        measure(label.get());
        const display::TextRoom room = display::roomAcross(100, label->textRenderer().format().size, true);
        const QString& laidOut = label->textRenderer().layout().text();
        EXPECT_TRUE(laidOut.endsWith(display::Ellipsis));
        // A single run is cut after LongestRunLines lines, with one more character for the
        // ellipsis. Words must go on to nearly the full room, or the short limit would be hitting
        // ordinary text as well.
        if (isOneLine)
            EXPECT_LE(laidOut.size(), display::LongestRunLines * room.lineCharacters + 1);
        else
            EXPECT_GT(laidOut.size(), qsizetype(room.lines - 1) * room.lineCharacters);
    }
}

TEST_F(Controls, AnImageLoaderShowsOnlyItsLatestAddressAndReportsFailures) {
    // Writes a red picture of the given size into the test's storage and returns its path, to be
    // used as a source.
    const auto writePicture = [&](const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(0xFF0000);
        QBuffer buffer;
        image.save(&buffer, "PNG");
        runtime::writeFile(storagePath(name), buffer.data());
        return storagePath(name);
    };
    const auto loader = show(make<ImageLoader>());
    record(*loader, {ImageLoader::COMPLETE, ImageLoader::FAILED});
    // Holds back the finished picture, so that the second source is sure to be set before the
    // first could show.
    loader->setDelayTextureCreation(true);
    loader->setSource(writePicture("first.png", {10, 10}));
    loader->setSource(writePicture("second.png", {40, 20}));
    advanceFrames();
    EXPECT_FALSE(loader->isLoaded());
    loader->setDelayTextureCreation(false);
    // One event for two sources: the first was dropped without a word, and letting go of the delay
    // completes the second immediately.
    EXPECT_THAT(takeHeard(), ElementsAre("complete"));
    EXPECT_EQ(loader->actualSize(), QSizeF(40, 20));
    // Lies within 40 by 20 but outside the 10 by 10 of the first picture.
    EXPECT_THAT(colorAt({35, 15}), test::IsColor(0xFF0000));

    // One bit a pixel in the file, 128 MiB once shown.
    QImage wide(5790, 5790, QImage::Format_Mono);
    wide.fill(0);
    QBuffer wideFile;
    wide.save(&wideFile, "PNG");
    EXPECT_THROW(display::Texture::fromBytes(wideFile.data()), Error);

    test::TestServer server;
    server.answer("/picture", {.body = runtime::readFile(storagePath("first.png"))});
    server.answer("/text", {.body = "no picture"});
    server.answer("/wide", {.body = wideFile.data()});
    // The server has no answer set for "/missing", and the last address is a file that was never
    // written. A picture that loads comes first, so the failures also show that it does not remain
    // as loaded.
    const std::pair<QString, QString> outcomes[] = {{server.url("/picture"), "complete"},
                                                    {server.url("/text"), "error"},
                                                    {server.url("/wide"), "error"},
                                                    {server.url("/missing"), "error"},
                                                    {storagePath("missing.png"), "error"}};
    for (const auto& [address, outcome] : outcomes) {
        loader->setSource(address);
        QStringList heard;
        // Reading the events empties them, so each poll adds to the list; nothing that arrived
        // during the wait is lost.
        ASSERT_TRUE(waitUntil([&] { return !(heard += takeHeard()).isEmpty(); }));
        EXPECT_THAT(heard, ElementsAre(outcome));
        EXPECT_EQ(loader->isLoaded(), outcome == "complete");
    }

    // An answer longer than any picture it may show fails as it arrives, without waiting for its end: here its first
    // half, after which it stalls.
    const qsizetype limit = 64 * 1024;
    loader->setPictureLimit(limit);
    // Half of this body is limit + LargestPictureExtras + 1, one byte more than the loader may
    // accept, so what arrives before the stall is just enough to fail.
    server.answer("/endless", {.body = QByteArray(2 * (limit + ImageLoader::LargestPictureExtras) + 2, 'x'),
                               .delivery = test::TestServer::Delivery::Stalls});
    loader->setSource(server.url("/endless"));
    QStringList heard;
    ASSERT_TRUE(waitUntil([&] { return !(heard += takeHeard()).isEmpty(); }, 20s));
    EXPECT_THAT(heard, ElementsAre("error"));
}

} // namespace
} // namespace lm::kit
