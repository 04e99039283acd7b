#pragma once

#include "platform/core/numbers.h"
#include "platform/core/object.h"

#include <array>

namespace lm {
class TextureManager;
}
namespace lm::display {
class Texture;
}
namespace lm::engine {
class AtlasFont;
class Texture;
} // namespace lm::engine

namespace lm::animator {

/// The one glyph atlas of every 3D label text, drawn at build time from the theme's regular face. A label holds the
/// atlas it was made with, so `dispose()` only forgets it: the picture leaves the GPU with the last text that uses
/// it, and labels made afterwards get a new one.
struct LabelTextAtlas {
    LabelTextAtlas() = delete;

    static void initialize();
    /// Builds it when there is none.
    static const Ref<engine::AtlasFont>& getTextAtlas();
    static void dispose();
    static bool exists();
};

/// The icons of the label editor. Every editor counts itself a user with `init()` and lets go with `destroy()`; the
/// icons go when the last one does, so an editor that goes leaves the others theirs.
///
/// Names: "textsize-down", "textsize-up", "trash", "close", each also with "-selected".
struct LabelAssets {
    LabelAssets() = delete;

    static void init();
    /// Null for an unknown name.
    static Ref<display::Texture> getTexture(const QString& name);
    static void destroy();
    static int users();
};

/// The marker picture that every label shares, as the engine draws it.
struct LabelMarkerTexture {
    LabelMarkerTexture() = delete;

    static const Ref<engine::Texture>& get();
};

/// The colours of the label editor's colour selector, 0xRRGGBB, in the order shown.
struct LabelColors {
    LabelColors() = delete;

    static constexpr std::array<Rgb, 16> colors{0x000000, 0x0000FF, 0x007700, 0x00FF00, 0x00FFFF, 0x770000,
                                                0x770077, 0x7700FF, 0x777700, 0x777777, 0xFF0000, 0xFF0077,
                                                0xFF00FF, 0xFF7700, 0xFFFF00, 0xFFFFFF};
};

} // namespace lm::animator
