#include "platform/core/global.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

/// Lets every test begin like a fresh run of the program.
class FreshGlobals : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { lm::resetGlobals(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QApplication application(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobals);
    return RUN_ALL_TESTS();
}
