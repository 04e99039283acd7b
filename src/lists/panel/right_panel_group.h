#pragma once

#include "platform/display/sprite.h"
#include "platform/display/text/text_format.h"

namespace lm {

class RightPanel;
class Section;
class Tween;
class TweenObject;

namespace display {
class TouchEvent;
}
namespace kit {
class LayoutGroup;
}

/// A title bar over a group of elements, for a `RightPanel`. An expandable one folds when its title is tapped.
class RightPanelGroup : public display::Sprite {
public:
    explicit RightPanelGroup(const QString& title = QStringLiteral("Group"));

    /// A form among the elements gets the title's width.
    template <std::derived_from<DisplayObject> T>
    Ref<T> addElement(Ref<T> element) {
        add(element);
        return element;
    }
    /// Call it when an element has changed its height.
    void updateSize();
    /// Holds the elements; give it a layout.
    kit::LayoutGroup& group() const { return *_group; }
    /// It takes its width from the panel when the group first reaches the stage.
    Section& titleSection() const { return *_title; }

    QString label() const;
    void setLabel(const QString& label);
    void setLabelAlign(display::TextAlign align);

    bool expandable() const { return _isExpandable; }
    void setExpandable(bool isExpandable);
    bool isOpen() const { return _isOpen; }
    /// Ignored unless the group is expandable.
    void setIsOpen(bool isOpen);

    QRectF localBounds() const override;

private:
    friend class RightPanel;

    void add(const Ref<DisplayObject>& element);
    void fitToPanel();
    void fit(const Ref<DisplayObject>& element);
    void onTitleTouch(const display::TouchEvent& event);
    double heightToReach();
    void updatePanel();

    Weak<RightPanel> _panel;
    Ref<Section> _title;
    Ref<DisplayObject> _plus;
    Ref<kit::LayoutGroup> _group;
    Ref<Tween> _fold;
    Ref<TweenObject> _turn;
    bool _isExpandable = false;
    bool _isOpen = true;
};

} // namespace lm
