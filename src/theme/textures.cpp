/*
 * Fills the shared asset manager with the embedded pictures and hands out textures by name, whole
 * or with a grid for slicing. The constructor makes sure that the manager exists, adds the picture
 * folders and then looks the skins and icons up. As each lookup goes through `named`, a picture
 * that is missing throws while the theme is being built and not when it is first drawn.
 */
#include "theme/textures.h"

#include "foundation/globals/globals.h"
#include "platform/core/errors.h"

namespace lm {

using display::Scale3Textures;

void Textures::init() {
    if (!globals().assets)
        globals().assets = make<display::AssetManager>();
}

Textures::Texture Textures::named(const QString& name) {
    auto texture = assets().getTexture(name);
    if (!texture)
        throw Error(QString("Textures: there is no picture \"%1\".").arg(name));
    return texture;
}

display::Scale9Textures Textures::sliced(const QString& name, double corner) {
    const Texture texture = named(name);
    // The corner is in design pixels but the texture is already scaled, so the inset has to be
    // scaled too. A corner of 12 at a UI scale of 2 insets by 24, and a texture 100 wide then has
    // its middle part from 24 to 76.
    const double inset = corner * uiScale();
    return {texture, QRectF({}, texture->size()).adjusted(inset, inset, -inset, -inset)};
}

Ref<display::AssetManager> Textures::modulesAtlas() {
    return globals().assets;
}

Textures::Textures() {
    const double u = uiScale();
    init();
    // The folders must be in before the first lookup below. The scale of 1 / u goes to the first
    // folder alone, so the module icons keep their design size.
    assets().addFolder(":/images", 1 / u);
    assets().addFolder(":/images/modules");
    assets().expectEveryName();

    constexpr double Corner = 12;
    // This grid is written out because its margins differ: 8 at the left and 4 at the top, around
    // a middle of 38 by 38.
    fileBackgroundSkinTextures = {named("skin-file-frame"), {8 * u, 4 * u, 38 * u, 38 * u}};
    whiteSkinTexture = sliced("skin-white", Corner);
    whiteWithBorderSkinTexture = sliced("skin-white-bordered", Corner);
    whiteBorderSkinTextures = sliced("skin-border-white", Corner);
    yellowBorderSkinTextures = sliced("skin-border-yellow", Corner);
    blueSkinTexture = sliced("skin-blue", Corner);
    modalPanelTexture = sliced("skin-panel", 20);
    toggleButtonUp = sliced("skin-toggle-up", Corner);
    toggleButtonDown = sliced("skin-toggle-down", Corner);
    toggleButtonHover = sliced("skin-toggle-hover", Corner);
    toggleButtonTransparentUp = sliced("skin-transparent", Corner);
    // The recorder bar's buttons are dark squares under white icons.
    recordButtonUp = sliced("recordButtonUp", Corner);
    recordButtonDown = sliced("recordButtonDown", Corner);
    recordButtonHover = sliced("recordButtonHover", Corner);
    recordButtonTransparentUp = sliced("recordButtonTransparentUp", Corner);
    recordButtonRecord = sliced("recordButtonRecord", Corner);
    verticalScrollBarThumbSkinWhiteTextures = {named("scroll-thumb-vertical-white"), 8 * u, 20 * u,
                                               Scale3Textures::Direction::Vertical};
    horizontalScrollBarThumbSkinTextures = {named("scroll-thumb-horizontal"), 8 * u, 20 * u};

    // Made from a colour, so no picture of this name has to exist.
    whiteTexture = display::Texture::fromColor(4, 4);
    glassTexture = named("icon-glass");
    primaryScaleBackgroundTexture = named("stage-background");
    moduleHover = named("module-hover");
    lock = named("icon-lock");
    // Both members share one texture.
    iconCheckTexture = pickerListItemSelectedIconTexture = named("icon-check");
    iconReloadTexture = named("icon-reload");
    iconPublishTexture = named("icon-publish");
    iconLanguageTexture = named("icon-language");
    iconInfoTexture = named("icon-info");
    iconHelpTexture = named("icon-help");
    iconFacebookTexture = named("icon-social");
    iconConfiguration = named("icon-configuration");
}

} // namespace lm
