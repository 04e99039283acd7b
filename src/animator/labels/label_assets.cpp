/*
 * Keeps the pictures that labels and their editors share in one holder, each made when first asked
 * for. The atlas is forgotten on `dispose()`, the icons go with their last counted user, and the
 * marker texture stays once made.
 */
#include "animator/labels/label_assets.h"

#include "foundation/util/texture_manager.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/texture/texture.h"
#include "platform/engine/material.h"
#include "platform/engine/text_sprite.h"
#include "platform/runtime/files.h"

namespace lm::animator {
namespace {

struct Shared {
    Ref<engine::AtlasFont> textAtlas;
    Ref<engine::Texture> marker;
    Ref<TextureManager> icons;
    int iconUsers = 0;
};
Global<Shared> shared;

// Large enough for a marker that stands out on a close object; the engine's mipmaps serve the small ones.
constexpr double MARKER_PIXELS = 64;

} // namespace

void LabelTextAtlas::initialize() {
    getTextAtlas();
}

// The reference is to the shared field itself, so it reads null after `dispose()`; whoever needs
// the atlas longer keeps a `Ref` of its own.
const Ref<engine::AtlasFont>& LabelTextAtlas::getTextAtlas() {
    Ref<engine::AtlasFont>& atlas = shared->textAtlas;
    if (!atlas) {
        QImage page;
        page.loadFromData(runtime::readFile(":/label_font/labels.png"), "PNG");
        atlas = make<engine::AtlasFont>(page, runtime::readFile(":/label_font/labels.fnt"));
    }
    return atlas;
}

void LabelTextAtlas::dispose() {
    shared->textAtlas = nullptr;
}

bool LabelTextAtlas::exists() {
    return shared->textAtlas != nullptr;
}

void LabelAssets::init() {
    ++shared->iconUsers;
    if (!shared->icons)
        shared->icons = make<TextureManager>();
}

// A call without `init()` makes the manager too but counts no user.
Ref<display::Texture> LabelAssets::getTexture(const QString& name) {
    if (!shared->icons)
        shared->icons = make<TextureManager>();
    return shared->icons->createTexture("label-" + name);
}

void LabelAssets::destroy() {
    // After two `init()` calls, the first `destroy()` leaves 1 and the icons stay; the second
    // reaches 0 and disposes them. A surplus call stays at 0, so it cannot eat into a later user's
    // count.
    shared->iconUsers = std::max(shared->iconUsers - 1, 0);
    if (shared->iconUsers == 0) {
        if (const auto icons = std::exchange(shared->icons, nullptr))
            icons->dispose();
    }
}

int LabelAssets::users() {
    return shared->iconUsers;
}

/// The marker's picture as the theme has it, or drawn alike where no theme has been made (tools, tests of the scene).
QImage markerPicture() {
    try {
        // A picture 32 wide is scaled by 2. A null picture or an `Error` leads on to the drawing
        // below.
        if (const auto picture = make<TextureManager>()->createTexture("label-point"))
            return picture->toImage(MARKER_PIXELS / picture->width());
    } catch (const Error&) {
    }
    QImage image(int(MARKER_PIXELS), int(MARKER_PIXELS), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(MARKER_PIXELS / 2, MARKER_PIXELS / 2);
    // Drawn from the largest to the smallest, as each disc covers the middle of the one before: a
    // dark ring from 28 to 21, a white one to 9, then a blue dot. The radius of 28 leaves 4 of the
    // 32 pixels to each side clear.
    for (const auto& [radius, color] : {std::pair{28.0, 0x303B50}, {21.0, 0xFFFFFF}, {9.0, 0x2F7AC6}}) {
        // `QColor` ignores the alpha of a `QRgb`, so these values without one still paint
        // opaquely.
        painter.setBrush(QColor(QRgb(color)));
        painter.drawEllipse(centre, radius, radius);
    }
    return image;
}

const Ref<engine::Texture>& LabelMarkerTexture::get() {
    if (!shared->marker)
        shared->marker = make<engine::Texture>(markerPicture());
    return shared->marker;
}

} // namespace lm::animator
