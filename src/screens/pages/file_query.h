#pragma once

#include "webapi/file_lists.h"
#include "webapi/web_command.h"

namespace lm {

/// One question of the files page to the web service, in either of its generations.
struct FileQuery {
    enum Kind { Projects, Images, Animations };

    Ref<WebCommand> makeRequest(const Callback<LMFiles>& success, const ErrorHandler& error) const;

    Kind kind = Projects;
    int fileTypeId = 0;
    bool isAscending = false;
    /// Unset for the plain list.
    std::optional<QString> search;
};

} // namespace lm
