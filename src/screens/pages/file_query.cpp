/*
 * Picks the web command for a query by its kind, by the API generation and, in the older one, by
 * whether a search is set. Image and project results both reach the caller as LMFiles. The command
 * is returned without being executed, so the caller can still attach handlers.
 */
#include "screens/pages/file_query.h"

#include "model/config/config.h"
#include "shell/modules/apps_handler.h"
#include "webapi/current/file_commands.h"
#include "webapi/legacy/file_commands.h"

namespace lm {
namespace {

constexpr int AnyCreator = -1;

// Keeps the owner of the given callback, so the wrapper is bound to the same object.
template <class Files>
Callback<Files> taking(const Callback<LMFiles>& success) {
    return {success.owner(), [success](const Files& files) { success(LMFiles(files.begin(), files.end())); }};
}

} // namespace

Ref<WebCommand> FileQuery::makeRequest(const Callback<LMFiles>& success, const ErrorHandler& error) const {
    const QString sort = isAscending ? "ASC" : "DESC";
    const QString text = search.value_or("");

    if (kind == Images) {
        const auto onImages = taking<ImageInfos>(success);
        if (Config::USES_NEW_API())
            return make<CMDGetImages>(text, fileTypeId, sort, Pagination{}, onImages, error);
        // Tests whether a search is set, not whether it has text: an empty string still takes the
        // search command.
        if (search)
            return make<WSCMDSearchImageFiles>(fileTypeId, text, sort, onImages, error);
        return make<WSCMDGetImages>(fileTypeId, sort, onImages, error);
    }

    // Animations are the player's projects: a module lists those that it made, and the player all of them.
    const auto onProjects = taking<ProjectFiles>(success);
    const int type = kind == Animations ? AppsHandler::PLAYER_ID() : fileTypeId;
    if (Config::USES_NEW_API()) {
        // If the player's id is 3, the animations of a module with type 7 are asked for as type 3,
        // creator 7. The player's own projects are type 3 with AnyCreator.
        const int creator = kind == Projects && type == AppsHandler::PLAYER_ID() ? AnyCreator : fileTypeId;
        return make<CMDGetFiles>(text, type, sort, false, Pagination{}, creator, onProjects, error);
    }
    const int creator = kind == Animations ? fileTypeId : AnyCreator;
    if (search)
        return make<CMDSearchProjectFiles>(type, text, sort, onProjects, error, false, creator);
    return make<WSCMDGetFiles>(type, sort, onProjects, error, false, creator);
}

} // namespace lm
