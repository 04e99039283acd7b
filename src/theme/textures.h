#pragma once

#include "platform/display/sliced_image.h"
#include "platform/display/texture/asset_manager.h"

namespace lm {

/// The theme's shared skins and icons: `textures()`. Every picture of `assets/images` is vector art, drawn sharp at
/// whatever size it shows. Its texture measures its design size times the UI scale, so do not scale it again; only the
/// module icons measure their design size.
class Textures {
public:
    using Texture = Ref<display::Texture>;

    /// Makes the shared asset manager, `assets()`, if there is none yet. The theme fills it.
    static void init();
    /// Any picture by name; throws for one that does not exist.
    static Texture named(const QString& name);
    /// A picture whose corners of that many design pixels keep their size.
    static display::Scale9Textures sliced(const QString& name, double corner);
    /// The icons of modules by their id; "ostrelModule" stands in for a missing one.
    static Ref<display::AssetManager> modulesAtlas();

    /// Adds the embedded pictures to `assets()` at the current UI scale.
    Textures();

    /// A soft shadow around a picture that lies at the grid's corner.
    display::Scale9Textures fileBackgroundSkinTextures;
    display::Scale9Textures whiteSkinTexture;
    display::Scale9Textures whiteWithBorderSkinTexture;
    display::Scale9Textures whiteBorderSkinTextures;
    display::Scale9Textures yellowBorderSkinTextures;
    display::Scale9Textures blueSkinTexture;
    display::Scale9Textures modalPanelTexture;
    display::Scale9Textures toggleButtonUp;
    display::Scale9Textures toggleButtonDown;
    display::Scale9Textures toggleButtonHover;
    display::Scale9Textures toggleButtonTransparentUp;
    display::Scale9Textures recordButtonUp;
    display::Scale9Textures recordButtonDown;
    display::Scale9Textures recordButtonHover;
    display::Scale9Textures recordButtonTransparentUp;
    display::Scale9Textures recordButtonRecord;
    display::Scale3Textures verticalScrollBarThumbSkinWhiteTextures;
    display::Scale3Textures horizontalScrollBarThumbSkinTextures;

    Texture whiteTexture;
    Texture glassTexture;
    Texture primaryScaleBackgroundTexture;
    Texture pickerListItemSelectedIconTexture;
    Texture moduleHover;
    Texture lock;
    Texture iconCheckTexture;
    Texture iconReloadTexture;
    Texture iconPublishTexture;
    Texture iconLanguageTexture;
    Texture iconInfoTexture;
    Texture iconHelpTexture;
    Texture iconFacebookTexture;
    Texture iconConfiguration;
};

} // namespace lm
