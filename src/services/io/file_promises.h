/*
 * Turns a background read and an immediate write into promises that dispose themselves once they
 * have reported.
 */
#pragma once

#include "foundation/react/promise.h"
#include "platform/core/errors.h"
#include "platform/runtime/file_jobs.h"

/// What the text and the binary file handler share.
namespace lm::file_promises {

template <class T, class Convert>
Ref<Promise<T>> read(const QString& file, Convert convert) {
    auto promise = make<Promise<T>>();
    // The lambdas hold the promise by value, which keeps it alive until the read ends. The
    // conversion runs once, and both success and completion receive its result.
    const auto succeed = [=](const QByteArray& bytes) {
        const T content = convert(bytes);
        promise->succeed(content);
        promise->complete(content);
        promise->dispose();
    };
    const auto fail = [=](const QString& message) {
        promise->fail(message);
        promise->dispose();
    };
    runtime::readInBackground(file, {promise, succeed}, {promise, fail},
                              {promise, [=](double fraction) { promise->progress(fraction); }});
    return promise;
}

/// Writes now and reports later.
template <class Write>
Ref<Promise<>> write(Write work) {
    std::optional<QString> failure;
    try {
        work();
    } catch (const Error& error) {
        failure = error.message();
    }
    auto promise = make<Promise<>>();
    // The delay lets the caller attach slots to the returned promise first. The outcome was
    // settled above, so only the text of a failure is carried over.
    promise->after(10ms, [=] {
        if (failure) {
            promise->fail(*failure);
        } else {
            promise->progress(1);
            promise->succeed();
        }
        promise->dispose();
    });
    return promise;
}

} // namespace lm::file_promises
