#pragma once

/// Slides as the slides panel makes them, for the tests and the benchmark of large lessons.

#include "animator/records/slide_data.h"
#include "model/records/annotation.h"

#include <QPainter>

#include <vector>

namespace lm::animator::test {

/// A picture as the slides panel keeps one: a view scaled to the thumbnail, here a backdrop and a model that stands
/// where the seed puts it, so that no two seeds give the same picture.
inline QImage capture(int seed) {
    QImage picture(LessonBounds::MaxPictureWidth, LessonBounds::MaxPictureHeight, QImage::Format_ARGB32);
    QPainter painter(&picture);
    QLinearGradient backdrop(0, 0, 0, picture.height());
    backdrop.setColorAt(0, QColor(0x20, 0x30, 0x50));
    backdrop.setColorAt(1, QColor(0x80, 0x90, 0xB0));
    painter.fillRect(picture.rect(), backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((seed + 1000) * 37 % 360, 200, 230));
    painter.drawEllipse(QPointF(30 + (seed + 1) % 200, 40 + (seed + 1) / 200 % 80), 24, 24);
    painter.setBrush(QColor::fromHsv((seed + 1000) * 11 % 360, 120, 250));
    painter.drawRect(QRectF(10 + seed / 16 % 220, 120, 28, 28));
    return picture.convertToFormat(QImage::Format_ARGB32);
}

/// Slides as the panel makes them: each with its own capture, and then slides of one view that differ only in their
/// texts (the panel's copies share their packed picture, as these do).
inline std::vector<Ref<SlideData>> lessonSlides(int distinct, int ofOneView) {
    std::vector<Ref<SlideData>> slides;
    const auto slideOf = [&](int number) {
        auto slide = make<SlideData>();
        slide->setName("Slide " + QString::number(number));
        slide->cameraSettings = QString(R"({"distance":%1,"pan":12.5,"tilt":-30})").arg(number);
        slide->elementStates = R"({"Nucleus":{"visible":true},"Shell":{"alpha":0.5}})";
        slide->lplModelId = "praxel.atom";
        slide->frame = number % 1800;
        return slide;
    };
    for (int i = 0; i < distinct; ++i) {
        auto slide = slideOf(i);
        slide->setBitmapData(capture(i));
        slides.push_back(slide);
    }
    const auto view = slideOf(-1);
    view->setBitmapData(capture(-1));
    for (int i = 0; i < ofOneView; ++i) {
        auto slide = view->clone();
        slide->setName("View " + QString::number(i));
        slide->annotation = make<Annotation>();
        slide->annotation->text = "<p>Note " + QString::number(i) + "</p>";
        slides.push_back(slide);
    }
    return slides;
}

} // namespace lm::animator::test
