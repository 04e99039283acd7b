#pragma once

#include "shell/panels.h"

#include <array>
#include <optional>

namespace lm::display {
class Quad;
class Shape;
class TextField;
} // namespace lm::display

namespace lm {

class TextButton;

/// Offered on the device that others may control: it asks the remote-connection service for this device's id and
/// shows it as four rolling digits that settle on it. Cancel only asks for the end; whoever opened it closes it.
class RemoteConnectionIdModal : public IRemoteIdPanel {
public:
    /// Builds at opacity 0 and asks for the id; it starts once on the stage.
    RemoteConnectionIdModal();

    /// A random placeholder until the answer arrives.
    QString id;

    void closeAnimated() override;
    /// What the digits show.
    QString shownDigits() const;
    bool hasSettled() const;
    TextButton& cancelButton() const { return *_cancel; }
    display::TextField& heading() const { return *_heading; }

protected:
    void construct() override;
    void onDispose() override;

private:
    struct Digit {
        int value = 0;
        std::optional<int> end;
        int running = 0; ///< step sequences under way
    };

    void start();
    void layOut();
    void startSequence(int index, Millis delay);
    void step(int index);
    void showDigits();
    void answer(const QString& text);
    void settleOn(const QString& text);
    void cancel();

    Ref<display::Quad> _backdrop;
    Ref<display::Sprite> _box;
    Ref<display::TextField> _heading;
    Ref<display::TextField> _digits;
    Ref<TextButton> _cancel;
    std::array<Digit, 4> _counter{};
    std::optional<QString> _answer;
    bool _hasCounter = false;
    bool _isClosing = false;
};

} // namespace lm
