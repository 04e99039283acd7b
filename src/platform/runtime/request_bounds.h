#pragma once

#include <QtGlobal>

namespace lm::runtime {

/// What one request to the program's web service may carry. The service refuses more and the program never sends more,
/// so both take these from here.
struct RequestBounds {
    RequestBounds() = delete;

    /// The fields and files of one request together.
    static constexpr qint64 LargestRequest = 64 * 1024 * 1024;
    /// One text field of a form, in bytes of UTF-8.
    static constexpr qint64 LargestField = 256 * 1024;
    /// The fields of one form: the program sends a dozen at most.
    static constexpr int MostFields = 64;
    /// The text fields of one form together, in bytes of UTF-8: a few of the longest.
    static constexpr qint64 LargestForm = 4 * LargestField;
    /// The characters that a box for such a field may take: a UTF-16 unit is at most three bytes of UTF-8.
    static constexpr int LongestFieldText = int(LargestField / 3);
    /// The characters that a box for a file's name takes, well within a field.
    static constexpr int LongestName = 40;
};

/// The header with which the service names the revision of the project that a download carries; the program and the
/// service take it from here.
inline constexpr auto RevisionHeader = "Lumetras-Revision";

} // namespace lm::runtime
