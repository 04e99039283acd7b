#pragma once

/// Scene files of the largest structures a file can hold in few bytes: deep nesting, many thousands of objects,
/// bodies of nothing but empty blocks and pictures that decode into far more than they store. Reading one must end
/// soon, in a scene or a clean error, within bounded memory.

#include "scene_bytes.h"

#include <QBuffer>
#include <QImage>

namespace lm::scene::test {

/// A file of version 2.1 with these blocks, its body compressed as a whole: LZMA, as the program writes its scenes,
/// or deflate.
inline QByteArray compressedSceneFile(const std::vector<Block>& blocks, bool lzma = true) {
    const QByteArray plain = sceneFile(0, blocks);
    const QByteArray body = codec::compress(plain.mid(12), lzma ? codec::Compression::Lzma : codec::Compression::Zlib);
    Bytes file;
    file.raw(plain.left(7)).u8(lzma ? 2 : 1).u32(std::uint32_t(body.size())).raw(body);
    return file.bytes;
}

/// A one-bit PNG of 5790 × 5790 pixels of one colour: 4 KB that decode into 33.5 million pixels, 134 MB as the
/// engine draws them.
inline const QByteArray& largePicture() {
    static const QByteArray png = [] {
        QImage picture(5790, 5790, QImage::Format_Mono);
        picture.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

/// `count` texture blocks that each embed `largePicture()`, in a body deflated as a whole or stored.
inline QByteArray textureScene(int count, bool deflated) {
    const QByteArray& png = largePicture();
    std::vector<Block> blocks;
    for (std::uint32_t id = 1; id <= std::uint32_t(count); ++id)
        blocks.push_back(
            {id, 0, 82, 0, Bytes().name("t").u8(1).u32(std::uint32_t(png.size())).raw(png).empty().empty().bytes});
    return deflated ? compressedSceneFile(blocks, false) : sceneFile(0, blocks);
}

/// `count` cube textures whose six faces each embed `largePicture()`, stored.
inline QByteArray cubeScene(int count) {
    const QByteArray& png = largePicture();
    std::vector<Block> blocks;
    for (std::uint32_t id = 1; id <= std::uint32_t(count); ++id) {
        Bytes cube;
        cube.u8(1).name("c");
        for (int face = 0; face < 6; ++face)
            cube.u32(std::uint32_t(png.size())).raw(png);
        blocks.push_back({id, 0, 83, 0, cube.empty().empty().bytes});
    }
    return sceneFile(0, blocks);
}

inline QByteArray containerBlock(std::uint32_t parent, const QString& name) {
    return Bytes().u32(parent).transform(false).name(name).empty().empty().bytes;
}

/// Containers 1 to `count`, each under the one before when nested, else all at the top.
inline QByteArray containerScene(int count, bool nested) {
    std::vector<Block> blocks;
    for (std::uint32_t id = 1; id <= std::uint32_t(count); ++id)
        blocks.push_back({id, 0, 22, 0, containerBlock(nested ? id - 1 : 0, "n" + QString::number(id))});
    return compressedSceneFile(blocks);
}

/// `count` point lights at the top of the scene, each with an extra of its own.
inline QByteArray lightScene(int count) {
    std::vector<Block> blocks;
    for (std::uint32_t id = 1; id <= std::uint32_t(count); ++id) {
        Bytes light;
        light.u32(0).transform(false).name("l" + QString::number(id)).u8(1).empty();
        light.begin().u8(1).name("uid").u8(31).u32(6).raw(QByteArray::number(id).rightJustified(6, '0')).end();
        blocks.push_back({id, 0, 41, 0, light.bytes});
    }
    return compressedSceneFile(blocks);
}

/// A directional light (block 1), a hard shadow method over it (block 2) and `count` near shadow methods, each
/// wrapping the one before.
inline QByteArray wrappedShadowScene(int count) {
    std::vector<Block> blocks{{1, 0, 41, 0, Bytes().u32(0).transform(false).name("sun").u8(2).empty().empty().bytes},
                              {2, 0, 92, 0, Bytes().name("hard").u32(1).u16(1104).empty().empty().empty().bytes}};
    for (std::uint32_t id = 3; id < std::uint32_t(count) + 3; ++id)
        blocks.push_back({id, 0, 92, 0,
                          Bytes()
                              .name("near")
                              .u32(1)
                              .u16(1002)
                              .begin()
                              .property(1, Bytes().u32(id - 1))
                              .end()
                              .empty()
                              .empty()
                              .bytes});
    return compressedSceneFile(blocks);
}

/// A body that is an LZMA stream of `size` zero bytes: block after empty block, all with id 0 and type 0.
inline QByteArray zeroScene(qsizetype size) {
    const QByteArray body = codec::compress(QByteArray(size, '\0'), codec::Compression::Lzma);
    Bytes file;
    file.raw("AWD").u8(2).u8(1).u16(0).u8(2).u32(std::uint32_t(body.size())).raw(body);
    return file.bytes;
}

} // namespace lm::scene::test
