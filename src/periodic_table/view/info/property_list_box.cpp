/*
 * Shows an element's property values as a scrolling, grouped list over a tinted background. The
 * groups attached beforehand are kept here; setData() walks them, looks up each value in the
 * element's data and hands the list a fresh set of entries, which the item renderer lays out as
 * name over value. Attaching groups does not refresh the rows by itself, so setData() has to
 * follow it.
 */
#include "periodic_table/view/info/property_list_box.h"

#include "periodic_table/assets/app_assets.h"
#include "periodic_table/model/app_colors.h"
#include "periodic_table/model/category.h"
#include "periodic_table/model/element_data.h"
#include "periodic_table/view/measures.h"
#include "platform/display/sliced_image.h"
#include "platform/kit/lists/default_item_renderer.h"
#include "platform/kit/lists/grouped_list.h"
#include "platform/kit/scrolling/scroll_bar.h"
#include "services/lang/word.h"
#include "theme/lumetras_fonts.h"

namespace lm::kelvorn {

namespace {

Ref<display::Quad> veil(Rgb color, double height = 1) {
    auto quad = make<display::Quad>(1, height, color);
    quad->setAlpha(0.2);
    return quad;
}

class InfoPanel_PropertyListHeaderRenderer : public kit::DefaultHeaderRenderer {
public:
    InfoPanel_PropertyListHeaderRenderer() {
        labelRenderer().setFormat(LumetrasFonts::format(px(32), 0xFFFFFF, false, display::TextAlign::Center));
        setBackgroundSkin(veil(0x000000));
        setPadding(kit::Insets::symmetric(0, px(20)));
    }
};

/// Shows a `kit::ListEntry`: its label is the property's name, and its accessory the value below that.
class InfoPanel_PropertyListItemRenderer : public kit::ItemRenderer {
public:
    // The separator's thickness follows the scale but never drops below 1, so that it does not
    // vanish in a small panel.
    explicit InfoPanel_PropertyListItemRenderer(double scale)
        : _separator(addChild(veil(0xFFFFFF, std::max(px(2, scale), 1.0)))), _name(addChild(make<kit::TextRenderer>())),
          _value(addChild(make<kit::TextRenderer>())),
          _nameFormat(LumetrasFonts::format(px(32, scale), AppColors::INFOPANEL_LABEL)),
          _valueFormat(LumetrasFonts::format(px(40, scale), AppColors::INFOPANEL_VALUE)) {
        _value->setWordWrap(true);
    }

private:
    void draw() override {
        // Without an entry both texts are set empty, so nothing of an earlier entry stays in the
        // renderer.
        const auto entry = dataAs<kit::ListEntry>();
        const double width = valueOr(explicitWidth(), 0);
        _separator->setWidth(width);
        _name->setText(entry ? entry->label : QString());
        // The fit starts from the stored full-size format each time, so letters made smaller for
        // one entry do not stay small for the next.
        _name->setFormat(fitted(_nameFormat, _name->text(), width));
        _name->setY(px(6));
        _value->setText(entry ? entry->accessory : QString());
        // The value wraps between its words, never inside one: a word wider than the list takes smaller letters.
        display::TextFormat valueFormat = _valueFormat;
        // Each word is fitted with the format left by the one before, so a reduction made for one
        // word carries through to the whole value.
        for (const QString& word : _value->text().split(' ', Qt::SkipEmptyParts))
            valueFormat = fitted(valueFormat, word, width);
        _value->setFormat(valueFormat);
        _value->setWidth(explicitWidth());
        _value->setY(kit::measure(_name.get()).height() + px(4));
        // The value's height depends on how it wraps, so its text, format and width must all be
        // set before it is measured here.
        setMeasuredSize(width, _value->y() + kit::measure(_value.get()).height() + px(6));
    }

    Ref<display::Quad> _separator;
    Ref<kit::TextRenderer> _name;
    Ref<kit::TextRenderer> _value;
    display::TextFormat _nameFormat;
    display::TextFormat _valueFormat;
};

// The category comes from the element's own category object, and other properties from the lookup
// by key and default base. Either may be missing; the empty string returned then makes setData()
// leave the row out.
QString shownValue(const ElementData& data, const Property& property) {
    if (property.key == "category")
        return data.category ? data.category->name : QString();
    const PropertyValue* value = data.getPropertyValue(property.key, property.defaultBase);
    return value ? value->value : QString();
}

} // namespace

InfoPanel_PropertyListBox::InfoPanel_PropertyListBox(QSizeF size, double localScale)
    : _background(addChild(make<display::Quad>(size.width(), size.height(), AppColors::INFOPANEL_BG))),
      _list(addChild(make<kit::GroupedList>())) {
    _background->setAlpha(0.9);

    const auto layout = make<kit::VerticalLayout>(4);
    layout->setHorizontalAlign(kit::HAlign::Justify);
    _list->setLayout(layout);
    _list->setHeaderRendererType<InfoPanel_PropertyListHeaderRenderer>();
    // The rows' scale stops at 0.5 to keep the text readable, while the padding and scroll step go
    // on shrinking: with a localScale of 0.3 the rows use 0.5 and the step is 24. The factory
    // holds its own copy of the scale because it is used after the constructor has returned.
    _list->setItemRendererFactory(
        [scale = std::max(localScale, 0.5)] { return make<InfoPanel_PropertyListItemRenderer>(scale); });
    _list->setIsSelectable(false);
    _list->setSpeech(Word::PROPERTIES());
    _list->setVerticalScrollStep(80 * localScale);
    _list->setHorizontalScrollPolicy(kit::ScrollPolicy::Off);
    _list->on(kit::Control::BEGIN_INTERACTION, this, [this] { _isInteracting = true; });
    _list->on(kit::Control::END_INTERACTION, this, [this] { _isInteracting = false; });
    kit::place(_list.get(), kit::Insets::all(px(20, localScale)).inside(size));

    const auto thumb = make<display::Scale3Image>(
        display::Scale3Textures{AppAssets::getTexture(AppAssets::VerticalScrollBarThumbSkinWhiteClass), 5, 14,
                                display::Scale3Textures::Direction::Vertical},
        localScale);
    thumb->setAlpha(0.3);
    _list->verticalScrollBar().thumb().editSkins().normal = thumb;
}

void InfoPanel_PropertyListBox::setData(const ElementData& data) {
    std::vector<kit::GroupedList::Group> sections;
    for (const PropertyGroup& group : _groups) {
        // The reference stays valid because nothing is added to `sections` until the inner loop
        // has ended. A group whose properties all lack values is still passed on, with its header
        // and no rows.
        auto& section = sections.emplace_back(kit::GroupedList::Group{make<kit::ListEntry>(group.name.toUpper()), {}});
        for (const auto& property : group.properties) {
            const auto row = make<kit::ListEntry>(property->name);
            row->accessory = shownValue(data, *property);
            if (!row->accessory.isEmpty())
                section.children.push_back(row);
        }
    }
    _list->setGroups(sections);
}

void InfoPanel_PropertyListBox::setColor(Rgb color) {
    _background->setColor(color);
}

} // namespace lm::kelvorn
