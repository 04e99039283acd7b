#pragma once

#include <QtGui/qopengl.h>

namespace lm::runtime {

/// Qt keeps the glyphs of each font in a texture that starts one row high and grows as new letters come. Growing copies
/// the old texture through a framebuffer, and the first copy in a context has the software renderer compile the
/// programs for it: some 40 ms on the main thread, in the middle of whatever frame first shows a longer text in a new
/// size, such as a dialog's first frame. This grows a throwaway font's texture once, so that the compiling is done
/// while nothing waits for it. The context must be current; `framebuffer` is bound again afterwards.
void growGlyphCacheOnce(GLuint framebuffer);

} // namespace lm::runtime
