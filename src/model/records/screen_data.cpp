/*
 * Builds the shell's standard screen descriptors once and finds them again by id, so that repeated
 * lookups hand out the same shared object. What is written to such a descriptor, its class,
 * controller or properties, is therefore seen wherever it is used. `getScreen` turns a descriptor
 * into a new display object.
 */
#include "model/records/screen_data.h"

#include "platform/core/errors.h"
#include "platform/core/property_table.h"

namespace lm {

ScreenData::ScreenData(QString id, ScreenClass screenClass, Ref<MenubarItemsController> controller,
                       bool hasDefaultBackground)
    : screenClass(std::move(screenClass)), menuItemsController(std::move(controller)), _id(std::move(id)),
      _hasDefaultBackground(hasDefaultBackground) {}

const std::vector<Ref<ScreenData>>& ScreenData::standardScreens() {
    static const Global<std::vector<Ref<ScreenData>>> screens{[] {
        std::vector<Ref<ScreenData>> list;
        // Only "tou" goes without the default background.
        for (const QString id :
             {"login", "application", "apps", "connect", "files", "templates", "user_settings", "tou", "unit_test"})
            list.push_back(make<ScreenData>(id, nullptr, nullptr, id != "tou"));
        return list;
    }};
    return *screens;
}

Ref<ScreenData> ScreenData::standard(const QString& id) {
    // The id must be one of the list, as those of the header's accessors are.
    return *std::ranges::find(standardScreens(), id, &ScreenData::id);
}

void ScreenData::updateMenuItemsSettings(MainMenuItemsSettings& settings) const {
    if (menuItemsController)
        menuItemsController->updateMenuItemsSettings(settings);
}

Ref<display::DisplayObject> ScreenData::getScreen() {
    if (!screenClass)
        throw Error("ScreenData: the screen \"" + _id + "\" has no class.");
    auto screen = screenClass();
    // Written to the new object only: a later change of `screenProperties` does not reach screens
    // already made.
    for (const auto& [name, value] : screenProperties.members())
        setProperty(*screen, name, value);
    return screen;
}

} // namespace lm
