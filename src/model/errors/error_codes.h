#pragma once

namespace lm {

/// Why a remote connection failed.
enum class ErrorCodes : unsigned {
    /// The pairing code found no partner in time.
    RC_INVALID_PAIR_CODE = 1,
    RC_GENERIC_ERROR = 2,
    RC_CONNECTION_REFUSED = 3,
    RC_NO_NETWORK = 4,
};

} // namespace lm
