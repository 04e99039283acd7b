#include "support/shell/sample_module.h"

namespace {

/// Tells itself apart from the class that is compiled into the tests.
class LoadedSample final : public lm::test::SampleModule {
public:
    static constexpr const char* VERSION = "2.0";
};

} // namespace

LUMETRAS_MODULE(LoadedSample, "sample.Main")
