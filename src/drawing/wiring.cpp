/*
 * Fills the shell's hooks with the drawing code's callbacks. A second call would replace the panel
 * factory but append the alias registrar again.
 */
#include "drawing/wiring.h"

#include "drawing/canvas_panel.h"
#include "shell/hooks.h"

namespace lm::drawing {

void connectDrawing() {
    shellHooks().createCanvasPanel = [](int toolbarLayout) {
        // Clamped first, because -1 cast straight to unsigned would become 4294967295.
        return Ref<ICanvasPanel>(make<CanvasPanel>(static_cast<unsigned>(std::max(0, toolbarLayout))));
    };
    shellHooks().registerLessonAliases.emplace_back(&registerDrawingAliases);
}

} // namespace lm::drawing
