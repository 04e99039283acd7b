#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/loaded_code.h"
#include "shell/modules/application_module.h"
#include "shell/modules/module_class.h"
#include "support/shell/shell_harness.h"

namespace lm::kelvorn {
namespace {

/// A program of the platform edition's kind: everything but the table, which comes as a library.
class LoadedTable : public test::ShellHarness {
public:
    /// The share of the window's pixels that are strongly coloured, as the cubes of the categories are.
    double vividness() {
        const QImage shot = capture();
        int vivid = 0, all = 0;
        for (int y = 0; y < shot.height(); y += 4) {
            for (int x = 0; x < shot.width(); x += 4, ++all) {
                const QColor color = shot.pixelColor(x, y);
                const int channels[] = {color.red(), color.green(), color.blue()};
                vivid += *std::ranges::max_element(channels) - *std::ranges::min_element(channels) > 60;
            }
        }
        return double(vivid) / all;
    }
};

TEST_F(LoadedTable, RunsInAProgramThatDoesNotContainItAndRestarts) {
    runtime::device().language = "en";
    ModuleClasses classes;
    runtime::loadEntryPoint<void(ModuleClasses&)>(runtime::readFile(TABLE_MODULE_FILE),
                                                  "lumetrasRegisterClasses")(classes);
    ASSERT_TRUE(classes.contains("revedizavarez.RevedizaVarezModule"));
    const ModuleClass& table = classes.at("revedizavarez.RevedizaVarezModule");
    EXPECT_EQ(versionOf(table), "1.2.01");

    start(describe(table));
    advance(3s);
    const double whole = vividness();
    EXPECT_GT(whole, 0.1);

    module().restart();
    advance(3s);
    EXPECT_NEAR(vividness(), whole, 0.01);
}

} // namespace
} // namespace lm::kelvorn
