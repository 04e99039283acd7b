/*
 * Holds the tree that groups a module's models, together with its words. TaxonomyModel loads the
 * built-in level words, builds nodes from the app data depth first and keeps them under the root,
 * by id and, for items, in a list. Nodes store word keys and look the words up when asked, so
 * words may be added after the nodes. The words live in one static context, which destroy()
 * empties.
 */
#include "lessons/catalogue/taxonomy.h"

#include "animator/lang/locale.h"
#include "platform/codec/digests.h"
#include "platform/display/texture/texture.h"

namespace lm::lessons {
namespace {

using animator::Locale;

// The keys are codes of TaxonomyLevel, so a node's level code is looked up as it stands: "ki"
// gives "kingdom" in English and "reino" in Portuguese.
constexpr const char* LevelWords = R"(<lang><locales>
<locale lang="en"><word key="do">domain</word><word key="ki">kingdom</word><word key="ph">phylum</word>
<word key="sph">sub-phylum</word><word key="cl">class</word><word key="scl">sub-class</word><word key="or">order</word>
<word key="fa">family</word><word key="ge">genus</word><word key="sp">species</word></locale>
<locale lang="pt"><word key="do">domínio</word><word key="ki">reino</word><word key="ph">filo</word>
<word key="sph">sub-filo</word><word key="cl">classe</word><word key="scl">sub-classe</word><word key="or">ordem</word>
<word key="fa">família</word><word key="ge">gênero</word><word key="sp">espécie</word></locale>
<locale lang="de"><word key="do">*domain</word><word key="ki">*kingdom</word><word key="ph">*phylum</word>
<word key="sph">*sub-phylum</word><word key="cl">*class</word><word key="scl">*sub-class</word><word key="or">*order</word>
<word key="fa">*family</word><word key="ge">*genus</word><word key="sp">*species</word></locale>
<locale lang="es"><word key="do">*domain</word><word key="ki">*kingdom</word><word key="ph">*phylum</word>
<word key="sph">*sub-phylum</word><word key="cl">*class</word><word key="scl">*sub-class</word><word key="or">*order</word>
<word key="fa">*family</word><word key="ge">*genus</word><word key="sp">*species</word></locale>
</locales></lang>)";

} // namespace

void TreeNode::setParent(const Ref<TreeNode>& parent) {
    _parent = parent;
    forgetBreadcrumbs();
}

void TreeNode::setChildren(std::vector<Ref<TreeNode>> children) {
    _children = std::move(children);
    for (const auto& child : _children)
        child->forgetBreadcrumbs();
}

// Does not take the node out of a former parent's list. Call removeChild() there first: done
// afterwards, it would clear the new parent.
void TreeNode::addChild(const Ref<TreeNode>& node) {
    node->setParent(ref(this));
    _children.push_back(node);
}

void TreeNode::removeChild(const Ref<TreeNode>& node) {
    if (std::ranges::find(_children, node) == _children.end())
        return;
    node->setParent(nullptr);
    std::erase(_children, node);
}

// A breadcrumb holds the nodes above as well, so a move spoils those of the whole subtree, not
// just the moved node's.
void TreeNode::forgetBreadcrumbs() {
    _breadcrumb.reset();
    for (const auto& child : _children)
        child->forgetBreadcrumbs();
}

std::vector<Ref<TreeNode>> TreeNode::breadcrumb() const {
    if (!_breadcrumb) {
        _breadcrumb.emplace();
        // Asking the parent fills its cache too. In the tree root > A > B, the chain of B is root
        // and A from the parent, then B itself.
        if (const auto up = parent())
            for (const auto& node : up->breadcrumb())
                _breadcrumb->emplace_back(node);
        _breadcrumb->emplace_back(const_cast<TreeNode*>(this));
    }
    std::vector<Ref<TreeNode>> chain;
    // Nodes that no longer exist are left out of the answer.
    for (const auto& node : *_breadcrumb)
        if (const auto locked = node.lock())
            chain.push_back(locked);
    return chain;
}

const QStringList& TaxonomyLevel::LEVELS() {
    static const QStringList levels{DOMAIN,    KINGDOM, PHYLUM,    PHYLUM_SUB, CLASS_SUP, CLASS,
                                    CLASS_SUB, ORDER,   ORDER_SUB, FAMILY,     GENUS,     SPECIES};
    return levels;
}

void TaxonomyLocale::init() {
    Locale::loadLocaleData(LevelWords, LOCALE_CONTEXT);
}

QString TaxonomyLocale::w(const QString& key) {
    return Locale::w(key, false, {}, LOCALE_CONTEXT);
}

bool TaxonomyLocale::hasKey(const QString& key) {
    return Locale::hasKey(key, LOCALE_CONTEXT);
}

void TaxonomyLocale::dispose() {
    Locale::clear(LOCALE_CONTEXT);
}

TaxonomyNode::TaxonomyNode(QString id, const QString& wkey, const QString& levelWkey, QString thumbId,
                           QString descrWkey)
    : descr_wkey(std::move(descrWkey)),
      level_wkey(TaxonomyLevel::LEVELS().contains(levelWkey) ? levelWkey : TaxonomyLevel::ITEM),
      thumb_id(std::move(thumbId)), _id(id.isEmpty() ? codec::createGuid() : std::move(id)) {
    // Uses _id, because the parameter may be empty or moved from by now. A node made with only the
    // id "x" gets the word key "x" and, for want of a level, is an item.
    this->wkey = wkey.isEmpty() ? _id : wkey;
}

QString TaxonomyNode::level() const {
    return isItem() ? TaxonomyLevel::ITEM : TaxonomyLocale::w(level_wkey);
}

QString TaxonomyNode::description() const {
    return descr_wkey.isEmpty() ? name() : TaxonomyLocale::w(descr_wkey);
}

// The root has no level and so counts as an item, but it enters neither _nodes nor _items, which
// build() alone fills.
TaxonomyModel::TaxonomyModel() : _root(make<TaxonomyNode>("__ROOT__", "_")) {
    TaxonomyLocale::init();
}

TaxonomyModel::~TaxonomyModel() {
    destroy();
}

Ref<TaxonomyNode> TaxonomyModel::build(const codec::XmlElement& element) {
    auto node = make<TaxonomyNode>(element.attribute("id"), element.attribute("wkey"), element.attribute("level"),
                                   element.attribute("thumb_id"), element.attribute("descr_wkey"));
    // An element whose level is missing or unknown is an item too, and what is nested in it is not
    // read.
    if (node->isItem())
        _items.push_back(node);
    else
        for (const auto& child : element.children())
            node->addChild(build(child));
    _nodes.insert(node->id(), node);
    return node;
}

void TaxonomyModel::parseData(const codec::XmlElement& appData) {
    for (const auto& taxonomy : appData.children("taxonomy"))
        for (const auto& node : taxonomy.children("node"))
            _root->addChild(build(node));
}

QString TaxonomyModel::getNodePathNames(const QString& id, const QString& separator) const {
    const auto node = getNode(id);
    if (!node)
        return "";
    const auto crumbs = node->breadcrumb();
    // A node without a parent has only itself in the chain and gives its own name. Otherwise the
    // first crumb, the root, is skipped: root > A > B gives "A/B".
    if (crumbs.size() == 1)
        return node->name();
    QStringList names;
    for (std::size_t i = 1; i < crumbs.size(); ++i)
        names << static_cast<const TaxonomyNode&>(*crumbs[i]).name();
    return names.join(separator);
}

void TaxonomyModel::destroy() {
    // A second call, such as the destructor's after LessonCatalogue::destroy(), ends here.
    // parseData() must not follow destroy(), as it adds to the root.
    if (!_root)
        return;
    TaxonomyLocale::dispose();
    _items.clear();
    for (const auto& node : _nodes) {
        node->thumbnail = nullptr;
        node->lplmodel = nullptr;
    }
    _nodes.clear();
    _root = nullptr;
}

} // namespace lm::lessons
