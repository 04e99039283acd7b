/*
 * Picks the scales for the run, publishes the global handles and then registers the kit's styles,
 * which read those handles when they run. The scales are fixed in the constructor, and construct
 * publishes them. It also forwards callout events to the notification center and reports readiness
 * in a later turn.
 */
#include "theme/lumetra_theme.h"

#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "platform/display/stage.h"
#include "platform/kit/popups/callout.h"
#include "platform/runtime/window/window.h"
#include "theme/kit_styles.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm {

// Textures come in two scales: a contents scale factor of exactly 1.5 still gives 1, while 2 gives
// 2.
LumetraTheme::LumetraTheme(display::Stage& stage, bool scalesToDisplay, Callback<> onReady)
    : _onReady(std::move(onReady)),
      _uiScale(scalesToDisplay ? chooseUiScale(stage.stageSize(), stage.window().screenBounds().size()) : 1),
      _textureScale(stage.contentsScaleFactor() > 1.5 ? 2 : 1) {}

double LumetraTheme::chooseUiScale(QSizeF window, QSizeF screen) {
    constexpr QSizeF DesignSize(2048, 1536);
    // Layouts leave enough room to spare to be shown this much larger than the design.
    constexpr double Leeway = 1.2;
    // In these steps the usual design sizes come out as whole pixels.
    constexpr double Step = 1.0 / 16;
    constexpr double Smallest = 0.5;

    const auto fit = [&](QSizeF size) {
        return std::min(size.width() / DesignSize.width(), size.height() / DesignSize.height());
    };
    // A 1024 by 768 window fits at 0.5, or 0.6 with leeway; a 1920 by 1080 screen allows about
    // 0.703. The smaller, 0.6, is rounded down to 9 steps, 0.5625. Expanding the screen to the
    // window keeps a smaller reported screen from pushing the scale below the window's own fit.
    const double scale = std::min(fit(window) * Leeway, fit(screen.expandedTo(window)));
    return std::max(Smallest, std::floor(scale / Step) * Step);
}

void LumetraTheme::construct() {
    EventDispatcher::construct();
    globals().theme = ref(this);
    globals().uiScale = _uiScale;
    globals().textureScale = _textureScale;
    globals().fonts = make<LumetrasFonts>(_uiScale);
    globals().textures = make<Textures>();
    registerKitStyles();

    kit::calloutEvents().on(kit::CalloutEvents::OPENED, this, [](kit::Callout* callout) {
        NotificationCenter::dispatchEvent(callout, NotificationCenter::ON_OPENED_CALLOUT);
    });
    kit::calloutEvents().on(kit::CalloutEvents::CLOSED, this, [](kit::Callout* callout) {
        NotificationCenter::dispatchEvent(callout, NotificationCenter::ON_CLOSED_CALLOUT);
    });
    after(0ms, [this] {
        // The member is emptied before the call, so the callback cannot run twice and what it
        // captured is not held any longer.
        std::exchange(_onReady, {})();
        dispatch(COMPLETE);
    });
}

bool LumetraTheme::USING_HD_TEXTURES() {
    return textureScale() > 1;
}

double LumetraTheme::USED_TEXTURE_SCALE() {
    return textureScale();
}

double LumetraTheme::DEFINED_UI_SCALE() {
    return uiScale();
}

} // namespace lm
