#include "table_harness.h"

#include "support/shell/random_walk.h"

namespace lm::kelvorn {
namespace {

using TableUnderStress = TableHarness;

TEST_F(TableUnderStress, SurvivesARandomWalk) {
    open();
    test::RandomWalk(*this).run();
}

} // namespace
} // namespace lm::kelvorn
