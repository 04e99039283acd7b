/*
 * Turns six images into textures that are disposed of together, and builds the inward-facing quads
 * that they are shown on. The quads follow a table of directions in the order of the pictures, so
 * one index serves both. They are made on the first call and shared from then on.
 */
#include "platform/engine/sky_box.h"

#include "platform/engine/geometry.h"

namespace lm::engine {

CubeTexture::CubeTexture(std::array<QImage, 6> faces) {
    for (std::size_t index = 0; index < faces.size(); ++index)
        _faces[index] = make<Texture>(std::move(faces[index]));
}

void CubeTexture::onDispose() {
    for (const Ref<Texture>& face : _faces)
        face->dispose();
    Asset::onDispose();
}

void SkyBox::onDispose() {
    // Drops the reference without disposing of the cube texture, which another sky box may still
    // show.
    _cubeMap.reset();
    Entity::onDispose();
}

const std::array<Ref<SubGeometry>, 6>& SkyBox::faceGeometries() {
    // Each face as seen from the centre: its outward axis, and the directions of the picture's right and down.
    struct Face {
        Vector3 out, right, down;
    };
    static const std::array<Face, 6> layout{{{{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
                                             {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                             {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                             {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                             {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
                                             {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}}};
    static const std::array<Ref<SubGeometry>, 6> faces = [] {
        std::array<Ref<SubGeometry>, 6> made;
        for (std::size_t index = 0; index < layout.size(); ++index) {
            const Face& face = layout[index];
            std::vector<float> positions, uvs;
            for (const auto& [u, v] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
                // Maps u and v from 0..1 to -1..1 along right and down: on the first face (0, 0)
                // gives the corner (1, 1, 1) and (1, 0) gives (1, 1, -1).
                const Vector3 corner = face.out + face.right * double(2 * u - 1) + face.down * double(2 * v - 1);
                positions.insert(positions.end(), {float(corner.x), float(corner.y), float(corner.z)});
                uvs.insert(uvs.end(), {float(u), float(v)});
            }
            // Seen from inside, so the front faces wind the other way round than on the outside of a cube.
            const Vector3 a(positions[0], positions[1], positions[2]), b(positions[3], positions[4], positions[5]),
                c(positions[6], positions[7], positions[8]);
            // On the first face the cross product is (-4, 0, 0) and its dot product with the
            // outward axis -4, so the order 0, 1, 2 already faces inward and is kept.
            const bool outward = glm::dot(glm::cross(b - a, c - a), face.out) > 0;
            std::vector<std::uint32_t> indices =
                outward ? std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3} : std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2};
            made[index] = make<SubGeometry>(share(std::move(positions)), nullptr, share(std::move(uvs)),
                                            share(std::move(indices)));
        }
        return made;
    }();
    return faces;
}

} // namespace lm::engine
