#pragma once

#include "platform/display/sprite.h"

namespace lm {

class Tween;
namespace display {
class TextField;
}

/// One short message at a time at the bottom right of the window, over dialogs too; further ones wait their turn. A
/// click removes the one shown. Messages pushed during start-up wait until text can be drawn.
class Toast final : public display::Sprite {
public:
    /// Answers the id for `removeMessage`. Ids begin at 0 again once the toast has faded out.
    static int pushMessage(const QString& message);
    static void removeMessage(int id);

    Toast();

private:
    void refresh();
    void draw();
    void place();
    void fadeTo(double alpha, Callback<> onComplete = {});
    void onDispose() override;

    QStringList _queue; ///< A removed message leaves an empty entry, so that ids stay valid.
    int _shown = 0;
    Ref<display::TextField> _text;
    Ref<Tween> _fade;
    std::optional<double> _targetAlpha;
    Timer _readinessCheck;
};

} // namespace lm
