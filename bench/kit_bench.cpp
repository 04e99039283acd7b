// What a wrapping label costs to lay out a text from outside, unbroken or of words, of hundreds of thousands of
// characters: it should cost what the label shows, not the whole text.

#include "platform/display/native_stage.h"
#include "platform/kit/text/text_renderer.h"
#include "platform/runtime/window/application.h"
#include "platform/runtime/window/window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lm;

/// `characters` characters of one letter, or of words of seven letters and a space.
QString textOf(qsizetype characters, bool spaced) {
    return spaced ? QString("element ").repeated(characters / 8) : QString(characters, 'x');
}

/// A label 400 pixels wide at most that wraps, given the text anew each time.
void wrappingLabel(benchmark::State& state) {
    const QString text = textOf(state.range(0), state.range(1));
    const auto label = display::nativeStage().addChild(make<kit::TextRenderer>());
    label->setMaxWidth(400);
    label->setWordWrap(true);
    qsizetype laidOut = 0, lines = 0;
    for (auto _ : state) {
        label->setText({});
        kit::measure(label.get());
        label->setText(text);
        kit::measure(label.get());
        laidOut = label->layout().text().size();
        lines = qsizetype(label->layout().lines().size());
    }
    state.counters["laid_out"] = double(laidOut);
    state.counters["lines"] = double(lines);
    display::nativeStage().removeChild(label);
    label->dispose();
}
BENCHMARK(wrappingLabel)
    ->ArgNames({"characters", "spaced"})
    ->Args({200'000, 0})
    ->Args({1'000'000, 0})
    ->Args({200'000, 1})
    ->Args({1'000'000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    runtime::Window::keepOffScreen();
    const runtime::Application application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
