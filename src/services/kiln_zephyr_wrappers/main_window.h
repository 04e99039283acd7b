#pragma once

#include "platform/core/object.h"

#include <QRect>

namespace lm {

namespace runtime {
class Window;
}

/// The main window as a frame on the screen.
class IFrame {
public:
    virtual ~IFrame() = default;

    virtual QRect bounds() const = 0;
    virtual void setBounds(const QRect& bounds) = 0;
    virtual QString title() const = 0;
    virtual void setTitle(const QString& title) = 0;
};

class KilnNativeWindow final : public IFrame {
public:
    explicit KilnNativeWindow(Ref<runtime::Window> window) : _window(std::move(window)) {}

    QRect bounds() const override;
    void setBounds(const QRect& bounds) override;
    QString title() const override;
    void setTitle(const QString& title) override;
    void show();

private:
    Ref<runtime::Window> _window;
};

/// The main window, on whichever runtime hosts the program.
struct MainWindow {
    MainWindow() = delete;

    static std::unique_ptr<IFrame> frame();

    static QRect bounds() { return frame()->bounds(); }
    static void setBounds(const QRect& bounds) { frame()->setBounds(bounds); }
    static QString title() { return frame()->title(); }
    static void setTitle(const QString& title) { frame()->setTitle(title); }
};

} // namespace lm
