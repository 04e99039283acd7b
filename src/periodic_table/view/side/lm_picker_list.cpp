/*
 * Gives a picker list its own button skins, row renderer and a callout that closes late. Each
 * change of selection passes through one handler, which speaks the entry and runs its action,
 * unless setEntries or showEntry has raised the quiet flag. Long entries are handled in two ways:
 * the open list grows as wide as its widest row, while the button shrinks its text.
 */
#include "periodic_table/view/side/lm_picker_list.h"

#include "input/speech/text_to_speech.h"
#include "periodic_table/assets/app_assets.h"
#include "periodic_table/view/measures.h"
#include "platform/display/sliced_image.h"
#include "platform/display/text/text_layout.h"
#include "platform/kit/lists/default_item_renderer.h"
#include "theme/lumetras_fonts.h"

#include <QScopedValueRollback>

namespace lm::kelvorn {

namespace {

class LMPickerListDelayedCallout : public kit::CalloutPopUpManager {
public:
    LMPickerListDelayedCallout() : CalloutPopUpManager({kit::Side::Left}) {}

    void open(Ref<display::DisplayObject> content, display::DisplayObject& origin) override {
        // A close that is still waiting would otherwise shut the list that is now being opened.
        _closing.cancel();
        CalloutPopUpManager::open(std::move(content), origin);
    }

    void close() override {
        // A further request during the wait does not start it again, so the list closes 400 ms
        // after the first one.
        if (!_closing.isPending())
            _closing = after(400ms, [this] { CalloutPopUpManager::close(); });
    }

private:
    Timer _closing;
};

/// A row of the open list: the entry in capitals, behind a check mark if it is the chosen one.
class CalloutListItemRenderer : public kit::DefaultItemRenderer {
public:
    /// The width of the row that shows this text.
    static double widthFor(const QString& text) {
        // This sum has to match the padding, gap and capitals that the renderer uses, or rows
        // would be cut or too wide. At a scale of 1, a text 200 wide needs 32 + 40 + 12 + 200 + 24
        // + 1 = 309.
        const double textWidth = display::TextLayout(text.toUpper(), fonts().bmpMyriad32DarkTextFormat).size().width();
        return px(Left) + px(CheckSize) + px(Gap) + textWidth + px(Right) + 1;
    }

    CalloutListItemRenderer()
        : _check(AppAssets::getImage(AppAssets::Icon_CheckClass, uiScale())),
          _separator(addChild(make<display::Quad>(1, std::max(px(2), 1.0), 0xCCCCCC))) {
        setItemHasIcon(false);
        editIcons().normal = _check;
        editLabelFormats().normal = fonts().bmpMyriad32DarkTextFormat;
        setPadding({.top = px(8), .right = px(Right), .bottom = px(8), .left = px(Left)});
        setGap(px(Gap));
        setHeight(px(88));
    }

private:
    static constexpr double Left = 32;
    static constexpr double CheckSize = 40;
    static constexpr double Gap = 12;
    static constexpr double Right = 24;

    void commitData() override {
        // The capitals are applied after the base class has committed the data, and only to the
        // renderer's label. The entry keeps its own spelling, which is the one spoken.
        DefaultItemRenderer::commitData();
        setLabel(label().toUpper());
    }

    void draw() override {
        DefaultItemRenderer::draw();
        // The check mark turns transparent but stays in the row as its icon, so chosen and other
        // labels start at the same place.
        _check->setAlpha(isSelected() ? 1 : 0);
        _separator->setVisible(!isLast());
        _separator->setY(actualHeight() - _separator->height());
        _separator->setWidth(actualWidth());
    }

    Ref<display::Image> _check;
    Ref<display::Quad> _separator;
};

Ref<display::Scale9Image> buttonSkin(AppAssets::Picture picture) {
    auto skin =
        make<display::Scale9Image>(display::Scale9Textures{AppAssets::getTexture(picture), {0, 0, 90, 80}}, uiScale());
    skin->setSize(px(222), px(70));
    return skin;
}

} // namespace

LMPickerList::LMPickerList() {
    button().editSkins() = {.normal = buttonSkin(AppAssets::WhiteButtonUpClass),
                            .down = buttonSkin(AppAssets::WhiteButtonDownClass)};
    button().setUseHandCursor(true);
    list().setItemRendererType<CalloutListItemRenderer>();
    setPopUpManager(make<LMPickerListDelayedCallout>());
    on(CHANGE, this, [this] {
        const auto entry = selectedItem<LMPickerListItem>();
        if (!entry || _isQuiet)
            return;
        speak(entry->label);
        entry->choose();
    });
}

void LMPickerList::setName(const QString& name) {
    setSpeech(name);
    list().setSpeech(name);
}

void LMPickerList::setEntries(const Entries& entries) {
    // A new data provider can select an entry at once, and without the flag that entry's action
    // would run just because the list was filled.
    const QScopedValueRollback quiet(_isQuiet, true);
    setDataProvider(make<kit::ListCollection>(entries));
    double widest = 0;
    for (const auto& entry : entries)
        widest = std::max(widest, CalloutListItemRenderer::widthFor(entry->label));
    list().setMinWidth(widest);
}

void LMPickerList::showEntry(const QString& key) {
    // Showing an entry only reflects a state set elsewhere, so its action must not run again. If
    // no key matches, the selection stays as it was.
    const QScopedValueRollback quiet(_isQuiet, true);
    for (int index = 0; index < list().itemCount(); ++index) {
        if (dataProvider()->itemAt<LMPickerListItem>(index)->key == key)
            return setSelectedIndex(index);
    }
}

void LMPickerList::refreshButton() {
    PickerList::refreshButton();
    // The fit comes after the base class has refreshed the button, so that it measures the label
    // now in place.
    const double room = explicitWidth() - button().padding().horizontal() - px(40);
    button().editLabelFormats().normal = fitted(fonts().bmpMyriad32DarkTextFormat, button().label(), room);
}

} // namespace lm::kelvorn
