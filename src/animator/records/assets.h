#pragma once

#include "platform/core/object.h"

#include <optional>

namespace lm::animator {

/// The kinds of asset that animation data can carry.
struct AssetType {
    static inline const QString AUDIO = "aud";
    static inline const QString IMAGE = "img";
    static inline const QString VIDEO = "vid";
    static inline const QString XMLDATA = "xml";
    static inline const QString RAWDATA = "raw";
};

struct AudioEncodingType {
    static inline const QString RAW = "RAW";
    static inline const QString MP3 = "MP3";
    static inline const QString WAV = "WAV";
};

/// An asset carried inside animation data. Only `id` is stored; `type` follows from the class. The two encoders store
/// it under different aliases ("lpl.AudioBase", "lpl.AssetBase"), and both are read.
class AssetBase : public Object {
public:
    explicit AssetBase(QString id = "") : id(std::move(id)) {}

    virtual QString type() const { return AssetType::RAWDATA; }
    const PropertyTable& properties() const override;

    QString id;
};

/// One recorded audio track. Stored as "lpl.AudioAsset".
class AudioAsset : public AssetBase {
public:
    /// MP3 bytes that the machine's sound playback takes as they are.
    struct Sound {
        QByteArray mp3;
        void play() const;
    };

    explicit AudioAsset(QString id = "", QString encoding = AudioEncodingType::RAW, QByteArray data = {});

    QString type() const override { return AssetType::AUDIO; }
    /// Only an MP3 track with data plays; raw and WAV tracks give nothing.
    std::optional<Sound> getSound() const;

    const PropertyTable& properties() const override;

    QString encoding;
    QString name = "";
    QByteArray data;
};

} // namespace lm::animator
