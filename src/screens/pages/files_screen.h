#pragma once

#include "screens/pages/file_query.h"
#include "shell/navigation/lumetra_screen.h"

namespace lm {

class AppsList;
class FilesHeader;
class FilesTileList;
class ModuleInfo;

/// The user's files in the cloud, module by module: to search, open and delete. The chosen module and the order last
/// for the run; everything else for one visit.
class FilesScreen final : public LumetraScreen {
public:
    /// Loads the selected tab's list, once the page has entered.
    void actualizeFilesList();

private:
    void init() override;
    void onEnterEnd() override;
    void onExitBegin() override;
    void onStageResize() override;

    void connectHeader();
    void chooseModule(const Ref<ModuleInfo>& module);
    void search();
    /// Replaces the request that is under way.
    void ask(const std::optional<QString>& search);
    void showFiles(const FileQuery& query, const LMFiles& files);
    /// Again after a change of language.
    void showEmptyMessage();

    void startProject() const;
    void setEditing(bool isEditing);
    void askToDelete();
    void deleteFiles(const LMFiles& files);

    Ref<ModuleInfo> _module;
    Ref<AppsList> _appsList;
    Ref<FilesHeader> _header;
    Ref<FilesTileList> _grid;
    Ref<WebCommand> _request;
    /// The query whose answer was an empty list, while it is shown.
    std::optional<FileQuery> _emptyQuery;
};

} // namespace lm
