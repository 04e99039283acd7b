/*
 * Lays out the controls with long German texts, saves a picture of each page and checks that
 * everything is drawn and that button labels fit. Each test fills the stage through add, which
 * places controls in rows, and ends with look, which takes the shot and examines the stage's
 * direct children. What changes the size of a control is set before add, because add measures it
 * once and never moves it again.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/lm_toggle_button.h"
#include "controls/buttons/small_buttons.h"
#include "controls/buttons/text_button.h"
#include "controls/buttons/toggle_buttons.h"
#include "controls/focus/focus_policy.h"
#include "controls/lists/basic_item_renderer.h"
#include "controls/lists/lm_list.h"
#include "controls/lists/option_renderers.h"
#include "controls/text/editable_label.h"
#include "controls/text/font_awesome.h"
#include "controls/text/lm_text_area.h"
#include "controls/text/message_box.h"
#include "controls/text/search_input.h"
#include "controls/text/text_box.h"
#include "controls/widgets/fa_spinner.h"
#include "controls/widgets/ui_slider.h"
#include "platform/kit/base/focus_manager.h"
#include "support/accessibility_harness.h"
#include "theme/palette.h"
#include "theme/textures.h"

namespace lm {
namespace {

/// Shows every control with a long German text. Each must draw something, and no button may cut its label.
class Gallery : public test::AccessibilityHarness {
public:
    Gallery() {
        resize(1800, 1000);
        window().setBackgroundColor(palette::Navy);
        useLanguage("de");
    }

    // Puts the object on the stage before measuring it, then sets it to the right of the last one,
    // or at the start of a new row if it would pass the right edge. A first control of 354 by 66
    // sits at 24, 24, so the next starts at x 402, and a new row would start at y 114. An object
    // wider than the stage still gets a row and runs over the edge.
    template <class T>
    Ref<T> add(Ref<T> object) {
        show(object);
        const QSizeF size = kit::measure(object.get());
        if (_next.x() + size.width() > stage().stageWidth())
            _next = {Gap, _bottom + Gap};
        object->setPosition(_next);
        _next.rx() += size.width() + Gap;
        // The tallest control so far decides where the next row begins, so rows of mixed heights
        // do not overlap.
        _bottom = std::max(_bottom, _next.y() + size.height());
        return object;
    }

    // Chosen for buttons when a label is given. The label goes in before the other add measures,
    // so the space reserved fits the text.
    template <std::derived_from<kit::Button> T>
    Ref<T> add(Ref<T> button, const QString& label) {
        button->setLabel(label);
        return add(button);
    }

    // Two frames pass first so that pending layout and drawing are done before the shot and the
    // checks.
    void look(const QString& name) {
        advanceFrames(2);
        saveShot(name);
        for (const auto& child : stage().children()) {
            SCOPED_TRACE(child->className().toStdString());
            // Each child is drawn alone, so one that is blank cannot borrow pixels from a
            // neighbour. An empty transparent picture is nothing but zero bytes; more than 100
            // others must be there to count as drawn.
            const QImage picture = child->toImage();
            EXPECT_GT(picture.sizeInBytes() - std::count(picture.bits(), picture.bits() + picture.sizeInBytes(), 0),
                      100);
            // A shortened label would differ from the text that was set, and an overlong one would
            // be wider than its button; either fails. Buttons without a label have nothing to
            // compare. Only direct children of the stage are seen, so buttons inside other
            // controls are not checked here.
            if (const auto button = as<kit::Button>(child); button && !button->label().isEmpty()) {
                EXPECT_EQ(button->labelRenderer().layout().text(), button->label());
                EXPECT_LE(button->labelRenderer().layout().size().width(), button->width());
            }
        }
    }

private:
    static constexpr double Gap = 24;
    QPointF _next{Gap, Gap};
    double _bottom = 0;
};

TEST_F(Gallery, Buttons) {
    add(make<SmallYellowButton>("NUTZUNGSBEDINGUNGEN AKZEPTIEREN"));
    add(make<SmallRedButton>("ÄNDERUNGEN VERWERFEN"));
    add(make<SmallGreenButton>("VERÖFFENTLICHEN"));
    add(make<SmallYellowButton>("ÜBERSCHREIBEN"))->setIsEnabled(false);
    add(make<SmallColoredButton>("ZURÜCKSETZEN", 0x4374A1, 0xFFFFFF));
    add(make<SmallColoredButton>("ZURÜCKSETZEN"))->setIsEnabled(false);
    const auto mobile = make<SmallRedButton>("ABBRECHEN");
    // Converted before it is added, as the mobile form is taller and add has to reserve the space
    // for it.
    mobile->convertToMobileButton();
    add(mobile);
    add(make<BlueButton>(), "Einstellungen übernehmen");
    add(make<BlueButton>(), "Ausgewählt")->setIsSelected(true);
    for (const char* color : {"yellow", "red", "green"})
        add(make<TinyButton>(color), "Protokoll leeren");
    add(make<TextButton>("Haben Sie Ihr Passwort vergessen?", true, 0xFFFFFF));
    add(make<ButtonOk>());
    add(make<IconButton>("icon-info"));
    add(make<SortButton>());
    add(make<SortButton>())->setIsSelected(true);
    add(make<LMToggleButton>("icon-info"));
    add(make<LMToggleButton>("icon-info"))->setIsSelected(true);

    using T = TransparentButton;
    add(T::create(stage(), "ZURÜCK", T::BACK_UP, T::BACK_DOWN));
    add(T::create(stage(), "NEU", T::NEW_UP, T::NEW_DOWN));
    add(T::create(stage(), "LÖSCHEN", T::DELETE_UP, T::DELETE_DOWN));
    add(T::create(stage(), "LÖSCHEN", T::DELETE_CONFIRM_UP, T::DELETE_CONFIRM_DOWN));
    add(T::create(stage(), "ABBRECHEN", T::CANCEL_UP, T::CANCEL_DOWN));
    const QImage picture = Textures::named("icon-new-up")->toImage(1);
    add(TopTabBarButton::create(stage(), "ANWENDUNGEN", picture, picture));

    const auto check = make<LMCheck>();
    check->addStyleName("login");
    add(check, "Anmeldedaten speichern")->setIsSelected(true);
    add(make<ToggleButton>(), "Animationen")->editLabelFormats().normal->color = palette::White;
    // The switch is shown in both positions because each shows a text of its own, and the slider
    // is built once with each value of its flag.
    for (const bool isOn : {false, true}) {
        const auto toggle = make<LMToggleSwitch>();
        toggle->setOnText("Eingeblendet");
        toggle->setOffText("Ausgeblendet");
        toggle->setIsSelected(isOn);
        add(toggle);
        add(make<UISlider>(isOn))->setValue(0.4);
    }
    add(make<UISlider>())->setIsEnabled(false);
    look("buttons");
}

TEST_F(Gallery, Texts) {
    const QString sentence =
        "Die Verbindung zum Server wurde unterbrochen. Bitte prüfen Sie Ihre Netzwerkeinstellungen.";
    // Sets the text, and the width only when one is given, then returns the control so that the
    // call can stand inside add. Being generic, it works for labels, inputs and boxes that share
    // no common type here.
    const auto with = [](auto control, const QString& text, double width = Unset) {
        control->setText(text);
        if (isSet(width))
            control->setWidth(width);
        return control;
    };
    add(with(make<LMLabel>(Unset, 0xFFFFFF, true), "Elektronenkonfiguration"));
    const auto shortened = with(make<LMLabel>(), sentence);
    // The sentence is far longer than 500 pixels allow. That does not fail in look, which compares
    // the text of buttons only.
    shortened->setMaximalWidth(500);
    add(shortened);
    add(with(make<LMLabel>(32, 0xFFFFFF, false, TextAlign::Left, true),
             "Zur <a href='x'><u>Datenschutzerklärung</u></a>"));
    add(FontAwesome::icon("fa-warning", 60, 0xFFFFFF));

    add(with(make<LMInput>(), "Übergangsmetalle", 500));
    // The text is empty so that the prompt shows in its place.
    add(with(make<LMInput>(Unset, LMInput::DefaultColor, false), "", 560))->setPrompt("Neues Passwort bestätigen");
    for (const char* style : {"login", "rounded-border"}) {
        const auto input = with(make<LMInput>(), "Benutzername", 400);
        input->addStyleName(style);
        add(input);
    }
    add(with(make<SearchInput>(), "", 440))->setPrompt("Projekte durchsuchen");
    add(with(make<SearchInput>(true), "Edelgase", 400));
    const auto area = with(make<LMTextArea>(30, 0x000000, false, true), sentence, 600);
    area->setHeight(170);
    add(area);

    const auto title = with(make<EditableLabel>(32), "Überschrift der Folie");
    title->setMaximalWidth(400);
    // Editing starts once the title is on the stage and placed, so the picture shows it in its
    // edit state.
    add(title)->edit();
    const auto plate = with(make<TextBox>(), sentence);
    plate->validate();
    add(plate);
    // Shown before it gets its limit and text; add then measures the finished message and places
    // it.
    const auto message = show(make<MessageBox>());
    message->setMaxTextWith(500);
    add(with(message, "Es wurden keine Projektdateien gefunden."));
    const auto spinner = add(make<FaSpinner>());
    // Moved only after add has placed it, so the shift is not part of the row layout. Nothing is
    // added after it that could overlap.
    spinner->setPosition(spinner->position() + QPointF(40, 40));
    spinner->show();
    look("texts");
}

TEST_F(Gallery, ListsAndTheirFocus) {
    // The focus policy is installed before the focus manager is enabled, so that it is in force
    // from the first Tab on.
    installFocusPolicy();
    kit::FocusManager::enable(stage());
    // Row does not appear among the parameters and cannot be deduced, which is why the calls below
    // spell out operator() with the type.
    const auto addList = [&]<class Row>(Rgb background) {
        const auto list = make<LMList>();
        list->setBackgroundSkin(make<display::Quad>(10, 10, background));
        list->setItemRendererType<Row>();
        list->setDataProvider(make<kit::ListCollection>());
        for (const char* label : {"Speichern unter", "Projekt umbenennen", "Datenschutzerklärung", "Über"})
            list->dataProvider()->addItem(make<CalloutListItem>(label, textures().iconInfoTexture));
        list->setSelectChildOnKeyDownOrUp(false);
        // The row can only be selected once the items are in the list; index 1 is the second of
        // the four.
        list->setSelectedIndex(1);
        list->setWidth(560);
        add(list);
    };
    addList.operator()<CalloutListItemRenderer>(palette::White);
    addList.operator()<PickerListItemRenderer>(palette::White);
    addList.operator()<BasicItemRenderer>(palette::Ink);
    // Tab gives a control the focus. The first picture is taken two frames later, while the focus
    // display may still be moving, and the second after a further second, when it has settled.
    press(Key::Tab);
    look("lists-intro");
    advance(1s);
    look("lists");
}

} // namespace
} // namespace lm
