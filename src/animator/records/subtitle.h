#pragma once

#include "foundation/util/properties_handler.h"
#include "platform/core/numbers.h"

#include <optional>

namespace lm::animator {

/// One caption of a lesson animation: a text shown from one frame to another, both ends included, at 30 frames a
/// second. Stored inside lesson files as "Subtitle", so its members and their order are part of that format.
///
/// Until `frameEnd` is first assigned, moving the start drags the end along; afterwards the end stays where it was put.
class Subtitle : public Object {
public:
    /// The shortest subtitle that the end setter lets through; the constructor applies no minimum.
    static constexpr int MINIMUM_FRAMES_LENGTH = 15;
    /// Four seconds, for a subtitle made without an end.
    static constexpr int DEFAULT_LENGTH = 120;

    explicit Subtitle(QString text = {}, int frameStart = 0, int frameEnd = 0, Rgb color = 0);

    int frameStart() const { return _frameStart; }
    void setFrameStart(int frame);
    int frameEnd() const { return _frameEnd; }
    void setFrameEnd(int frame);
    int length() const;
    Rgb color() const { return _color; }
    void setColor(Rgb color) { _color = color; }

    bool covers(int frame) const { return _frameStart <= frame && frame <= _frameEnd; }
    /// Keeps the length; tells the listeners of "frameEnd" first, then those of "frameStart".
    void moveToFrame(int frame);

    /// Writes the property ("frameStart" or "frameEnd") into `applyVariable` of the listener whenever it changes.
    void addListener(const Weak<Object>& listener, const QString& forProperty, const QString& applyVariable);
    void removeListener(const Weak<Object>& listener, const QString& forProperty);
    void destroy();
    /// The same text, frames and colour, and the same end rule; the listeners stay with this one.
    Ref<Subtitle> copy() const;

    QString toString() const;
    const PropertyTable& properties() const override;

    /// Null when the subtitle was made without one.
    QString text;

private:
    void inform(const QString& property);

    int _frameStart;
    int _frameEnd;
    Rgb _color;
    bool _hasExplicitEnd = false;
    std::optional<PropertiesHandler> _listeners;
};

} // namespace lm::animator
