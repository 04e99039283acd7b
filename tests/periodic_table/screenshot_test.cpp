/*
 * Takes a picture of part of the table with the screenshot tool and compares the saved file with
 * the window as it looked before. The table must be captured before the tool covers it.
 */
#include "foundation/globals/globals.h"
#include "periodic_table/table_harness.h"
#include "platform/runtime/folders.h"
#include "support/fake_machine.h"

namespace lm::kelvorn {
namespace {

using TableScreenshot = TableHarness;

TEST_F(TableScreenshot, ThePrintKeySavesTheFramedPartOfTheTable) {
    open();
    const QImage screen = capture();
    test::fakeDesktop().choices = {runtime::desktopPath("table.jpg")};
    press(Key::P, {.control = true});
    rest();
    drag({320, 180}, {100, 120});
    click({640, 55 * uiScale()});
    rest();
    EXPECT_EQ(selected(), "") << "the tool keeps its clicks to itself";

    // The drag moves the upper left corner from (320, 180); the lower right stays at (960, 540),
    // hence 860 by 420.
    const QRect frame(100, 120, 860, 420);
    const QImage picture(runtime::desktopPath("table.jpg"));
    ASSERT_EQ(picture.size(), frame.size());
    int wrongPixels = 0;
    const QImage expected = screen.copy(frame);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            wrongPixels += std::abs(qGray(picture.pixel(x, y)) - qGray(expected.pixel(x, y))) > 8;
    // Up to 360 of the 361200 pixels may differ by more than 8 grey levels.
    EXPECT_LT(wrongPixels, frame.width() * frame.height() / 1000) << "JPEG blurs a few";

    // Cube positions are in window coordinates and the picture starts at the frame's corner, so
    // that corner is taken off.
    const auto colorAtCube = [&](const char* symbol) {
        return picture.pixel(faceOf(symbol).toPoint() - frame.topLeft());
    };
    EXPECT_NE(colorAtCube("Ca"), colorAtCube("Fe"));
}

} // namespace
} // namespace lm::kelvorn
