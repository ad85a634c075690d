#pragma once
// Replies of the maintenance tools: lamp signals as series or slowly moving
// values, and the second frames of the autosampler arm and the syringe that
// come once the movement has ended. Runs inside Engine::dispatch (engine
// locked); the setters may be called from any thread.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace vyrsim {

class Engine;

class DiagnosticReplies {
public:
    // Lamp readings of channel ch (0..3) in turn; the series starts again
    // after its last value. A three-byte frame pair takes the next value of
    // each of its two channels; a four-byte reply the next value of the
    // channel it names.
    void SetLampSeries(int ch, std::vector<uint16_t> values);
    void ClearLampSeries();
    // Lamps that move a little around these levels (vyr-sim); 0 = off.
    void SetMovingLamps(std::array<uint16_t, 4> levels);
    // Program ms from the echo to the second frame of an arm or syringe move.
    void SetMoveMs(int ms);
    int MoveMs() const;

    // Answers frame f when it is one of these tools' frames; false otherwise.
    bool Handle(Engine& e, const QByteArray& f, bool fourByte);

private:
    uint16_t next(Engine& e, int ch);
    bool handle3(Engine& e, const QByteArray& f);
    bool handle4(Engine& e, const QByteArray& f);

    mutable std::mutex m_;
    std::array<std::vector<uint16_t>, 4> series_;
    std::array<size_t, 4> pos_{};
    std::array<uint16_t, 4> moving_{};
    uint32_t moveStep_ = 0;
    int moveMs_ = 1500;
    bool pairCD_ = false;             // three-byte: pair C/D chosen
    std::array<bool, 4> lampOn_{};    // four-byte: lamp switch frames seen
    int nextChannel_ = 0;             // four-byte: channel of the next reply
};

}  // namespace vyrsim
