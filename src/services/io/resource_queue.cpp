#include "services/io/resource_queue.h"

#include "platform/core/errors.h"

#include <QDebug>

namespace lm {
namespace {

bool contains(const ResourceQueue::Resources& list, const Ref<Resource>& resource) {
    return std::ranges::find(list, resource) != list.end();
}

} // namespace

ResourceQueue::ResourceQueue(const Slot& onComplete, const ProgressSlot& onProgress, const ErrorSlot& onResourceError,
                             const Slot& onCancel) {
    this->onComplete(onComplete).onProgress(onProgress).onResourceError(onResourceError).onCancel(onCancel);
}

ResourceQueue& ResourceQueue::onComplete(const Slot& slot) {
    storeSlot(ON_COMPLETE, slot);
    return *this;
}

ResourceQueue& ResourceQueue::onProgress(const ProgressSlot& slot) {
    storeSlot(ON_PROGRESS, slot);
    return *this;
}

ResourceQueue& ResourceQueue::onResourceError(const ErrorSlot& slot) {
    storeSlot(ON_RESOURCE_ERROR, slot);
    return *this;
}

ResourceQueue& ResourceQueue::onCancel(const Slot& slot) {
    storeSlot(ON_CANCEL, slot);
    return *this;
}

void ResourceQueue::enlist(const Ref<Resource>& resource) {
    if (!_entries.try_emplace(resource).second)
        return;
    _queue.push_back(resource);
    _remaining.push_back(resource);
    resource->setVerbose(_verbose);
    const Resource::Slot<QString> failed{this, &ResourceQueue::onFailed};
    resource->onLoadProgress({this, [this](double, Resource* loading) {
                                  if (loading->progress() < 1)
                                      checkProgress();
                              }});
    resource->onLoadComplete({this, &ResourceQueue::onLoaded});
    resource->onUpdateError(failed).onDownloadError(failed).onLoadError(failed);
}

ResourceQueue& ResourceQueue::add(const Ref<Resource>& resource, const Ref<Resource>& dependency) {
    const Ref<Resource> base = dependency ? dependency : _cascadeBase;
    for (auto link = base; link; link = getDependency(link))
        if (link == resource)
            throw Error("ResourceQueue: '" + resource->id() + "' cannot depend on itself.");

    enlist(resource);
    if (const auto former = std::exchange(_entries[resource].dependency, base))
        std::erase(_entries[former].dependents, resource);
    if (base) {
        enlist(base);
        _entries[base].dependents.push_back(resource);
    }
    return *this;
}

ResourceQueue& ResourceQueue::cascade(const Ref<Resource>& resource) {
    _cascadeBase = _queue.empty() ? nullptr : _queue.back();
    return add(resource);
}

ResourceQueue& ResourceQueue::closeCascade() {
    _cascadeBase = getDependency(_cascadeBase);
    return *this;
}

ResourceQueue& ResourceQueue::setProperty(const QString& name, bool value) {
    if (name == PROPERTY_VERBOSE)
        setVerbose(value);
    else if (name == PROPERTY_CANCEL_ON_ANY_ERROR)
        setCancelOnAnyError(value);
    else if (name == PROPERTY_DESTROY_ON_COMPLETE)
        setDestroyOnComplete(value);
    else
        throw Error("Invalid property: " + name);
    return *this;
}

void ResourceQueue::setVerbose(bool verbose) {
    _verbose = verbose;
    for (const auto& resource : _queue)
        resource->setVerbose(verbose);
}

Ref<Resource> ResourceQueue::getResource(const QString& id) const {
    const auto found = std::ranges::find(_queue, id, &Resource::id);
    return found == _queue.end() ? nullptr : *found;
}

Ref<Resource> ResourceQueue::getDependency(const Ref<Resource>& resource) const {
    return _entries.contains(resource) ? _entries.at(resource).dependency : nullptr;
}

ResourceQueue::Resources ResourceQueue::getDependents(const Ref<Resource>& resource) const {
    return _entries.contains(resource) ? _entries.at(resource).dependents : Resources();
}

void ResourceQueue::run() {
    const auto self = ref(this);
    trace("Queue run start.");
    holdSelf();
    _startTime = _lastComputation = Clock::now();
    _isRunning = true;
    _isComplete = false;
    _progress = _queue.empty() ? 1 : 0;
    if (_queue.empty())
        trace("WARNING: No resource queued. Completing without doing nothing!");

    Resources independent = _remaining;
    std::erase_if(independent, [this](const auto& resource) { return contains(_remaining, getDependency(resource)); });
    start(independent);
    checkCompleted();
}

void ResourceQueue::start(const Resources& resources) {
    for (const auto& resource : resources) {
        if (!_isRunning || !contains(_remaining, resource))
            continue;
        trace("Loading '" + resource->id() + "'...");
        _entries[resource].isStarted = true;
        resource->load();
    }
}

void ResourceQueue::onLoaded(const QByteArray&, Resource* loaded) {
    const auto resource = ref(loaded);
    if (!_isRunning || std::erase(_remaining, resource) == 0)
        return;
    trace("Loaded '" + resource->id() + "'.");
    _completed.push_back(resource);
    start(getDependents(resource));
    checkCompleted();
}

void ResourceQueue::onFailed(const QString& message, Resource* failing) {
    const auto resource = ref(failing);
    if (!_entries.contains(resource) || contains(_failed, resource))
        return;
    trace("Failed '" + resource->id() + "'. " + message);
    cancelResource(resource);
    _failed.push_back(resource);
    execCommand(ON_RESOURCE_ERROR, message, failing, this);
    if (_cancelOnAnyError) {
        trace(".cancelOnAnyError enabled: Stopping the queue.");
        cancel();
    } else {
        trace(".cancelOnAnyError disabled: Continue the queue.");
        checkCompleted();
    }
}

void ResourceQueue::cancelResource(const Ref<Resource>& resource) {
    ResourceData& entry = _entries[resource];
    const bool isComplete = entry.isStarted && resource->progress() >= 1;
    if (!entry.isCanceled && !isComplete) {
        entry.isCanceled = true;
        resource->cancel();
        _canceled.push_back(resource);
        std::erase(_remaining, resource);
    }
    for (const auto& dependent : getDependents(resource))
        cancelResource(dependent);
}

void ResourceQueue::checkProgress() {
    if (!_isRunning)
        return;
    _recheck.cancel();
    if (Clock::now() - _lastComputation < UPDATE_MIN_INTERVAL) {
        _recheck = after(UPDATE_MIN_INTERVAL + 10ms, &ResourceQueue::checkProgress);
    } else {
        double sum = 0;
        for (const auto& resource : _queue)
            sum += resource->progress();
        _progress = sum / double(_queue.size());
        _lastComputation = Clock::now();
    }
    execCommand(ON_PROGRESS, _progress, this);
}

void ResourceQueue::checkCompleted() {
    if (!_isRunning || !_remaining.empty())
        return;
    const auto self = ref(this);
    stop();
    _isComplete = true;
    trace("Queue complete in " + numberText(roundHalfUp(_duration.count())) + "ms.");
    execCommand(ON_COMPLETE, this);
    if (_destroyOnComplete)
        destroy();
}

void ResourceQueue::cancel() {
    if (!_isRunning)
        return trace("Queue not running. Nothing to cancel.");
    const auto self = ref(this);
    stop();
    for (const auto& resource : _queue)
        cancelResource(resource);
    trace("Queue canceled in " + numberText(roundHalfUp(_duration.count())) + "ms");
    execCommand(ON_CANCEL, this);
}

void ResourceQueue::stop() {
    _recheck.cancel();
    _duration = loadTime();
    _isRunning = false;
    letGo();
}

void ResourceQueue::destroy() {
    const auto self = ref(this);
    if (_isRunning)
        cancel();
    _isComplete = false;
    _progress = 0;
    _duration = 0ms;
    _queue = _remaining = _completed = _canceled = _failed = {};
    _entries.clear();
    _cascadeBase = nullptr;
}

void ResourceQueue::onDispose() {
    AbstractPromise::onDispose();
    destroy();
}

QString ResourceQueue::toString() const {
    return QStringLiteral("[ResourceQueue queued:%1 completed:%2 failed:%3 canceled:%4 remaining:%5)]")
        .arg(_queue.size())
        .arg(_completed.size())
        .arg(_failed.size())
        .arg(_canceled.size())
        .arg(_remaining.size());
}

void ResourceQueue::trace(const QString& line) const {
    if (_verbose)
        qDebug().noquote() << toString() << line;
}

} // namespace lm
