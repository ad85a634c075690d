#pragma once
// A program folder, the shared state of one instrument type, and the
// simulated instrument on a pseudo-terminal named as COM1.
#include <gtest/gtest.h>

#include <QList>
#include <memory>

#include "support/ProgramFolder.h"
#include "support/PromptScript.h"
#include "ProtocolVectors.h"
#include "SimHarness.h"
#include "platform/Clock.h"

class LinkTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shared state of type `id` from its start values; the simulator speaks
    // its family. Closes the port left open by an earlier test.
    void UseType(uint8_t id, double scale = 0.02);

    // Frames the simulator has heard so far.
    QList<QByteArray> Heard() const;
    // Waits a moment for the simulator to have heard n frames.
    bool Heard(size_t n) { return sim->WaitForFrames(n, 3000); }

    std::unique_ptr<vyrsim::SimHarness> sim;
    vyrsim::Engine& engine() { return sim->engine(); }
};

// Upper bound of a measured duration: what it should last, plus room for a
// loaded machine (a tenth, and half a second of real time). The
// lower bounds in the tests are exact.
inline double Late(double programMs) { return programMs * 1.1 + 500.0 / VyrClock::Scale(); }

// Elapsed program milliseconds since construction.
class Stopwatch {
public:
    Stopwatch() : start_(VyrClock::NowMs()) {}
    qint64 Ms() const { return VyrClock::NowMs() - start_; }
private:
    qint64 start_;
};
