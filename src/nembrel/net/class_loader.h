#pragma once

#include "platform/core/class_registry.h"
#include "platform/core/event_dispatcher.h"

#include <functional>
#include <map>

namespace lm::display {
class DisplayObject;
}

namespace lm::nembrel {

/// A library of classes that is compiled into the program: loading its address defines its classes.
struct ClassBundle {
    /// Enters a bundle under the file name that addresses end with ("scenes.lib").
    static void add(const QString& fileName, std::function<void(ClassDomain&)> define);
    static const std::function<void(ClassDomain&)>* find(const QString& fileName);
};

/// What a library loader reports; `percentsParcial` and `percentsTotal` are set only with a progress report.
class ClassLoaderEvent : public Event {
public:
    static constexpr EventType<ClassLoaderEvent> LOAD_START{"load_start"};
    static constexpr EventType<ClassLoaderEvent> PROGRESS{"progress"};
    static constexpr EventType<ClassLoaderEvent> LOAD_END{"load_end"};
    static constexpr EventType<ClassLoaderEvent> COMPLETE{"complete"};
    static constexpr EventType<ClassLoaderEvent> ERROR{"error"};
    static constexpr EventType<ClassLoaderEvent> IO_ERROR{"io_error"};
    static constexpr EventType<ClassLoaderEvent> SECURITY_ERROR{"security_error"};

    ClassLoaderEvent(const EventName& type, QString url, std::optional<std::pair<qint64, qint64>> progress = {},
                     int countOfFiles = 1, int numActualFile = 1, QString ioError = {}, QString securityError = {});

    const QString& url() const { return _url; }
    /// The part after the last "/"; null without an address.
    QString file() const;
    /// The input/output error's text, else the security error's; null when neither is carried.
    QString text() const;
    const QString& ioErrorText() const { return _ioError; }
    const QString& securityErrorText() const { return _securityError; }
    qint64 bytesLoaded() const { return _progress ? _progress->first : 0; }
    qint64 bytesTotal() const { return _progress ? _progress->second : 0; }
    int countOfFiles() const { return _countOfFiles; }
    int numActualFile() const { return _numActualFile; }
    double percentsParcial() const;
    double percentsTotal() const;

private:
    QString _url;
    std::optional<std::pair<qint64, qint64>> _progress;
    int _countOfFiles, _numActualFile;
    QString _ioError, _securityError;
};

/// Loads code libraries one after another into one class space, and finds and makes classes by their dotted names.
///
/// Only trusted code is loaded: a library compiled into the program, a plug-in installed in the program's "libraries"
/// folder, or one whose SHA-256 digest the caller listed and whose bytes match it. Anything else is refused as a
/// security error. Each run ends with "complete", also when its last library failed.
class ClassLoader : public EventDispatcher {
public:
    explicit ClassLoader(Ref<ClassDomain> domain = nullptr);

    int filesTotal() const { return int(_queue.size()); }
    bool addRequest(const QString& url);
    /// The digest (hexadecimal) that an address's bytes must have to be loaded from outside the program.
    void trustDigest(const QString& url, const QString& sha256);
    bool load(const QString& url = {});
    void unLoadAllClasses();
    void reloadClasses(Ref<ClassDomain> domain = nullptr);

    bool hasClassLoaded(const QString& name) const { return _domain && _domain->has(name); }
    const ClassInfo* getClass(const QString& name) const { return _domain ? _domain->find(name) : nullptr; }
    /// A new object of that class; null when it is missing, cannot be made without arguments or is no display object.
    Ref<display::DisplayObject> getLinkedDisplayObject(const QString& name) const;
    const Ref<ClassDomain>& domain() const { return _domain; }

    /// The name of the C function that a plug-in library exports to define its classes.
    static constexpr const char* EntryPoint = "nembrelDefineClasses";

protected:
    virtual void onLoadStart(const ClassLoaderEvent&) {}
    virtual void onError(const ClassLoaderEvent&) {}

private:
    struct Entry {
        QString url;
        bool isDone = false;
    };

    void start(int index);
    void finish(int index, const QString& ioError, const QString& securityError);
    void defineFrom(const QString& url, const QByteArray& bytes);
    void announce(ClassLoaderEvent event);

    Ref<ClassDomain> _domain;
    std::vector<Entry> _queue;
    QStringList _addresses;
    std::map<QString, QString> _digests;
    int _current = 0;
    int _generation = 0;
};

} // namespace lm::nembrel
