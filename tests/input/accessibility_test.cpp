/*
 * Checks what the screen reader says, when it says it, and how its banners and scrolling behave.
 * Most tests switch the reader on, announce a control through FocusManagerHelper and compare what
 * takeSpoken() hands over, which is only what was said since the last call. The second argument of
 * announceFocus tells a click from the keyboard: a click is spoken at once, while a keyboard focus
 * waits, so the clock must advance before it is heard. A newer announcement replaces one that is
 * still waiting.
 */
#include "foundation/designpatterns/notification_center.h"
#include "input/accessibility/accessibility.h"
#include "input/accessibility/accessibility_hint.h"
#include "input/accessibility/focus_manager_helper.h"
#include "model/config/config.h"
#include "model/records/tool_tip_properties.h"
#include "platform/display/quad.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/buttons/tab_bar.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/lists/list.h"
#include "platform/kit/lists/picker_list.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "platform/kit/text/text_input.h"
#include "platform/runtime/desktop.h"
#include "services/lang/term.h"
#include "support/accessibility_harness.h"

namespace lm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ScreenReader : public test::AccessibilityHarness {
public:
    Ref<kit::Button> button(const QString& label) {
        auto made = show(make<kit::Button>());
        made->setLabel(label);
        return made;
    }
};

TEST_F(ScreenReader, F10SwitchesItWithABannerAndTheChoiceIsStored) {
    // The shipped configuration has speech on clicks switched on, and the other tests that
    // announce clicks rely on it.
    EXPECT_TRUE(Config::getById("screenReader")["speechOnButtonClick"].toBool());
    useLanguage("de");
    // On white, a dark pixel near the left edge can only belong to the banner's band.
    window().setBackgroundColor(0xFFFFFF);
    press(Key::F10);
    // An assertion that stops the test, since the next lines use the banner.
    ASSERT_TRUE(AccessibilityHint::current());
    EXPECT_FALSE(AccessibilityHint::current()->isOff());
    EXPECT_THAT(colorAt({20, 360}), test::IsColor(0x1A1A1A));
    EXPECT_THAT(colorAt({20, 490}), test::IsColor(0x1A1A1A)) << "the band reaches below the title";
    saveShot("screen-reader-on");
    EXPECT_THAT(takeSpoken(), ElementsAre("Vorlesefunktion eingeschaltet"));
    press(Key::F10);
    // The second press replaces the banner that is still showing, with no wait in between.
    EXPECT_TRUE(AccessibilityHint::current()->isOff());
    saveShot("screen-reader-off");
    EXPECT_THAT(takeSpoken(), ElementsAre("Vorlesefunktion ausgeschaltet"));
    // By then the banner has faded and taken itself off the stage.
    advance(2300ms);
    EXPECT_EQ(stage().numChildren(), 0);

    press(Key::F10);
    restartProgram();
    EXPECT_TRUE(Accessibility::SPEECH_ENABLED());
    // The stored choice is restored silently; only a switch by the user brings a banner.
    EXPECT_FALSE(AccessibilityHint::current());
}

TEST_F(ScreenReader, AClickIsSpokenAtOnceUnlessThatIsSwitchedOff) {
    switchReaderOn();
    FocusManagerHelper::announceFocus(*button("A"), false);
    FocusManagerHelper::announceFocus(*button("B"), true);
    // "A" was still waiting when "B" was clicked, so it is never heard.
    EXPECT_THAT(takeSpoken(), ElementsAre("B, button"));
    advance(1s);

    // With speech on clicks off, "D" is not only silent: it must also leave the waiting "C" alone,
    // which is then spoken after its delay.
    Accessibility::setSpeakOnButtonClickFocus(false);
    FocusManagerHelper::announceFocus(*button("C"), false);
    FocusManagerHelper::announceFocus(*button("D"), true);
    advance(1s);
    EXPECT_THAT(takeSpoken(), ElementsAre("C, button"));
}

TEST_F(ScreenReader, AListThatTheKeyboardBringsTheFocusToTellsHowToMoveThroughItAfterItsName) {
    switchReaderOn();
    const auto list = show(make<kit::List>());
    list->setSpeech("Elements");
    const QString hint = term("SPEECH::USE_ARROW_KEYS_FOR_NAVIGATION");
    // The hint is an utterance of its own after the name and role, not part of them.
    FocusManagerHelper::announceFocus(*list, false);
    advance(1s);
    EXPECT_THAT(takeSpoken(), ElementsAre("Elements, list", hint));
    // Said again where the focus stands, as after an element is picked, the list has told it already.
    FocusManagerHelper::announceFocus(*list, false);
    advance(1s);
    EXPECT_THAT(takeSpoken(), ElementsAre("Elements, list"));
    // A click brings no keyboard.
    FocusManagerHelper::announceFocus(*button("A"), true);
    // The button comes in between, so the list gains the focus anew. The hint stays away only
    // because a click brought it.
    FocusManagerHelper::announceFocus(*list, true);
    EXPECT_THAT(takeSpoken(), ElementsAre("A, button", "Elements, list"));
}

TEST_F(ScreenReader, PrefersSpeechToTooltipToLabel) {
    switchReaderOn();
    const auto target = button("label");
    target->setTooltipProperties(make<ToolTipProperties>());
    // Only the part inside "@speak" is spoken; "shown" is for the eye.
    target->tooltipProperties()->setTooltip("shown @speak(en:tooltip)");
    FocusManagerHelper::announceFocus(*target, true);
    target->setSpeech("speech");
    FocusManagerHelper::announceFocus(*target, true);
    // Silences the control altogether. The three announcements give two utterances, then one, then
    // none.
    target->setIsSpeechEnabled(false);
    FocusManagerHelper::announceFocus(*target, true);
    // A name with a spoken form gets the role as a spoken form of its own.
    EXPECT_THAT(takeSpoken(), ElementsAre("tooltip", "button", "speech, button"));
}

TEST_F(ScreenReader, SaysWhatKindOfControlHasTheFocusInTheUsersLanguage) {
    switchReaderOn();
    const auto check = show(make<kit::Check>());
    check->setLabel("Never ask again");
    const auto checked = show(make<kit::Check>());
    checked->setLabel("Units");
    checked->setIsSelected(true);
    const auto field = show(make<kit::TextInput>());
    field->setSpeech("Name");
    const auto tabs = show(make<kit::TabBar>());
    const auto entries = make<kit::ListCollection>();
    entries->addItem(make<kit::TabItem>());
    // A tab takes its spoken name from its item in the collection, not from the bar.
    entries->itemAt<kit::TabItem>(0)->speech = "Elements";
    tabs->setDataProvider(entries);
    // The bar builds its tabs from the collection in a later frame, and the loop below needs the
    // first one to exist.
    advanceFrames();
    // With neither speech nor label, the role is spoken alone, without a leading comma.
    const auto nameless = show(make<kit::List>());
    // A drop-down by its own name and the choice it shows; a kind that a library above adds.
    const auto chooser = show(make<kit::PickerList>());
    chooser->setSpeech("Layout");
    // The only entry becomes the current choice by itself, so it belongs in the spoken text.
    chooser->setDataProvider(make<kit::ListCollection>(std::vector{make<kit::ListEntry>("Standard")}));
    const auto link = show(make<kit::Button>());
    link->setSpeech("IUPAC");
    link->setName("a link");
    // The control is a button, yet the added role wins over the built-in one, so it is announced
    // as a link.
    Accessibility::addRole([](const display::DisplayObject& object) { return object.name() == "a link"; },
                           termKey("ROLE_LINK"));
    advanceFrames();

    const std::pair<const char*, QStringList> languages[] = {
        {"en",
         {"Never ask again, check box, not checked", "Units, check box, checked", "Name, text field", "Elements, tab",
          "list", "Layout, Standard, drop-down list", "IUPAC, link"}},
        {"de",
         {"Never ask again, Kontrollkästchen, nicht aktiviert", "Units, Kontrollkästchen, aktiviert",
          "Name, Eingabefeld", "Elements, Registerkarte", "Liste", "Layout, Standard, Aufklappliste", "IUPAC, Link"}},
        {"es",
         {"Never ask again, casilla de verificación, sin marcar", "Units, casilla de verificación, marcada",
          "Name, campo de texto", "Elements, pestaña", "lista", "Layout, Standard, lista desplegable",
          "IUPAC, enlace"}},
        {"pt-br",
         {"Never ask again, caixa de seleção, desmarcada", "Units, caixa de seleção, marcada", "Name, campo de texto",
          "Elements, aba", "lista", "Layout, Standard, lista suspensa", "IUPAC, link"}}};
    // The names are the same in all four languages; only the roles and states are translated. They
    // are looked up when spoken, so the same controls serve each round.
    for (const auto& [language, expected] : languages) {
        useLanguage(language);
        // The order must match the expected lists. Announcing as clicks avoids both the delay and
        // the list's hint. The drop-down's focus lands on its inner button, which must still speak
        // under the drop-down's name.
        for (kit::Control* control :
             {(kit::Control*)check.get(), (kit::Control*)checked.get(), (kit::Control*)field.get(),
              (kit::Control*)tabs->tabs().front().get(), (kit::Control*)nameless.get(),
              (kit::Control*)&chooser->button(), (kit::Control*)link.get()})
            FocusManagerHelper::announceFocus(*control, true);
        EXPECT_EQ(takeSpoken(), expected) << language;
    }
}

TEST_F(ScreenReader, WhileTheSystemsDialogStandsNothingBeneathIsSaidAndOnceItClosesTheFocusIs) {
    switchReaderOn();
    kit::FocusManager::enable(stage());
    const auto zoom = button("Zoom out");
    // The focus must really be set, not just announced, because this is what is spoken again once
    // the dialog has closed.
    kit::FocusManager::active()->setFocus(zoom.get(), kit::FocusCause::Keyboard);
    FocusManagerHelper::announceFocus(*zoom, false);
    // Keeps the dialog open until answerDialog(), so that time can pass while it stands.
    test::fakeDesktop().holdsDialogs = true;
    runtime::desktop().chooseFile({runtime::FileDialog::Kind::Save, "Save locally", "lesson.lumetras"}, {}, {});
    // Announced but never given the focus, so it is not what returns after the dialog.
    FocusManagerHelper::announceFocus(*button("Element list"), false);
    advance(2s);
    EXPECT_THAT(takeSpoken(), ElementsAre("Save locally, dialog")) << "neither the focus before it nor one beneath it";

    test::fakeDesktop().answerDialog();
    advance(1s);
    EXPECT_THAT(takeSpoken(), ElementsAre("Zoom out, button"));
}

TEST_F(ScreenReader, BannersReplaceEachOtherAndGiveTheFocusBack) {
    NotificationCenter::addEventListener(NotificationCenter::ON_OPENING_ACCESSIBILITY_HINT, Owner::none(), note("+"));
    NotificationCenter::addEventListener(NotificationCenter::ON_CLOSED_ACCESSIBILITY_HINT, Owner::none(), note("-"));
    const auto open = [] { return AccessibilityHint::on("Title", "accessibility-hint/mouse"); };
    const auto field = button("field");
    nativeStage().setFocus(field.get());

    const auto replaced = open();
    const auto fading = open();
    // A banner still in full view is disposed as soon as the next one opens.
    EXPECT_TRUE(replaced->isDisposed());
    // The focus is taken away while a banner stands.
    EXPECT_EQ(nativeStage().focus(), nullptr);
    advance(2050ms);
    const auto last = open();
    // This one was already fading, so the new banner leaves it to finish by itself.
    EXPECT_FALSE(fading->isDisposed());
    advance(300ms);
    EXPECT_TRUE(fading->isDisposed());
    EXPECT_EQ(AccessibilityHint::current(), last.get());

    advance(2s);
    // The field gets the focus back only after the last banner, though three of them came one
    // after another.
    EXPECT_EQ(nativeStage().focus(), field.get());
    // The new banner reports its opening before the replaced one reports its end, hence "++-". The
    // third adds "+", then the fading one and the last add "-" each. Openings and ends balance.
    EXPECT_EQ(heard.join(""), "++-+--");
}

TEST_F(ScreenReader, AFocusedChildIsScrolledToTheMiddle) {
    const auto container = show(make<kit::ScrollContainer>());
    container->setSize(300, 400);
    // Fixes the content height at 2000. The child at 1900 ends exactly there, so it never makes
    // the content longer.
    container->content().addChild(make<display::Quad>(100, 2000));
    const auto child = container->content().addChild(make<display::Quad>(100, 100));
    // The layout must be done first, or there is no scroll range to limit the position.
    container->validate();

    // The middle of the child goes to the middle of the 400 high container: 1000 + 50 - 200 = 850.
    // For 50 that gives -100, limited to 0, and for 1900 it gives 1750, limited to 2000 - 400 =
    // 1600.
    for (const auto& [y, position] : {std::pair{1000, 850}, {50, 0}, {1900, 1600}}) {
        child->setY(y);
        FocusManagerHelper::adjustScrollContainerScroll(FocusManagerHelper::getScrollContainerParent(child.get()),
                                                        child.get());
        EXPECT_EQ(container->verticalScrollPosition(), position);
    }
}

} // namespace
} // namespace lm
