/*
 * Gives the asset records their stored property names and turns an audio track into something that
 * can be played. Each class's table extends its base's, so an audio asset carries "id" beside its
 * own three fields.
 */
#include "animator/records/assets.h"

#include "platform/core/property_table.h"
#include "platform/runtime/media.h"

namespace lm::animator {

const PropertyTable& AssetBase::properties() const {
    static const PropertyTable table{Object::properties(), {property("id", &AssetBase::id)}};
    return table;
}

AudioAsset::AudioAsset(QString id, QString encoding, QByteArray data)
    : AssetBase(std::move(id)), encoding(std::move(encoding)), data(std::move(data)) {}

void AudioAsset::Sound::play() const {
    runtime::media().playSound(mp3);
}

std::optional<AudioAsset::Sound> AudioAsset::getSound() const {
    // The encoding is compared as exact text, so "mp3" in lower case yields no sound, just as an
    // MP3 track without bytes does.
    if (data.isEmpty() || encoding != AudioEncodingType::MP3)
        return std::nullopt;
    return Sound{data};
}

const PropertyTable& AudioAsset::properties() const {
    static const PropertyTable table{AssetBase::properties(),
                                     {
                                         property("encoding", &AudioAsset::encoding),
                                         property("name", &AudioAsset::name),
                                         property("data", &AudioAsset::data),
                                     }};
    return table;
}

} // namespace lm::animator
