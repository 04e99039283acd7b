/*
 * Saves projects to this machine and loads projects and animations from it. A save serializes the
 * project, packs it on a worker and writes the bytes, or hands the project to the local store on
 * devices that aren't desktops; a load reads the bytes and leaves their decoding to the subclass's
 * deliver. Results arrive in callbacks, often after execute has returned, so each command calls
 * holdSelf at its start, and each callback that can throw catches for itself. The ends of a
 * command call a handler first and destroy last.
 */
#include "projects/flows/local_file_commands.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/codec/byte_stream.h"
#include "platform/runtime/background_work.h"
#include "platform/runtime/files.h"
#include "projects/flows/save_flow.h"
#include "projects/format/file_refusal.h"
#include "projects/format/project_serializer.h"
#include "projects/store/local_storage_file_handler.h"
#include "services/io/binary_file_handler.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

namespace lm {
namespace {

/// Long enough for the busy overlay to be drawn before the file is decoded.
constexpr Millis OverlayDelay = 50ms;

/// Carries what the user is told, in place of the reader's account.
class RefusedFile : public Error {
public:
    using Error::Error;
};

// The look of the bytes outranks the error: a foreign file is called no project, whatever the
// decoder complained about. Only otherwise does the error choose the text.
QString refusalOf(const GenericFile& file, const std::exception& error) {
    const QString name = file.fileName().isEmpty() ? file.name() : file.fileName();
    if (ProjectSerializer::lookOf(file.data()) == ProjectSerializer::Look::Foreign)
        return FileRefusal::notAProject(name);
    return FileRefusal::forError(name, error);
}

} // namespace

CMDSaveLocalProject::CMDSaveLocalProject(Ref<ProjectFile> project, bool saveAs, Callback<> onSaved, Callback<> onError,
                                         Callback<> onCancel)
    : _project(std::move(project)), _saveAs(saveAs), _onSaved(std::move(onSaved)), _onError(std::move(onError)),
      _onCancel(std::move(onCancel)) {}

void CMDSaveLocalProject::execute() {
    const auto self = ref(this);
    holdSelf();
    // All three must hold to write over the earlier file. With _saveAs off and a path set, but
    // exists() false, the save still asks for a name as for a new file.
    const bool replaces = !_saveAs && !_project->localFilePath().isEmpty() && _project->exists();
    try {
        // Of the handlers below, C++ takes the first that matches, so the one for size has to
        // stand before the general one.
        System::isDesktop() ? saveToFile(replaces) : saveToStore(replaces);
    } catch (const codec::SizeError& error) {
        refuseAsTooLarge(error.message());
    } catch (const Error& error) {
        fail(error.message());
    }
}

void CMDSaveLocalProject::saveToFile(bool replaces) {
    // What opening would refuse is refused here, before anything is asked or written.
    const UnpackedProjectFile file = ProjectSerializer::serializeUnpacked(*_project);
    BusyIndicator::setTitle(term("SAVING_PROJECT"));
    BusyIndicator::show();
    // A replaced file is packed from the result above. For a new file that result is dropped: it
    // only showed that the project can be serialized, and writeNamed serializes again with the
    // chosen name.
    if (replaces)
        return writeTo(_project->localFilePath(), file);

    // A new file holds the name and the path that it is saved under, which only its dialog gives: the project is
    // packed once they are chosen, from a copy that takes them.
    const auto writeNamed = [this](const QString& path) {
        const auto named = _project->clone();
        named->setName(runtime::fileName(path));
        named->setLocalFilePath(path);
        // The dialog's answer may come once execute has returned and its catch blocks no longer
        // apply, so errors are turned into an alert and a handler call here.
        try {
            writeTo(path, ProjectSerializer::serializeUnpacked(*named));
        } catch (const codec::SizeError& error) {
            refuseAsTooLarge(error.message());
        } catch (const std::exception& error) {
            fail(error.what());
        }
    };
    // The extension is added only where it is missing: with the extension "abc", "Lesson" is
    // proposed as "Lesson.abc", and "Lesson.abc" stays as it is.
    const QString name = _project->name(), extension = _project->extension();
    FileHandler::chooseSavePath(Message::TITLE_SAVE_PROJECT(), name.endsWith(extension) ? name : name + '.' + extension,
                                extension, {this, writeNamed}, {this, [this] { finish(_onCancel); }});
}

// Packs on a worker, then writes from the callback that receives the outcome. The worker's lambda
// copies the file, because the caller's own is a local that may be gone before the packing ends.
void CMDSaveLocalProject::writeTo(const QString& path, const UnpackedProjectFile& file) {
    const FileHandler::Saved written{this, [this](const QString& fileName, const QString& written) {
                                         // Named after its file from now on, the project keeps the name of its
                                         // cloud copy for the saves over that copy.
                                         if (_project->hasCloudCopy())
                                             _project->cloudName = _project->nameInCloud();
                                         // This runs only after the write, so a failed save leaves
                                         // the project's path and name untouched. The cloud name
                                         // is taken before both change.
                                         _project->setLocalFilePath(written);
                                         _project->setName(fileName);
                                         succeed();
                                     }};
    // The compression takes seconds for a large lesson or take; the window goes on drawing meanwhile, under the
    // overlay, which takes the presses.
    runtime::BackgroundWork::start(
        [file](const auto& progress) { return file.pack(progress); },
        {this, [](double fraction) { BusyIndicator::setProgress(fraction); }},
        {this, [this, path, written](const runtime::BackgroundWork::Outcome& outcome) {
             // This callback runs outside the try in execute; an error from the packing or from
             // the start of the write would otherwise reach neither the user nor _onError.
             try {
                 // NaN replaces the last fraction of the packing, since the write that follows
                 // reports no progress.
                 BusyIndicator::setProgress(std::numeric_limits<double>::quiet_NaN());
                 FileHandler::saveAt(path, outcome(), written, {this, &CMDSaveLocalProject::fail});
             } catch (const std::exception& error) {
                 fail(error.what());
             }
         }});
}

// The store reports through four handlers, and each of them leads to finish. A cancelled name
// prompt ends without an alert.
void CMDSaveLocalProject::saveToStore(bool replaces) {
    (replaces ? LocalStorageFileHandler::save(_project) : LocalStorageFileHandler::promptNameAndSave(_project))
        ->onSaveComplete({this, &CMDSaveLocalProject::succeed})
        .onSaveError({this, &CMDSaveLocalProject::fail})
        .onSaveTooLarge({this, &CMDSaveLocalProject::refuseAsTooLarge})
        .onSaveCancel({this, [this] { finish(_onCancel); }});
}

void CMDSaveLocalProject::succeed() {
    // A project of the cloud stays one.
    if (_project->id <= 0) {
        // Marks a project without a cloud id as local: id 0 becomes LocalId, while id 42 stays 42
        // and keeps its isLocalFile as it was.
        _project->id = ProjectFile::LocalId;
        _project->isLocalFile = true;
    }
    finish(_onSaved);
}

void CMDSaveLocalProject::fail(const QString& cause) {
    Log::error("CMDSaveLocalProject.onError($error)", cause, true);
    // The cause is searched for the marker rather than compared with it, as the marker may be only
    // a part of a longer message.
    Modal::alert(cause.contains(runtime::NoRoomToWrite) ? term("SAVE_REFUSED::DISK_FULL") : Message::FILE_SAVE_ERROR());
    finish(_onError);
}

// The file saved before stays as it was.
void CMDSaveLocalProject::refuseAsTooLarge(const QString& cause) {
    Log::error("CMDSaveLocalProject.execute()", cause, true);
    Modal::alert(tooLargeToSave(*_project));
    finish(_onError);
}

// The common end of success, failure, refusal and cancelling. The serialized state is dropped
// before the handler runs, so a later save has to take it from the module afresh; destroy comes
// last, because the handler is a member of this command.
void CMDSaveLocalProject::finish(const Callback<>& handler) {
    BusyIndicator::hide();
    _project->serialized = nullptr;
    guarded(handler);
    destroy();
}

// Path and description are copied here, so changes to the project after this point don't affect
// what is written.
CMDUpdateLocalProjectDetails::CMDUpdateLocalProjectDetails(const Ref<ProjectFile>& project, Callback<> onSuccess,
                                                           ErrorHandler onError)
    : _path(project->nativePath()), _description(project->description()), _onSuccess(std::move(onSuccess)),
      _onError(std::move(onError)) {
    if (!project->isLocalFile || _path.isEmpty())
        throw Error("Project file must be a local loaded file.");
}

void CMDUpdateLocalProjectDetails::execute() {
    holdSelf();
    BinaryFileHandler::readContentAsync(_path)
        ->onSuccess({this, &CMDUpdateLocalProjectDetails::rewrite})
        .onFail({this, &CMDUpdateLocalProjectDetails::fail});
}

// Receives the whole file, swaps the description within its bytes and writes the result back to
// the same path.
void CMDUpdateLocalProjectDetails::rewrite(const QByteArray& bytes) {
    const auto succeed = [this] {
        guarded(_onSuccess);
        destroy();
    };
    // Bytes that can't take the new description throw inside this callback, before the write has
    // started, so the file on disk is still the old one.
    try {
        BinaryFileHandler::writeContentAsync(_path, ProjectSerializer::withDescription(bytes, _description))
            ->onSuccess({this, succeed})
            .onFail({this, &CMDUpdateLocalProjectDetails::fail});
    } catch (const Error& error) {
        fail(error.message());
    }
}

void CMDUpdateLocalProjectDetails::fail(const QString& cause) {
    Log::error("CMDUpdateLocalProjectDetails.onError($error)", cause, true);
    // Nothing is alerted here, unlike in a save: the raw cause goes to the handler, which decides
    // what to show.
    guarded(_onError.with(cause));
    destroy();
}

CMDLoadLocalFile::CMDLoadLocalFile(ErrorHandler onError, Callback<> onCancel)
    : _onError(std::move(onError)), _onCancel(std::move(onCancel)) {}

void CMDLoadLocalFile::execute() {
    throw Error(QString("Please use %1::browseFile() or %1::loadFile($path).").arg(className()));
}

void CMDLoadLocalFile::browseFile() {
    holdSelf();
    const auto cancel = [this] {
        guarded(_onCancel);
        destroy();
    };
    FileHandler::browseAndLoadFile(Message::TITLE_OPEN_PROJECT(), filters(), {this, &CMDLoadLocalFile::onLoadedFile},
                                   {this, &CMDLoadLocalFile::onFileLoadError}, {this, cancel});
}

void CMDLoadLocalFile::loadFile(const QString& path) {
    holdSelf();
    FileHandler::loadFile(path.startsWith("file:") ? QUrl(path).toLocalFile() : path,
                          {this, &CMDLoadLocalFile::onLoadedFile}, {this, &CMDLoadLocalFile::onFileLoadError});
}

void CMDLoadLocalFile::onLoadedFile(const Ref<GenericFile>& file) {
    if (!showsDecoding())
        return decode(file);
    // A lesson of many slides is decoded for a while on this thread: the overlay is drawn first.
    BusyIndicator::setTitle(term("LOADING_PROJECT"));
    BusyIndicator::show();
    // Drawing needs the event loop, which decoding at once would block. The lambda's reference
    // keeps the file alive through the delay.
    after(OverlayDelay, [this, file] { decode(file); });
}

// Turns any exception from deliver into a text for the user. The success handler runs inside
// deliver, so what it throws is reported in the same way.
void CMDLoadLocalFile::decode(const Ref<GenericFile>& file) {
    try {
        deliver(*file);
    } catch (const std::exception& error) {
        Log::error(className() + ".onLoadedFile(event)::catch()", error.what());
        // A RefusedFile already carries the user's text. For other errors the pointer cast gives
        // null, and refusalOf words the message.
        const auto* refusal = dynamic_cast<const RefusedFile*>(&error);
        guarded(_onError.with(refusal ? refusal->message() : refusalOf(*file, error)));
    }
    destroy();
}

void CMDLoadLocalFile::onFileLoadError(const QString& cause) {
    Log::error(className() + ".onFileLoadError($error)", cause);
    // The cause goes to the log only; the user gets a general text.
    guarded(_onError.with(Message::FILE_LOAD_ERROR()));
    destroy();
}

CMDLoadLocalProject::CMDLoadLocalProject(Ref<ProjectFile> project, ProjectLoaded onSuccess, ErrorHandler onError,
                                         Callback<> onCancel)
    : CMDLoadLocalFile(std::move(onError), std::move(onCancel)), _project(std::move(project)),
      _onSuccess(std::move(onSuccess)) {}

std::vector<FileFilter> CMDLoadLocalProject::filters() const {
    // Without a running module there is no file type to offer, so the list of filters is empty.
    const auto& module = moduleCatalog().running;
    return module ? std::vector{module->fileFilter()} : std::vector<FileFilter>();
}

void CMDLoadLocalProject::deliver(const GenericFile& file) {
    const auto loaded = ProjectSerializer::deserialize(file.data(), _project);
    // Null means that the bytes weren't taken as a project at all. Their look then decides between
    // a file of another version and one that is no project.
    if (!loaded) {
        const QString name = file.fileName().isEmpty() ? file.name() : file.fileName();
        throw RefusedFile(ProjectSerializer::lookOf(file.data()) == ProjectSerializer::Look::OtherVersion
                              ? FileRefusal::otherVersion(name)
                              : FileRefusal::notAProject(name));
    }
    // The result is used rather than _project, which may be null when a new project was asked for.
    ProjectFile& project = *loaded->projectFile;
    // Id, path and dates come from the opened file, not from what was packed inside it, so a
    // project packed with a cloud id counts as local once it is opened.
    project.id = ProjectFile::LocalId;
    project.isLocalFile = true;
    project.setLocalFilePath(file.localFilePath());
    // The name inside is the one that the project had when it was packed, before its file was chosen: the file that
    // was opened is what the teacher knows it by, and what its next save proposes.
    if (!file.fileName().isEmpty())
        project.setName(file.fileName());
    project.setCreationDate(file.creationDate());
    project.setModificationDate(file.modificationDate());
    _onSuccess(loaded->projectFile, loaded->moduleInfo);
}

// The base gets an empty cancel handler, so the caller isn't told when the user backs out of the
// dialog.
CMDLoadLocalAnimation::CMDLoadLocalAnimation(Callback<Ref<AnimationFile>> onSuccess, ErrorHandler onError)
    : CMDLoadLocalFile(std::move(onError), {}), _onSuccess(std::move(onSuccess)) {}

std::vector<FileFilter> CMDLoadLocalAnimation::filters() const {
    return {{"Lumetras Player", "*.lpl"}, {Word::ALL_FILES(), "*.*"}};
}

// Errors from the deserializer pass through to decode, which words them for the error handler.
void CMDLoadLocalAnimation::deliver(const GenericFile& file) {
    _onSuccess(AnimationSerializer::deserialize(file.data()));
}

} // namespace lm
