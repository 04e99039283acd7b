#include "projects/flows/save_flow.h"

#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/prompts.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/util/log.h"
#include "model/config/config.h"
#include "platform/codec/byte_stream.h"
#include "platform/runtime/background_work.h"
#include "projects/flows/local_file_commands.h"
#include "projects/format/file_refusal.h"
#include "projects/format/project_serializer.h"
#include "projects/pictures/picture_commands.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/lumetra.h"
#include "shell/modules/application_module.h"

namespace lm {
namespace {

constexpr Millis ReadinessInterval = 100ms;
/// Long enough for the busy overlay to be drawn before the module's state is written, which may take a while.
constexpr Millis OverlayDelay = 50ms;

Global<Weak<SaveFlow>> running;
/// Called once the running save has ended.
Global<std::vector<Callback<>>> whenEnded;

/// What was typed into the name prompt of a save that did not go through: the next prompt for the same project
/// offers it again.
struct Typed {
    Weak<ProjectFile> project;
    QString name, description;
};
Global<Typed> typed;

/// What the name prompt offers for a project from this computer: the name of its file, without the extension.
QString proposedName(const ProjectFile& project) {
    return project.id == ProjectFile::LocalId ? project.nameInCloud() : QString();
}

ApplicationModule& runningModule() {
    if (!ApplicationModule::instance())
        throw Error("SaveFlow: no module is running");
    return *ApplicationModule::instance();
}

} // namespace

SaveFlow::SaveFlow(Ref<ProjectFile> project, Destination destination, bool asNewFile, SaveOutcome handlers)
    : _project(std::move(project)), _destination(destination), _asNewFile(asNewFile), _handlers(std::move(handlers)),
      _formerId(_project->id), _formerRevision(_project->revision), _formerName(_project->name()),
      _formerDescription(_project->description()), _formerCloudName(_project->cloudName) {}

bool SaveFlow::whenRunningEnds(const Callback<>& handler) {
    const auto flow = running.get().lock();
    if (!flow || flow->_isAsking)
        return false;
    whenEnded->push_back(handler);
    return true;
}

void SaveFlow::start() {
    if (running)
        return _handlers.cancelled();
    running = this;
    holdSelf();
    // Only a project that the cloud stores is saved over its copy: any other, one from this computer too, is named
    // first. Saved over it, the copy keeps the name that the cloud gives it.
    if (_destination == Destination::Cloud && (_asNewFile || !_project->hasCloudCopy()))
        askName(_asNewFile ? QString() : proposedName(*_project), {this, &SaveFlow::announce});
    else
        announce(_destination == Destination::Cloud ? _project->nameInCloud() : _project->name(),
                 _project->description());
}

void SaveFlow::askName(const QString& proposedName, const Callback<QString, QString>& then) {
    const bool isRetyped = typed->project.lock() == _project;
    _isAsking = true;
    const auto answered = [this, then](const QString& name, const QString& description) {
        _isAsking = false;
        *typed = {_project, name, description};
        then(name, description);
    };
    PromptFileName::show({this, answered}, {this, [this] { giveUp(_handlers.cancelled); }},
                         isRetyped ? typed->name : proposedName,
                         isRetyped ? typed->description : _project->description());
}

// The description is what the name prompt's box held, which began with the project's own: an emptied box empties it.
void SaveFlow::announce(const QString& name, const QString& description) {
    _project->setName(name);
    _project->setDescription(description);
    if (_destination == Destination::Cloud) {
        _project->cloudName.clear();
        if (_asNewFile)
            _project->id = 0;
    }
    // From here on the lesson is what the save takes: the overlay takes every press and key meanwhile, also while the
    // edits still pending are stored and the thumbnail is taken.
    BusyIndicator::setTitle(term("SAVING_PROJECT"));
    BusyIndicator::show();

    attempt([this] {
        const auto event = NotificationCenter::dispatchEvent(nullptr, NotificationCenter::PROJECT_WILL_BE_SAVED);
        // After the delay that a listener asked for, the work that a listener holds the save for, such as the text
        // of a page, which it is asking for.
        const auto goOn = [this, event] {
            if (!event)
                return takeThumbnail();
            // The last hold may go inside the answer that ends it: the save goes on from the loop.
            event->whenReleased([weak = Weak<SaveFlow>(this)] {
                if (const auto flow = weak.lock(); flow && !flow->isDisposed())
                    flow->after(0ms, [flow = flow.get()] { flow->attempt([flow] { flow->takeThumbnail(); }); });
            });
        };
        if (event && event->isDefaultDelayed())
            after(event->delayTime(), [this, goOn] { attempt(goOn); });
        else
            goOn();
    });
}

void SaveFlow::takeThumbnail() {
    if (_destination == Destination::Cloud) {
        auto& module = runningModule();
        const QByteArray custom =
            as<AnimationFile>(_project) ? module.customAnimationThumb() : module.customProjectThumb();
        if (!custom.isEmpty())
            return takeModuleState(custom);
    }
    const auto goOn = [this](const QByteArray& thumbnail) { attempt([&] { takeModuleState(thumbnail); }); };
    make<CMDCreateThumbFromProject>(Callback<QByteArray>{this, goOn}, ErrorHandler{this, &SaveFlow::fail})->execute();
}

void SaveFlow::takeModuleState(const QByteArray& thumbnail) {
    // A lesson of many slides, or a long take, takes a moment to encode on this thread, before the rest of the work
    // goes to a worker: the overlay is drawn first.
    after(OverlayDelay, [this, thumbnail] {
        attempt([&] {
            if (_project->serialized)
                return encodeModuleState(thumbnail);
            runningModule().prepareForSaving(
                {this, [this, thumbnail] { attempt([&] { encodeModuleState(thumbnail); }); }});
        });
    });
}

void SaveFlow::encodeModuleState(const QByteArray& thumbnail) {
    auto& module = runningModule();
    if (!_project->serialized) {
        _project->serialized = module.serialize();
        if (_project->serialized)
            _project->serialized->version = module.version();
    }
    _project->version = module.version();
    _project->jpgThumb = thumbnail;
    writeWhenReady();
}

void SaveFlow::writeWhenReady() {
    // A module that has ended will never finish its state.
    if (!_project->serialized || !ApplicationModule::instance() || _project->serialized->hasFailed)
        throw Error("SaveFlow: the module gave no state");
    if (!_project->serialized->isReadyForSaving)
        after(ReadinessInterval, [this] { attempt([this] { writeWhenReady(); }); });
    else if (_destination == Destination::Cloud)
        upload();
    else
        make<CMDSaveLocalProject>(_project, _asNewFile, Callback<>{this, &SaveFlow::succeed},
                                  Callback<>{this, [this] { giveUp(_handlers.failed); }},
                                  Callback<>{this, [this] { giveUp(_handlers.cancelled); }})
            ->execute();
}

void SaveFlow::upload() {
    // Refused before anything is sent; the compression goes to a worker.
    const UnpackedProjectFile file = ProjectSerializer::serializeUnpacked(*_project);
    runtime::BackgroundWork::start(
        [file](const auto& progress) { return file.pack(progress); },
        {this, [](double fraction) { BusyIndicator::setProgress(fraction); }},
        {this, [this](const runtime::BackgroundWork::Outcome& outcome) { attempt([&] { send(outcome()); }); }});
}

void SaveFlow::send(const QByteArray& file) {
    BusyIndicator::setProgress(std::numeric_limits<double>::quiet_NaN());
    const Callback<QString> saved{this, &SaveFlow::succeed}, failed{this, &SaveFlow::fail};
    Ref<WebCommand> command;
    if (Config::USES_NEW_API()) {
        const auto upload = make<CMDSaveProject>(_project, file, _project->jpgThumb, saved, failed);
        upload->onRefused = {this, &SaveFlow::refused};
        command = upload;
    } else
        command = make<WSCMDSaveProjectOnCloud>(_project, file, _project->jpgThumb, saved, failed);
    // The service would turn a larger file away only once all of it had been sent.
    if (!command->fitsOneRequest()) {
        command->dispose();
        throw codec::SizeError("SaveFlow: the file is larger than the service takes in one request");
    }
    command->onOffline = {this, [this] { giveUp(_handlers.failed); }};
    command->execute();
}

void SaveFlow::refused(int status, const QString& reason) {
    BusyIndicator::hide();
    // The upload drops the state once it has ended, which is after this.
    _state = _project->serialized;
    _isAsking = true;
    const Callback<> asNew{this, &SaveFlow::saveAsNewProject}, cancelled{this, [this] { giveUp(_handlers.cancelled); }};
    switch (status) {
    case CMDProjectForm::ChangedElsewhere:
        return Modal::confirm(term("SAVE_CONFLICT::QUESTION"), asNew, {this, &SaveFlow::replaceAnyway}, cancelled,
                              term("SAVE_CONFLICT::AS_NEW").toUpper(), term("SAVE_CONFLICT::REPLACE").toUpper(),
                              Word::CANCEL().toUpper());
    case CMDProjectForm::Gone:
        return Modal::confirm(term("SAVE_GONE::QUESTION"), asNew, {this, [this] { giveUp(_handlers.failed); }}, {},
                              Word::YES().toUpper(), Word::NO().toUpper());
    case CMDProjectForm::SignedOut: return fail(term("SAVE_SIGNED_OUT$", reason));
    default: return fail(reason);
    }
}

void SaveFlow::saveAsNewProject() {
    askName({}, {this, [this](const QString& name, const QString& description) {
                     _project->setName(name);
                     _project->setDescription(description);
                     _project->id = 0;
                     _project->revision = 0;
                     uploadAgain();
                 }});
}

void SaveFlow::replaceAnyway() {
    _isAsking = false;
    // A request that names no revision replaces whatever is stored.
    _project->revision = 0;
    uploadAgain();
}

void SaveFlow::uploadAgain() {
    _project->serialized = std::exchange(_state, nullptr);
    BusyIndicator::setTitle(term("SAVING_PROJECT"));
    BusyIndicator::show();
    attempt([this] { upload(); });
}

void SaveFlow::attempt(const std::function<void()>& step) {
    const auto self = ref(this);
    try {
        step();
    } catch (const codec::SizeError& error) {
        Log::error("ProjectHandler.save()", error.what());
        if (!isDisposed())
            fail(tooLargeToSave(*_project));
    } catch (const std::exception& error) {
        Log::error("ProjectHandler.save()", error.what());
        if (!isDisposed())
            fail(Message::FILE_SAVE_ERROR());
    }
}

// The handler comes last: it may well replace the project, or end the module.
void SaveFlow::succeed() {
    _project->serialized = nullptr;
    if (typed->project.lock() == _project)
        *typed = {};
    guarded([this] {
        if (auto* module = ApplicationModule::instance(); module && !as<AnimationFile>(_project))
            module->notifySave(SaveEvent::SAVED);
        showInWindowTitle(*_project);
        NotificationCenter::dispatchEvent(nullptr, NotificationCenter::ON_APPLICATION_STATE_UPDATED, _project);
    });
    finish(_handlers.saved);
}

void SaveFlow::fail(const QString& message) {
    BusyIndicator::hide();
    Modal::alert(message);
    giveUp(_handlers.failed);
}

void SaveFlow::giveUp(const Callback<>& handler) {
    _project->serialized = nullptr;
    _state = nullptr;
    _project->id = _formerId;
    _project->revision = _formerRevision;
    _project->setName(_formerName);
    _project->setDescription(_formerDescription);
    _project->cloudName = _formerCloudName;
    finish(handler);
}

void SaveFlow::finish(Callback<> handler) {
    BusyIndicator::hide();
    running = nullptr;
    dispose();
    handler();
    for (const auto& waiting : std::exchange(*whenEnded, {}))
        guarded(waiting);
}

QString tooLargeToSave(const ProjectFile& project) {
    return term("SAVE_REFUSED::TOO_LARGE$",
                FileRefusal::shownName(project.name().isEmpty() ? project.fileName() : project.name()));
}

void showInWindowTitle(const ProjectFile& project, bool withName) {
    const auto module = moduleCatalog().getModuleByFileID(project.fileTypeId);
    const QString title = "Lumetras : " + (module ? module->name : QString());
    const QString name = project.name().isEmpty() ? project.fileName() : project.name();
    if (!withName)
        Lumetra::setWindowTitle(title);
    else if (!name.isEmpty())
        Lumetra::setWindowTitle(title + " : " + name);
}

} // namespace lm
