#include "model/config/config.h"
#include "platform/codec/json.h"
#include "platform/runtime/device.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/kiln_zephyr_wrappers/main_window.h"

namespace lm {
namespace {

QString boundsFile() {
    return FileHandler::applicationStorageDirectory("screen");
}

/// Nothing for a record that no window could have had.
std::optional<QRect> boundsOf(const Value& record) {
    constexpr double Largest = 32767;
    for (const char* name : {"x", "y", "width", "height"})
        if (!record[name].isNumber() || !(std::abs(record[name].toNumber()) <= Largest))
            return {};
    const QRect bounds(record["x"].toInt(), record["y"].toInt(), record["width"].toInt(), record["height"].toInt());
    return bounds.isEmpty() ? std::nullopt : std::optional(bounds);
}

QRect defaultWindowBounds() {
    const QSize screen = runtime::device().screenResolution;
    const QSize size = screen.boundedTo({1024, 700});
    return {QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2), size};
}

} // namespace

void Config::saveWindowPosition() {
    const auto bounds = MainWindow::bounds();
    const Value record =
        Value::map({{"x", bounds.x()}, {"y", bounds.y()}, {"width", bounds.width()}, {"height", bounds.height()}});
    FileHandler::writeTextFile(codec::jsonText(record), boundsFile());
    record.asMap()->alias = "Rectangle";
    setProperty("windowBounds", record);
}

QRect Config::storedWindowBounds() {
    auto bounds = boundsOf(codec::tryParseJson(FileHandler::readTextFile(boundsFile()).value_or("").toUtf8()));
    if (!bounds)
        bounds = boundsOf(getDataByKey("windowBounds"));
    return bounds.value_or(defaultWindowBounds());
}

void Config::restoreWindowPosition() {
    init();
    MainWindow::setBounds(storedWindowBounds());
}

} // namespace lm
