#pragma once

#include "platform/core/global.h"
#include "platform/engine/view.h"

namespace lm::engine {
class Mesh;
}

namespace lm::gestures {
class Gesture;
}

namespace lm {

class View3DLayer;

/// A small translucent cube in a corner of a layer's view that shows from which side the scene is seen. A tap on a face
/// is reported; a drag on one moves the layer's camera, even while the layer's own gestures are off. Its layer owns it.
class OrientationTool : public EventDispatcher {
public:
    /// Carries the name of the `Face`.
    static constexpr EventType<QString> FACE_CLICKED{"FACE_CLICKED"};

    /// Where the cubes that are made from now on will sit in their layer's view.
    static inline Global<double> defaultPaddingLeft{[] { return 20.0; }};
    static inline Global<double> defaultPaddingTop{[] { return 20.0; }};

    explicit OrientationTool(View3DLayer& baseLayer);

    const Ref<engine::View>& view() const { return _view; }
    bool visible() const { return _view->visible(); }
    void setVisible(bool visible);
    double paddingLeft() const { return _view->x(); }
    void setPaddingLeft(double padding) { _view->setX(padding); }
    double paddingTop() const { return _view->y(); }
    void setPaddingTop(double padding) { _view->setY(padding); }

    /// Draws the cube as the layer's camera is turned now.
    void render();
    void destroy() { dispose(); }

protected:
    void onDispose() override;

private:
    void build();
    void listenTo(const Ref<engine::Mesh>& face);

    Weak<View3DLayer> _baseLayer;
    Ref<engine::View> _view = make<engine::View>();
    std::vector<Ref<gestures::Gesture>> _gestures;
};

} // namespace lm
