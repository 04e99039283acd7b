#pragma once

#include "platform/engine/node.h"

namespace lm::kelvorn {

/// The squared floor on which the table stands and the wall behind it, with one square to a cell.
class BackgroudGrid : public engine::Node {
protected:
    void construct() override;
};

} // namespace lm::kelvorn
