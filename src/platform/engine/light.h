#pragma once

#include "platform/engine/entity.h"

namespace lm::engine {

class ShadowMapper;

/// A light shines on the materials whose light picker lists it, whether or not it is part of a scene.
class Light : public Entity {
public:
    Rgb color() const { return _color; }
    void setColor(Rgb color) { _color = color; }
    Rgb ambientColor() const { return _ambientColor; }
    void setAmbientColor(Rgb color) { _ambientColor = color; }

    /// The strength of the light that reaches every side alike.
    double ambient() const { return _ambient; }
    void setAmbient(double strength) { _ambient = strength; }
    double diffuse() const { return _diffuse; }
    void setDiffuse(double strength) { _diffuse = strength; }
    /// The strength of its highlights.
    double specular() const { return _specular; }
    void setSpecular(double strength) { _specular = strength; }

    /// Kept for scene files; the renderer draws no shadows.
    bool castsShadows() const { return _castsShadows; }
    void setCastsShadows(bool enabled) { _castsShadows = enabled; }
    const Ref<ShadowMapper>& shadowMapper() const { return _shadowMapper; }
    void setShadowMapper(Ref<ShadowMapper> mapper) { _shadowMapper = std::move(mapper); }

protected:
    void onDispose() override {
        _shadowMapper.reset();
        Entity::onDispose();
    }

private:
    bool _castsShadows = false;
    Ref<ShadowMapper> _shadowMapper;
    Rgb _color = 0xFFFFFF;
    Rgb _ambientColor = 0xFFFFFF;
    double _ambient = 0;
    double _diffuse = 1;
    double _specular = 1;
};

/// Parallel light, like the sun's. It travels along the node's +z.
class DirectionalLight : public Light {
public:
    explicit DirectionalLight(const Vector3& direction = {0, -1, 1}) { setDirection(direction); }

    QString kind() const override { return "DirectionalLight"; }

    Vector3 direction() const { return glm::normalize(forwardOf(transform())); }
    void setDirection(const Vector3& direction) { lookAt(position() + direction); }
};

/// Light from the node's position: at full strength up to `radius`, and gone at `fallOff`.
class PointLight : public Light {
public:
    QString kind() const override { return "PointLight"; }

    double radius() const { return _radius; }
    void setRadius(double distance) { _radius = distance; }
    double fallOff() const { return _fallOff; }
    void setFallOff(double distance) { _fallOff = distance; }

private:
    double _radius = 90000;
    double _fallOff = 100000;
};

/// The lights that a group of materials is lit by.
class LightPicker : public Asset {
public:
    explicit LightPicker(std::vector<Ref<Light>> lights = {}) : _lights(std::move(lights)) {}

    QString kind() const override { return "LightPicker"; }

    const std::vector<Ref<Light>>& lights() const { return _lights; }
    void setLights(std::vector<Ref<Light>> lights) { _lights = std::move(lights); }

protected:
    void onDispose() override {
        _lights.clear();
        Asset::onDispose();
    }

private:
    std::vector<Ref<Light>> _lights;
};

} // namespace lm::engine
