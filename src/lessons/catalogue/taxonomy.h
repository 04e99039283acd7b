#pragma once

#include "platform/codec/xml.h"
#include "platform/core/object.h"

#include <QHash>
#include <vector>

namespace lm::display {
class Texture;
}

namespace lm::lessons {

class ILPLAsset;

/// A node of the taxonomy that groups a lesson module's models, apart from the element structure's tree. Its
/// breadcrumb is worked out once and kept until the node or one above it moves.
class TreeNode : public Object {
public:
    Ref<TreeNode> parent() const { return _parent.lock(); }
    void setParent(const Ref<TreeNode>& parent);
    const std::vector<Ref<TreeNode>>& children() const { return _children; }
    /// The new children keep the parents they had.
    void setChildren(std::vector<Ref<TreeNode>> children);
    void addChild(const Ref<TreeNode>& node);
    void removeChild(const Ref<TreeNode>& node);
    /// From the root down to this node.
    std::vector<Ref<TreeNode>> breadcrumb() const;

private:
    void forgetBreadcrumbs();

    Weak<TreeNode> _parent;
    std::vector<Ref<TreeNode>> _children;
    /// Weak, since it holds the node itself.
    mutable std::optional<std::vector<Weak<TreeNode>>> _breadcrumb;
};

/// The level codes of the taxonomy.
struct TaxonomyLevel {
    static inline const QString DOMAIN = "do", KINGDOM = "ki", PHYLUM = "ph", PHYLUM_SUB = "sph", CLASS_SUP = "spcl",
                                CLASS = "cl", CLASS_SUB = "scl", ORDER = "or", ORDER_SUB = "sor", FAMILY = "fa",
                                GENUS = "ge", SPECIES = "sp";
    /// A node that offers a lesson model.
    static inline const QString ITEM = "_";
    static const QStringList& LEVELS();
};

/// The taxonomy's words, in their own context of the lesson words, with the level words built in.
struct TaxonomyLocale {
    static inline const QString LOCALE_CONTEXT = "lpl_taxonomy";
    static void init();
    static QString w(const QString& key);
    static bool hasKey(const QString& key);
    /// Every word of the context, built in or not.
    static void dispose();
};

class TaxonomyNode : public TreeNode {
public:
    /// An empty id is replaced by a new unique one; a level that is no code makes an item node.
    explicit TaxonomyNode(QString id, const QString& wkey = "", const QString& levelWkey = "", QString thumbId = "",
                          QString descrWkey = "");

    const QString& id() const { return _id; }
    QString name() const { return TaxonomyLocale::w(wkey); }
    /// "_" for an item node, else the level's word.
    QString level() const;
    QString description() const;
    bool isItem() const { return level_wkey == TaxonomyLevel::ITEM; }
    bool isAvailable() const { return lplmodel.lock() != nullptr; }

    QString wkey;
    QString descr_wkey;
    QString level_wkey;
    QString thumb_id;
    Ref<display::Texture> thumbnail;
    Weak<ILPLAsset> lplmodel;

private:
    QString _id;
};

/// The taxonomy of a lesson module's app data: one top-level node that holds the whole tree, its item nodes
/// offering the models.
class TaxonomyModel {
public:
    TaxonomyModel();
    TaxonomyModel(const TaxonomyModel&) = delete;
    ~TaxonomyModel();

    const Ref<TaxonomyNode>& rootNode() const { return _root; }
    const QHash<QString, Ref<TaxonomyNode>>& nodes() const { return _nodes; }
    const std::vector<Ref<TaxonomyNode>>& itemNodes() const { return _items; }
    Ref<TaxonomyNode> getNode(const QString& id) const { return _nodes.value(id); }
    /// The names below the root down to the node; empty for an unknown id.
    QString getNodePathNames(const QString& id, const QString& separator = "/") const;
    void parseData(const codec::XmlElement& appData);
    void destroy();

private:
    Ref<TaxonomyNode> build(const codec::XmlElement& element);

    Ref<TaxonomyNode> _root;
    QHash<QString, Ref<TaxonomyNode>> _nodes;
    std::vector<Ref<TaxonomyNode>> _items;
};

} // namespace lm::lessons
