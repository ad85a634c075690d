#pragma once
// Frames to the host at program times, gathered into the pieces in which a
// serial driver hands received bytes over (every chunkMs, at least every
// millisecond), then queued on the engine.
#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "SimEngine.h"

namespace vyrsim {

class ChunkSchedule {
public:
    explicit ChunkSchedule(int chunkMs) : chunk_(std::max(chunkMs, 1)) {}
    void At(double ms, const QByteArray& bytes) {
        const qint64 t = static_cast<qint64>(std::ceil(ms / chunk_)) * chunk_;
        if (t != cur_ && !buf_.isEmpty()) flush();
        cur_ = t;
        buf_.append(bytes);
    }
    // Queues everything gathered so far and starts empty again.
    void Flush(Engine& e) {
        flush();
        for (auto& [t, b] : out_) e.SendAt(t, b);
        out_.clear();
    }

private:
    void flush() {
        if (!buf_.isEmpty()) out_.push_back({cur_, buf_});
        buf_.clear();
    }
    qint64 chunk_;
    qint64 cur_ = -1;
    QByteArray buf_;
    std::vector<std::pair<qint64, QByteArray>> out_;
};

}  // namespace vyrsim
