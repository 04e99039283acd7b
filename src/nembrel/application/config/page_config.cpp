/*
 * Loads one XML copy file per page and puts its texts, fonts and attributes onto named display
 * objects in a chosen language. The load makes a page object for each entry of the configuration;
 * each fetches its own file, indexes its entries and style sheets by id, and reports back to a
 * counter shared through a global, which runs the caller's callback on the last arrival. Lookups
 * go from page class to page, from id to entry, then to the language's child element. They find
 * texts only after the file has been read, so callers should wait for the callback.
 */
#include "nembrel/application/config/page_config.h"

#include "nembrel/application/application.h"
#include "nembrel/application/application_config.h"
#include "nembrel/application/log/log_dispatcher.h"
#include "nembrel/components/forms.h"
#include "nembrel/io/file_handler.h"
#include "nembrel/util/display_object_util.h"
#include "platform/codec/json.h"
#include "platform/core/class_registry.h"
#include "platform/display/text/scroll_text_field.h"
#include "platform/display/vector_sprite.h"

namespace lm::nembrel {
namespace {

// State of the current load. A failed file counts in loaded too, so it measures finished files,
// not usable ones.
struct Pages {
    std::vector<Ref<Copy>> copies;
    int loaded = 0;
    Callback<> callBack;
};

Global<Pages> pages;

// XML element names are written with "_" here, so "pt-br" becomes "pt_br". The flag matters only
// from two hyphens on: "a-b-c" gives "a_b_c" with it and "a_b-c" without. A code without a hyphen
// stays as it is.
QString elementName(QString lang, bool everyHyphen) {
    return everyHyphen ? lang.replace('-', '_') : lang.replace(lang.indexOf('-'), lang.contains('-') ? 1 : 0, "_");
}

/// The text of an element: its text when it holds only text, else its markup.
QString contentOf(const codec::XmlElement& element) {
    if (!element)
        return QString("");
    if (element.children().empty())
        return element.text();
    return QString::fromUtf8(element.toBytes()).trimmed();
}

// Asks the application root first and falls back to the program's own classes when there is no
// root.
Ref<Object> createClass(const QString& name) {
    if (Application* root = Application::getInstance())
        return root->getClassInstance(name);
    return ClassDomain::program()->create(name);
}

// The name may be a font class, whose fontName constant holds the face, or already a face name.
// The program's classes are searched before the loaded ones, and a name that leads to no such
// constant is returned unchanged.
QString fontFaceOf(const QString& font) {
    const ClassInfo* info = ClassDomain::program()->find(font);
    if (!info)
        if (Application* root = Application::getInstance())
            info = root->getLoadedClass(font);
    if (info)
        if (const auto face = info->constants.find("fontName"); face != info->constants.end())
            return face->second.toString();
    return font;
}

} // namespace

TextCopy::TextCopy(const codec::XmlElement& copy) : _copy(copy), _id(copy.attribute("id")) {}

// Expects the element name, not the code: "pt_br" rather than "pt-br". No conversion happens here.
codec::XmlElement TextCopy::languageElement(const QString& lang) const {
    return _copy.child(lang);
}

QString TextCopy::getAttribute(const QString& attribute, const QString& lang) const {
    const codec::XmlElement language = languageElement(lang);
    // Presence decides, not content: an empty attribute on the language element still hides the
    // entry's value.
    if (language && language.hasAttribute(attribute))
        return language.attribute(attribute);
    return _copy.attribute(attribute);
}

QString TextCopy::getFontSize(const QString& lang) const {
    const QString size = getAttribute("fontSize", lang);
    return size.isNull() ? QString("") : size;
}

QString TextCopy::getRawText(const QString& lang) const {
    return contentOf(languageElement(elementName(lang, true)));
}

QString TextCopy::getText(const QString& lang) const {
    QString text = getRawText(lang);
    for (const QString& id : AppLinks::getAllLinksIDs())
        for (const char quote : {'"', '\''}) {
            // The closing quote is not part of the match, so whatever follows the brace is kept
            // behind the link's address. The href must follow "<a " directly.
            const QString from = QString("<a href=") + quote + "${" + id + "}";
            const QString to = QString("<a href=") + quote + AppLinks::getLinkByID(id);
            text.replace(from, to, Qt::CaseInsensitive);
        }
    // Runs after the links are put in, so a link whose own address starts with "#" is rewritten as
    // well. For example, href="#open" becomes href="event:open".
    for (const char quote : {'"', '\''})
        text.replace(QString("<a href=") + quote + "#", QString("<a href=") + quote + "event:", Qt::CaseInsensitive);
    return text;
}

void TextCopy::applyToTextField(display::TextField& field, const QString& lang) const {
    const QString element = elementName(lang, true);
    // Starting from the field's present format keeps every property the entry does not set.
    display::TextFormat format = field.format();
    QString face;
    if (const QString font = getAttribute("font", element); !font.isEmpty()) {
        face = fontFaceOf(font);
        format.font = face;
    }
    if (const QString align = getAttribute("align", element); !align.isEmpty())
        format.align = display::textAlignNamed(align);
    // A size that is not a finite number above zero leaves the field's own size in place.
    if (const double size = parseNumber(getFontSize(element)); std::isfinite(size) && size > 0)
        format.size = size;
    // A field with a style sheet does not get the format, so align and size have no effect there.
    // The font still reaches the text through the font tag below.
    if (field.styleSheet().isEmpty())
        field.setFormat(format);
    const QString text = getText(lang);
    const QString html = face.isEmpty() ? text : "<font face='" + face + "'>" + text + "</font>";
    if (auto* scrolling = dynamic_cast<display::ScrollTextField*>(&field)) {
        scrolling->setHtmlText(html);
    } else {
        field.setIsHtml(true);
        field.setText(html);
    }
}

Copy::Copy(QString clipClass, QString fileUrl, Callback<> callBack)
    : clipClass(std::move(clipClass)), _file(std::move(fileUrl)), _callBack(std::move(callBack)) {}

void Copy::construct() {
    Object::construct();
    if (_file.isEmpty())
        return;
    FileHandler::loadXMLFile(_file,
                             {this,
                              [this](const codec::XmlElement& document) {
                                  // Read before reporting, so that whoever is called back finds
                                  // the entries in place.
                                  read(document);
                                  _callBack();
                              }},
                             {this, [this](const QString& failure) {
                                  // An unreadable page counts as arrived, so that the application still starts.
                                  error("The text copy " + green(_file) + " could not be read.", failure);
                                  _callBack();
                              }});
}

// Replaces everything from an earlier read, which ends the life of pointers handed out by
// getTextCopy. When an id occurs twice, the later entry or sheet wins.
void Copy::read(const codec::XmlElement& document) {
    _document = document;
    _textCopies.clear();
    _styleSheets.clear();
    for (const codec::XmlElement& copy : document.select(".//copy"))
        _textCopies.insert_or_assign(copy.attribute("id"), TextCopy(copy));
    for (const codec::XmlElement& sheet : document.select(".//styleSheet"))
        _styleSheets[sheet.attribute("id")] = sheet.text();
}

const TextCopy* Copy::getTextCopy(const QString& id) const {
    const auto found = _textCopies.find(id);
    return found == _textCopies.end() ? nullptr : &found->second;
}

// Null marks an unknown id, and applyAttributes relies on it to leave the field's present sheet
// alone.
QString Copy::getStyleSheet(const QString& id) const {
    const auto found = _styleSheets.find(id);
    return found == _styleSheets.end() ? QString() : found->second;
}

QString Copy::getAttribute(const QString& attribute) const {
    const QString value = _document.attribute(attribute);
    return value.isNull() ? QString("") : value;
}

// The placeholder is for an unknown id only; a known entry without the language gives an empty
// text.
QString Copy::getCopy(const QString& id, const QString& lang) const {
    const TextCopy* copy = getTextCopy(id);
    return copy ? copy->getText(lang) : QString("no copy text available");
}

void Copy::applyAttributes(display::DisplayObject& child, const codec::XmlElement& element) const {
    auto* entry = dynamic_cast<TextEntry*>(&child);
    for (const auto& [name, value] : element.attributes()) {
        // These two are used up by applyCopiesTo to find or create the child, so they are not
        // properties to set.
        if (name == "id" || name == "clazz")
            continue;
        Reflection::setFromText(child, name, value);
        if (auto* field = dynamic_cast<display::TextField*>(&child); field && name == "css")
            if (const QString sheet = getStyleSheet(value); !sheet.isNull())
                field->setStyleSheet(sheet);
        if (entry) {
            if (name == "color" || name == "size" || name == "font") {
                auto format = entry->getStyle("textFormat").asObject<TextFormatObject>();
                // Works on a copy of the present format, so successive attributes add up: a color
                // set first is still there when size follows.
                auto changed = make<TextFormatObject>(format ? format->format : TextFormat{});
                changed->format.set(name == "color" ? "color" : name == "size" ? "size" : "font", value);
                entry->setStyle("textFormat", Value(changed));
            } else {
                try {
                    entry->setStyle(name, value);
                } catch (const std::exception& failure) {
                    // A style that is refused is logged, and the remaining attributes are still
                    // applied.
                    error(QString::fromUtf8(failure.what()));
                }
            }
        }
        if (name == "debugPosition" && value == "true")
            DisplayObjectUtil::debugPosition(ref(&child));
    }
}

void Copy::applyCopiesTo(display::Container& target, const QString& lang) const {
    const QString element = elementName(lang, false);
    // Walks the document instead of the map, so new children are added in file order, not sorted
    // by id.
    for (const codec::XmlElement& copy : _document.select(".//copy")) {
        const QString id = copy.attribute("id");
        Ref<display::DisplayObject> child = target.childByName(id);
        if (!child && copy.hasAttribute("clazz")) {
            const QString className = copy.attribute("clazz");
            child = as<display::DisplayObject>(createClass(className));
            if (child) {
                // The name lets a later call, such as one for another language, find this child
                // instead of creating a second one.
                child->setName(id);
                target.addChild(child);
            } else {
                fatal("Could not create class instance.\nClass " + green(className) + " not found. " +
                      "Please be sure you import the class first.");
            }
        }
        if (!child)
            continue;
        const TextCopy* entry = getTextCopy(id);
        if (!entry)
            continue;
        // The entry's attributes go first, so the language's override them: x="10" on the entry
        // and x="20" on its language element end at 20. Both come before the text, since a css
        // attribute must have set the style sheet by the time applyToTextField checks for one.
        applyAttributes(*child, copy);
        for (const codec::XmlElement& language : copy.children(element))
            applyAttributes(*child, language);
        if (auto* field = dynamic_cast<display::TextField*>(child.get())) {
            entry->applyToTextField(*field, lang);
            continue;
        }
        // Form components get the content without link rewriting. If the entry lacks the language
        // this is empty, which clears a button's label or a text entry.
        const QString raw = contentOf(copy.child(element));
        if (auto* button = dynamic_cast<LabelButton*>(child.get())) {
            button->setLabel(raw);
        } else if (auto* text = dynamic_cast<TextEntry*>(child.get())) {
            text->setHtmlText(raw);
        } else if (auto* combo = dynamic_cast<ComboBox*>(child.get())) {
            // A combo box takes its items from a JSON list; content of another kind leaves its
            // items unchanged.
            const Value items = codec::tryParseJson(raw.trimmed().toUtf8());
            if (items.isList())
                combo->setDataProvider(items);
        }
    }
}

void PageConfig::loadTextCopies(const codec::XmlElement& config, Callback<> callBack) {
    pages->copies.clear();
    pages->loaded = 0;
    pages->callBack = std::move(callBack);
    const auto copies = config.select(".//copy");
    if (copies.empty()) {
        pages->callBack();
        return;
    }
    // Compares with the list's size at the moment of arrival, so the loop below must have filled
    // the list by then. With three files, the third arrival runs the callback.
    const auto arrived = Callback<>(Owner::none(), [] {
        if (++pages->loaded == int(pages->copies.size()))
            pages->callBack();
    });
    for (const codec::XmlElement& copy : copies)
        pages->copies.push_back(make<Copy>(copy.attribute("clip"), copy.attribute("file"), arrived));
}

// The first page with the class wins if the configuration names it twice.
Ref<Copy> PageConfig::getPageCopy(const QString& clipClass) {
    for (const auto& copy : pages->copies)
        if (copy->clipClass == clipClass)
            return copy;
    return nullptr;
}

// Null means there is no such page; a page that lacks the attribute gives an empty string instead.
QString PageConfig::getPageAttribute(const QString& pageClass, const QString& attribute) {
    const auto copy = getPageCopy(pageClass);
    return copy ? copy->getAttribute(attribute) : QString();
}

QString PageConfig::getCopy(const QString& clipClass, const QString& stageClipId, const QString& lang) {
    const auto copy = getPageCopy(clipClass);
    return copy ? copy->getCopy(stageClipId, lang) : QString("no copy text available");
}

// This is the live list, which the next loadTextCopies empties, so do not keep iterators across
// that call.
const std::vector<Ref<Copy>>& PageConfig::copies() {
    return pages->copies;
}

} // namespace lm::nembrel
