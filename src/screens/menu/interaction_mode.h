#pragma once

#include "services/lang/word.h"

#include <array>

namespace lm {

/// Which of touch and mouse the user wants the 3D views to follow.
struct InteractionMode {
    /// Touch, mouse, and both.
    static const std::array<InteractionMode, 3>& all();
    static int currentIndex();
    static const InteractionMode& current() { return all()[currentIndex()]; }

    /// Takes effect at once, and is stored for the next start.
    void apply() const;
    /// Texture names: grey, and white.
    QString upIcon() const { return QString("sb-%1-up").arg(picture); }
    QString downIcon() const { return QString("sb-%1-down").arg(picture); }

    TableEntry<Word> label;
    const char* picture;
    bool handlesTouch;
    bool handlesMouse;
};

} // namespace lm
