// SPDX-License-Identifier: MIT
#pragma once
// The lines the benchmark's programs write on standard error for bench/measure.py.

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace BenchReports {

// "bench first-paint <ns since the epoch>", from the event loop: called as a window's first paint
// begins, it reports once the window's children are painted as well and the frame has gone to the
// screen. Then runs andThen, if given.
template<class Then = void (*)()>
void firstPaint(Then andThen = [] {})
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [andThen] {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(stderr, "bench first-paint %lld\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stderr);
            andThen();
        },
        Qt::QueuedConnection);
}

// "bench ticks <timer ticks so far> <ns since the start>".
inline void ticks(long long count, long long elapsedNs)
{
    std::fprintf(stderr, "bench ticks %lld %lld\n", count, elapsedNs);
    std::fflush(stderr);
}

} // namespace BenchReports
