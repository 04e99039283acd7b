// What the first growth of a font's glyph texture costs in a new context: a text in a new size that needs more than one
// row of the texture, drawn into a window-sized, multisampled frame, in a context where no glyph texture has grown yet,
// and in one where `growGlyphCacheOnce` has run, as a window's context has after its first frame. The floor is the same
// drawing in the same context once more, when the glyphs are all in place.

#include "platform/runtime/window/application.h"
#include "platform/runtime/window/glyph_cache_warmup.h"
#include "platform/runtime/window/graphics.h"
#include "platform/runtime/window/offscreen_context.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace lm;

const QSize SCREEN(1920, 1080);
const QString FIRST = QStringLiteral("Praxel");
const QString LONGER =
    QStringLiteral("Matter: atoms, molecules and the states of matter. Open a local file, or a project.");

/// A fresh context with its frame, and the text drawn into it twice: a word, then a longer line in the same size.
struct Frame {
    Frame() {
        if (!context.makeCurrent())
            return;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(runtime::MultisampleCount);
        samples = std::make_unique<QOpenGLFramebufferObject>(SCREEN, format);
        samples->bind();
    }
    bool isReady() const { return samples != nullptr; }

    void draw(const QString& text, int pixelSize) {
        samples->bind();
        QOpenGLPaintDevice device(SCREEN);
        QPainter painter(&device);
        QFont font = painter.font();
        font.setPixelSize(pixelSize);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(40, 100), text);
        painter.end();
        QOpenGLContext::currentContext()->functions()->glFinish();
    }

    runtime::OffscreenContext context;
    std::unique_ptr<QOpenGLFramebufferObject> samples;
};

void growGlyphTexture(benchmark::State& state, bool isWarm, bool again) {
    int size = 17;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Frame frame;
            if (!frame.isReady()) {
                state.SkipWithError("This machine has no OpenGL 3.3.");
                break;
            }
            if (isWarm)
                runtime::growGlyphCacheOnce(frame.samples->handle());
            // A size of its own in every round, so that no texture of an earlier context could serve.
            size = size % 40 + 17;
            frame.draw(FIRST, size);
            if (again)
                frame.draw(LONGER, size);
            state.ResumeTiming();
            frame.draw(LONGER, size);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
/// A new context for each round costs far more than what is timed, so the rounds are counted.
void rounds(benchmark::internal::Benchmark* run) {
    run->Unit(benchmark::kMillisecond)->Iterations(20);
}
BENCHMARK_CAPTURE(growGlyphTexture, in_a_new_context, false, false)->Apply(rounds);
BENCHMARK_CAPTURE(growGlyphTexture, after_the_warm_up, true, false)->Apply(rounds);
BENCHMARK_CAPTURE(growGlyphTexture, glyphs_in_place, false, true)->Apply(rounds);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const runtime::Application application(argc, argv);
    if (!runtime::graphicsInfo())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
}
