#pragma once

#include "platform/kit/navigation/screen_navigator.h"

namespace lm {
class LMLabel;
namespace display {
class Image;
}
namespace kit {
class ScrollContainer;
}
} // namespace lm

namespace lm::kelvorn {

struct AppInfo;

/// The program's name, version and icon above a text about it, whose links can be followed.
class AppInfoTab : public kit::Screen {
public:
    AppInfoTab();

    void loadAppInfo(const AppInfo& appInfo);

protected:
    void draw() override;

private:
    Ref<LMLabel> _title;
    Ref<LMLabel> _version;
    Ref<display::Image> _icon;
    Ref<kit::ScrollContainer> _scroller;
    Ref<LMLabel> _description;
};

} // namespace lm::kelvorn
