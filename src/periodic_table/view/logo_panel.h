#pragma once

#include "platform/kit/buttons/button.h"

namespace lm::kelvorn {

/// The platform's logo, which opens its web site. Without an address it is only a picture.
class LogoPanel : public kit::Button {
public:
    LogoPanel();

    void setTargetURL(const QString& url);

private:
    QString _targetURL;
};

} // namespace lm::kelvorn
