#pragma once

#include "platform/display/sprite.h"
#include "platform/engine/camera.h"
#include "platform/engine/ray_picker.h"

namespace lm::display {
class Quad;
}

namespace lm::engine {

class SharedContext;
class Texture;

/// A rectangle on the native stage in which a camera's picture of a scene appears, beneath both 2D stages.
///
/// Its first child is an unseen hit area, so native mouse and touch events over the picture reach the view. Its width
/// and height are its own and no scale; until one is set, it takes the size of the stage that it joins. Disposing it
/// leaves the scene and the camera alone.
class View : public display::Sprite {
public:
    static constexpr EventType<> RESIZED{"viewResized"};

    /// What the last `render()` drew.
    struct Statistics {
        std::size_t draws = 0;
        std::size_t triangles = 0;
    };

    /// It makes a scene and a camera of its own when it is given none.
    explicit View(Ref<Scene> scene = nullptr, Ref<Camera> camera = nullptr);

    const Ref<Scene>& scene() const { return _scene; }
    void setScene(Ref<Scene> scene);
    const Ref<Camera>& camera() const { return _camera; }
    void setCamera(Ref<Camera> camera);

    /// At least 1.
    double width() const override { return _size.width(); }
    double height() const override { return _size.height(); }
    void setWidth(double width) override { setSize(width, height()); }
    void setHeight(double height) override { setSize(width(), height); }
    void setSize(double width, double height) override;
    const Ref<display::Quad>& hitArea() const { return _hitArea; }

    /// Where it draws; without one it shows nothing.
    const Ref<SharedContext>& context() const { return _context; }
    void setContext(Ref<SharedContext> context);
    /// A view that shares the context draws over what is there, and is a layer of the context's mouse manager. One that
    /// does not, as at first, fills its rectangle with its background colour first.
    void setShareContext(bool shares);
    /// A layered view covers all that was drawn before it, however near that is.
    void setLayeredView(bool layered) { _isLayered = layered; }

    Rgb backgroundColor() const { return _backgroundColor; }
    virtual void setBackgroundColor(Rgb color) { _backgroundColor = color; }
    /// A picture that is stretched over the rectangle, behind the scene; null for none.
    const Ref<Texture>& background() const { return _background; }
    void setBackground(Ref<Texture> texture) { _background = std::move(texture); }

    /// Whether the scene's nodes get `MouseEvent3D`s through this view, from mouse and finger; on at first.
    bool pickingEnabled() const { return _pickingEnabled; }
    void setPickingEnabled(bool enabled) { _pickingEnabled = enabled; }
    /// What finds their targets; by bounds at first.
    const RayPicker& mousePicker() const { return _mousePicker; }
    void setMousePicker(RayPicker picker) { _mousePicker = std::move(picker); }
    /// Tests the pointer in every frame, so that a node that moves under a resting pointer is noticed.
    bool forceMouseMove() const { return _forcesMouseMove; }
    void setForceMouseMove(bool forces) { _forcesMouseMove = forces; }

    /// Runs the controllers that have asked for it, the camera's among them.
    void updateScene();
    /// Adds the view's picture to the context's present frame, whether or not the view is visible.
    void render(bool updateScene = true);
    /// The entities that were in sight at the last `render()` and still exist.
    std::vector<Ref<Entity>> gatheredEntities() const;
    const Statistics& statistics() const { return _statistics; }

    /// A scene point as x and y in the view's pixels, with its depth in front of the camera as z.
    Vector3 project(const Vector3& scenePoint) const;
    /// The inverse of `project`. Through a perspective lens, depth 0 is the camera's position.
    Vector3 unproject(double x, double y, double depth) const;
    /// From the camera through a point of the view; distances along it are depths.
    Ray rayThrough(QPointF point) const;

protected:
    void construct() override;
    void onDispose() override;

private:
    void onAddedToStage();
    void setIsMouseLayer(bool isLayer);

    Ref<Scene> _scene;
    Ref<Camera> _camera;
    Ref<SharedContext> _context;
    Ref<Texture> _background;
    Ref<display::Quad> _hitArea;
    RayPicker _mousePicker;
    std::vector<Weak<Entity>> _gathered;
    Statistics _statistics;
    QSizeF _size{1, 1};
    Rgb _backgroundColor = 0x000000;
    bool _wasSized = false;
    bool _sharesContext = false;
    bool _isLayered = false;
    bool _pickingEnabled = true;
    bool _forcesMouseMove = false;
};

} // namespace lm::engine
