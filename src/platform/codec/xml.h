#pragma once

#include "platform/codec/byte_stream.h"

#include <vector>

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
} // namespace pugi

namespace lm::codec {

/// A handle on one element of an XML document; any handle keeps the whole document alive.
///
/// A missing element is an empty handle, on which reads give nothing and writes do nothing, so lookups chain:
/// `root.child("config").child("name").text()`. A document that is edited and written again keeps what it was not asked
/// to change, unknown elements and comments included.
class XmlElement {
public:
    XmlElement() = default;

    /// The most that the tree of a document parsed without a budget of its file may take (see `treeCost`).
    static constexpr qsizetype MaxTreeMemory = 256 * 1024 * 1024;

    /// The root element. Throws `FormatError`, and `SizeError` for a document whose tree could take more than
    /// `MaxTreeMemory`, checked before it is parsed. External entities are never loaded.
    static XmlElement parse(const QByteArray& bytes);
    /// The same, with what its tree may take (`treeCost`) charged to `budget`, what is left of the budget of the file
    /// that holds the document: `SizeError` when it cannot pay, before anything is parsed.
    static XmlElement parse(const QByteArray& bytes, qsizetype& budget);
    /// The most that the parsed tree of `text` takes, counted in one pass over its bytes without parsing them: a copy
    /// of the text, and a node for each element, comment or instruction (each begins with '<') and for each text
    /// between them, and an attribute for each '='. A tree takes many times its text (a document of "<b/>" some 17
    /// times), so the size of a file bounds nothing.
    static qsizetype treeCost(QByteArrayView text);
    /// The root of a new document.
    static XmlElement create(const QString& name);

    explicit operator bool() const { return _node != nullptr; }
    bool operator==(const XmlElement&) const = default;

    QString name() const;
    /// The element's own text and CDATA, without blanks at either end.
    QString text() const;
    bool hasAttribute(const QString& name) const;
    /// A null text when there is none.
    QString attribute(const QString& name) const;
    std::vector<std::pair<QString, QString>> attributes() const;

    XmlElement parent() const;
    XmlElement child(const QString& name) const;
    /// All child elements, or those of one name.
    std::vector<XmlElement> children(const QString& name = {}) const;
    /// The elements that an XPath query finds from here, in document order: "servers/server[@active]", ".//key".
    /// The query is code: never build it from outside text.
    std::vector<XmlElement> select(const char* query) const;
    XmlElement selectFirst(const char* query) const;

    void setText(const QString& text) const;
    void setAttribute(const QString& name, const QString& value) const;
    XmlElement append(const QString& name) const;
    XmlElement appendCopy(const XmlElement& element) const;
    /// The first child of that name, appended if there is none.
    XmlElement ensureChild(const QString& name) const;
    /// Handles on the child and on what it holds must not be used afterwards.
    void remove(const XmlElement& child) const;

    /// Indented UTF-8. The root element writes its whole document.
    QByteArray toBytes() const;

private:
    XmlElement(Ref<pugi::xml_document> document, const pugi::xml_node& node);
    pugi::xml_node node() const;

    Ref<pugi::xml_document> _document;
    pugi::xml_node_struct* _node = nullptr;
};

} // namespace lm::codec
