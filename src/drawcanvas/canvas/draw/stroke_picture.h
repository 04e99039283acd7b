#pragma once

#include "platform/display/display_object.h"

#include <array>
#include <vector>

namespace lm::display {
class RenderTexture;
class TriangleMesh;
} // namespace lm::display

namespace lm::drawcanvas {

/// Keeps a texture showing a growing triangle mesh by drawing only what changed since the last update, not the
/// whole mesh again in every frame.
///
/// The mesh is drawn with hard edges in one colour, so its picture is the union of its triangles: drawing a
/// triangle again changes nothing. A mesh that grows keeps most of its triangles from one update to the next; those
/// it adds are drawn. Those it drops are taken out when the picture must show the mesh alone: the pixels around them
/// are cleared and every triangle of the mesh that reaches there is drawn again, so that the picture comes out as the
/// whole mesh drawn at once. An eraser's passes keep what they took, so there nothing is taken out.
class StrokePicture {
public:
    StrokePicture();
    ~StrokePicture();
    StrokePicture(const StrokePicture&) = delete;
    StrokePicture& operator=(const StrokePicture&) = delete;

    /// Forgets what was drawn: the next update draws the whole mesh. For a texture that was cleared or drawn over.
    void reset() { _drawn.clear(); }
    /// Brings the texture from the mesh of the last update to `mesh`, drawn with `mode`. With `keepsDropped`, the
    /// triangles that the mesh no longer has stay in the picture.
    void update(display::RenderTexture& texture, const display::TriangleMesh& mesh, display::BlendMode mode,
                bool keepsDropped = false);

    /// How many triangles the last update drew, for tests and measurements.
    std::size_t lastDrawnCount() const { return _lastDrawnCount; }

private:
    /// The corners (x, y three times) and the colour (red, green, blue, alpha) of one triangle as it is drawn.
    using Triangle = std::array<double, 10>;

    Ref<display::TriangleMesh> _piece;
    std::vector<Triangle> _drawn;
    std::size_t _lastDrawnCount = 0;
};

} // namespace lm::drawcanvas
