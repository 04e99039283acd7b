/*
 * Turns the "inf.json" of a splash folder into plain structs. `read` picks the section for the
 * device and the constructors pull out its values, filling in defaults, so that `Splash` never has
 * to deal with JSON or a missing description.
 */
#include "shell/startup/splash_data.h"

#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/codec/json.h"
#include "platform/runtime/device.h"
#include "services/io/text_file_handler.h"

namespace lm {
namespace {

// "eff8ff" becomes 0xEFF8FF. A missing value gives none, which lets each caller choose its
// default; text that is not hexadecimal gives 0, which is black.
std::optional<Rgb> colorOf(const Value& hexadecimal) {
    return hexadecimal.toBool() ? std::optional(hexadecimal.toString().toUInt(nullptr, 16)) : std::nullopt;
}

double edgeOf(const Value& distance) {
    return distance.toBool() ? distance.toNumber() : Unset;
}

QString languagePrefix() {
    // Only the part before the hyphen counts: "pt-BR" gives "pt_", while "fr-FR" falls back to
    // "en_".
    const QString code = runtime::device().language.section('-', 0, 0);
    return (QStringList{"de", "pt", "es"}.contains(code) ? code : "en") + '_';
}

} // namespace

// A height of 0 counts as missing and becomes 4.
ProgressbarData::ProgressbarData(const Value& json)
    : color(colorOf(json["color"]).value_or(0xAAC5D6)), backgroundColor(colorOf(json["backgroundColor"])),
      height(json["height"].toBool() ? json["height"].toInt() : 4) {}

SplashImageData::SplashImageData(const Value& json, const QString& folder)
    : path(folder + '/' + (json["localized"].toBool() ? languagePrefix() : "") + json["file"].toString()),
      objectFit(json["objectFit"].toString()), top(edgeOf(json["top"])), left(edgeOf(json["left"])),
      bottom(edgeOf(json["bottom"])), right(edgeOf(json["right"])), xOffset(json["xOffset"].toInt()) {}

SplashData::SplashData(const Value& json, const QString& folder)
    : isInlineSplash(json["isInlineSplash"].toBool()), size(json["width"].toInt(), json["height"].toInt()),
      backgroundColor(colorOf(json["backgroundColor"]).value_or(0)), progressbarData(json["progressbar"]) {
    for (const Value& image : json["images"].items())
        splashImagesData.emplace_back(image, folder);
}

SplashData SplashData::read(const QString& folder) {
    const QString file = folder + "/inf.json";
    const Value json = codec::tryParseJson(TextFileHandler::readContent(file).value_or("").toUtf8());
    // A missing file, broken JSON and a missing section all end up in the same fallback below.
    if (const Value section = json[MobileUtil::isTablet() ? "mobile" : "desktop"]; section.isMap())
        return {section, folder};
    Log::warning("SplashData.read()", "There is no description in " + file);
    // Inline, because there is no size here for a window. It has no images, only the background
    // and a bar with its defaults.
    return {Value::map({{"isInlineSplash", true}, {"backgroundColor", "eff8ff"}}), folder};
}

} // namespace lm
