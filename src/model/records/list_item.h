#pragma once

#include "platform/core/value.h"

namespace lm {

namespace display {
class Texture;
}

/// For the data of a `ListItem` that knows by itself whether it is selected, as a scene element does.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    virtual bool isSelected() const = 0;
};

/// One row of a drill-down list.
class ListItem : public Object {
public:
    explicit ListItem(QString label = {}, Value data = nullptr) : label(std::move(label)), data(std::move(data)) {}

    /// The state of the visibility toggle. It can be set only while there is `data`.
    bool isVisible() const { return _isVisible; }
    void setIsVisible(bool isVisible);
    /// That of the data when it is `ISelectable`, otherwise `selectOnToggle`.
    bool isSelected() const;

    /// Without `guid`, `texture`, `selectOnToggle` and the element links.
    Ref<ListItem> clone() const;

    QString guid;
    QString label;
    /// What the row stands for; with `hasChildren`, the list of its child rows.
    Value data;
    /// A further reference for the owner's use.
    Value ref;
    bool isToggleable = false;
    QString iconTexture;
    Ref<display::Texture> texture;
    bool hasChildren = false;
    /// Toggling selects the row instead of showing or hiding it.
    bool selectOnToggle = false;
    /// The scene element or group that the row stands for; their classes lie in a library above this one.
    Ref<Object> elementGroup;
    Ref<Object> elementBase;

protected:
    void onDispose() override;

private:
    bool _isVisible = false;
};

} // namespace lm
