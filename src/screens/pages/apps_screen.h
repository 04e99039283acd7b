#pragma once

#include "shell/navigation/lumetra_screen.h"

namespace lm {

class AppsTileList;

/// The launcher: the user's modules as tiles. A file that the program was started with opens in their place.
class AppsScreen final : public LumetraScreen {
private:
    void init() override;
    void onEnterEnd() override;
    void onExitEnd() override;
    void onStageResize() override;

    void createList();
    void fillList();

    Ref<AppsTileList> _list;
};

} // namespace lm
