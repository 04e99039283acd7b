/*
 * Loads pictures, XML data and the title font from the program's built-in resources and hands them
 * out as textures, images, XML trees and an AppInfo. Both XML getters go through readData to
 * parseData, so either may be stored compressed or plain. The title font is the one piece of
 * shared state: initBitmapFonts fills it and disposeBitmapFonts empties it.
 */
#include "periodic_table/assets/app_assets.h"

#include "foundation/globals/globals.h"
#include "foundation/util/system.h"
#include "model/config/config.h"
#include "platform/codec/byte_stream.h"
#include "platform/codec/compression.h"
#include "platform/core/global.h"
#include "platform/display/image.h"
#include "platform/display/text/bitmap_font.h"
#include "platform/display/text/fonts.h"
#include "platform/runtime/files.h"
#include "platform/runtime/settings.h"

namespace lm::kelvorn {

namespace {

Global<Ref<display::BitmapFont>> registeredTitleFont;

// Takes the bare name: "elements_de" reads ":/elements/elements_de.xml".
codec::XmlElement readData(const QString& name) {
    return AppAssets::parseData(runtime::readFile(":/elements/" + name + ".xml"));
}

} // namespace

Ref<display::Texture> AppAssets::getTexture(Picture picture) {
    return display::Texture::fromFile(QString(":/periodic_table/%1.svg").arg(picture));
}

Ref<display::Image> AppAssets::getImage(Picture picture, double scale) {
    auto image = make<display::Image>(getTexture(picture));
    image->setScale(scale);
    return image;
}

codec::XmlElement AppAssets::getElementsData(const QString& code) {
    // "ptbr" shares the file of "pt", while a code that is not listed, such as "fr", ends up with
    // "elements_en".
    static const QMap<QString, QString> files{{"de", "de"}, {"pt", "pt"}, {"ptbr", "pt"}, {"es", "es"}};
    return readData("elements_" + files.value(code, "en"));
}

AppInfo AppAssets::getInfoData(const QString& code) {
    // These values stand if no locale matches; title and description are then left unset.
    AppInfo info{.version = Config::VERSION, .linkUrl = runtime::settings().siteUrl, .language = code};
    for (const auto& locale : readData("app_info").children("locale")) {
        if (locale.attribute("lang") != code)
            continue;
        info.title = locale.child("title").text();
        info.description = locale.child("description").text();
        // An empty url keeps the site address from the settings.
        if (const QString url = locale.child("url").text(); !url.isEmpty())
            info.linkUrl = url;
    }
    return info;
}

codec::XmlElement AppAssets::parseData(const QByteArray& stored) {
    QByteArray text;
    // Nothing marks which form the bytes have, so decompression is tried first and a FormatError
    // is taken to mean plain text. Parsing stays outside the try, so broken XML still reaches the
    // caller as an error.
    try {
        text = codec::decompress(stored, codec::Compression::Zlib);
    } catch (const codec::FormatError&) {
        text = stored;
    }
    return codec::XmlElement::parse(text);
}

const Ref<display::BitmapFont>& AppAssets::titleFont() {
    return *registeredTitleFont;
}

void AppAssets::initBitmapFonts() {
    if (titleFont())
        return;
    // The standard font has half the design size of the largest title; any larger, it would blur.
    const QString folder = MobileUtil::isRetina() || uiScale() > 0.5 ? ":/title_font/hd/" : ":/title_font/sd/";
    // Picture and .fnt must come from the same folder, because the glyph positions in the one
    // refer to the other.
    registeredTitleFont = make<display::BitmapFont>(display::Texture::fromFile(folder + "myriadProGlow160.png"),
                                                    runtime::readFile(folder + "myriadProGlow160.fnt"));
    display::registerBitmapFont(titleFont());
}

void AppAssets::disposeBitmapFonts() {
    if (!titleFont())
        return;
    // The name is read from the font itself, so unregistering has to come before disposal.
    display::unregisterBitmapFont(titleFont()->name());
    disposeAndClear(*registeredTitleFont);
}

} // namespace lm::kelvorn
