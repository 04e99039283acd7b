#pragma once

#include "animator/structure/elements.h"

namespace lm::display {
class TextureAtlas;
}

namespace lm::animator {

/// The element structure of a lesson scene, read from its structure XML: elements bound to the animated objects they
/// name, and the tree of groups ("systems", "layers", "filter_groups" and others) that arranges them.
///
/// Elements and groups are looked up by exact id first, then in any letter case, the latest of those winning.
class ElementModel {
public:
    static inline const QString ROOT_GROUP_ID = "_ROOT_";
    /// Gives every element its own instances of the materials that several share, right after parsing.
    static bool& cloneMaterials();

    explicit ElementModel(const QByteArray& xml = {});
    ElementModel(const ElementModel&) = delete;
    ~ElementModel();

    /// A new element list from the XML; animables that it does not name become undefined elements.
    void parseXML(const QByteArray& xml, const std::vector<std::pair<QString, Ref<AnimableObject>>>& animables = {});

    const HashList& elementList() const { return _elements; }
    const HashList& groupList() const { return _groupList; }
    /// The top-level groups, in document order.
    const HashList& groups() const { return _groups; }
    std::vector<Ref<Element>> allElements() const;
    std::vector<Ref<ElementGroup>> allGroups() const;
    std::vector<Ref<ElementGroup>> topGroups() const;

    void addGroup(const Ref<ElementGroup>& group, const Ref<ElementGroup>& parent = nullptr);
    void removeGroup(const Ref<ElementGroup>& group);
    void attachIcons(const Ref<display::TextureAtlas>& atlas);
    void cloneSharedMaterials();
    std::vector<Ref<engine::Material>> getMaterials() const;
    Ref<Element> getElement(const QString& id) const;
    Ref<ElementGroup> getGroup(const QString& id) const;
    std::vector<Ref<Element>> getGroupElements(const Ref<ElementGroup>& group) const { return group->elements(); }
    std::vector<Ref<engine::Material>> getGroupMaterials(const Ref<ElementGroup>& group) const;
    /// Element id to the material its mesh shows, each material once, under the first element that shows it.
    HashList getMaterialsHash() const;
    void clear();
    void destroy();

private:
    HashList _elements;
    HashList _groupList;
    HashList _groups;
    HashList _rootNodes;
};

} // namespace lm::animator
