/*
 * Loads scene bytes through the asset library and gathers what it announces into one value that
 * tests can query. The caller drives the load itself by stepping virtual time, while listeners on
 * the token fill in the result. The parser is kept afterwards so that block records can be looked
 * up by id.
 */
#pragma once

#include "scene_format/parser/awd2_parser.h"

#include "platform/core/time_sources.h"
#include "platform/engine/asset_loading.h"

namespace lm::scene::test {

/// Runs the parser over bytes on virtual time, as the engine's loading does, and keeps what it announced.
struct ParsedScene {
    std::vector<Ref<engine::Asset>> assets;
    QString error;
    bool completed = false;
    Ref<LM_AWD2Parser> parser;

    template <class T>
    std::vector<Ref<T>> all() const {
        std::vector<Ref<T>> found;
        for (const Ref<engine::Asset>& asset : assets) {
            if (auto each = as<T>(asset))
                found.push_back(each);
        }
        return found;
    }
    template <class T>
    Ref<T> first() const {
        const auto found = all<T>();
        return found.empty() ? nullptr : found.front();
    }
    /// The record of the block with this id.
    const AWDBlock* block(std::uint32_t id) const {
        // Needs the parser that parse() stores last; a scene returned early for want of a token
        // has none.
        for (const auto& record : parser->blocksInOrder()) {
            if (record->id == id)
                return record.get();
        }
        return nullptr;
    }
};

inline ParsedScene parse(const QByteArray& bytes) {
    VirtualTime time;
    const Ref<engine::AssetLibrary> library = engine::AssetLibrary::instance("parser tests");
    library->enableParser(&LM_AWD2Parser::supportsData, &LM_AWD2Parser::create);
    ParsedScene scene;
    const Ref<engine::LoaderToken> token = library->load(bytes, "parse");
    if (!token)
        return scene;
    token->on(engine::LoaderToken::ASSET_COMPLETE, Owner::none(),
              [&](const Ref<engine::Asset>& asset) { scene.assets.push_back(asset); });
    token->on(engine::LoaderToken::RESOURCE_COMPLETE, Owner::none(), [&] { scene.completed = true; });
    token->on(engine::LoaderToken::LOAD_ERROR, Owner::none(), [&](const QString& error) { scene.error = error; });
    // The bound of 10000 steps of 1 ms, ten virtual seconds, lets a load that hangs come back with
    // completed still false.
    for (int step = 0; step < 10000 && !token->isFinished(); ++step)
        time.advance(1ms);
    // The cast is unchecked and relies on the token having picked the parser enabled above.
    scene.parser = std::static_pointer_cast<LM_AWD2Parser>(token->parser());
    library->removeNamespace("parse", false);
    return scene;
}

} // namespace lm::scene::test
