#pragma once

#include "services/io/resource.h"

#include <unordered_map>

namespace lm {

/// Loads many resources as one task. A resource that depends on another starts when that one has loaded, and is
/// cancelled when that one fails. The queue keeps itself while it runs, and remembers no outcome.
class ResourceQueue : public AbstractPromise {
public:
    using Resources = std::vector<Ref<Resource>>;
    using Slot = Callback<ResourceQueue*>;
    using ProgressSlot = Callback<double, ResourceQueue*>;
    using ErrorSlot = Callback<QString, Resource*, ResourceQueue*>;

    static constexpr const char* PROPERTY_CANCEL_ON_ANY_ERROR = "cancelOnAnyError";
    static constexpr const char* PROPERTY_DESTROY_ON_COMPLETE = "destroyOnComplete";
    static constexpr const char* PROPERTY_VERBOSE = "verbose";
    /// The combined progress is computed no more often than this.
    static constexpr Millis UPDATE_MIN_INTERVAL = 200ms;

    explicit ResourceQueue(const Slot& onComplete = {}, const ProgressSlot& onProgress = {},
                           const ErrorSlot& onResourceError = {}, const Slot& onCancel = {});

    ResourceQueue& onComplete(const Slot& slot);
    ResourceQueue& onProgress(const ProgressSlot& slot);
    ResourceQueue& onResourceError(const ErrorSlot& slot);
    ResourceQueue& onCancel(const Slot& slot);

    /// Without a dependency, the resource depends on the base of the open cascade, if there is one.
    ResourceQueue& add(const Ref<Resource>& resource, const Ref<Resource>& dependency = nullptr);
    /// Makes the resource registered last the base for this one and for those added next.
    ResourceQueue& cascade(const Ref<Resource>& resource);
    /// Goes back to the base's own dependency.
    ResourceQueue& closeCascade();
    /// Throws for a name other than the three above.
    ResourceQueue& setProperty(const QString& name, bool value);

    void run();
    void cancel();
    /// Cancels and empties the queue, which is not used afterwards.
    void destroy();

    Ref<Resource> getResource(const QString& id) const;
    Ref<Resource> getDependency(const Ref<Resource>& resource) const;
    Resources getDependents(const Ref<Resource>& resource) const;

    const Resources& queue() const { return _queue; }
    const Resources& remaining() const { return _remaining; }
    const Resources& completed() const { return _completed; }
    /// The failed ones and their dependents included.
    const Resources& canceled() const { return _canceled; }
    const Resources& failed() const { return _failed; }

    bool isRunning() const { return _isRunning; }
    bool isComplete() const { return _isComplete; }
    double progress() const { return _progress; }
    /// Of the run so far, or of the last one.
    Millis loadTime() const { return _isRunning ? Clock::now() - _startTime : _duration; }

    bool verbose() const { return _verbose; }
    void setVerbose(bool verbose);
    bool cancelOnAnyError() const { return _cancelOnAnyError; }
    void setCancelOnAnyError(bool cancel) { _cancelOnAnyError = cancel; }
    bool destroyOnComplete() const { return _destroyOnComplete; }
    void setDestroyOnComplete(bool destroy) { _destroyOnComplete = destroy; }
    QString toString() const;

protected:
    virtual void cancelResource(const Ref<Resource>& resource);
    virtual void checkProgress();
    virtual void checkCompleted();
    void onDispose() override;

private:
    struct ResourceData {
        Ref<Resource> dependency;
        Resources dependents;
        bool isStarted = false;
        bool isCanceled = false;
    };

    static constexpr Action<ResourceQueue*> ON_COMPLETE{"onComplete"};
    static constexpr Action<double, ResourceQueue*> ON_PROGRESS{"onProgress"};
    static constexpr Action<QString, Resource*, ResourceQueue*> ON_RESOURCE_ERROR{"onResourceError"};
    static constexpr Action<ResourceQueue*> ON_CANCEL{"onCancel"};

    void enlist(const Ref<Resource>& resource);
    void start(const Resources& resources);
    void onLoaded(const QByteArray& bytes, Resource* resource);
    void onFailed(const QString& message, Resource* resource);
    void stop();
    void trace(const QString& line) const;

    Resources _queue;
    Resources _remaining;
    Resources _completed;
    Resources _canceled;
    Resources _failed;
    std::unordered_map<Ref<Resource>, ResourceData> _entries;
    Ref<Resource> _cascadeBase;
    Timer _recheck;
    Millis _startTime{};
    Millis _duration{};
    Millis _lastComputation{};
    double _progress = 0;
    bool _isRunning = false;
    bool _isComplete = false;
    bool _cancelOnAnyError = false;
    bool _destroyOnComplete = false;
    bool _verbose = false;
};

} // namespace lm
