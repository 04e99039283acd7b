/*
 * Runs a table of action strings through ConnectScreen::fileIdOf and compares each result with the
 * expected file id, or with no id at all.
 */
#include "screens/connect/connect_screen.h"

#include <gmock/gmock.h>

namespace lm {
namespace {

TEST(ConnectScreen, AnActionNamesAFileByOneSegmentAfterItsFirstUnderscore) {
    // The id stops at a second underscore, so "openFile_123_more" still gives "123". Segments that
    // are empty, dots only, or hold a slash, question mark or percent escape give none.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"openFile_123", "123"},
        {"openFile_123_more", "123"},
        {"_123", "123"},
        {"closeConnect", std::nullopt},
        {"openFile_", std::nullopt},
        {"openFile_..", std::nullopt},
        {"openFile_.", std::nullopt},
        {"openFile_../../api/users", std::nullopt},
        {"openFile_a/b", std::nullopt},
        {"openFile_a?b", std::nullopt},
        {"openFile_%2e%2e", std::nullopt},
    };
    for (const auto& [action, id] : cases)
        EXPECT_EQ(ConnectScreen::fileIdOf(action), id) << action;
}

} // namespace
} // namespace lm
