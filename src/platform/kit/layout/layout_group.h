#pragma once

#include "platform/kit/layout/layout.h"

namespace lm::kit {

/// A control that lays out its children and measures itself around them. Without a layout they stay where they are put.
/// It notices changes of child controls; after moving or sizing any other child, call `invalidate`.
class LayoutGroup : public Control {
public:
    LayoutGroup();

    const Ref<Layout>& layout() const { return _layout; }
    void setLayout(Ref<Layout> layout);
    void setClipContent(bool clip) { update(_clipContent, clip, Invalid::Style); }
    /// What the children needed at the last draw, whatever size the group has.
    QSizeF contentSize() const { return _contentSize; }

    void addChildAt(Ref<DisplayObject> child, int index) override;
    Ref<DisplayObject> removeChildAt(int index, bool dispose = false) override;
    void setChildIndex(const Ref<DisplayObject>& child, int index) override;

protected:
    void draw() override;
    /// The first step of each draw.
    virtual void validateChildren();
    /// The room that the layout is given; by default the group's own.
    virtual SizeBounds layoutBounds() const { return sizeBounds(); }

private:
    Ref<Layout> _layout;
    QSizeF _contentSize{0, 0};
    bool _clipContent = false;
};

} // namespace lm::kit
