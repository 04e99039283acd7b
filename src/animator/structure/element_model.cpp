/*
 * Builds a scene's elements and groups from structure XML, binds the elements to animated objects
 * and answers lookups by id and by material. parseXML works in a fixed order: elements with their
 * mirrors, then leftover animables and links, then the group tree, then the materials, since a
 * later step looks up what an earlier one registered. Elements live in _elements; groups of any
 * depth live in _groupList, the parsed top ones also in _groups. Tree nodes point at elements and
 * groups weakly, so these lists have to keep them alive.
 */
#include "animator/structure/element_model.h"

#include "platform/codec/xml.h"
#include "platform/core/global.h"
#include "platform/display/texture/texture_atlas.h"
#include "platform/engine/xray_material.h"
#include "viewmanager/cameracontroller/controller_state.h"

#include <algorithm>

namespace lm::animator {
namespace {

struct Counters {
    bool cloneMaterials = true;
    // The next number for an "undefined_" id. Parsing does not reset it, so the leftovers of a
    // second model do not repeat the ids of the first.
    int undefined = 0;
};
Global<Counters> counters;

/// Stored structures write false as any text with "false" or a "0" in it, so "10" is false too.
bool booleanOf(const QString& text) {
    // Empty text counts as true here, which is why callers test hasAttribute first and decide for
    // themselves what a missing attribute means.
    return !text.contains("false", Qt::CaseInsensitive) && !text.contains('0');
}

template <class T>
std::vector<Ref<T>> objectsOf(const HashList& list) {
    std::vector<Ref<T>> objects;
    for (const auto& value : list.values())
        if (const auto object = value.asObject<T>())
            objects.push_back(object);
    return objects;
}

void applyCommon(ElementBase& base, const codec::XmlElement& node) {
    for (const auto& [name, value] : node.attributes())
        base.attr.set(name, value);
    if (node.hasAttribute("focus")) {
        auto state = make<ControllerState>();
        try {
            // focusState is assigned after deserialize has returned, so text that throws leaves no
            // half-read state behind.
            state->deserialize(node.attribute("focus"));
            base.focusState = state;
        } catch (const Error&) {
            problems().warn("ElementModel.parseXML()", "The focus of \"" + base.id + "\" is no camera state");
        }
    }
    // Has to be in place before a scene object is bound: Element::setSceneObject reads link to set
    // its collision flag, and the setters read it to decide whether to announce.
    if (node.hasAttribute("link"))
        base.link = node.attribute("link");
}

Ref<Element> makeElement(const codec::XmlElement& node, unsigned idx) {
    const QString alpha = node.attribute("alpha");
    auto element = make<Element>(node.attribute("id"), node.attribute("wkey"), node.attribute("icon_id"),
                                 alpha.isNull() ? 1.0 : valueOr(parseNumber(alpha), 1.0));
    element->idx = idx;
    applyCommon(*element, node);
    if (node.hasAttribute("selectable"))
        element->setSelectable(booleanOf(node.attribute("selectable")));
    // useXRay="0" hides the element where others turn see-through; without the attribute it takes
    // the see-through look.
    if (node.hasAttribute("useXRay") && !booleanOf(node.attribute("useXRay")))
        element->hideWhenNotSelected = true;
    for (const auto& data : node.children("data"))
        element->extra.set(data.attribute("key"), data.attribute("value"));
    return element;
}

/// A copy of the source's mesh on the other side of x = 0, with materials of its own.
void buildMirror(const Ref<Element>& mirror, const Ref<engine::Mesh>& source) {
    auto clone = make<engine::Mesh>(source->geometry());
    const auto own = [](const Ref<engine::Material>& material) -> Ref<engine::Material> {
        if (!material)
            return nullptr;
        // Textured and coloured materials are copied, so the change below stays off the source; a
        // material of another kind is used as it is.
        auto copy = as<engine::TextureMaterial>(material) || as<engine::ColorMaterial>(material)
                        ? engine::cloneMaterial(*material)
                        : material;
        copy->setBothSides(true); // the negated scale turns its faces inside out
        return copy;
    };
    clone->setMaterial(own(source->material()));
    const auto& parts = source->subMeshes();
    for (std::size_t i = 0; i < parts.size() && i < clone->subMeshes().size(); ++i)
        if (parts[i]->material())
            clone->subMeshes()[i]->setMaterial(own(parts[i]->material()));
    clone->setTransform(source->transform());
    // Must follow setTransform, which would overwrite both values. A source at x = 3 with scaleX 1
    // ends at x = -3 with scaleX -1.
    clone->setX(-source->x());
    clone->setScaleX(-source->scaleX());
    clone->setName(mirror->id);
    if (auto* parent = source->parent())
        parent->addChild(clone);
    // Binds the object directly, so the mirror has no animable of its own and keeps its default
    // visibility.
    mirror->setSceneObject(clone);
}

} // namespace

bool& ElementModel::cloneMaterials() {
    return counters->cloneMaterials;
}

ElementModel::ElementModel(const QByteArray& xml) {
    if (!xml.isEmpty())
        parseXML(xml);
}

ElementModel::~ElementModel() {
    destroy();
}

std::vector<Ref<Element>> ElementModel::allElements() const {
    return objectsOf<Element>(_elements);
}

std::vector<Ref<ElementGroup>> ElementModel::allGroups() const {
    return objectsOf<ElementGroup>(_groupList);
}

std::vector<Ref<ElementGroup>> ElementModel::topGroups() const {
    return objectsOf<ElementGroup>(_groups);
}

void ElementModel::parseXML(const QByteArray& xml,
                            const std::vector<std::pair<QString, Ref<AnimableObject>>>& animables) {
    _elements.clear();
    codec::XmlElement root;
    try {
        // A FormatError ends here with a warning. root then stays as constructed, and the steps
        // below still run over the animables.
        root = codec::XmlElement::parse(xml);
    } catch (const codec::FormatError&) {
        problems().warn("ElementModel.parseXML()", "The structure is no XML");
    }
    const auto models = root.child("models").children("model");

    std::vector<Ref<AnimableObject>> bound;
    // The id is lowered but the keys are not, so keys have to arrive in lower case: the id "Heart"
    // finds the key "heart". The first match wins.
    const auto animableOf = [&](const QString& id) -> Ref<AnimableObject> {
        for (const auto& [key, animable] : animables)
            if (key == id.toLower())
                return animable;
        return nullptr;
    };
    for (const auto& model : models) {
        for (const auto& node : model.child("elements").children("element")) {
            const auto element = makeElement(node, static_cast<unsigned>(_elements.length()));
            // Registered before the lookup below, so an element without an animated object still
            // exists and can be placed in groups.
            _elements.set(element->id, element);
            if (animables.empty())
                continue;
            const auto animable = animableOf(element->id);
            if (!animable) {
                problems().warn("ElementModel.parseXML()", "No animated object is named \"" + element->id + '"');
                continue;
            }
            element->setAnimable(animable);
            bound.push_back(animable);
            const auto mirrorNode = node.child("mirror");
            // sceneMesh is filled by setAnimable above and is null for an object that is no mesh;
            // such an element gets no mirror.
            if (mirrorNode && element->sceneMesh()) {
                const auto mirror = makeElement(mirrorNode, static_cast<unsigned>(_elements.length()));
                buildMirror(mirror, element->sceneMesh());
                _elements.set(mirror->id, mirror);
            }
        }
    }

    // A separate pass, because a link may name an element that stands later in the document than
    // its follower.
    for (const auto& [key, animable] : animables) {
        if (std::ranges::find(bound, animable) == bound.end()) {
            auto element = make<Element>("undefined_" + QString::number(counters->undefined++), key);
            element->isUndefined = true;
            element->idx = static_cast<unsigned>(_elements.length());
            element->setAnimable(animable);
            _elements.set(element->id, element);
            continue;
        }
        // The key is in lower case while the id may be "Heart", so this needs the lookup that
        // accepts another letter case.
        const auto element = getElement(key);
        if (element && !element->link.isEmpty())
            if (const auto leader = _elements.get(element->link).asObject<Element>()) {
                leader->addLinkedElement(element);
                if (const auto& object = leader->sceneObject(); object && element->sceneObject())
                    element->sceneObject()->extra.set("wordkey", object->extra.get("wordkey"));
            }
    }

    // A std::function, so that the lambda can call itself for nested groups. parent is the group
    // being filled; topId is passed down unchanged.
    std::function<void(const codec::XmlElement&, const QString&, const Ref<ElementGroup>&)> build =
        [&](const codec::XmlElement& node, const QString& topId, const Ref<ElementGroup>& parent) {
            for (const auto& child : node.children()) {
                const QString tag = child.name();
                if (tag == "item") {
                    // An item whose element is unknown is left out without a warning. Each item
                    // gets a new node, so one element can stand in several groups.
                    if (const auto element = getElement(child.attribute("element_id")))
                        parent->node()->add(make<TreeNode>(element));
                } else if (tag == "data") {
                    // A group's text wins over the attribute, but only when there is text.
                    const QString text = child.text();
                    parent->extra.set(child.attribute("key"), text.isEmpty() ? child.attribute("value") : text);
                } else if (tag == "group") {
                    // Nested ids hang on the top group, not on the direct parent: group "c" inside
                    // "b" inside top group "a" becomes "a.c". Ids must therefore differ within a
                    // whole top group to be told apart.
                    auto group = make<ElementGroup>(topId + '.' + child.attribute("id"), child.attribute("wkey"),
                                                    child.attribute("icon_id"));
                    applyCommon(*group, child);
                    // A missing attribute means false; booleanOf alone would read its empty text
                    // as true.
                    group->useGroupAlpha = child.hasAttribute("groupalpha") && booleanOf(child.attribute("groupalpha"));
                    _groupList.set(group->id, group);
                    parent->node()->add(group->node());
                    build(child, topId, group);
                }
            }
        };
    for (const auto& model : models) {
        for (const auto& node : model.child("groups").children("group")) {
            auto group = make<ElementGroup>(node.attribute("id"), node.attribute("wkey"), node.attribute("icon_id"));
            applyCommon(*group, node);
            group->useGroupAlpha = node.hasAttribute("groupalpha") && booleanOf(node.attribute("groupalpha"));
            _groupList.set(group->id, group);
            build(node, group->id, group);
            _rootNodes.set(group->id, group->node());
            _groups.set(group->id, group);
        }
    }
    // build adds to the nodes directly, which leaves the groups' cached lists alone, so they are
    // dropped once the tree is complete.
    for (const auto& group : allGroups())
        group->clearCache();
    if (cloneMaterials())
        cloneSharedMaterials();
}

void ElementModel::addGroup(const Ref<ElementGroup>& group, const Ref<ElementGroup>& parent) {
    _groupList.set(group->id, group);
    if (parent)
        parent->node()->add(group->node());
    else
        _rootNodes.set(group->id, group->node());
}

// Whether the group is a root is read from its node: one without a living parent is looked for in
// _rootNodes.
void ElementModel::removeGroup(const Ref<ElementGroup>& group) {
    if (const auto parent = group->node()->parent())
        parent->remove(group->node());
    else
        _rootNodes.remove(group->id);
    _groupList.remove(group->id);
}

void ElementModel::attachIcons(const Ref<display::TextureAtlas>& atlas) {
    if (!atlas)
        return;
    for (const auto& value : _elements.values())
        if (const auto base = value.asObject<ElementBase>(); base && !base->icon_id.isEmpty())
            base->icon = atlas->getTexture(base->icon_id);
    for (const auto& group : allGroups())
        if (!group->icon_id.isEmpty())
            group->icon = atlas->getTexture(group->icon_id);
}

// The first element that shows a material keeps it and later ones get a clone: if a, b and c show
// m, shared holds (b, m) and (c, m). Replacing waits until the comparing is done, so the lists do
// not change while they are walked.
void ElementModel::cloneSharedMaterials() {
    std::vector<Ref<engine::Material>> owned;
    std::vector<std::pair<Ref<Element>, Ref<engine::Material>>> shared;
    for (const auto& element : allElements()) {
        if (!element->sceneMesh())
            continue;
        for (const auto& material : element->materials().materials()) {
            if (std::ranges::find(owned, material) == owned.end())
                owned.push_back(material);
            else
                shared.emplace_back(element, material);
        }
    }
    for (const auto& [element, material] : shared)
        element->materials().replaceByClone(material);
}

std::vector<Ref<engine::Material>> ElementModel::getMaterials() const {
    std::vector<Ref<engine::Material>> materials;
    for (const auto& element : allElements())
        if (element->sceneMesh())
            for (const auto& material : element->materials().materials())
                if (std::ranges::find(materials, material) == materials.end())
                    materials.push_back(material);
    return materials;
}

Ref<Element> ElementModel::getElement(const QString& id) const {
    return _elements.get(id, true).asObject<Element>();
}

Ref<ElementGroup> ElementModel::getGroup(const QString& id) const {
    return _groupList.get(id, true).asObject<ElementGroup>();
}

std::vector<Ref<engine::Material>> ElementModel::getGroupMaterials(const Ref<ElementGroup>& group) const {
    std::vector<Ref<engine::Material>> materials;
    for (const auto& element : group->elements())
        if (const auto& mesh = element->sceneMesh(); mesh && mesh->material())
            if (std::ranges::find(materials, mesh->material()) == materials.end())
                materials.push_back(mesh->material());
    return materials;
}

HashList ElementModel::getMaterialsHash() const {
    HashList hash;
    std::vector<Ref<engine::Material>> seen;
    for (const auto& element : allElements())
        if (const auto& mesh = element->sceneMesh(); mesh && mesh->material())
            if (std::ranges::find(seen, mesh->material()) == seen.end()) {
                seen.push_back(mesh->material());
                hash.set(element->id, mesh->material());
            }
    return hash;
}

// Groups leave the lists without their destroy() being called, so a group held elsewhere keeps its
// node and icon; _rootNodes is not emptied here.
void ElementModel::clear() {
    for (const auto& element : allElements())
        element->destroy();
    _elements.clear();
    _groupList.clear();
    _groups.clear();
}

// Elements and groups are destroyed before the lists are emptied, since the lists are how they are
// found. A second call, such as the destructor's after an explicit one, meets empty lists.
void ElementModel::destroy() {
    for (const auto& element : allElements())
        element->destroy();
    for (const auto& group : allGroups())
        group->destroy();
    _elements.clear();
    _groupList.clear();
    _groups.clear();
    _rootNodes.clear();
}

} // namespace lm::animator
