#include "platform/core/global.h"

#include <QApplication>
#include <gmock/gmock.h>

namespace {

/// Lets every test begin like a fresh run of the program.
class FreshGlobals : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { lm::resetGlobals(); }
};

} // namespace

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// Qt's accessibility bridge opens a D-Bus connection when a window shows, and never frees it. The web
// engine leaves its own state and its font configuration behind at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

// Keeps the graphics driver loaded: once it is unloaded, what its statics point to looks like a leak of nobody's.
extern "C" int dlclose(void*) {
    return 0;
}

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QApplication application(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshGlobals);
    return RUN_ALL_TESTS();
}
