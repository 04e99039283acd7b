#pragma once

#include "model/records/main_menu_items_settings.h"
#include "platform/core/global.h"
#include "platform/core/value.h"
#include "platform/kit/navigation/screen_navigator.h"

namespace lm {

/// Describes one screen of the shell; navigation is keyed on these. The standard descriptors start without a screen
/// class and a menu controller: the application gives them both when it wires the libraries together.
class ScreenData : public kit::ScreenNavigatorItem {
public:
    using ScreenClass = std::function<Ref<display::DisplayObject>()>;

    explicit ScreenData(QString id, ScreenClass screenClass = {}, Ref<MenubarItemsController> controller = nullptr,
                        bool hasDefaultBackground = true);

    static Ref<ScreenData> LOGIN() { return standard("login"); }
    static Ref<ScreenData> APPLICATION() { return standard("application"); }
    static Ref<ScreenData> APPS() { return standard("apps"); }
    static Ref<ScreenData> CONNECT() { return standard("connect"); }
    static Ref<ScreenData> FILES() { return standard("files"); }
    static Ref<ScreenData> TEMPLATES() { return standard("templates"); }
    static Ref<ScreenData> USER_SETTINGS() { return standard("user_settings"); }
    static Ref<ScreenData> TOU() { return standard("tou"); }
    static Ref<ScreenData> UNIT_TEST() { return standard("unit_test"); }
    /// All of the above, in the order in which a platform build registers them.
    static const std::vector<Ref<ScreenData>>& standardScreens();

    /// The screen on show, or null before the first. The screen manager writes it.
    static inline Global<Ref<ScreenData>> actualScreen;

    const QString& id() const { return _id; }
    bool hasDefaultBackground() const { return _hasDefaultBackground; }
    void updateMenuItemsSettings(MainMenuItemsSettings& settings) const;

    /// A new screen with the `screenProperties` applied. Throws when there is no screen class.
    Ref<display::DisplayObject> getScreen() override;

    ScreenClass screenClass;
    /// A map whose members are written to the properties of each new screen.
    Value screenProperties;
    /// Without one the menu bar is hidden.
    Ref<MenubarItemsController> menuItemsController;

private:
    static Ref<ScreenData> standard(const QString& id);

    QString _id;
    bool _hasDefaultBackground;
};

} // namespace lm
