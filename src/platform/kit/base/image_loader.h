#pragma once

#include "platform/display/image.h"
#include "platform/kit/base/control.h"

namespace lm::kit {

/// Shows a texture, or a picture that it loads from an address. It may be empty; it measures its texture times the
/// texture scale, and centres the picture in any other size.
class ImageLoader : public Control {
public:
    struct Progress {
        qint64 bytesLoaded = 0;
        qint64 bytesTotal = 0;
    };
    /// A loaded picture is in place.
    static constexpr EventType<> COMPLETE{"complete"};
    static constexpr EventType<QString> FAILED{"error"};
    static constexpr EventType<Progress> LOAD_PROGRESS{"loadProgress"};

    explicit ImageLoader(Ref<display::Texture> texture = nullptr);

    /// Each source ends the load of the one before. Null or an empty address clears the picture.
    void setSource(Ref<display::Texture> texture);
    /// An http(s) or file address, or a path. The same address again loads nothing.
    void setSource(const QString& address);
    const QString& address() const { return _address; }
    const Ref<display::Texture>& texture() const { return _texture; }
    bool isLoaded() const { return _texture != nullptr; }

    double textureScale() const { return _textureScale; }
    void setTextureScale(double scale);
    /// The tint.
    Rgb color() const { return _color; }
    void setColor(Rgb color) { update(_color, color, Invalid::Style); }
    bool snapToPixels() const { return _snapToPixels; }
    void setSnapToPixels(bool snap) { update(_snapToPixels, snap, Invalid::Style); }
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smoothing) { update(_smoothing, smoothing, Invalid::Style); }
    /// While true, a picture that arrives is held back; for rows of a list that is scrolling.
    void setDelayTextureCreation(bool delay);
    /// What a fetched picture's file may hold beyond the memory its pixels take decoded.
    static constexpr qsizetype LargestPictureExtras = 1024 * 1024;

    /// The most memory that a fetched picture may take decoded (see `codec::decodePicture`); a larger one fails to
    /// load. A picture shown alone, such as a full screenshot, may take more than one among many in a list. The
    /// answer that brings it may hold this and `LargestPictureExtras`; a longer one fails as it arrives.
    void setPictureLimit(qsizetype bytes) { _pictureLimit = bytes; }

    /// Adds color.
    const PropertyTable& properties() const override;

protected:
    /// Fetches and decodes a new address; an override may answer from a cache with `showImage` instead.
    virtual void load(const QString& address);
    /// A fetched picture was decoded. By default it is shown.
    virtual void onImageLoaded(const QImage& image) { showImage(image); }
    /// For a subclass's own way to a picture: ends the load in progress, forgets the address, and answers an owner for
    /// timers and callbacks, which the next source disposes.
    Object& beginLoad();
    /// Makes the texture, now or when the delay ends, and raises COMPLETE.
    void showImage(const QImage& image);

    void draw() override;
    void onDispose() override;

private:
    void cancelLoad();
    void decode(const QByteArray& bytes);
    void showTexture(Ref<display::Texture> texture);
    void measureTexture();

    Ref<display::Texture> _texture;
    Ref<display::Image> _image;
    /// Owns the callbacks of the load in progress.
    Ref<Object> _load;
    QString _address;
    QImage _heldImage;
    qsizetype _pictureLimit;
    double _textureScale = 1;
    Rgb _color = 0xFFFFFF;
    bool _snapToPixels = true;
    bool _smoothing = true;
    bool _delayTextureCreation = false;
};

} // namespace lm::kit
