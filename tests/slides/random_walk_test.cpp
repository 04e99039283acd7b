#include "slides/show/slide_show_controller.h"
#include "slides_fixture.h"
#include "support/shell/random_walk.h"

namespace lm::test {
namespace {

/// The slides panel of a running module with slides of several cameras, and by turns a show of them, in the hands of a
/// user who does not know what they are doing.
struct SlidesUnderStress : SlidesFixture {
    void SetUp() override {
        SlidesFixture::SetUp();
        addSlide();
        turnCamera();
        addSlideAnswering("No");
        turnCamera(-120);
        addSlideAnswering("Yes");
    }
    void TearDown() override {
        show = nullptr;
        SlidesFixture::TearDown();
    }

    /// A show over whatever slides the walk has left, unless one runs.
    void startShow() {
        if (show && !ended)
            return;
        ended = false;
        show = make<SlideShowController>(stage(), slides, Callback<>{Owner::none(), [this] { ended = true; }});
        advance(500ms);
    }

    Ref<SlideShowController> show;
    bool ended = true;
    int rests = 0;
};

TEST_F(SlidesUnderStress, ThePanelAndTheShowSurviveARandomWalk) {
    RandomWalk(*this).run([this] {
        if (slides->empty())
            addSlide();
        if (++rests % 3 == 0)
            startShow();
    });
}

} // namespace
} // namespace lm::test
