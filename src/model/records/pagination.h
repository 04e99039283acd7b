#pragma once

#include "platform/core/value.h"

namespace lm {

/// The paging state of a file list of the web API.
struct Pagination {
    /// A missing key gives 0.
    void update(const Value& json) {
        totalPages = json["total_pages"].toInt();
        numItemsPerPage = json["num_page_items"].toInt();
        actualPage = json["actual_page"].toInt();
        totalItems = json["total_items"].toInt();
    }

    int numItemsPerPage = 0;
    int totalItems = 0;
    int totalPages = 0;
    int actualPage = 0;
};

} // namespace lm
