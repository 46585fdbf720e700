#pragma once

#include "core/backend/Diagnostics.h"

#include <QJsonArray>
#include <QList>
#include <QThread>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace national {

// Reads every element of `array` with `read` on all cores, one part of the array each, and returns
// what `read` kept, in array order. The diagnostic lines `read` prints are kept per part and printed
// in array order, so the output is the one a reading on one thread prints. It stops where that
// reading would: at the first element whose `read` throws, whose exception is thrown here once the
// lines of the elements before it are printed. A national list holds every person of the country;
// read one by one, it kept the page from showing for half a second.
template <typename T>
QList<T> readInParallel(const QJsonArray& array,
                        const std::function<std::optional<T>(const QJsonValue&)>& read)
{
    struct Part {
        QList<T> kept;
        QByteArray lines;
        std::exception_ptr failure;
    };
    constexpr qsizetype kLeastPerPart = 2000;
    const qsizetype size = array.size();
    const int parts =
        int(std::clamp<qsizetype>(size / kLeastPerPart, 1, qMax(1, QThread::idealThreadCount())));
    std::vector<Part> results(static_cast<std::size_t>(parts));
    const auto readPart = [&](int index) {
        Part& part = results[static_cast<std::size_t>(index)];
        core::DiagBatch lines(core::DiagBatch::Mode::Keep);
        const qsizetype begin = size * index / parts;
        const qsizetype end = size * (index + 1) / parts;
        try {
            for (qsizetype i = begin; i < end; ++i) {
                if (std::optional<T> value = read(array.at(i)))
                    part.kept.append(std::move(*value));
            }
        } catch (...) {
            part.failure = std::current_exception();
        }
        part.lines = lines.take();
    };
    std::vector<std::thread> workers;
    for (int index = 1; index < parts; ++index)
        workers.emplace_back(readPart, index);
    readPart(0);
    for (std::thread& worker : workers)
        worker.join();
    QList<T> kept;
    for (Part& part : results) {
        core::diagLines(part.lines);
        if (part.failure)
            std::rethrow_exception(part.failure);
        kept.append(std::move(part.kept));
    }
    return kept;
}

} // namespace national
