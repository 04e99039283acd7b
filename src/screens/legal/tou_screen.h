#pragma once

#include "shell/navigation/lumetra_screen.h"

namespace lm {

/// Stands between the login and the modules until the user has accepted both legal documents.
class TOUScreen final : public LumetraScreen {
protected:
    void init() override;
    void onStageResize() override;

private:
    Ref<display::DisplayObject> _background;
};

} // namespace lm
