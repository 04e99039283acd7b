#include "platform/codec/stream_decompressor.h"

#include <lzma.h>
#define ZLIB_CONST
#include <zlib.h>

namespace lm::codec {

struct StreamDecompressor::State {
    QByteArray input;
    StreamDecompressor* source = nullptr;
    Compression method;
    qsizetype limit;
    qsizetype produced = 0;
    lzma_stream lzma = LZMA_STREAM_INIT;
    z_stream zlib{};

    ~State() {
        if (method == Compression::Lzma)
            lzma_end(&lzma);
        else
            inflateEnd(&zlib);
    }

    std::size_t consumed() const {
        return method == Compression::Lzma ? std::size_t(lzma.total_in) : std::size_t(zlib.total_in);
    }
};

StreamDecompressor::StreamDecompressor(QByteArray input, Compression method, qsizetype limit)
    : _state(std::make_unique<State>()) {
    if (!std::in_range<unsigned>(input.size()))
        throw FormatError("Compression: the data is too large");
    _state->input = std::move(input);
    start(method, limit);
}

StreamDecompressor::StreamDecompressor(StreamDecompressor& input, Compression method, qsizetype limit)
    : _state(std::make_unique<State>()) {
    _state->source = &input;
    start(method, limit);
}

void StreamDecompressor::start(Compression method, qsizetype limit) {
    _state->method = method;
    _state->limit = limit;
    const auto* data = reinterpret_cast<const std::uint8_t*>(_state->input.constData());
    const auto size = static_cast<unsigned>(_state->input.size());
    if (method == Compression::Lzma) {
        if (lzma_alone_decoder(&_state->lzma, lzmaDecoderMemoryLimit(limit)) != LZMA_OK)
            throw std::bad_alloc();
        _state->lzma.next_in = data;
        _state->lzma.avail_in = size;
    } else {
        if (inflateInit2(&_state->zlib, method == Compression::Zlib ? MAX_WBITS : -MAX_WBITS) != Z_OK)
            throw std::bad_alloc();
        _state->zlib.next_in = data;
        _state->zlib.avail_in = size;
    }
}

void StreamDecompressor::refill() {
    static constexpr qsizetype PIECE = 64 * 1024;
    State& state = *_state;
    const bool lzma = state.method == Compression::Lzma;
    if (!state.source || (lzma ? state.lzma.avail_in : state.zlib.avail_in) != 0 || state.source->finished())
        return;
    state.input.clear();
    state.source->read(state.input, PIECE);
    const auto* data = reinterpret_cast<const std::uint8_t*>(state.input.constData());
    const auto size = static_cast<unsigned>(state.input.size());
    if (lzma) {
        state.lzma.next_in = data;
        state.lzma.avail_in = size;
    } else {
        state.zlib.next_in = data;
        state.zlib.avail_in = size;
    }
}

ByteReader::Source StreamDecompressor::source() {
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
        const bool moreInput = state.source && !state.source->finished();
        const qsizetype start = into.size();
        into.resize(start + want);
        auto* out = reinterpret_cast<std::uint8_t*>(into.data() + start);
        qsizetype made = 0;
        bool ended = false, failed = false, tooLarge = false;
        if (state.method == Compression::Lzma) {
            state.lzma.next_out = out;
            state.lzma.avail_out = std::size_t(want);
            const lzma_ret status = lzma_code(&state.lzma, moreInput ? LZMA_RUN : LZMA_FINISH);
            made = want - qsizetype(state.lzma.avail_out);
            ended = status == LZMA_STREAM_END;
            tooLarge = status == LZMA_MEMLIMIT_ERROR;
            failed = status != LZMA_OK && !ended && !(moreInput && status == LZMA_BUF_ERROR);
        } else {
            state.zlib.next_out = out;
            state.zlib.avail_out = static_cast<unsigned>(want);
            const int status = inflate(&state.zlib, Z_NO_FLUSH);
            made = want - qsizetype(state.zlib.avail_out);
            ended = status == Z_STREAM_END;
            failed = status != Z_OK && !ended && !(moreInput && status == Z_BUF_ERROR);
            // Input used up without the stream's end: the data is cut short.
            failed = failed || (!ended && made == 0 && state.zlib.avail_in == 0 && !moreInput);
        }
        into.resize(start + made);
        if (tooLarge)
            throw SizeError("Compression: the data needs more memory than its limit allows");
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

ByteReader::Source ExpandedPart::source() const {
    struct Reading {
        std::vector<std::unique_ptr<StreamDecompressor>> layers;
        qsizetype before, left;
    };
    if (layers.empty())
        throw Error("ExpandedPart: there is no layer to expand");
    auto reading = std::make_shared<Reading>();
    reading->layers.push_back(std::make_unique<StreamDecompressor>(input, layers.front().method, layers.front().limit));
    for (auto layer = layers.begin() + 1; layer != layers.end(); ++layer)
        reading->layers.push_back(
            std::make_unique<StreamDecompressor>(*reading->layers.back(), layer->method, layer->limit));
    reading->before = at;
    reading->left = length;
    return [reading](QByteArray& into, qsizetype count) {
        static constexpr qsizetype Piece = 256 * 1024;
        StreamDecompressor& innermost = *reading->layers.back();
        QByteArray passed;
        for (qsizetype got = 0; reading->before > 0; reading->before -= got, passed.clear())
            if ((got = innermost.read(passed, std::min(reading->before, Piece))) == 0)
                throw FormatError("ExpandedPart: the data ends before the part");
        const qsizetype got = innermost.read(into, std::min(count, reading->left));
        if (got == 0 && reading->left > 0)
            throw FormatError("ExpandedPart: the data ends before the part");
        reading->left -= got;
        return got;
    };
}

QByteArray ExpandedPart::bytes() const {
    QByteArray whole;
    whole.reserve(length); // bounded by whoever found the part
    for (const auto read = source(); whole.size() < length;)
        read(whole, length - whole.size());
    return whole;
}

double StreamDecompressor::progress() const {
    if (_state->source)
        return _state->source->progress();
    return _state->input.isEmpty() ? 1 : double(_state->consumed()) / double(_state->input.size());
}

} // namespace lm::codec
