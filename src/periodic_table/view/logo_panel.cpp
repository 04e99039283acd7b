#include "periodic_table/view/logo_panel.h"

#include "platform/display/image.h"
#include "platform/runtime/desktop.h"
#include "theme/textures.h"

namespace lm::kelvorn {

LogoPanel::LogoPanel() {
    const auto logo = make<display::Image>(Textures::named("lumetras-logo"));
    // A middle tone shows on the light sky and on the dark info cube alike.
    logo->setColor(0x5B8FC7);
    logo->setScale(0.7);
    editIcons().normal = logo;
    setUseHandCursor(true);
    setTargetURL({});
    on(TRIGGERED, this, [this] { runtime::desktop().openUrl(_targetURL, {}); });
}

void LogoPanel::setTargetURL(const QString& url) {
    _targetURL = url;
    setTouchable(!url.isEmpty());
    setIsFocusEnabled(!url.isEmpty());
}

} // namespace lm::kelvorn
