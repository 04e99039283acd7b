#pragma once

#include "animator/codec/animable_object.h"
#include "animator/model/hash_list.h"
#include "animator/structure/element_materials.h"
#include "platform/core/event_dispatcher.h"

namespace lm {
class ControllerState;
namespace display {
class Texture;
}
} // namespace lm

namespace lm::animator {

class ElementBase;
class ElementGroup;
class Element;

/// What elements, groups and the scene element controller announce. Each carries the element concerned, or null.
struct ElementEvent {
    using Type = EventType<Ref<ElementBase>>;
    static constexpr Type ELEMENT_SELECTED{"ELEMENT_SELECTED"};
    static constexpr Type ELEMENT_UNSELECTED{"ELEMENT_UNSELECTED"};
    static constexpr Type LAYERGROUP_CHANGED{"LAYERGROUP_CHANGED"};
    static constexpr Type CURRENTGROUP_CHANGED{"CURRENTGROUP_CHANGED"};
    static constexpr Type SELECT_TRIGGERED{"SELECT_TRIGGERED"};
    static constexpr Type SELECT_CHANGED{"SELECT_CHANGED"};
    static constexpr Type STATE_CHANGED{"STATE_CHANGED"};
    static constexpr Type ALPHA_CHANGED{"ALPHA_CHANGED"};
    static constexpr Type FIT_TRIGGERED{"FIT_TRIGGERED"};
    static constexpr Type FOCUS_TRIGGERED{"FOCUS_TRIGGERED"};
};

/// A place in the structure's tree. A group owns its node; a node holds its children and points up and at its element
/// or group weakly.
class TreeNode : public Object {
public:
    explicit TreeNode(const Ref<ElementBase>& base) : _base(base) {}

    Ref<TreeNode> parent() const { return _parent.lock(); }
    /// Leaves the former parent, whose group forgets what it had worked out, and joins the new one.
    void setParent(const Ref<TreeNode>& parent);
    Ref<ElementBase> base() const { return _base.lock(); }
    Ref<Element> element() const;
    Ref<ElementGroup> group() const;
    const std::vector<Ref<TreeNode>>& children() const { return _children; }

    Ref<TreeNode> add(const Ref<TreeNode>& node);
    void remove(const Ref<TreeNode>& node);
    /// A group's own node, or the first child node of an element.
    void removeBase(const Ref<ElementBase>& base);
    /// From the topmost ancestor down to this node's own element or group.
    std::vector<Ref<ElementBase>> breadcrumb() const;

private:
    Weak<TreeNode> _parent;
    Weak<ElementBase> _base;
    std::vector<Ref<TreeNode>> _children;
};

/// A named part of a lesson scene, or a group of them. Its state, alpha, visibility and selection pass on to the
/// elements that follow it; a follower announces none of them itself.
class ElementBase : public EventDispatcher {
public:
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_SELECTED = 1;
    /// The x-ray look, or hidden for an element that hides when not selected.
    static constexpr int STATE_UNSELECTED = 2;
    static constexpr int STATE_INVISIBLE = 3;

    ElementBase(QString id, const QString& wordkey, QString iconId, bool defaultVisibility);

    virtual bool isGroup() const { return false; }

    int state() const { return _state; }
    virtual void setState(int state);
    bool visible() const { return _visible; }
    virtual void setVisible(bool visible);
    virtual double alpha() const { return _alpha; }
    virtual void setAlpha(double alpha);
    bool isSelected() const { return _isSelected; }
    virtual void setSelected(bool selected);
    double representativeColor() const { return _representativeColor; }
    virtual void setRepresentativeColor(double color) { _representativeColor = color; }

    /// Asks for the camera: its focus state when `focus`, else a fit.
    void select(bool focus = false);
    void fit();
    void focus();
    virtual void resetState();

    void addLinkedElement(const Ref<ElementBase>& follower);
    void removeLinkedElement(const Ref<ElementBase>& follower);
    std::vector<Ref<ElementBase>> followers() const;
    Ref<ElementBase> linker() const { return _linker.lock(); }

    /// The word of `wordkey` among the lesson's words.
    virtual QString name() const;
    QString toString() const;
    virtual QString traceTree(int indent = 0) const;
    virtual void destroy();

    QString id;
    QString wordkey;
    QString icon_id;
    unsigned idx = 0;
    Ref<ControllerState> focusState;
    bool isHighlighted = false;
    Ref<display::Texture> icon;
    /// The id of the element that this one follows; empty for none.
    QString link;
    HashList extra;
    HashList attr;

protected:
    bool _defaultVisibility;
    int _state = STATE_NORMAL;
    bool _visible = true;
    double _alpha = 1;
    bool _isSelected = false;
    double _representativeColor = -1;

private:
    template <class F>
    void forFollowers(F act) const;

    std::vector<Weak<ElementBase>> _followers;
    Weak<ElementBase> _linker;
};

/// An element of the scene: one animated object with its materials.
class Element : public ElementBase {
public:
    Element(QString id, const QString& wordkey = "", QString iconId = "", double baseAlpha = 1,
            bool defaultVisibility = true);

    void setState(int state) override;
    void setVisible(bool visible) override;
    double alpha() const override;
    void setAlpha(double alpha) override;
    void setSelected(bool selected) override;
    void setRepresentativeColor(double color) override;
    void resetState() override;
    QString name() const override;
    void destroy() override;

    const Ref<AnimableObject>& animable() const { return _animable; }
    void setAnimable(const Ref<AnimableObject>& animable);
    const Ref<engine::Node>& sceneObject() const { return _sceneObject; }
    void setSceneObject(const Ref<engine::Node>& object);
    const Ref<engine::Mesh>& sceneMesh() const { return _sceneMesh; }
    double baseAlpha() const { return _baseAlpha; }
    /// Kept within 0.01 and 1; it does not change what is drawn.
    void setBaseAlpha(double alpha);
    /// False for a follower.
    bool isSelectable() const { return _isSelectable && link.isEmpty(); }
    void setSelectable(bool selectable) { _isSelectable = selectable; }

    ElementMaterials& materials() { return _materials; }

    bool isUndefined = false;
    /// Hidden instead of see-through while not selected.
    bool hideWhenNotSelected = false;

private:
    void showMesh();

    double _baseAlpha = 1;
    Ref<AnimableObject> _animable;
    Ref<engine::Node> _sceneObject;
    Ref<engine::Mesh> _sceneMesh;
    bool _isSelectable = true;
    ElementMaterials _materials;
};

/// A group of elements and groups. What it works out about its subtree is kept until it is told to forget it.
class ElementGroup : public ElementBase {
public:
    ElementGroup(QString id, const QString& wordkey = "", QString iconId = "", bool defaultVisibility = true);

    bool isGroup() const override { return true; }
    void setVisible(bool visible) override;
    void setAlpha(double alpha) override;
    void resetState() override;
    void destroy() override;

    const Ref<TreeNode>& node() const { return _node; }
    Ref<ElementGroup> parent() const;
    const std::vector<Ref<ElementBase>>& children() const;
    /// Depth first; groups contribute what lies below them, not themselves.
    const std::vector<Ref<ElementBase>>& descendants() const;
    const std::vector<Ref<Element>>& elements() const;
    /// Each element below this group, with its node here.
    const std::vector<std::pair<Ref<Element>, Ref<TreeNode>>>& descendantNodes() const;
    void addChild(const Ref<ElementBase>& base);
    void removeChild(const Ref<ElementBase>& base);
    /// From the top down to the element; just this group when the element is not below it.
    std::vector<Ref<ElementBase>> getElementBreadcrumb(const Ref<Element>& element) const;
    /// Peels the elements away from the first in structure order as the alpha falls: 0.6 over four gives 0, 0.4, 1, 1.
    void setDescendantAlpha(double alpha);
    /// The same over the direct children, nested groups taking the share of the one in between.
    void setGroupedAlpha(double alpha);
    /// The alpha that, given to `setAlpha`, spreads into what the elements below show now (the mean of their alphas),
    /// so that a slider over the group stands where a restored state left it. Its own alpha while it holds nothing.
    double shownAlpha() const;
    void clearCache();
    QString traceTree(int indent = 0) const override;

    bool useGroupAlpha = false;

protected:
    void construct() override;

private:
    template <class Item, class Take>
    static void spread(const std::vector<Item>& items, double alpha, Take take);
    double groupedShownAlpha() const;

    Ref<TreeNode> _node;
    mutable std::optional<std::vector<Ref<ElementBase>>> _children;
    mutable std::optional<std::vector<Ref<ElementBase>>> _descendants;
    mutable std::optional<std::vector<Ref<Element>>> _elements;
    mutable std::optional<std::vector<std::pair<Ref<Element>, Ref<TreeNode>>>> _descendantNodes;
};

} // namespace lm::animator
