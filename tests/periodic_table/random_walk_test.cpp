#include "table_harness.h"

#include "support/shell/random_walk.h"

namespace lm::kelvorn {
namespace {

constexpr int Legs = 4;

struct TableUnderStress : TableHarness, testing::WithParamInterface<int> {};

TEST_P(TableUnderStress, SurvivesARandomWalk) {
    open();
    test::RandomWalk(*this, GetParam(), Legs).run();
}

// Under the sanitizers on a busy machine the whole walk takes minutes, so it goes in legs of a test each.
INSTANTIATE_TEST_SUITE_P(Legs, TableUnderStress, testing::Range(0, Legs));

} // namespace
} // namespace lm::kelvorn
