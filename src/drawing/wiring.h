#pragma once

namespace lm::drawing {

/// Gives the shell its drawing overlay, which the menu bar's Draw button opens, and adds the drawing layer's class
/// aliases to those registered at start-up.
void connectDrawing();

} // namespace lm::drawing
