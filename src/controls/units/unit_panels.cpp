/*
 * Lays out the choices of a label from top to bottom: buttons, a line, the check box for
 * scientific notation if offered, and the list of units in the height that is left. Construction
 * adds only the background; the rest waits for the stage. Positions follow from the parts above,
 * so buttons and check box are validated as they are made. Choices go straight to the label
 * through `setUnit` and `setForceScientificNotation`.
 */
#include "controls/units/unit_panels.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/lists/lm_list.h"
#include "controls/lists/option_renderers.h"
#include "controls/units/unit_label.h"
#include "foundation/globals/globals.h"
#include "input/keyboard/ui_keyboard.h"
#include "platform/display/quad.h"
#include "platform/kit/buttons/toggles.h"
#include "services/lang/message.h"
#include "theme/lumetras_fonts.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {

namespace {

/// A line may break after a slash, unless a word joiner follows it.
QString unbreakable(QString symbol) {
    return symbol.replace(u'/', "/\u2060");
}

class UnitItem final : public CalloutListItem {
public:
    UnitItem(const QString& name, const QString& symbol, bool isCurrent)
        : CalloutListItem(name.isEmpty() ? symbol : name + " (" + unbreakable(symbol) + ')',
                          textures().iconCheckTexture),
          symbol(symbol) {
        active = isCurrent;
    }

    // The plain symbol, since the item's text has a word joiner after each slash and `setUnit`
    // would not find that.
    const QString symbol;
};

/// Takes a second line for a long name: cutting it short would cut off the symbol.
class UnitItemRenderer final : public CalloutListItemRenderer {
protected:
    void initialize() override {
        // Comes first, so that the format, padding and gap below replace the base's rather than
        // the reverse.
        CalloutListItemRenderer::initialize();
        const double u = uiScale();
        editLabelFormats() = {.normal = LumetrasFonts::format(26 * u, palette::Ink)};
        labelRenderer().setWordWrap(true);
        setPadding({0, 20 * u, 0, 16 * u});
        setGap(12 * u);
    }
};

} // namespace

UnitPanel::UnitPanel(QSizeF size, double padding, UnitLabel& label, Callback<> closeHandler)
    : _padding(padding), _size(size), _label(&label), _closeHandler(std::move(closeHandler)) {
    addChild(make<display::Quad>(size.width(), size.height()));
    // `build` and `checkTop` are virtual, and a call from this constructor would not reach the
    // derived class. Once, or a return to the stage would build everything twice.
    once(ADDED_TO_STAGE, this, &UnitPanel::build);
}

void UnitPanel::build() {
    const auto close = addButton("white-x-close", _closeHandler);
    // `addButton` puts a button at the left; this one moves to the right. With width 400, padding
    // 10 and a button 30 wide, x is 340.
    close->setX(_size.width() - close->width() - 3 * _padding);
    const double buttonBottom = close->bounds().bottom();

    const auto separator =
        addChild(make<display::Quad>(_size.width() - 4 * _padding, std::max(1.0, uiScale()), UnitLabel::DefaultColor));
    separator->setPosition(std::floor(2 * _padding), roundHalfUp(buttonBottom + 16 * uiScale()));

    addUnitList(_label->showScientificNotationKey ? addCheck(checkTop(buttonBottom, separator->y())) + 2 * _padding
                                                  : separator->y());
}

Ref<IconButton> UnitPanel::addButton(const QString& icon, Callback<> action) {
    const auto button = addChild(make<IconButton>(icon));
    button->setColor(palette::Grey);
    button->setPosition(3 * _padding, _padding);
    button->addListener(kit::Button::TRIGGERED, action);
    button->validate();
    return button;
}

double UnitPanel::addCheck(double top) {
    const double left = _padding + 28 * uiScale();
    const auto check = addChild(make<kit::Check>());
    check->setLabel(Message::FORCE_SCIENTIFIC_NOTATION());
    check->editLabelFormats() = {.normal = LumetrasFonts::format(26 * uiScale(), UnitLabel::DefaultColor)};
    check->labelRenderer().setWordWrap(true);
    check->setMaxWidth(_size.width() - left - _padding);
    check->setGap(8);
    // Set before the listener is added, so that showing the present state does not write it back.
    check->setIsSelected(_label->forceScientificNotation());
    check->setPosition(left, top);
    check->on(kit::Check::CHANGE, this,
              [this, &check = *check] { _label->setForceScientificNotation(check.isSelected()); });
    // Lays out the wrapped text now, because its bottom decides where the list begins.
    check->validate();
    return check->bounds().bottom();
}

void UnitPanel::addUnitList(double top) {
    const Units units = Unit::getUnitsForMagnitude(_label->magnitude());
    const QStringList names = Unit::getUnitLabelsForMagnitude(_label->magnitude());
    const auto items = make<kit::ListCollection>();
    int selected = -1;
    for (qsizetype i = 0; i < std::ssize(units); ++i) {
        const QString& symbol = units[i]->unit();
        if (_label->filterUnits.contains(symbol))
            continue;
        // Counts shown items, not units: if the first of three is filtered out and the third is
        // current, this is 1. It stays −1 when the current one is filtered out.
        if (symbol == _label->unit())
            selected = items->length();
        // `value(i)` is empty past the end of the names, and the item then shows its symbol alone.
        items->addItem(make<UnitItem>(names.value(i), symbol, symbol == _label->unit()));
    }

    const auto list = addChild(make<LMList>());
    list->setSelectChildOnKeyDownOrUp(false);
    list->setHasElasticEdges(false);
    list->setItemRendererType<UnitItemRenderer>();
    list->setDataProvider(items);
    list->setSelectedIndex(selected);
    kit::place(list.get(), {_padding, top, _size.width() - 2 * _padding, _size.height() - top - _padding});
    list->scrollToDisplayIndex(selected);
    // Added after the selection was set, so that opening the panel does not set the unit.
    list->on(LMList::CHANGE, this, [this, &list = *list] {
        if (const auto item = list.selectedItem<UnitItem>())
            _label->setUnit(item->symbol);
    });
}

OptionPanel::OptionPanel(UIKeyboard& keyboard, UnitLabel& label, Callback<> closeHandler)
    : UnitPanel(keyboard.bounds().size(), keyboard.paddingHorizontal, label, std::move(closeHandler)),
      _keyboard(&keyboard) {
    setPosition(keyboard.position());
    // Here only the back button shows it again; the close button just runs the handler.
    keyboard.setVisible(false);
}

void OptionPanel::build() {
    addButton("white-modern-back", {this, [this] {
                                        _keyboard->setVisible(true);
                                        removeFromParent(true);
                                    }});
    UnitPanel::build();
}

} // namespace lm
