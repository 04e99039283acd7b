#include "platform/codec/lzma_decoder.h"

#include "platform/codec/compression.h"

namespace lm::codec {
namespace {

/// Our own streams name this; they never start again.
constexpr std::uint32_t FirstDictionary = 256 * 1024;
/// The least that the library keeps, whatever the header names.
constexpr std::uint32_t SmallestDictionary = 4096;
constexpr int Growth = 4;
constexpr std::uint64_t Unstated = ~std::uint64_t(0);

/// What the library takes for a decoder of `dictionary`, counted as the library counts it, so that its own limit
/// turns away nothing that the header check has let through.
std::uint64_t decoderMemory(std::uint32_t dictionary) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
    options.dict_size = dictionary;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    return lzma_raw_decoder_memusage(filters);
}

} // namespace

LzmaDecoder::LzmaDecoder(QByteArrayView input, qsizetype limit)
    : _input(input), _memoryLimit(decoderMemory(lzmaLargestDictionary(limit))) {}

LzmaDecoder::~LzmaDecoder() {
    lzma_end(&_stream);
}

void LzmaDecoder::start(std::uint32_t dictionary) {
    lzma_end(&_stream);
    _stream = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&_stream, _memoryLimit) != LZMA_OK)
        throw std::bad_alloc();
    _dictionary = dictionary;
    _made = 0;
    const auto* data = reinterpret_cast<const std::uint8_t*>(_input.data());
    // A header cut short goes to the library as it is, which finds it incomplete.
    _inHeader = _input.size() >= HeaderSize;
    if (_inHeader) {
        qToLittleEndian(dictionary, _header + 1);
        _stream.next_in = _header;
        _stream.avail_in = HeaderSize;
    } else {
        _stream.next_in = data;
        _stream.avail_in = std::size_t(_input.size());
    }
}

bool LzmaDecoder::mayGrow() const {
    return _dictionary < _ceiling;
}

qsizetype LzmaDecoder::step(std::uint8_t* out, qsizetype room) {
    _stream.next_out = out;
    _stream.avail_out = std::size_t(room);
    // The header is given on its own first; the body follows it, and then the whole input is there.
    const lzma_ret status = lzma_code(&_stream, _inHeader ? LZMA_RUN : LZMA_FINISH);
    if (_inHeader && _stream.avail_in == 0) {
        _inHeader = false;
        _stream.next_in = reinterpret_cast<const std::uint8_t*>(_input.data()) + HeaderSize;
        _stream.avail_in = std::size_t(_input.size() - HeaderSize);
    }
    const auto made = room - qsizetype(_stream.avail_out);
    _made += std::uint64_t(made);
    _furthestIn = std::max<std::uint64_t>(_furthestIn, _stream.total_in);
    switch (status) {
    case LZMA_OK: break;
    case LZMA_STREAM_END: _ended = true; break;
    case LZMA_MEMLIMIT_ERROR: throw SizeError("Compression: the data needs more memory than its limit allows");
    case LZMA_MEM_ERROR: throw std::bad_alloc();
    default: throw FormatError("Compression: the data is damaged or incomplete");
    }
    return made;
}

qsizetype LzmaDecoder::decode(std::uint8_t* out, qsizetype room) {
    if (!_started) {
        _started = true;
        if (_input.size() >= HeaderSize) {
            std::memcpy(_header, _input.data(), HeaderSize);
            const auto named = qFromLittleEndian<std::uint32_t>(_header + 1);
            const auto stated = qFromLittleEndian<std::uint64_t>(_header + 5);
            if (decoderMemory(named) > _memoryLimit)
                throw SizeError("Compression: the data needs more memory than its limit allows");
            _ceiling = stated == Unstated ? named
                                          : std::uint32_t(std::min<std::uint64_t>(
                                                named, std::max<std::uint64_t>(stated, SmallestDictionary)));
        }
        start(std::min(_ceiling, FirstDictionary));
    }
    while (room > 0 && !_ended) {
        // The output has filled this pass's dictionary, and a match beyond it may reach further back.
        if (_made == _dictionary && mayGrow())
            start(std::uint32_t(std::min<std::uint64_t>(std::uint64_t(_dictionary) * Growth, _ceiling)));
        if (_made < _given) {
            _passedOver.resize(64 * 1024);
            step(_passedOver.data(), qsizetype(std::min<std::uint64_t>(_given - _made, _passedOver.size())));
            continue;
        }
        const qsizetype made =
            step(out, mayGrow() ? qsizetype(std::min<std::uint64_t>(std::uint64_t(room), _dictionary - _made)) : room);
        _given += std::uint64_t(made);
        if (made > 0)
            return made;
    }
    return 0;
}

double LzmaDecoder::progress() const {
    return _input.isEmpty() ? 1 : double(_furthestIn) / double(_input.size());
}

} // namespace lm::codec
