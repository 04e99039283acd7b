/*
 * Builds a floor and a wall from one shared plane and one shared tiled material, placed so that
 * they meet along a common edge, the seam.
 */
#include "periodic_table/scene/background_grid.h"

#include "periodic_table/assets/app_assets.h"
#include "periodic_table/scene/table_container.h"
#include "platform/display/texture/texture.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"

namespace lm::kelvorn {

void BackgroudGrid::construct() {
    Node::construct();
    constexpr double Cell = TableContainer::GRID_STEP;
    constexpr int Columns = 300;
    // The seam puts the left edge at -50.5 cells - 0.4 and the right edge 300 cells further on.
    constexpr int Rows = 150;
    constexpr double Width = Columns * Cell;
    constexpr double Length = Rows * Cell;

    const auto plane = make<engine::PlaneGeometry>(
        engine::PlaneShape{.width = Width, .height = Length, .segmentsW = 10, .segmentsH = 10, .doubleSided = true});
    // Texture coordinates run to 300 and 150, so the repeating material draws one tile per cell.
    plane->scaleUV(Columns, Rows);
    const auto tile = make<engine::Texture>(AppAssets::getTexture(AppAssets::bggrid_Class)->toImage());
    const auto material = make<engine::TextureMaterial>(tile);
    material->setRepeat(true);
    material->setAlphaBlending(true);

    // The middle of the edge along which the two meet.
    const engine::Vector3 seam{Width / 2 - 50.5 * Cell - 0.4, TableContainer::FLOOR_POSITION_Y - Cell, Cell / 2};

    const auto floor = make<engine::Mesh>(plane, material);
    // A mesh is placed by its middle, so half the length separates it from the seam: forwards for
    // the floor, upwards for the wall.
    floor->setPosition(seam - engine::Z_AXIS * (Length / 2));
    addChild(floor);

    const auto wall = make<engine::Mesh>(plane, material);
    wall->setRotationX(-90);
    wall->setPosition(seam + engine::Y_AXIS * (Length / 2));
    addChild(wall);
}

} // namespace lm::kelvorn
