#pragma once

#include "platform/codec/xml.h"
#include "platform/core/callback.h"
#include "platform/core/object.h"

#include <map>

namespace lm::display {
class Container;
class TextField;
class DisplayObject;
} // namespace lm::display

namespace lm::nembrel {

/// One entry of a page's copy file: the texts, font and look of one named child in each language.
class TextCopy {
public:
    explicit TextCopy(const codec::XmlElement& copy);

    const QString& id() const { return _id; }
    /// A language code ("pt-br") or element name; links and "#" anchors resolved.
    QString getText(const QString& lang) const;
    /// The same text without the link rewriting, for form components.
    QString getRawText(const QString& lang) const;
    void applyToTextField(display::TextField& field, const QString& lang) const;
    QString getFont(const QString& lang = {}) const { return getAttribute("font", lang); }
    QString getAlign(const QString& lang) const { return getAttribute("align", lang); }
    QString getFontSize(const QString& lang) const;
    /// The language element's attribute (`lang` as an element name), else the entry's; null for neither.
    QString getAttribute(const QString& attribute, const QString& lang) const;
    codec::XmlElement element() const { return _copy; }
    codec::XmlElement languageElement(const QString& lang) const;

private:
    codec::XmlElement _copy;
    QString _id;
};

/// One page's copy file.
class Copy : public Object {
public:
    /// Starts loading at once; `callBack` runs when the file has arrived or failed.
    Copy(QString clipClass, QString fileUrl, Callback<> callBack);

    /// Reads a document as the load would; for the load and for tests.
    void read(const codec::XmlElement& document);

    const TextCopy* getTextCopy(const QString& id) const;
    QString getStyleSheet(const QString& id) const;
    QString getAttribute(const QString& attribute) const;
    /// The entry's text; "no copy text available" for an id the file does not hold.
    QString getCopy(const QString& id, const QString& lang) const;
    const QString& file() const { return _file; }
    /// Applies every entry to the children of `target` in a language.
    void applyCopiesTo(display::Container& target, const QString& lang) const;

    QString clipClass;

protected:
    void construct() override;

private:
    void applyAttributes(display::DisplayObject& child, const codec::XmlElement& element) const;

    QString _file;
    Callback<> _callBack;
    codec::XmlElement _document;
    std::map<QString, TextCopy> _textCopies;
    std::map<QString, QString> _styleSheets;
};

/// The copy files of all pages, as the configuration's `textCopies` element names them.
struct PageConfig {
    PageConfig() = delete;

    /// Replaces the list; `callBack` runs once every file has arrived or failed, at once when there are none.
    static void loadTextCopies(const codec::XmlElement& config, Callback<> callBack);
    static Ref<Copy> getPageCopy(const QString& clipClass);
    /// Null when no copy is the page's.
    static QString getPageAttribute(const QString& pageClass, const QString& attribute);
    static QString getCopy(const QString& clipClass, const QString& stageClipId, const QString& lang);
    static const std::vector<Ref<Copy>>& copies();
};

} // namespace lm::nembrel
