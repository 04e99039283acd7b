#pragma once

#include "platform/engine/entity.h"
#include "platform/engine/render/draw_list.h"

namespace lm::engine {

class LineSet;

/// A flat picture that turns its face to whichever camera draws it: texts and point markers.
///
/// It lies in its facing plane: x along the camera's right, y along its up, through `facingCentre()`. Each drawing
/// remembers the camera's axes, and picking, bounds and edge points follow the camera that drew it last (the plain
/// axes before the first drawing).
class Billboard : public Entity {
public:
    /// What it draws, in its facing plane, in its own units (`facingScale` turns them into scene units).
    struct Picture {
        /// Positions, uvs and indices; the transform is filled in by `face`.
        std::optional<TriangleDraw> quads;
        /// Lines in the layout of `LineDraw`; may be null.
        Floats outline;
    };
    /// The part of its plane that it covers, in its own units.
    struct Extent {
        Vector2 min{0};
        Vector2 max{0};

        bool isEmpty() const { return !(min.x < max.x && min.y < max.y); }
        bool contains(const Vector2& point) const {
            return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
        }
    };

    /// Remembers the camera's axes and gives the picture for it; none when there is nothing to draw.
    std::optional<std::pair<TriangleDraw, LineDraw>> face(const Matrix4& cameraSceneTransform) const;
    /// From its facing plane to scene space, for the camera given, or the last one that drew it.
    Matrix4 facingTransform(const Matrix4* cameraSceneTransform = nullptr) const;
    /// Turns it as a camera with this scene transform would, without drawing.
    void faceCamera(const Matrix4& cameraSceneTransform) const;

    Box bounds() const override;
    std::optional<double> entryDistance(const Ray& localRay) const override;

    virtual Extent extent() const = 0;

protected:
    virtual Picture picture() const = 0;
    /// Where the plane's origin lies in the scene; its scene position unless it says otherwise.
    virtual Vector3 facingCentre() const { return scenePosition(); }
    /// Scene units to one of its own, along x and y.
    virtual Vector2 facingScale() const;

private:
    mutable Vector3 _right = X_AXIS;
    mutable Vector3 _up = Y_AXIS;
    mutable Vector3 _forward = Z_AXIS;
};

/// The lines of a rectangle in the layout of `LineDraw`, for outlines.
Floats rectangleCorners(const Billboard::Extent& extent, Rgb color, double thickness);

} // namespace lm::engine
