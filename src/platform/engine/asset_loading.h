#pragma once

/// Loading scene files into engine objects: named asset libraries, and parsers that run in time slices between
/// frames and pause while the pictures they need are decoded.
///
/// A library picks the first enabled parser whose format test accepts the bytes, runs it a slice at a time from the
/// millisecond timers, and announces every object that the parser finishes on the load's token, in the order in which
/// they are finished. Every load ends with exactly one of `RESOURCE_COMPLETE` and `LOAD_ERROR` on its token.

#include "platform/codec/images.h"
#include "platform/engine/asset.h"

#include <QImage>

#include <functional>

namespace lm::engine {

class AssetLibrary;
class Mesh;

/// A picture that a parser asks for: bytes to decode, or a file to read and decode.
struct Dependency {
    QString id;
    QByteArray data;
    /// Empty for embedded data. Relative to the library's picture folder; anything that would leave it is refused.
    QString path;
};

/// Reads one file. Made for that file only and never reused.
class Parser : public EventDispatcher {
public:
    enum class Step { MoreToDo, Done };

    /// The bytes of the file, kept until the parse ends.
    const QByteArray& data() const { return _data; }
    /// How far the parse has come, from 0 to 1.
    virtual double progress() const { return 0; }
    /// The first error that ended the parse; null while there is none.
    const QString& error() const { return _error; }

protected:
    /// Called again and again until it answers `Done` or reports an error. It should return once `hasTime()` is
    /// false, and may read whole units of work past that.
    virtual Step proceed() = 0;
    virtual void dependencyResolved(const Dependency& dependency, const Ref<Asset>& asset) = 0;
    virtual void dependencyFailed(const Dependency&) {}

    bool hasTime() const;
    /// Announces a finished object: given a name when it has none, on the token, a mesh also as a mesh.
    void finalizeAsset(const Ref<Asset>& asset, const QString& name = {});
    /// The parse ends at once with this error, announced as the load's failure.
    void reportError(const QString& message);
    void addDependency(Dependency dependency);
    /// What decoding the dependency would make, from the picture's header alone, as the library would find it; an
    /// invalid size when it cannot be had or would not be decoded. For a parser that counts a picture before asking.
    QSize pictureSize(const Dependency& dependency) const;
    /// Stops the slices until every dependency added so far has been decoded or has failed.
    void pauseForDependencies() { _paused = true; }
    bool isPaused() const { return _paused; }

private:
    friend class LoaderToken;
    friend class AssetLibrary;

    QByteArray _data;
    QString _error;
    std::vector<Dependency> _pending;
    bool _paused = false;
    double _sliceEnd = 0;
    Weak<class LoaderToken> _token;
};

/// The running load of one file. Its events come between frames, never inside `AssetLibrary::load`.
class LoaderToken : public EventDispatcher {
public:
    static constexpr EventType<Ref<Asset>> ASSET_COMPLETE{"assetComplete"};
    static constexpr EventType<Ref<Mesh>> MESH_COMPLETE{"meshComplete"};
    static constexpr EventType<> RESOURCE_COMPLETE{"resourceComplete"};
    static constexpr EventType<QString> LOAD_ERROR{"loadError"};

    const Ref<Parser>& parser() const { return _parser; }
    bool isFinished() const { return _finished; }

protected:
    void onDispose() override;

private:
    friend class AssetLibrary;
    friend class Parser;

    void start();
    void runSlice();
    void resolveDependencies();
    void finish(const QString& error);

    Ref<Parser> _parser;
    Weak<AssetLibrary> _library;
    QString _namespace;
    bool _finished = false;
};

/// The objects that loads made, grouped by namespace. There is one library per name for the whole program.
class AssetLibrary : public Object {
public:
    using FormatTest = bool (*)(const QByteArray& data);
    using ParserMaker = Ref<Parser> (*)();

    static Ref<AssetLibrary> instance(const QString& name);

    /// Adding the same parser twice adds it once.
    void enableParser(FormatTest test, ParserMaker maker);
    /// Null when no enabled parser accepts the bytes; the token's `LOAD_ERROR` says why otherwise.
    Ref<LoaderToken> load(const QByteArray& data, const QString& assetNamespace);

    /// Where external pictures are looked up. Empty refuses every external picture.
    QString picturesFolder;
    /// The most memory that one decoded picture may take, at 32 bits a pixel or more (see `codec::decodePicture`);
    /// larger ones are refused before they are decoded.
    qsizetype maxPictureBytes = codec::LargestPictureBytes;
    /// How long one slice of parsing may take, in milliseconds.
    double sliceMilliseconds = 15;

    std::vector<Ref<Asset>> assets(const QString& assetNamespace) const;
    /// Forgets the namespace's objects, disposing them when asked.
    void removeNamespace(const QString& assetNamespace, bool dispose);

    /// The picture of a dependency, or a null picture when it cannot be had.
    QImage decode(const Dependency& dependency) const;
    /// The size `decode` would give, from the picture's header alone; invalid when it would give none.
    QSize pictureSize(const Dependency& dependency) const;

private:
    friend class LoaderToken;
    friend class Parser;

    std::vector<std::pair<FormatTest, ParserMaker>> _parsers;
    std::vector<std::pair<QString, Ref<Asset>>> _assets;
    std::vector<Ref<LoaderToken>> _running;
};

/// The path of `relative` below `folder`, or null when it is absolute, names a scheme, climbs with "..", or is empty.
QString safePathBelow(const QString& folder, const QString& relative);

} // namespace lm::engine
