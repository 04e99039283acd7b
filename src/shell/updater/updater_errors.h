#pragma once

#include <QString>

namespace lm {

struct UpdaterErrorCodes {
    static constexpr unsigned ERROR_9000 = 9000; ///< an unsupported system
    static constexpr unsigned ERROR_9001 = 9001; ///< reserved
    static constexpr unsigned ERROR_9002 = 9002; ///< the descriptor cannot be requested
    static constexpr unsigned ERROR_9003 = 9003; ///< the descriptor did not arrive, or is no XML
    static constexpr unsigned ERROR_9004 = 9004; ///< the installer cannot be requested
    static constexpr unsigned ERROR_9005 = 9005; ///< the installer did not arrive, or could not be written
    static constexpr unsigned ERROR_9006 = 9006; ///< reserved
    static constexpr unsigned ERROR_9007 = 9007; ///< the disk image holds no installer
    static constexpr unsigned ERROR_9008 = 9008; ///< the disk image could not be attached
    static constexpr unsigned ERROR_9009 = 9009; ///< the installer's signature is not valid
    static constexpr unsigned ERROR_9010 = 9010; ///< the installer could not be started
};

/// For the log, not for the user.
struct UpdaterError {
    QString text;
    unsigned code = 0;
};

} // namespace lm
