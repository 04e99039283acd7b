/*
 * Tracks which materials an element's mesh carries, so that fading, temporary looks, clones and a
 * representative colour can be applied and undone. Setting a base collects one proxy per distinct
 * material; a mesh with several sub-meshes pairs each with its proxy, while any other uses the
 * single proxy. A look put on by setMaterial goes to the mesh alone, and the proxies keep what
 * restoreMaterials writes back. Clones that replaced a tracked material are disposed when the base
 * changes or this object is destroyed.
 */
#include "animator/structure/element_materials.h"

#include "platform/engine/xray_material.h"

#include <algorithm>

namespace lm::animator {

MaterialProxy::MaterialProxy(Ref<engine::Material> material) {
    // Only colour and texture materials have their authored alpha read; other kinds keep a base of
    // 1 and an alpha of NaN until one is set.
    if (material && (as<engine::ColorMaterial>(material) || as<engine::TextureMaterial>(material)))
        _alpha = baseAlpha = material->alpha();
    setMaterial(std::move(material));
}

void MaterialProxy::setMaterial(Ref<engine::Material> material) {
    _material = std::move(material);
    if (_material)
        _isColor = as<engine::ColorMaterial>(_material) != nullptr;
}

void MaterialProxy::setAlpha(double alpha) {
    // The base is multiplied in afresh at each call, so fades do not accumulate: with a base of
    // 0.8, alpha 0.5 shows 0.4 and alpha 1 shows 0.8 again.
    if (_material && (as<engine::ColorMaterial>(_material) || as<engine::TextureMaterial>(_material)))
        _material->setAlpha(alpha * baseAlpha);
    _alpha = alpha;
}

ElementMaterials::ElementMaterials(Ref<engine::Mesh> base) {
    if (base)
        setBase(std::move(base));
}

ElementMaterials::~ElementMaterials() {
    destroy();
}

void ElementMaterials::setBase(Ref<engine::Mesh> mesh) {
    if (_base)
        cleanUp();
    _base = std::move(mesh);
    if (_base)
        collect();
}

// Sub-meshes that use the same material get the same proxy, so a fade reaches that material once.
std::shared_ptr<MaterialProxy> ElementMaterials::proxyFor(const Ref<engine::Material>& material) {
    const auto found = std::ranges::find(_proxies, material, &decltype(_proxies)::value_type::first);
    if (found != _proxies.end())
        return found->second;
    auto proxy = std::make_shared<MaterialProxy>(material);
    _proxies.emplace_back(material, proxy);
    return proxy;
}

void ElementMaterials::collect() {
    const auto& subMeshes = _base->subMeshes();
    if (subMeshes.size() > 1) {
        for (const auto& subMesh : subMeshes)
            _subMeshes.emplace_back(subMesh, proxyFor(subMesh->material() ? subMesh->material() : _base->material()));
        return;
    }
    if (!_base->material())
        return;
    _single = proxyFor(_base->material());
    applyRepresentativeColor();
}

void ElementMaterials::applyRepresentativeColor() {
    if (!_single)
        return;
    const auto& material = _single->material();
    if (_representativeColor >= 0) {
        const auto color = static_cast<Rgb>(_representativeColor);
        if (const auto textured = as<engine::TextureMaterial>(material)) {
            // Only the first colour saves the original; a second would otherwise save the first
            // one's plain picture as the texture to bring back.
            if (!_rememberedTexture)
                _rememberedTexture = textured->texture();
            QImage plain(1, 1, QImage::Format_ARGB32);
            plain.fill(QColor::fromRgb(color));
            textured->setTexture(make<engine::Texture>(plain));
        } else if (const auto colored = as<engine::ColorMaterial>(material)) {
            if (!_rememberedColor)
                _rememberedColor = colored->color();
            colored->setColor(color);
        }
    } else if (const auto textured = as<engine::TextureMaterial>(material); textured && _rememberedTexture) {
        textured->setTexture(std::exchange(_rememberedTexture, nullptr));
    } else if (const auto colored = as<engine::ColorMaterial>(material); colored && _rememberedColor) {
        // Emptying the memory lets the next colour save afresh. It is an optional because 0 is a
        // colour too, black.
        colored->setColor(*std::exchange(_rememberedColor, std::nullopt));
    }
}

void ElementMaterials::setAlpha(double alpha) {
    const double clamped = std::clamp(valueOr(alpha, 1), 0.0, 1.0);
    // The comparison is with the value last applied, not last asked for, so small steps add up:
    // after 0.5, 0.504 and 0.508 are only stored, and 0.512 reaches the materials.
    if (clamped == 0 || clamped == 1 || std::abs(clamped - _appliedAlpha) > 0.01) {
        for (const auto& [material, proxy] : _proxies)
            proxy->setAlpha(clamped);
        _appliedAlpha = clamped;
    }
    _alpha = clamped;
}

void ElementMaterials::setBaseAlpha(double alpha) {
    for (const auto& [subMesh, proxy] : _subMeshes)
        proxy->baseAlpha = alpha;
    _baseAlpha = alpha;
}

void ElementMaterials::setRepresentativeColor(double color) {
    _representativeColor = color;
    applyRepresentativeColor();
}

Ref<engine::Material> ElementMaterials::replaceByClone(const Ref<engine::Material>& material) {
    auto clone = engine::cloneMaterial(*material);
    const auto found = std::ranges::find(_proxies, material, &decltype(_proxies)::value_type::first);
    // The proxy's key moves to the clone along with its material, so hasMaterial and later lookups
    // find the clone and no longer the original.
    if (found != _proxies.end()) {
        found->second->setMaterial(clone);
        found->first = clone;
        _clones.emplace_back(material, clone);
    }
    if (_base) {
        if (_base->subMeshes().size() <= 1) {
            // While a shared look covers the mesh this does not match; the clone then appears once
            // restoreMaterials takes it from the proxy.
            if (_base->material() == material)
                _base->setMaterial(clone);
        } else {
            for (const auto& subMesh : _base->subMeshes())
                if ((subMesh->material() ? subMesh->material() : _base->material()) == material)
                    subMesh->setMaterial(clone);
        }
    }
    return clone;
}

void ElementMaterials::setMaterial(const Ref<engine::Material>& material) {
    if (!_base)
        return;
    if (_single || _subMeshes.empty())
        _base->setMaterial(material);
    else
        for (const auto& [subMesh, proxy] : _subMeshes)
            subMesh->setMaterial(material);
}

void ElementMaterials::restoreMaterials() {
    if (!_base)
        return;
    if (_single)
        _base->setMaterial(_single->material());
    else
        for (const auto& [subMesh, proxy] : _subMeshes)
            subMesh->setMaterial(proxy->material());
}

bool ElementMaterials::hasMaterial(const Ref<engine::Material>& material) const {
    return std::ranges::find(_proxies, material, &decltype(_proxies)::value_type::first) != _proxies.end();
}

std::vector<Ref<engine::Material>> ElementMaterials::materials() const {
    std::vector<Ref<engine::Material>> list;
    for (const auto& [material, proxy] : _proxies)
        if (material)
            list.push_back(material);
    return list;
}

void ElementMaterials::cleanUp() {
    // The order matters: the proxies return to the originals, the mesh takes them from the
    // proxies, and only then are the clones disposed. Disposing first would leave the mesh showing
    // a disposed clone.
    for (const auto& [original, clone] : _clones)
        for (const auto& [material, proxy] : _proxies)
            if (proxy->material() == clone)
                proxy->setMaterial(original);
    restoreMaterials();
    forget();
}

void ElementMaterials::destroy() {
    forget();
    _rememberedTexture.reset();
}

void ElementMaterials::forget() {
    for (const auto& [original, clone] : _clones)
        clone->dispose();
    _clones.clear();
    _proxies.clear();
    _subMeshes.clear();
    _single.reset();
}

} // namespace lm::animator
