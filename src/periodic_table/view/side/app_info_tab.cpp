/*
 * Shows a title, a version and an icon that stay put above a description that scrolls on its own.
 * Loading new texts only marks the data as invalid. The next draw then stacks everything again
 * from the measured height of the title downwards, so a title of another height moves all that
 * follows.
 */
#include "periodic_table/view/side/app_info_tab.h"

#include "controls/text/lm_label.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/model/app_colors.h"
#include "periodic_table/model/app_info.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/side/panel_controls.h"
#include "platform/display/image.h"
#include "platform/kit/scrolling/scroll_container.h"

namespace lm::kelvorn {

AppInfoTab::AppInfoTab()
    : _title(addChild(make<LMLabel>(px(40), AppColors::LISTPANEL_TITLE, true))),
      _version(addChild(make<LMLabel>(px(28), AppColors::LISTPANEL_TEXT, false, TextAlign::Right))),
      _icon(addChild(AppAssets::getImage(AppAssets::AppIcon_Class, uiScale()))),
      _scroller(addChild(make<kit::ScrollContainer>())),
      _description(make<LMLabel>(px(30), AppColors::LISTPANEL_TEXT, false, TextAlign::Left, true)) {
    _description->textRenderer().setWordWrap(true);
    _scroller->setHorizontalScrollPolicy(kit::ScrollPolicy::Off);
    _scroller->content().addChild(_description);
}

void AppInfoTab::loadAppInfo(const AppInfo& appInfo) {
    _title->setText(appInfo.title);
    _version->setText(appInfo.version);
    _description->setText(appInfo.description);
    invalidate(kit::Invalid::Data);
}

void AppInfoTab::draw() {
    const double width = actualWidth();
    const double gap = px(20);
    const double iconTop = stack(*_title, 0, width) + gap;
    // The version starts at the icon's top and spans the full width with its text at the right, so
    // it stands beside the centred icon and adds no height of its own.
    stack(*_version, iconTop, width);
    _icon->setPosition(roundHalfUp((width - _icon->width()) / 2), iconTop);

    const double top = roundHalfUp(iconTop + _icon->height()) + 2 * gap;
    // The scroll bar floats over the right edge.
    _description->setWidth(width - gap);
    // On a tab too short for the parts above, the scroller's height stops at zero instead of
    // turning negative.
    kit::place(_scroller.get(), {0, top, width, std::max(0.0, actualHeight() - top - 10)});
}

} // namespace lm::kelvorn
