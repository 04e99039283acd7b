/*
 * Tests how slide data controllers store into a slide and restore from it when the work finishes
 * later than the call. The first tests use a controller with a chosen delay and step the clock to
 * see when a promise reports. The page tests run the real HTML editor instead, so they wait for it
 * to join before they send or ask for text. The last one follows a large text from the page
 * through a held save into the serialized project and back.
 */
#include "animator/project/lpl_project.h"
#include "html_panel/editor_socket_server.h"
#include "html_panel/free_port.h"
#include "html_panel/html_editor.h"
#include "html_panel/html_panel.h"
#include "platform/runtime/window/application.h"
#include "shell/hooks.h"
#include "slides/controllers/slides_data_html_text_controller.h"
#include "slides/controllers/slides_data_lpl_dirty_controller.h"
#include "slides/controllers/states_controller.h"
#include "slides_fixture.h"
#include "support/harness.h"

namespace lm::test {
namespace {

// The web engine needs this before Qt starts.
[[maybe_unused]] const bool isQtPrepared = (runtime::Application::prepareQt(), true);

/// A module's own piece of a slide: it stores after a delay that the test chooses.
class DelayedController final : public Object, public ISlideDataController {
public:
    explicit DelayedController(Millis delay) : _delay(delay) {}

    void dispose() override { Object::dispose(); }
    SlidesListPanel* slidesListPanel() const override { return nullptr; }
    void setSlidesListPanel(SlidesListPanel*) override {}
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override { _enabled = enabled; }
    bool isDirty() const override { return _dirty; }
    void setIsDirty(bool dirty) override { _dirty = dirty; }
    // The work runs once the delay is over, not within the call. The slide's frame counts the
    // stores of all controllers together, while stores counts this one's. The work refers to this
    // controller directly, so the controller must still exist by then.
    Ref<SlidesDataControllerPromise> store(const Ref<SlideData>& slide) override {
        return completeLater(
            slide, [this, slide] { slide->frame += 1, ++stores; }, _delay);
    }
    void restore(const Ref<SlideData>&) override {}
    void reset() override {}

    int stores = 0;

private:
    Millis _delay;
    bool _enabled = false;
    bool _dirty = false;
};

class Controllers : public Harness {};

TEST_F(Controllers, TheHandlerCompletesOnceEveryControllerHasStored) {
    const auto handler = make<SlidesDataControllersHandler>(nullptr);
    const auto quick = make<DelayedController>(1ms);
    const auto slow = make<DelayedController>(50ms);
    handler->addSlideDataController(quick);
    handler->addSlideDataController(slow);
    handler->addSlideDataController(quick);
    handler->addSlideDataController(nullptr);
    // Four calls leave two entries: the second add of the same controller and the null one are
    // ignored.
    EXPECT_EQ(handler->controllers().size(), 2u);

    const auto slide = make<SlideData>();
    Ref<SlideData> completed;
    handler->store(slide)->onComplete({Owner::none(), [&](const Ref<SlideData>& done) { completed = done; }});
    // After 10 ms the 1 ms controller has stored but the 50 ms one has not, so the handler must
    // stay silent. After 60 ms both are done, and a frame of 2 shows one store from each.
    advance(10ms);
    EXPECT_FALSE(completed);
    advance(50ms);
    EXPECT_EQ(completed, slide);
    EXPECT_EQ(slide->frame, 2);

    const auto empty = make<SlidesDataControllersHandler>(nullptr);
    completed = nullptr;
    empty->store(slide)->onComplete({Owner::none(), [&](const Ref<SlideData>& done) { completed = done; }});
    EXPECT_FALSE(completed) << "never within the call";
    advance(1ms);
    EXPECT_EQ(completed, slide);
}

TEST_F(Controllers, AChainedStoreRunsBeforeThePromiseReportsAndALateSlotIsNotCalled) {
    const auto chained = make<DelayedController>(20ms);
    const auto slide = make<SlideData>();
    const auto promise = completeLater(slide);
    // The chained store takes 20 ms of its own, so the promise is still silent after 5 ms and
    // reports after 25, when the chained controller has stored once.
    promise->chain(chained);
    int calls = 0;
    promise->onComplete({Owner::none(), [&] { ++calls; }});
    advance(5ms);
    EXPECT_EQ(calls, 0);
    advance(20ms);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(chained->stores, 1);
    // The promise has already reported, so a slot added now is dropped instead of being called at
    // once.
    promise->onComplete({Owner::none(), [&] { ++calls; }});
    advance(5ms);
    EXPECT_EQ(calls, 1);
}

TEST_F(Controllers, OldNotesJoinTheSlidesNote) {
    const auto slide = make<SlideData>();
    for (const char* text : {"first", "second"}) {
        const auto note = make<Annotation>();
        note->text = text;
        slide->addNote(note);
    }
    // The first text is taken as it stands, a line break follows, and the second is wrapped in a
    // paragraph. The old list is then unset, not just emptied.
    SlidesDataHtmlTextController::mergeNotes(*slide);
    ASSERT_TRUE(slide->annotation);
    EXPECT_EQ(slide->annotation->text, "first<br><p>second</p>");
    EXPECT_FALSE(slide->notes.has_value());
}

class LessonStates : public SlidesFixture {};

TEST_F(LessonStates, ANewRestoreCancelsOneThatWaitsForItsModel) {
    // The sample module is no lesson module: a slide that names a model restores at once, 10 ms later.
    const auto lesson = make<SlidesDataLPLDirtyController>();
    int applied = 0;
    NotificationCenter::addEventListener(NotificationCenter::LPLEVT___DESERIALIZE_STATE_START, Owner::none(),
                                         [&] { ++applied; });
    const auto first = make<SlideData>();
    first->lplModelId = "praxel.a";
    const auto second = make<SlideData>();
    second->lplModelId = "praxel.b";
    lesson->restore(first);
    // Comes before the first restore's 10 ms are over and replaces it, so one start event is
    // heard, not two.
    lesson->restore(second);
    advance(20ms);
    EXPECT_EQ(applied, 1) << "only the later slide's states";
    lesson->restore(first);
    lesson->dispose();
    advance(20ms);
    EXPECT_EQ(applied, 1) << "disposal cancels too";
}

class PageText : public SlidesFixture {};

TEST_F(PageText, ASlideTakesTheTextThatThePageSendsLaterThoughNoCallerHoldsTheStore) {
    // The editor's socket server starts looking from this port, so it has to be set before the
    // panel is made.
    EditorSocketServer::firstPort() = freePortRange();
    window().setVisible(true);
    const auto htmlPanel = make<HTMLPanel>();
    bool hasJoined = false;
    stage().addChild(htmlPanel);
    htmlPanel->editor()->on(HTMLEditor::JOINED, Owner::none(), [&] { hasJoined = true; });
    ASSERT_TRUE(waitUntil([&] { return hasJoined; }));
    htmlPanel->setContent("<p>Água, 8 protons</p>");

    const auto text = make<SlidesDataHtmlTextController>();
    text->setHtmlPanel(htmlPanel);
    const auto slide = make<SlideData>();
    bool isStored = false;
    // As the panel's flows do: the returned promise is dropped at once, and only its slot waits.
    text->store(slide)->onComplete({Owner::none(), [&] { isStored = true; }});
    ASSERT_TRUE(waitUntil([&] { return isStored; }));
    ASSERT_TRUE(slide->annotation);
    EXPECT_EQ(slide->annotation->text, "<p>Água, 8 protons</p>");
    htmlPanel->removeFromParent(true);
}

TEST_F(PageText, ASaveRightAfterALargeTextWentInTakesTheTextThatThePageHolds) {
    EditorSocketServer::firstPort() = freePortRange();
    window().setVisible(true);
    // The panel gets its text editor through this hook, so the real one must be in place before
    // openHTMLTextPanel(). The hook outlives the test's objects and is cleared at the end.
    shellHooks().createHtmlPanel = [] { return Ref<IHTMLPanel>(make<HTMLPanel>()); };
    addSlide();
    panel->openHTMLTextPanel();
    const auto htmlPanel = as<HTMLPanel>(sample->htmlPanel());
    ASSERT_TRUE(htmlPanel);
    bool hasJoined = false;
    htmlPanel->editor()->on(HTMLEditor::JOINED, Owner::none(), [&] { hasJoined = true; });
    // Frames have to go on during the wait, so the condition itself advances them on each try.
    ASSERT_TRUE(waitUntil([&] {
        advanceFrames();
        return hasJoined;
    }));
    const auto slide = panel->selectedItem();
    ASSERT_TRUE(slide && slide->annotation);

    // A pasted document of six megabytes, and a save at once: the page has not yet told of the change.
    htmlPanel->editor()->runPageScript("var parts = []; for (var i = 0; i < 60000; ++i) parts.push("
                                       "'<p>Paragraph <b>' + i + '</b> of a pasted document, ' + 'é水'.repeat(30) + "
                                       "'.</p>'); var area = document.getElementById('document');"
                                       "area.innerHTML = parts.join(''); area.dispatchEvent(new Event('input'));"
                                       "KTBridge.post('pasted');");
    bool isPasted = false;
    htmlPanel->editor()->addCallback("pasted", Owner::none(), [&](const auto&) { isPasted = true; });
    ASSERT_TRUE(waitUntil([&] { return isPasted; }));
    // A listener can hold this event while it waits for the page. The slide's text may be read
    // only after the release, since before that it can still be the old one.
    const auto save = NotificationCenter::dispatchEvent({}, NotificationCenter::PROJECT_WILL_BE_SAVED);
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->isHeld()) << "the save waits for the page";
    bool isReleased = false;
    save->whenReleased([&] { isReleased = true; });
    ASSERT_TRUE(waitUntil([&] { return isReleased; }));
    const QString text = slide->annotation->text;
    // One paragraph has 198 bytes in UTF-8 besides its number, so 60000 of them come to about 12
    // million, or 6.8 million characters. The check of the last paragraph, number 59999, shows
    // that the end was not cut off.
    EXPECT_GT(text.toUtf8().size(), 6 * 1000 * 1000);
    EXPECT_TRUE(text.endsWith("Paragraph <b>59999</b> of a pasted document, " + QString("é水").repeated(30) + ".</p>"));

    // Stored with the lesson and read again, the slide has it whole.
    auto project = make<animator::LPLProject>();
    project->slides = *slides;
    const auto state = animator::LPLProjectSerializer().serialize(project);
    const auto again = animator::LPLProjectSerializer().deserialize(*state);
    ASSERT_TRUE(again->slides && !again->slides->empty());
    ASSERT_TRUE((*again->slides)[0]->annotation);
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of millions of
    // characters.
    EXPECT_TRUE((*again->slides)[0]->annotation->text == text);
    shellHooks().createHtmlPanel = nullptr;
}

} // namespace
} // namespace lm::test

// The web engine deletes one of its own objects through a base class that has no virtual destructor.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer calls this function by its exact C name at startup and takes the text as
    // its default options. This turns off just the check that new and delete agree on the type's
    // size; its other checks stay on.
    return "new_delete_type_mismatch=0";
}
