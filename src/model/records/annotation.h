#pragma once

#include "foundation/globals/globals.h"
#include "platform/core/value.h"

namespace lm {

/// A text note of the annotation layer or a slide. Stored as "Annotation".
class Annotation : public Object {
public:
    Annotation();

    bool isEmpty() const;
    /// False for a blank title and for the one that a new note starts with.
    bool hasTitle() const;
    /// Without `posX` and `posY`.
    Ref<Annotation> clone() const;
    /// The note that a stored value holds: a note, or a plain object with a text, as other writers store one, whose
    /// members a note has are taken as its own. None for anything else.
    static Ref<Annotation> from(const Value& value);

    const PropertyTable& properties() const override;

    int x = toInt(200 * uiScale());
    int y = x;
    QString title;
    QString text = "";
    double fontSize = 26 * uiScale();
    Rgb fontColor = 0x000000;
    double width = 440 * uiScale();
    double height = 480 * uiScale();
    bool useRelativePositions = true;
    /// The position as shares of the free area; used when both are set and `useRelativePositions` is on.
    double posX = Unset;
    double posY = Unset;
};

} // namespace lm
