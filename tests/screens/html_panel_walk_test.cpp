#include "html_panel/editor_socket_server.h"
#include "html_panel/free_port.h"
#include "html_panel/html_panel.h"
#include "support/shell/random_walk.h"
#include "support/shell/sample_module.h"
#include "support/shell/shell_harness.h"

namespace lm::test {
namespace {

/// The text panel with its editor page over a running module, brought back whenever the walk has taken it away: in
/// the hands of a user who does not know what they are doing.
struct HTMLPanelUnderStress : ShellHarness {
    HTMLPanelUnderStress() {
        EditorSocketServer::firstPort() = freePortRange();
        startWith<SampleModule>(true);
    }
    ~HTMLPanelUnderStress() override {
        if (panel)
            panel->dispose();
    }

    void open() {
        if (panel)
            panel->dispose();
        panel = show(make<HTMLPanel>(_panels++ % 3 != 2));
        advance(1s);
    }

    Ref<HTMLPanel> panel;

private:
    int _panels = 0;
};

TEST_F(HTMLPanelUnderStress, ThePanelSurvivesARandomWalk) {
    open();
    RandomWalk(*this).run([this] {
        if (panel->isDisposed() || !panel->stage())
            open();
        else if (panel->isHidden())
            panel->show(true);
        else if (panel->isCollapsed())
            panel->expand();
        advance(1s);
    });
}

} // namespace
} // namespace lm::test
