#include "services/kiln_zephyr_wrappers/main_window.h"

#include "platform/display/native_stage.h"
#include "platform/runtime/window/window.h"
#include "services/kiln_zephyr_wrappers/wrappers_info.h"

namespace lm {
namespace {

using Info = KILN_ZEPHYR_WRAPPERS_INFO;

class ZephyrNativeWindow final : public IFrame {
public:
    explicit ZephyrNativeWindow(QString form) : _form(std::move(form)) {}

    QRect bounds() const override { return Info::PROJECTOR_HOST->formBounds(_form); }
    void setBounds(const QRect& bounds) override { Info::PROJECTOR_HOST->setFormBounds(_form, bounds); }
    QString title() const override { return Info::PROJECTOR_HOST->formTitle(_form); }
    void setTitle(const QString& title) override { Info::PROJECTOR_HOST->setFormTitle(_form, title); }

private:
    QString _form;
};

} // namespace

QRect KilnNativeWindow::bounds() const {
    return _window->bounds();
}

void KilnNativeWindow::setBounds(const QRect& bounds) {
    _window->setBounds(bounds);
}

QString KilnNativeWindow::title() const {
    return _window->title();
}

void KilnNativeWindow::setTitle(const QString& title) {
    _window->setTitle(title);
}

void KilnNativeWindow::show() {
    _window->setVisible(true);
}

std::unique_ptr<IFrame> MainWindow::frame() {
    if (Info::USING_ZEPHYR())
        return std::make_unique<ZephyrNativeWindow>(Info::MAIN_FORM_NAME);
    return std::make_unique<KilnNativeWindow>(ref(Info::STAGE ? &Info::STAGE->window() : &runtime::mainWindow()));
}

} // namespace lm
