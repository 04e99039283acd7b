// Draws an SVG at its own size into a PNG or JPEG file: rasterize SOURCE.svg OUTPUT

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QSvgRenderer source(arguments.value(1));
    if (arguments.size() != 3 || !source.isValid())
        return EXIT_FAILURE;

    QImage image(source.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    source.render(&painter);
    painter.end();
    return image.save(arguments[2], nullptr, arguments[2].endsWith(".jpg") ? 95 : -1) ? EXIT_SUCCESS : EXIT_FAILURE;
}
