#pragma once

#include "platform/kit/base/styles.h"
#include "platform/kit/text/text_renderer.h"

namespace lm {

/// Style names that the theme knows.
struct ScrollbarThemeNames {
    /// For the thumb of a scroll bar.
    static inline const QString SCROLLBAR_ON_DARK_BACKGROUND = QStringLiteral("SCROLLBAR_ON_DARK_BACKGROUND");
    static inline const QString SCROLLBAR_TRANSPARENT_ON_DARK_BACKGROUND =
        QStringLiteral("SCROLLBAR_TRANSPARENT_ON_DARK_BACKGROUND");
};

/// The look of the 2D interface. Making it chooses the UI scale, sets the global handles (`uiScale`, `textureScale`,
/// `assets`, `fonts`, `textures`, `theme`) and gives every control of the kit a default look, in which only what the
/// control's maker left unset is filled in. Subclasses of `kit::Button` get a label format but no skin.
///
/// Style names: "login" (text input, check box: white on the stage's background), "rounded-border" (text input), "form"
/// (a picker's button), "with-min-max-trackers" (slider), and those of `ScrollbarThemeNames`.
class LumetraTheme final : public EventDispatcher {
public:
    /// Follows the ready callback.
    static constexpr EventType<> COMPLETE{"complete"};

    /// Without `scalesToDisplay` the UI scale is 1. `onReady` is called once, in a later turn of the loop; the handles
    /// are valid as soon as `make` returns.
    LumetraTheme(display::Stage& stage, bool scalesToDisplay = true, Callback<> onReady = {});

    /// The one way to style a class of your own. The function runs for each control of that class or a subclass (and
    /// with that style name, if one is given) when it first reaches the stage, after the defaults and the functions
    /// registered before. Registering again replaces it, so simply do it in the constructor:
    ///
    ///     LumetraTheme::setInitializerForClass<ButtonOk>(&ButtonOk::initializer);     // static void(ButtonOk&)
    template <std::derived_from<kit::Control> T>
    static void setInitializerForClass(Callback<T&> initializer, const QString& styleName = {}) {
        kit::styles().setInitializer<T>(std::move(initializer), styleName);
    }

    /// Bitmap and outline fonts are drawn by the same renderer.
    static Ref<kit::TextRenderer> bitmapTextRendererFactory() { return make<kit::TextRenderer>(); }

    static bool USING_HD_TEXTURES();
    static double USED_TEXTURE_SCALE();
    static double DEFINED_UI_SCALE();

    /// The scale for a window on a screen, both in logical pixels. It lasts for the run, so it leans towards the full
    /// screen as far as the window still holds everything.
    static double chooseUiScale(QSizeF window, QSizeF screen);

protected:
    void construct() override;

private:
    Callback<> _onReady;
    double _uiScale;
    double _textureScale;
};

} // namespace lm
