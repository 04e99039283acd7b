#pragma once

#include "screens/menu/menu_page.h"
#include "shell/modules/module_types.h"

namespace lm {

/// The menu behind the bar's file button: what can be done with the running module and its project. One is open at a
/// time.
struct FileMenuCallout {
    FileMenuCallout() = delete;

    /// Does nothing while no module runs.
    static void show(const Ref<display::DisplayObject>& anchor, const Callback<>& onClosed = {});
    static void close();
};

/// The file menu's main page. The module has the last word on its entries (`ApplicationModule::openFileMenu`); one
/// without a click handler does what its id says: "new", "open", "template", "save", "save-as", "record",
/// "screenshot", "info", "help", "interaction-mode", "switch-background" or "about".
class FileMenuScreen final : public MenuPage {
public:
    FileMenuScreen();

private:
    void choose(int index) override;

    std::vector<FileMenuItemData> _entries;
};

} // namespace lm
