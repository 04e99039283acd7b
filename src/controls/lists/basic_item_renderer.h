#pragma once

#include "controls/text/lm_label.h"
#include "platform/display/input/touch_event.h"
#include "platform/kit/lists/list_row.h"

namespace lm {

/// A light row with one white label. A tap selects it, and never deselects it.
class BasicItemRenderer : public kit::ItemRenderer {
public:
    BasicItemRenderer();

    /// While false, the selection cannot change.
    bool enabled = true;

    void setOwner(kit::List* owner) override;
    void setIsSelected(bool isSelected) override;

protected:
    virtual void onRemovedFromStage() { _touchId = -1; }
    virtual void onTouch(const display::TouchEvent& event);
    virtual void onOwnerScroll() { _touchId = -1; }
    void initialize() override;
    void draw() override;
    /// Takes a missing side from the label; true when the size changed.
    virtual bool autoSizeIfNeeded();
    virtual void commitData();
    virtual void layout();

    /// Made by `initialize`.
    Ref<LMLabel> itemLabel;

private:
    int _touchId = -1;
};

} // namespace lm
