/*
 * Expands zlib, raw deflate or LZMA data round by round, appending to the caller's buffer and
 * holding the running total to a limit. Input is either a whole byte array or pieces pulled from
 * another decompressor, so a read on the last link of a chain pulls data through those before it.
 * The input has to be in the state before `start`, because both decoders are pointed straight at
 * its buffer. `ExpandedPart` builds such a chain anew for each source, moves to its offset and
 * hands out the bytes from there.
 */
#include "platform/codec/stream_decompressor.h"

#include "platform/codec/lzma_decoder.h"

#include <optional>
#include <stdexcept>
#define ZLIB_CONST
#include <zlib.h>

namespace lm::codec {

// With a `source`, `input` holds just the current piece; otherwise it holds the whole stream.
// `lzma` only views `input`, so it is declared after it and destroyed first.
struct StreamDecompressor::State {
    QByteArray input;
    StreamDecompressor* source = nullptr;
    Compression method = Compression::Zlib;
    qsizetype limit;
    qsizetype produced = 0;
    std::optional<LzmaDecoder> lzma;
    z_stream zlib{};

    ~State() {
        // `method` starts as Zlib, so this also runs when a constructor throws before `start`;
        // zlib answers a zeroed stream with an error code and frees nothing.
        if (method != Compression::Lzma)
            inflateEnd(&zlib);
    }
};

StreamDecompressor::StreamDecompressor(QByteArray input, Compression method, qsizetype limit)
    : _state(std::make_unique<State>()) {
    // zlib counts its input in an unsigned int, so a larger size would be cut by the cast in
    // `start`.
    if (!std::in_range<unsigned>(input.size()))
        throw FormatError("Compression: the data is too large");
    _state->input = std::move(input);
    start(method, limit);
}

StreamDecompressor::StreamDecompressor(StreamDecompressor& input, Compression method, qsizetype limit)
    : _state(std::make_unique<State>()) {
    if (method == Compression::Lzma)
        throw std::invalid_argument("An LZMA stream is read from bytes in memory");
    _state->source = &input;
    start(method, limit);
}

void StreamDecompressor::start(Compression method, qsizetype limit) {
    _state->method = method;
    _state->limit = limit;
    if (method == Compression::Lzma) {
        _state->lzma.emplace(_state->input, limit);
        return;
    }
    // Negative window bits tell zlib to expect raw deflate, with neither header nor checksum.
    if (inflateInit2(&_state->zlib, method == Compression::Zlib ? MAX_WBITS : -MAX_WBITS) != Z_OK)
        throw std::bad_alloc();
    // For a chained input this is still empty, and the first `refill` sets both fields again.
    _state->zlib.next_in = reinterpret_cast<const std::uint8_t*>(_state->input.constData());
    _state->zlib.avail_in = static_cast<unsigned>(_state->input.size());
}

void StreamDecompressor::refill() {
    static constexpr qsizetype PIECE = 64 * 1024;
    State& state = *_state;
    if (!state.source || state.zlib.avail_in != 0 || state.source->finished())
        return;
    // `read` appends, so the used piece has to go first; the buffer may move, so `next_in` is set
    // again afterwards.
    state.input.clear();
    state.source->read(state.input, PIECE);
    state.zlib.next_in = reinterpret_cast<const std::uint8_t*>(state.input.constData());
    state.zlib.avail_in = static_cast<unsigned>(state.input.size());
}

ByteReader::Source StreamDecompressor::source() {
    // The source holds a plain pointer to this decompressor, which must outlive it.
    return [this](QByteArray& into, qsizetype count) { return read(into, count); };
}

StreamDecompressor::~StreamDecompressor() = default;

qsizetype StreamDecompressor::read(QByteArray& into, qsizetype count) {
    static constexpr qsizetype STEP = 256 * 1024;
    State& state = *_state;
    qsizetype read = 0;
    while (read < count && !_finished) {
        // One byte more than the limit leaves tells a stream that ends right at it from one that goes on.
        const qsizetype want = std::min({count - read, STEP, state.limit - state.produced + 1});
        refill();
        // Asked after `refill`, which may have just drained the source.
        const bool moreInput = state.source && !state.source->finished();
        const qsizetype start = into.size();
        into.resize(start + want);
        auto* out = reinterpret_cast<std::uint8_t*>(into.data() + start);
        qsizetype made = 0;
        bool ended = false, failed = false;
        if (state.lzma) {
            try {
                made = state.lzma->decode(out, want);
            } catch (...) {
                into.resize(start);
                throw;
            }
            ended = state.lzma->finished();
        } else {
            state.zlib.next_out = out;
            state.zlib.avail_out = static_cast<unsigned>(want);
            const int status = inflate(&state.zlib, Z_NO_FLUSH);
            made = want - qsizetype(state.zlib.avail_out);
            ended = status == Z_STREAM_END;
            // Z_BUF_ERROR only means that no progress was possible, which another piece can cure.
            failed = status != Z_OK && !ended && !(moreInput && status == Z_BUF_ERROR);
            // Input used up without the stream's end: the data is cut short.
            failed = failed || (!ended && made == 0 && state.zlib.avail_in == 0 && !moreInput);
        }
        // Trimmed before the checks, so that a throw leaves no unwritten bytes in `into`.
        into.resize(start + made);
        if (failed)
            throw FormatError("Compression: the data is damaged or incomplete");
        if (made > state.limit - state.produced)
            throw SizeError("Compression: the data expands beyond the limit");
        read += made;
        state.produced += made;
        _finished = ended;
    }
    return read;
}

std::vector<std::unique_ptr<StreamDecompressor>> expandingThrough(const QByteArray& input,
                                                                  const std::vector<Layer>& layers) {
    if (layers.empty())
        throw Error("StreamDecompressor: there is no layer to expand");
    std::vector<std::unique_ptr<StreamDecompressor>> chain;
    chain.push_back(std::make_unique<StreamDecompressor>(input, layers.front().method, layers.front().limit));
    // Each link refers to the one before by address, which stays valid as the vector grows because
    // the objects live on the heap.
    for (auto layer = layers.begin() + 1; layer != layers.end(); ++layer)
        chain.push_back(std::make_unique<StreamDecompressor>(*chain.back(), layer->method, layer->limit));
    return chain;
}

ByteReader::Source ExpandedPart::source() const {
    struct Reading {
        std::vector<std::unique_ptr<StreamDecompressor>> layers;
        std::optional<ByteReader> expanded;
        ByteReader::Source part;
    };
    // Shared, so that copies of the returned function keep the chain alive and advance one common
    // position.
    auto reading = std::make_shared<Reading>();
    reading->layers = expandingThrough(input, layers);
    reading->expanded.emplace(reading->layers.back()->source());
    reading->expanded->skip(at);
    reading->part = reading->expanded->portion(length);
    return [reading](QByteArray& into, qsizetype count) { return reading->part(into, count); };
}

QByteArray ExpandedPart::bytes() const {
    QByteArray whole;
    whole.reserve(length); // bounded by whoever found the part
    for (const auto read = source(); whole.size() < length;)
        read(whole, length - whole.size());
    return whole;
}

double StreamDecompressor::progress() const {
    // `input` is just one piece here, so the share used is asked of the outermost layer, link by
    // link.
    if (_state->source)
        return _state->source->progress();
    if (_state->lzma)
        return _state->lzma->progress();
    return _state->input.isEmpty() ? 1 : double(_state->zlib.total_in) / double(_state->input.size());
}

} // namespace lm::codec
