#pragma once

#include "screens/menu/menu_page.h"

namespace lm {

/// The menu behind the bar's settings button. One is open at a time.
struct SettingsCallout {
    SettingsCallout() = delete;

    static void show(const Ref<display::DisplayObject>& anchor, const Callback<>& onClosed = {});
    static void close();
};

/// The settings menu's main page; its entries depend on the edition.
class SettingsScreen final : public MenuPage {
public:
    SettingsScreen();

private:
    void choose(int index) override { _actions.at(index)(); }

    std::vector<Callback<>> _actions;
};

} // namespace lm
