#include "periodic_table/scene/element_cube_helper.h"

#include "periodic_table/model/app_colors.h"
#include "platform/display/text/fonts.h"
#include "theme/lumetras_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace lm::kelvorn::ElementCubeHelper {

namespace {

constexpr int LabelSize = 128;
constexpr double LabelMargin = 10;
constexpr double AtomicTextSize = 38;
constexpr double SymbolTextSize = 50;
/// Pixels to each of the units above, so that a label stays sharp when the camera comes close.
constexpr int Density = 2;

/// Answers the line's height.
double drawLine(QPainter& painter, const QString& text, double size, bool isBold, double top) {
    const QFont font = display::outlineFont({.font = LumetrasFonts::arial, .size = size * Density, .bold = isBold});
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.drawText(QPointF(LabelMargin * Density, top * Density + metrics.ascent()), text);
    return metrics.height() / Density;
}

/// How much ink covers each pixel: white where the text is.
QImage drawLabel(const QString& atomic, const QString& symbol) {
    QImage label(LabelSize * Density, LabelSize * Density, QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::black);
    QPainter painter(&label);
    painter.setPen(Qt::white);
    const double symbolTop =
        atomic.isEmpty() ? LabelMargin : drawLine(painter, atomic, AtomicTextSize, false, LabelMargin) + 2;
    drawLine(painter, symbol, SymbolTextSize, true, symbolTop);
    painter.end();
    return label.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

Ref<engine::TextureMaterial> makeMaterial(Rgb bgcolor, const QString& atomic, const QString& symbol) {
    // The GPU keeps each label, as one channel of ink; the table would otherwise hold a second copy of every one,
    // in four channels, for as long as it runs.
    const auto material =
        make<engine::TextureMaterial>(make<engine::Texture>([=] { return drawLabel(atomic, symbol); }));
    const bool isPale = qGray(bgcolor) > 200;
    material->setInking(engine::Inking{bgcolor, isPale ? AppColors::CUBE_OUTLINE : AppColors::CUBE_LABEL});
    return material;
}

} // namespace lm::kelvorn::ElementCubeHelper
