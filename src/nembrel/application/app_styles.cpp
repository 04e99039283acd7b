/*
 * Reads skins, text formats and component styles from the configuration into shared tables and
 * hands them to form components. Class styles are registered with the style manager, while
 * instance styles are looked up by child name when a view starts. Text formats are resolved while
 * reading, but skin references stay text until use, when a new shape is made for them. Until
 * init() has created the tables, lookups find nothing and views are left unstyled.
 */
#include "nembrel/application/app_styles.h"

#include "nembrel/application/application.h"
#include "nembrel/application/log/log_dispatcher.h"
#include "platform/core/global.h"
#include "platform/display/container.h"

namespace lm::nembrel {
namespace {

// Skins and text formats are keyed by the full reference, such as "${blue}", and instance styles
// by the plain instance name. Class styles form a list in reading order.
struct Tables {
    std::map<QString, Ref<Box>> skins;
    std::map<QString, Ref<TextFormatObject>> textFormats;
    std::vector<AppStyles::GlobalStyle> globalStyles;
    std::map<QString, std::vector<std::pair<QString, Value>>> styles;
};

Global<std::optional<Tables>> tables;

QString reference(const QString& name) {
    return "${" + name + "}";
}

bool classExists(const QString& name) {
    if (Application* root = Application::getInstance())
        return root->getLoadedClass(name) != nullptr;
    return ClassDomain::program()->has(name);
}

/// A style value: a skin or text format it refers to, else the text.
Value resolved(const QString& styleName, const QString& value) {
    if (styleName.toLower() == "textformat") {
        // An unknown text format becomes null here and not its text. Other styles keep their text,
        // including references to skins, which forUse() turns into shapes.
        const auto format = AppStyles::getTextFormat(value);
        return format ? Value(format) : Value(nullptr);
    }
    return value;
}

Value forUse(const Value& value) {
    if (value.isText())
        if (auto skin = AppStyles::getSkinObject(value.toString()))
            return Value(Ref<display::DisplayObject>(skin));
    return value;
}

// Needs existing tables, which both callers make sure of. Each run makes new skin shapes through
// forUse().
void initGlobalStyles() {
    for (const AppStyles::GlobalStyle& entry : tables.get().value().globalStyles)
        StyleManager::setComponentStyle(entry.clazz, entry.styleName, forUse(entry.styleValue));
}

} // namespace

SkinShape::SkinShape(const Box& box) : _box(make<Box>()) {
    // The shape gets a box of its own, because setSize() writes the new size into it and the box
    // in the tables serves other shapes too.
    _box->getInfos() = box.getInfos();
    const int r = _box->radius();
    // The middle cell leaves the radius free on each side: a 100 by 40 box with radius 5 gives a
    // grid at 5, 5 of 90 by 30.
    if (r != 0)
        _grid = QRectF(r, r, _box->width() - 2 * r, _box->height() - 2 * r);
    _box->draw(*this);
}

void SkinShape::setSize(double width, double height) {
    _box->getInfos().width = Graphic::whole(width);
    _box->getInfos().height = Graphic::whole(height);
    // The old drawing has to go first, or it would remain beneath the new one.
    clearGraphics();
    _box->draw(*this);
}

bool AppStyles::isInitialised() {
    return tables.get().has_value();
}

void AppStyles::init(const codec::XmlElement& xml) {
    // Created just once, so a further init() adds to the tables: a repeated skin, format or
    // instance name replaces the earlier entry, while class styles are appended. Without a
    // configuration the tables merely come into being.
    if (!*tables)
        tables = Tables{};
    if (!xml)
        return;
    Tables& t = tables.get().value();
    for (const codec::XmlElement& skin : xml.select(".//skin")) {
        auto box = make<Box>();
        box->showLines(false);
        for (const codec::XmlElement& style : skin.children("style")) {
            const QString name = style.attribute("name"), value = style.attribute("value");
            // Size and position are passed over without a message, unlike unknown names, so a skin
            // cannot fix them.
            if (name == "width" || name == "height" || name == "x" || name == "y")
                continue;
            if (!Reflection::setFromText(*box, name, value)) {
                error("The skin " + green(skin.attribute("name")) + " has no style " + yellow(name) +
                      "; it is skipped.");
                continue;
            }
            // Lines start switched off, and setting one of these turns them on. A style that was
            // refused never gets here.
            if (name == "lineColor" || name == "lineThickness" || name == "lineAlpha")
                box->showLines(true);
        }
        t.skins[reference(skin.attribute("name"))] = box;
    }
    for (const codec::XmlElement& element : xml.select(".//textFormat")) {
        auto format = make<TextFormatObject>();
        for (const codec::XmlElement& style : element.children("style"))
            if (!format->format.set(style.attribute("name"), style.attribute("value")))
                error("The text format " + green(element.attribute("name")) + " has no property " +
                      yellow(style.attribute("name")) + "; it is skipped.");
        t.textFormats[reference(element.attribute("name"))] = format;
    }
    // Must follow the text formats, since resolved() looks them up while the component styles are
    // read.
    for (const codec::XmlElement& component : xml.select(".//component")) {
        const QString type = component.attribute("type");
        // The type decides first: a component with both a type and a name gives class styles, and
        // its name is ignored.
        if (!type.isEmpty()) {
            if (!classExists(type)) {
                error("The component class " + green(type) + " was not found; its styles are skipped.");
                continue;
            }
            for (const codec::XmlElement& style : component.children("style"))
                t.globalStyles.push_back(
                    {type, style.attribute("name"), resolved(style.attribute("name"), style.attribute("value"))});
        } else if (!component.attribute("name").isEmpty()) {
            std::vector<std::pair<QString, Value>> pairs;
            for (const codec::XmlElement& style : component.children("style"))
                pairs.emplace_back(style.attribute("name"),
                                   resolved(style.attribute("name"), style.attribute("value")));
            t.styles[component.attribute("name")] = std::move(pairs);
        }
    }
    initGlobalStyles();
}

Ref<SkinShape> AppStyles::getSkinObject(const QString& ref) {
    if (!*tables)
        return nullptr;
    const auto found = tables.get().value().skins.find(ref);
    // Each call makes a new shape, so components do not share one, whereas getTextFormat() returns
    // the stored object itself.
    return found == tables.get().value().skins.end() ? nullptr : make<SkinShape>(*found->second);
}

Ref<TextFormatObject> AppStyles::getTextFormat(const QString& ref) {
    if (!*tables)
        return nullptr;
    const auto found = tables.get().value().textFormats.find(ref);
    return found == tables.get().value().textFormats.end() ? nullptr : found->second;
}

const std::vector<AppStyles::GlobalStyle>& AppStyles::globalStyles() {
    static const std::vector<GlobalStyle> none;
    return *tables ? tables.get().value().globalStyles : none;
}

// The result points into the tables, so a later init() that repeats the name changes the styles it
// shows. Null means no entry.
const std::vector<std::pair<QString, Value>>* AppStyles::instanceStyles(const QString& name) {
    if (!*tables)
        return nullptr;
    const auto found = tables.get().value().styles.find(name);
    return found == tables.get().value().styles.end() ? nullptr : &found->second;
}

void AppStyles::initComponentsStyles(display::DisplayObject& target) {
    if (!*tables)
        return;
    initGlobalStyles();
    auto* container = dynamic_cast<display::Container*>(&target);
    if (!container)
        return;
    // Works on a copy of the child list, so the loop holds even if applying a style changes the
    // container's children.
    for (const auto& child : std::vector(container->children())) {
        auto component = as<FormComponent>(child);
        const auto* pairs = instanceStyles(child->name());
        if (!component || !pairs)
            continue;
        for (const auto& [name, value] : *pairs) {
            try {
                Value used = forUse(value);
                if (used.isText()) {
                    Application* root = Application::getInstance();
                    // A text that names a loaded class is replaced by a new instance of it, or by
                    // null when that is no display object. Without an application the text is
                    // passed on as it is.
                    if (root && root->getLoadedClass(used.toString())) {
                        const auto made = as<display::DisplayObject>(root->getClassInstance(used.toString()));
                        used = made ? Value(made) : Value(nullptr);
                    }
                }
                component->setStyle(name, used);
            } catch (const std::exception&) {
                // One style that fails leaves the others.
            }
        }
    }
}

void AppStyles::setStyle(FormComponent& component, const QString& styleName, const QString& styleValue) {
    // Takes the bare name, so "blue" is looked up as "${blue}". A skin wins over a text format of
    // the same name.
    if (auto skin = getSkinObject(reference(styleValue)))
        component.setStyle(styleName, Value(Ref<display::DisplayObject>(skin)));
    else if (auto format = getTextFormat(reference(styleValue)))
        component.setStyle(styleName, Value(format));
    else
        component.setStyle(styleName, styleValue);
}

} // namespace lm::nembrel
