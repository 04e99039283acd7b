#include "foundation/designpatterns/notification_center.h"
#include "lessons/chooser/lpl_model_chooser.h"
#include "lessons/controller/app_controller.h"
#include "lessons/module/praxel_module.h"
#include "model/events/lpl_event.h"
#include "praxel_program.h"
#include "support/shell/random_walk.h"
#include "support/shell/shell_harness.h"

namespace lm::lessons {
namespace {

constexpr Notification ON_LPL_CHOOSER_SELECT{"ON_LPL_CHOOSER_SELECT"};
constexpr int Legs = 4;

/// The sample lesson module in the shell with its menu bar, its resources stored as the service would have left them,
/// in the hands of a user who does not know what they are doing.
struct LessonsUnderStress : test::ShellHarness, testing::WithParamInterface<int> {
    LessonsUnderStress() {
        storeSampleResources(*this);
        auto info = describe(moduleClass<PraxelModule>());
        info->id = "praxel";
        start(info, true);
    }

    /// The running lesson module; null once the walk has left it.
    PraxelModule* lessons() const { return dynamic_cast<PraxelModule*>(ApplicationModule::instance()); }

    /// Another of the sample models, as the chooser hands it over.
    void chooseNext() {
        static const QString Models[] = {"praxel.female.atom", "praxel.molecule", "praxel.crystal"};
        auto* module = lessons();
        if (!module || !module->appController())
            return;
        const auto asset = module->appController()->modelManager().getAsset(Models[_choices++ % std::size(Models)]);
        if (asset)
            NotificationCenter::dispatchEvent({}, ON_LPL_CHOOSER_SELECT, Ref<Object>(asset));
        advance(2s);
    }

    std::size_t _choices = 0;
    std::size_t _rests = 0;
};

TEST_P(LessonsUnderStress, TheChooserSurvivesARandomWalk) {
    ASSERT_TRUE(lessons());
    ASSERT_TRUE(LPLModelChooser::current()) << "with nothing to open, the module offers its models";
    test::RandomWalk(*this, GetParam(), Legs).run([this] {
        // Back to the chooser wherever the walk has left the module; a model now and then, so that it opens over one.
        if (!lessons() || LPLModelChooser::current())
            return;
        if (_choices % 2 == 0)
            chooseNext();
        LPLModelChooser::show();
        advance(1s);
    });
}

TEST_P(LessonsUnderStress, AShownModelWithItsBarsAndSubtitlesSurvivesARandomWalk) {
    LPLModelChooser::close();
    chooseNext();
    ASSERT_TRUE(lessons() && lessons()->currentLPL());
    test::RandomWalk(*this, GetParam(), Legs).run([this] {
        // Another model whenever the walk has closed the one shown or left it in the chooser.
        if (!lessons())
            return;
        LPLModelChooser::close();
        advance(500ms);
        if (!lessons()->currentLPL() || ++_rests % 4 == 0)
            chooseNext();
    });
}

// Under the sanitizers on a busy machine the whole walk takes minutes, so it goes in legs of a test each.
INSTANTIATE_TEST_SUITE_P(Legs, LessonsUnderStress, testing::Range(0, Legs));

} // namespace
} // namespace lm::lessons
