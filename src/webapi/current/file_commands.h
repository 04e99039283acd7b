#pragma once

#include "model/records/pagination.h"
#include "webapi/current/account_commands.h"
#include "webapi/file_lists.h"

namespace lm {

/// A list of files or images. `sort` is "ASC" or "DESC".
///
/// A pagination of 0 items per page asks for the whole list, which the command reads a page of `PageSize` at a time,
/// so that no answer grows with the account: the handler gets all of it at the end, the last modified first (or last).
/// Each page is asked for after the last entry of the one before, which the service lists by a key that no save
/// moves, so that a project saved elsewhere meanwhile is neither missed nor listed twice. A service that does not page
/// sends everything at once, and that is taken as the whole list as well.
class CMDList : public CMDAPI {
public:
    static constexpr int PageSize = 8;
    /// Beyond which a list is taken to be whole, should a service answer every page alike without hashes to tell.
    static constexpr int MostPages = 10'000;
    /// What a page may hold: each of an entry's five texts within what the service stores in one field, which JSON
    /// writes in at most six bytes for each of its own.
    static constexpr qint64 LargestPage = PageSize * 5 * 6 * runtime::RequestBounds::LargestField + 64 * 1024;

protected:
    CMDList(QString path, const QString& searchValue, const QString& sort, const Pagination& pagination,
            ErrorHandler error);

    /// Takes the records of one page, in order; answers whether they end the list, and otherwise asks for the next.
    template <class Record>
    bool gather(std::vector<Ref<Record>>& gathered, std::vector<Ref<Record>> page);

private:
    /// A list's answer need not carry a code.
    bool isSuccess(const Value& answer) const override;

    bool _readsAll;
    bool _isOldestFirst;
    int _page = 0;
    QSet<QString> _hashes;
};

template <class Record>
bool CMDList::gather(std::vector<Ref<Record>>& gathered, std::vector<Ref<Record>> page) {
    const auto isSeen = [this](const Ref<Record>& record) {
        return !record->fileHash.isEmpty() && _hashes.contains(record->fileHash);
    };
    // A service that does not page answers every page with the first; one that pages by number alone may bring one
    // again that the page before held, when the list changed meanwhile.
    const bool isAfterFirst = _page > 0;
    const bool isRepeated = isAfterFirst && std::ranges::all_of(page, isSeen);
    const auto isFull = std::ssize(page) == PageSize;
    const int last = page.empty() ? 0 : page.back()->id;
    for (auto& record : page) {
        if (isAfterFirst && isSeen(record))
            continue;
        _hashes.insert(record->fileHash);
        gathered.push_back(std::move(record));
    }
    if (!_readsAll)
        return true;
    if (!isRepeated && isFull && _page + 1 < MostPages) {
        addVariable("page", ++_page);
        addVariable("after", last);
        sendAgain();
        return false;
    }
    const auto modified = [](const Ref<Record>& record) {
        return record->modificationDate() ? record->modificationDate()->date() : QDateTime();
    };
    std::ranges::stable_sort(gathered, [&](const Ref<Record>& one, const Ref<Record>& other) {
        return _isOldestFirst ? modified(one) < modified(other) : modified(other) < modified(one);
    });
    return true;
}

class CMDGetFiles final : public CMDList {
public:
    /// An `originModuleId` of 0 or less stands for any.
    CMDGetFiles(const QString& searchValue, int fileTypeId, const QString& sort, bool getTemplates,
                const Pagination& pagination, int originModuleId, Callback<ProjectFiles> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;

    Callback<ProjectFiles> _success;
    ProjectFiles _gathered;
};

class CMDGetImages final : public CMDList {
public:
    CMDGetImages(const QString& searchValue, int fileTypeId, const QString& sort, const Pagination& pagination,
                 Callback<ImageInfos> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;

    Callback<ImageInfos> _success;
    ImageInfos _gathered;
};

/// Shows the service's confirmation, if it gives one.
class CMDDeleteFiles final : public CMDAcknowledged {
public:
    CMDDeleteFiles(const LMFiles& files, Callback<> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;
};

/// The base of the commands that send a project's details. On success the project takes the service's id, hash and
/// dates, and the handler gets the service's message. However it ends, the project drops its serialised state.
///
/// The project's `revision`, when it has one, goes along: the service then refuses to store over a copy that changed
/// since, with `ChangedElsewhere`. The revision that the service answers becomes the project's only when the stored
/// copy is the project's own: when the whole file was sent, or when only the details were and the service confirmed
/// that nothing else had changed since the project's revision. Details sent over whatever is stored leave the project
/// with the revision that its lesson comes from, so that its next save asks before it overwrites the newer one.
///
/// A project named after a file of this computer is stored under its name in the cloud (`ProjectFile::nameInCloud`).
class CMDProjectForm : public CMDAPI {
public:
    static constexpr int ChangedElsewhere = 409, Gone = 404, SignedOut = 401;

    /// In place of the error handler, for an answer in which the service refused with a status and a reason of its
    /// own; it gets both. The project still holds its serialised state meanwhile.
    Callback<int, QString> onRefused;

protected:
    enum class Sends { WholeFile, DetailsOnly };
    enum class Over { TheRevision, AnyCopy };

    CMDProjectForm(const char* method, QString path, Ref<ProjectFile> project, Sends sends, Over over,
                   Callback<QString> success, ErrorHandler error);
    Callback<> accept(const Value& answer) override;
    Callback<> onRequestError(const QString& errorText) override;
    void onDispose() override;

    const Ref<ProjectFile> project;

private:
    Callback<QString> _success;
    /// Whether the stored copy is the project's own once the service has taken this.
    bool _storesOwnCopy;
};

class CMDEditProjectDetails final : public CMDProjectForm {
public:
    /// With `overAnyCopy`, the details are stored whatever copy the service holds; the project keeps its revision.
    explicit CMDEditProjectDetails(const Ref<ProjectFile>& project, Callback<QString> success = {},
                                   ErrorHandler error = {}, bool overAnyCopy = false);
};

class CMDSaveImage final : public CMDAPI {
public:
    /// The handler gets the service's message.
    CMDSaveImage(const ImageInfo& image, Callback<QString> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override { return _success.with(answer["message"].toString()); }

    Callback<QString> _success;
};

} // namespace lm
