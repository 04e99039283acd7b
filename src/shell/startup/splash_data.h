#pragma once

#include "platform/core/value.h"

/// The description of a splash: one section of the "inf.json" in its folder.

namespace lm {

struct ProgressbarData {
    explicit ProgressbarData(const Value& json = {});

    static constexpr int padding = 1;

    Rgb color;
    /// That of a track under the bar, if there is one.
    std::optional<Rgb> backgroundColor;
    int height;
};

struct SplashImageData {
    SplashImageData(const Value& json, const QString& folder);

    /// A localized file's name begins with the system's language: "de_title.png".
    QString path;
    /// "fit" or "cover"; empty for an image that keeps its size.
    QString objectFit;
    /// Distances from the frame's edges. A 0 in the file counts as unset.
    double top, left, bottom, right;
    int xOffset;
};

struct SplashData {
    /// The section for this device. Without a readable file it is a plain inline splash.
    static SplashData read(const QString& folder);

    SplashData(const Value& json, const QString& folder);

    /// Otherwise the splash has a window of its own, of this size.
    bool isInlineSplash;
    QSize size;
    Rgb backgroundColor;
    std::vector<SplashImageData> splashImagesData;
    ProgressbarData progressbarData;
};

} // namespace lm
