/*
 * Gives handles on a pugixml tree: each pairs a raw node pointer with a shared reference on the
 * document, so an edit through one handle shows through the others on that tree. Parsing charges
 * an estimate of the tree's memory to a budget, builds the tree, checks its depth, and only then
 * hands out the root. Lookups pass through the private constructor, which turns whatever is not an
 * element into an empty handle.
 */
#include "platform/codec/xml.h"

#include <pugixml.hpp>

namespace lm::codec {
namespace {

// The walk stops at the first node for which this answers false, and `traverse` then fails. The
// root element has depth 0, so depths 0 to MaxDepth - 1 pass; texts and comments count as a level
// too.
struct DepthCheck final : pugi::xml_tree_walker {
    bool for_each(pugi::xml_node&) override { return depth() < MaxDepth; }
};

struct ByteSink final : pugi::xml_writer {
    void write(const void* data, std::size_t size) override {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    QByteArray bytes;
};

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

} // namespace

// A null node or the document node leaves both fields null, so empty handles compare equal and
// keep no document alive.
XmlElement::XmlElement(Ref<pugi::xml_document> document, const pugi::xml_node& node) {
    if (node.type() == pugi::node_element) {
        _document = std::move(document);
        _node = node.internal_object();
    }
}

pugi::xml_node XmlElement::node() const {
    return pugi::xml_node(_node);
}

qsizetype XmlElement::treeCost(QByteArrayView text) {
    // What the parser takes for each, with the pages that hold them: a node is eight pointers, an attribute five. The
    // text is copied once, and once more when it is converted from another encoding.
    constexpr qsizetype NodeCost = 96, AttributeCost = 64;
    const qsizetype tags = text.count('<');
    // Closing tags are counted too, which only raises the estimate. For `<a x="1">t</a>`, 14 bytes
    // with two '<' and one '=', this gives 28 + 6 * 96 + 64 = 668.
    return 2 * text.size() + (2 * tags + 2) * NodeCost + text.count('=') * AttributeCost;
}

XmlElement XmlElement::parse(const QByteArray& bytes) {
    qsizetype budget = MaxTreeMemory;
    return parse(bytes, budget);
}

XmlElement XmlElement::parse(const QByteArray& bytes, qsizetype& budget) {
    const qsizetype cost = treeCost(bytes);
    if (cost > budget)
        throw SizeError(QString("XML: the document's tree would take %1 MiB, more than the %2 MiB left for it")
                            .arg(cost >> 20)
                            .arg(budget >> 20));
    // Charged before parsing, so a document that then proves malformed has still used its share.
    budget -= cost;
    const auto document = make<pugi::xml_document>();
    // The parser works on its own copy, so `bytes` need not outlive the call. Without the two
    // extra flags pugixml drops comments and instructions, and writing the document again would
    // lose them.
    const auto result = document->load_buffer(bytes.constData(), static_cast<std::size_t>(bytes.size()),
                                              pugi::parse_default | pugi::parse_comments | pugi::parse_pi);
    if (!result)
        throw FormatError(QString("XML: %1 at byte %2").arg(result.description()).arg(result.offset));
    if (DepthCheck check; !document->traverse(check))
        throw FormatError("XML: the elements are nested too deeply");
    return {document, document->document_element()};
}

XmlElement XmlElement::create(const QString& name) {
    const auto document = make<pugi::xml_document>();
    return {document, document->append_child(name.toUtf8())};
}

QString XmlElement::name() const {
    return node().name();
}

QString XmlElement::text() const {
    QString text;
    // Only direct children count: `<a> x <b>y</b>z </a>` joins to " x z " and is trimmed to "x z".
    for (const auto& child : node())
        if (isText(child))
            text += child.value();
    return text.trimmed();
}

bool XmlElement::hasAttribute(const QString& name) const {
    return !node().attribute(name.toUtf8()).empty();
}

QString XmlElement::attribute(const QString& name) const {
    // The null default makes a missing attribute a null QString; pugixml's own default would make
    // it an empty one.
    return node().attribute(name.toUtf8()).as_string(nullptr);
}

std::vector<std::pair<QString, QString>> XmlElement::attributes() const {
    std::vector<std::pair<QString, QString>> all;
    for (const auto& attribute : node().attributes())
        all.emplace_back(attribute.name(), attribute.value());
    return all;
}

XmlElement XmlElement::parent() const {
    return {_document, node().parent()};
}

XmlElement XmlElement::child(const QString& name) const {
    return {_document, node().child(name.toUtf8())};
}

std::vector<XmlElement> XmlElement::children(const QString& name) const {
    const QByteArray wanted = name.toUtf8();
    std::vector<XmlElement> found;
    for (const auto& child : node())
        if (child.type() == pugi::node_element && (wanted.isEmpty() || wanted == child.name()))
            found.push_back({_document, child});
    return found;
}

std::vector<XmlElement> XmlElement::select(const char* query) const {
    auto matches = node().select_nodes(query);
    matches.sort();
    std::vector<XmlElement> found;
    // A query may also match attributes or texts; these become empty handles and are skipped.
    for (const auto& match : matches)
        if (const XmlElement element{_document, match.node()})
            found.push_back(element);
    return found;
}

XmlElement XmlElement::selectFirst(const char* query) const {
    return {_document, node().select_node(query).node()};
}

void XmlElement::setText(const QString& text) const {
    // Every piece has to go, or `text` would join the rest to the new one. Setting "z" on
    // `<a>x<b/>y</a>` leaves `<a><b/>z</a>`.
    while (const auto old = node().find_child(isText))
        node().remove_child(old);
    node().text().set(text.toUtf8().constData());
}

void XmlElement::setAttribute(const QString& name, const QString& value) const {
    auto attribute = node().attribute(name.toUtf8());
    if (!attribute)
        attribute = node().append_attribute(name.toUtf8());
    attribute.set_value(value.toUtf8().constData());
}

XmlElement XmlElement::append(const QString& name) const {
    return {_document, node().append_child(name.toUtf8())};
}

XmlElement XmlElement::appendCopy(const XmlElement& element) const {
    return {_document, node().append_copy(element.node())};
}

XmlElement XmlElement::ensureChild(const QString& name) const {
    const auto existing = child(name);
    return existing ? existing : append(name);
}

void XmlElement::remove(const XmlElement& child) const {
    node().remove_child(child.node());
}

QByteArray XmlElement::toBytes() const {
    // `parent` is empty for the root element, whose parent is the document node. Printing from
    // there includes comments that stand beside the root.
    ByteSink sink;
    (parent() ? node() : node().root()).print(sink, "  ");
    return sink.bytes;
}

} // namespace lm::codec
