/*
 * Keeps projects in a local store, each as a packed file, a thumbnail if it has one, and an entry
 * in a JSON index. A save runs from `startSaving` through `prepare`, packing in the background and
 * `store`, and ends in `finish`; a deletion only changes the index and removes the files it named.
 * Each handler holds itself until `finish` has reported its outcome. The index is read afresh for
 * every operation, so no copy of it is shared between them.
 */
#include "projects/store/local_storage_file_handler.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/prompts.h"
#include "foundation/util/log.h"
#include "foundation/util/string_util.h"
#include "lists/choosers/mobile_file_chooser.h"
#include "platform/codec/byte_stream.h"
#include "platform/codec/json.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"
#include "projects/project_handler.h"
#include "services/io/binary_file_handler.h"
#include "services/lang/message.h"

namespace lm {
namespace {

// The work begins only after the caller has the returned handler, which leaves time to add slots
// to it.
constexpr Millis StartDelay = 10ms;
/// In characters; leaves room for the stamp within what file systems allow.
constexpr int LongestBaseName = 60;

/// The entries by module extension. Every change reads and writes it within one turn, so changes cannot overtake each
/// other.
class Index {
public:
    // When there is no content to read, the index starts as an empty map. Content of another
    // shape, such as `[]`, throws, so a later `write` cannot replace it with a nearly empty index.
    Index() {
        if (const auto bytes = BinaryFileHandler::readContent(path()))
            _lists = codec::parseJson(*bytes);
        if (!_lists.isMap())
            throw Error("The index of the local projects is no JSON object");
    }

    std::vector<Value> entries(const QString& extension) const { return _lists[extension].items(); }

    // Appends without looking for duplicates. The position does not matter, because `listFiles`
    // sorts by time stamp.
    void add(const QString& extension, const Value& entry) {
        auto list = entries(extension);
        list.push_back(entry);
        _lists.set(extension, Value::list(std::move(list)));
    }

    /// Its files go with `write`.
    void remove(const ProjectFile& project) {
        // Matches on the stored file name, not on the project's name, since several entries may
        // share a name. The files are only noted here, and an unlisted project changes nothing.
        const auto list = _lists[project.extension()].asList();
        if (!list)
            return;
        std::erase_if(list->items, [&](const Value& entry) {
            const auto stored = make<LocalStorageFile>(entry);
            const bool matches = stored->filePathName() == project.fileName();
            if (matches)
                _obsoleteFiles << stored->file() << stored->thumb();
            return matches;
        });
    }

    // If writing the index throws, the loop is not reached, and the old index still finds its
    // files. A file that cannot be removed afterwards does not make the change fail.
    void write() const {
        runtime::writeFile(path(), codec::jsonText(_lists).toUtf8());
        for (const QString& file : _obsoleteFiles)
            if (!file.isEmpty())
                runtime::tryRemovePath(file);
    }

private:
    static QString path() { return LocalStorageFile::pathInStore("files.json"); }

    Value _lists = Value::map();
    QStringList _obsoleteFiles;
};

// A given extension wins; an empty one stands for the running module's, and with neither it
// throws.
QString extensionOrRunning(const QString& extension) {
    const auto& module = moduleCatalog().running;
    if (extension.isEmpty() && (!module || module->extension.isEmpty()))
        throw Error("Extension must be given when no ApplicationModule is active.");
    return extension.isEmpty() ? module->extension : extension;
}

// The stamp keeps projects of the same name apart. `Test: 1/2` with stamp 1700000000000 becomes
// `Test_ 1_2.1700000000000`. Each unfit character is replaced by one other, so the name stays
// within the limit after the cut.
QString baseName(const QString& name, qint64 stamp) {
    static const QRegularExpression unfit(R"([\\/:*?"<>|\x00-\x1F])");
    return StringUtil::removeAccents(name).left(LongestBaseName).replace(unfit, "_") + '.' + QString::number(stamp);
}

} // namespace

void LocalStorageFileHandler::construct() {
    AbstractPromise::construct();
    holdSelf();
}

// `std::type_identity_t` leaves the argument types to be deduced from the action alone, so the
// arguments may convert to them. The handler is disposed right after, so a caller must return
// without touching it.
template <class... Args>
void LocalStorageFileHandler::finish(const Action<Args...>& outcome, std::type_identity_t<Args>... arguments) {
    guarded([&] { execCommand(outcome, arguments...); });
    dispose();
}

Ref<LocalStorageFileHandler> LocalStorageFileHandler::save(const Ref<ProjectFile>& project) {
    // Thrown straight to the caller, before a handler exists, so `SAVE_ERROR` does not report it.
    if (project->name().isEmpty())
        throw Error("File has to have a name.");
    auto handler = make<LocalStorageFileHandler>();
    handler->startSaving(project, project->name(), project->description(), true);
    return handler;
}

// The final `false` adds a new entry and leaves any earlier one of this project in place. The
// callbacks use a plain pointer, which relies on the handler holding itself while the prompt is
// open.
Ref<LocalStorageFileHandler> LocalStorageFileHandler::promptNameAndSave(const Ref<ProjectFile>& project) {
    auto handler = make<LocalStorageFileHandler>();
    auto* self = handler.get();
    const auto save = [self, project](const QString& name, const QString& description) {
        self->startSaving(project, name, description, false);
    };
    PromptFileName::show({self, save}, {self, [self] { self->finish(SAVE_CANCEL); }}, {}, project->description());
    return handler;
}

void LocalStorageFileHandler::startSaving(const Ref<ProjectFile>& project, const QString& name,
                                          const QString& description, bool replaces) {
    BusyIndicator::show();
    after(StartDelay, [=, this] {
        const auto fail = [this](const std::exception& error) {
            BusyIndicator::hide();
            const QString message = QString::fromUtf8(error.what());
            // A file that is too large has its own outcome, but only if somebody listens for it;
            // otherwise it is reported as an ordinary error and not lost.
            if (dynamic_cast<const codec::SizeError*>(&error))
                return finish(hasHandlerForAction(SAVE_TOO_LARGE) ? SAVE_TOO_LARGE : SAVE_ERROR, message);
            finish(SAVE_ERROR, message);
        };
        // Shared by the background work and the callback after it, both of which run when this
        // function has already returned. It is const, so neither can change it under the other.
        std::shared_ptr<const Stored> stored;
        try {
            stored = std::make_shared<const Stored>(prepare(*project, name, description));
        } catch (const Error& error) {
            return fail(error);
        }
        // The compression takes seconds for a large project; the window goes on meanwhile, under the overlay.
        runtime::BackgroundWork::start([stored](const auto& progress) { return stored->file.pack(progress); },
                                       {this, [](double fraction) { BusyIndicator::setProgress(fraction); }},
                                       {this, [=, this](const runtime::BackgroundWork::Outcome& outcome) {
                                            // `outcome()` is called inside the try, so anything it
                                            // throws ends the save just as a failure of `store`
                                            // does.
                                            try {
                                                store(*project, *stored, outcome(), replaces);
                                            } catch (const std::exception& error) {
                                                return fail(error);
                                            }
                                            BusyIndicator::hide();
                                            // The fractions during packing go to the overlay;
                                            // slots for `SAVE_PROGRESS` get only this final 1,
                                            // once everything is stored.
                                            guarded([this] { execCommand(SAVE_PROGRESS, 1); });
                                            finish(SAVE_COMPLETE, project);
                                        }});
    });
}

// Leaves the project itself unchanged and writes nothing, so a failure here or in the packing
// needs no undoing.
LocalStorageFileHandler::Stored LocalStorageFileHandler::prepare(const ProjectFile& project, const QString& name,
                                                                 const QString& description) {
    const QString extension = extensionOrRunning({});
    // One stamp serves the file names and the entry, so they agree.
    const qint64 stamp = Clock::date().toMSecsSinceEpoch();
    const QString base = baseName(name, stamp);
    Stored stored;
    stored.extension = extension;
    stored.name = name;
    stored.description = description;
    stored.entry = Value::map({{"name", name},
                               {"description", description.isEmpty() ? Value(nullptr) : description},
                               {"filePathName", base + '.' + extension},
                               {"thumbPathName", base + ".jpg"},
                               {"extension", extension},
                               {"timeStamp", stamp}});
    stored.place = make<LocalStorageFile>(stored.entry);
    // `store` writes to this path and removes it again when it fails, so a path that is already
    // taken must stop the save here.
    if (stored.place->file().isEmpty() || runtime::exists(stored.place->file()))
        throw Error("The project cannot be stored as " + stored.place->filePathName());
    // The copy gets the new name, description and path for the packed file; the project gets them
    // only when `store` has succeeded.
    const auto copy = project.clone();
    describe(*copy, stored);
    stored.file = ProjectSerializer::serializeUnpacked(*copy);
    return stored;
}

void LocalStorageFileHandler::describe(ProjectFile& project, const Stored& stored) {
    project.setName(stored.name);
    // A null description becomes an empty string that is not null.
    project.setDescription(stored.description.isEmpty() ? "" : stored.description);
    project.setLocalFilePath(stored.place->file());
}

// The new files first, then one write of the index, and only then the old files: a failure at any point loses nothing.
// The index is read and written within this one turn, so changes cannot overtake each other.
void LocalStorageFileHandler::store(ProjectFile& project, const Stored& stored, const QByteArray& file, bool replaces) {
    // Read before any file is written, and outside the try: if it throws, there is nothing to
    // remove yet.
    Index index;
    // Must come before `describe`, because the old entry is found by the file name that the
    // project still has. Replacing `Test.1000` by `Test.2000` drops the first entry, adds the
    // second, and removes the first one's files once the index is written.
    if (replaces)
        index.remove(project);
    index.add(stored.extension, stored.entry);
    try {
        runtime::writeFile(stored.place->file(), file);
        // The entry names a thumbnail even when the project has none and no file is written.
        if (!project.jpgThumb.isEmpty())
            BinaryFileHandler::writeContent(stored.place->thumb(), project.jpgThumb);
        index.write();
    } catch (const Error&) {
        // Takes back what this save wrote, then passes the error on to `startSaving`, which
        // reports it.
        runtime::tryRemovePath(stored.place->file());
        runtime::tryRemovePath(stored.place->thumb());
        throw;
    }
    describe(project, stored);
    // A positive id is kept, so a project with id 42 keeps it, while one with 0 gets `LocalId`.
    if (project.id <= 0)
        project.id = ProjectFile::LocalId;
}

// All projects go in one write of the index, so an error before or during it removes none of their
// files. A project that is not listed is passed over and does not count as an error.
Ref<LocalStorageFileHandler> LocalStorageFileHandler::deleteFiles(ProjectFiles projects) {
    auto handler = make<LocalStorageFileHandler>();
    handler->after(StartDelay, [self = handler.get(), projects = std::move(projects)] {
        try {
            Index index;
            for (const auto& project : projects)
                index.remove(*project);
            index.write();
        } catch (const Error& error) {
            return self->finish(DELETE_ERROR, error.message());
        }
        self->finish(DELETE_COMPLETE);
    });
    return handler;
}

std::vector<Ref<LocalStorageFile>> LocalStorageFileHandler::listFiles(QString extension) {
    extension = extensionOrRunning(extension);
    std::vector<Ref<LocalStorageFile>> files;
    // `entries` returns its vector by value, which the loop keeps; a reference into the temporary
    // `Index` could dangle.
    for (const auto& entry : Index().entries(extension))
        files.push_back(make<LocalStorageFile>(entry));
    // Newest first: stamps 1000, 3000 and 2000 come out as 3000, 2000, 1000.
    std::ranges::sort(files, std::greater(), &LocalStorageFile::timeStamp);
    return files;
}

LocalStorageFileHandler::ProjectFiles LocalStorageFileHandler::getProjectFiles(const QString& extension) {
    ProjectFiles projects;
    std::ranges::transform(listFiles(extension), std::back_inserter(projects), &LocalStorageFile::toProjectFile);
    return projects;
}

// The list is read before the chooser opens, so an unreadable index ends in an alert and the error
// handler, with no chooser shown.
void LocalStorageFileHandler::browseFiles(Callback<> success, Callback<> error, Callback<> cancel) {
    std::vector<Ref<LocalStorageFile>> files;
    try {
        files = listFiles();
    } catch (const Error& failure) {
        Log::error("LocalStorageFileHandler.browseFiles()", failure.message());
        BusyIndicator::hide();
        Modal::alert(Message::READ_FILE_ERROR());
        return error();
    }
    MobileFileChooser::show(ProjectHandler::chooserActions(), std::move(files), std::move(success), std::move(error),
                            std::move(cancel));
}

} // namespace lm
