/*
 * Shows a module either as a picture tile that swells under the pointer or as a plain text row.
 * The tile takes picture and name from its item in `draw`, and works out availability on new data
 * and whenever the network comes or goes; a module that cannot be opened is dimmed and does not
 * swell. The row sets its text in `commitData`, its sizes in `layout` and its selection colours in
 * `draw`.
 */
#include "lists/tiles/module_renderers.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "model/events/shell_events.h"
#include "model/monitoring/network_monitor.h"
#include "model/records/module_info.h"
#include "platform/display/animation/tween.h"
#include "platform/display/quad.h"
#include "platform/kit/base/image_loader.h"
#include "theme/palette.h"

namespace lm {

namespace {

constexpr QSizeF TileSize(606, 300);
constexpr QPointF LabelPosition(20, 200);

void glide(display::DisplayObject& object, QPointF position, double scale) {
    const auto tween = make<display::Tween>(&object, 0.15);
    tween->moveTo(position.x(), position.y());
    tween->scaleTo(scale);
    // Without this, a pointer that leaves within the 0.15 seconds would leave two tweens pulling
    // the object in opposite directions.
    display::animationClock().removeTweensOf(&object);
    display::animationClock().add(tween);
}

} // namespace

bool canBeOpened(const ModuleInfo& module) {
    return NetworkMonitor::available() || module.isLocallyAvailable();
}

ModulesTileListItemRenderer::ModulesTileListItemRenderer()
    : _image(addChild(make<kit::ImageLoader>())),
      _label(addChild(make<LMLabel>(44 * uiScale(), palette::White, true))) {
    const double u = uiScale();
    setSize(TileSize.width() * u, TileSize.height() * u);
    setIsQuickHitAreaEnabled(true);
    _image->setTextureScale(u);
    _label->setUseBitmapFonts(true);
    _label->setPosition(LabelPosition * u);
    // Leaves the same margin on the right as on the left: 606 - 2 * 20 = 566 design pixels.
    _label->setMaximalWidth((TileSize.width() - 2 * LabelPosition.x()) * u);
    for (const auto& change : {NetworkEvent::ONLINE, NetworkEvent::OFFLINE})
        NetworkMonitor::getInstance().on(change, this, &ModulesTileListItemRenderer::showAvailability);
}

void ModulesTileListItemRenderer::draw() {
    if (!isInvalid(kit::Invalid::Data))
        return;
    const auto module = dataAs<ModuleInfo>();
    _image->setSource(module ? module->texture() : nullptr);
    setSpeech(module ? module->name : QString());
    // Reads back the speech set just above, so a tile without a module gets an empty label.
    _label->setText(speech().toUpper());
    showAvailability();
}

void ModulesTileListItemRenderer::showAvailability() {
    const auto module = dataAs<ModuleInfo>();
    // A tile without a module counts as available, so it is not dimmed.
    _isAvailable = !module || canBeOpened(*module);
    _image->setAlpha(_isAvailable ? 1 : 0.5);
}

void ModulesTileListItemRenderer::onPointerChange() {
    const bool swells = pointer() != Pointer::Away && _isAvailable;
    const double scale = swells ? 1.08 : 1;
    glide(*_image, swells ? QPointF(-12, -6) : QPointF(), scale);
    glide(*_label, LabelPosition * uiScale() + (swells ? QPointF(-12, 6 * uiScale()) : QPointF()), scale);
}

ModulesListItemRenderer::ModulesListItemRenderer()
    : _background(addChild(make<display::Quad>(1, 1))), _line(addChild(make<display::Quad>(1, 1))) {
    setHeight(88 * uiScale());
    _line->setY(86 * uiScale());
}

void ModulesListItemRenderer::draw() {
    // Both states are written on each draw, so a row that loses its selection gets its white text
    // and hidden background back.
    _background->setAlpha(isSelected() ? 1 : 0);
    itemLabel->setColor(isSelected() ? palette::Ink : palette::White);
    BasicItemRenderer::draw();
}

void ModulesListItemRenderer::commitData() {
    const auto module = dataAs<ModuleInfo>();
    setSpeech(module ? module->name : QString());
    itemLabel->setText(speech());
}

void ModulesListItemRenderer::layout() {
    const double left = 35 * uiScale();
    _background->setSize(actualWidth(), actualHeight());
    _line->setWidth(actualWidth());
    itemLabel->setMaximalWidth(actualWidth() - left);
    // Rounds down to keep the text on a whole pixel: a label 51 high in a row of 88 gives 18.5 and
    // is placed at 18.
    itemLabel->setPosition(left, std::floor((actualHeight() - kit::measure(itemLabel.get()).height()) / 2));
}

} // namespace lm
