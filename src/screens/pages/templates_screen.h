#pragma once

#include "platform/core/global.h"
#include "shell/navigation/lumetra_screen.h"

namespace lm {

class LMLabel;
class TemplatesTileList;
class TransparentButton;

/// Starts a project of one module, from a template or empty.
class TemplatesScreen final : public LumetraScreen {
public:
    /// The page's title and its module's file type. Set both before asking for this screen.
    static inline Global<QString> APP_NAME;
    static inline Global<int> FILE_TYPE;

private:
    void init() override;
    void onEnterEnd() override;
    void onStageResize() override;

    void openEmptyProject() const;

    const int _fileType = FILE_TYPE;
    Ref<LMLabel> _title;
    Ref<TransparentButton> _btnNew;
    Ref<DisplayObject> _line;
    Ref<TemplatesTileList> _grid;
};

} // namespace lm
