/*
 * Asks the service for the user's permissions, then shows a tab bar above two forms, one visible
 * at a time. initialize() starts the spinner and the request, and only the request's success runs
 * build(), which creates the tabs and forms and ends with onReady. After that, a press on a tab
 * goes through onChange to showForm(). If the request fails, the forms stay null.
 */
#include "screens/profile/profile_view.h"

#include "controls/buttons/text_button.h"
#include "controls/widgets/fa_spinner.h"
#include "dialogs/modals/modal.h"
#include "model/events/shell_events.h"
#include "model/records/user.h"
#include "platform/display/quad.h"
#include "screens/pages/page_parts.h"
#include "screens/profile/profile_forms.h"
#include "services/lang/term.h"
#include "webapi/current/account_commands.h"

namespace lm {

ProfileTabs::ProfileTabs()
    : _band(addChild(make<display::Quad>(1, px(250), 0xE7E8EA))),
      _baseLine(addChild(make<display::Quad>(1, px(2), 0xCCCCCC))),
      _selectionLine(addChild(make<display::Quad>(1, px(2), 0x000000))) {
    followChildren();
}

Ref<TextButton> ProfileTabs::addTab(const QString& label) {
    auto tab = make<TextButton>(label, false, 0x666666);
    tab->setFontSize(px(40));
    tab->setLabelSelectedColor(0x000000);
    // The list does not hold the new tab yet, so its size is the new tab's index: the first gets 0
    // and starts out selected.
    tab->setIsSelected(_tabs.empty());
    onPress(*tab, Callback<int>{this, &ProfileTabs::select}.with(static_cast<int>(_tabs.size())));
    invalidate(kit::Invalid::Data);
    return _tabs.emplace_back(addChild(tab));
}

void ProfileTabs::updateLabels(const QStringList& labels) {
    for (int i = 0; i < labels.size() && i < std::ssize(_tabs); ++i)
        _tabs[i]->setLabel(labels[i]);
}

void ProfileTabs::select(int index) {
    for (const auto& tab : _tabs)
        tab->setIsSelected(tab == _tabs[index]);
    // Also runs when the tab pressed was already selected.
    onChange(index);
}

void ProfileTabs::draw() {
    setMeasuredSize(0, _band->height());
    _band->setWidth(actualWidth());
    _baseLine->setWidth(actualWidth());
    _baseLine->setY(_band->height() - _baseLine->height());

    const double padding = px(50);
    // The forms compute their column the same way, so tabs and forms share a left edge as long as
    // both get the same width.
    double x = SettingsColumn(actualWidth()).left;
    for (const auto& tab : _tabs) {
        const QSizeF size = kit::measure(tab.get());
        // With px(1) equal to 1, a label 100 wide makes a cell of 200, and the selection line
        // spans all of it, padding included.
        const double cell = std::ceil(size.width()) + 2 * padding;
        tab->setPosition(x + padding, roundHalfUp(_baseLine->y() - px(20) - size.height()));
        if (tab->isSelected())
            kit::place(_selectionLine.get(), {x, _baseLine->y(), cell, _baseLine->height()});
        x += cell;
    }
}

void ProfileView::initialize() {
    Control::initialize();
    _spinner = addChild(make<FaSpinner>());
    _spinner->show();

    const auto request = make<CMDGetUserPermissions>(Callback<>{this, &ProfileView::build},
                                                     ErrorHandler{this, [this](const QString& message) {
                                                                      _spinner->hide();
                                                                      Modal::alert(message);
                                                                  }});
    // Being offline is reported apart from errors, so the spinner has to be stopped here as well.
    request->onOffline = {_spinner, &FaSpinner::hide};
    request->execute();
}

void ProfileView::build() {
    _spinner->hide();
    _tabs = addChild(make<ProfileTabs>());
    _tabs->addTab(term("profile"));
    _tabs->addTab(term("password"));
    _tabs->onChange = {this, &ProfileView::showForm};
    _formProfile = addChild(make<ProfileForm>());
    _formPassword = addChild(make<PasswordForm>());
    // Matches the first tab, which addTab() selected without running onChange.
    _formPassword->setVisible(false);
    User::getInstance().on(LanguageEvent::LANGUAGE_CHANGED, this, &ProfileView::updateLanguage);
    invalidate(kit::Invalid::Layout);
    validate();
    // Last, because the owner connects to both forms from here and needs them to exist.
    onReady();
}

void ProfileView::updateLanguage() {
    // Labels are matched by index, so they must follow the order of the addTab() calls in build().
    _tabs->updateLabels({term("profile"), term("password")});
}

void ProfileView::showForm(int index) {
    // The forms are hidden and not destroyed, so typed text survives a change of tab.
    _formProfile->setVisible(index == 0);
    _formPassword->setVisible(index == 1);
    if (index == 0)
        _formProfile->focusFirstEditable();
    else
        _formPassword->oldPassword().input().setFocus();
}

void ProfileView::draw() {
    _spinner->setPosition(actualWidth() / 2, actualHeight() / 2);
    // Until the permissions arrive there is only the spinner to place.
    if (!_tabs)
        return;
    _tabs->setWidth(actualWidth());
    const double top = kit::measure(_tabs.get()).height();
    // On a page shorter than the tab bar the forms get a height of 0, not a negative one.
    const QRectF below(0, top, actualWidth(), std::max(0.0, actualHeight() - top));
    kit::place(_formProfile.get(), below);
    kit::place(_formPassword.get(), below);
}

} // namespace lm
