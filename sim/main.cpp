// vyr-sim: the simulated instrument on a pseudo-terminal, for people.
// Prints the device path to give the program as VYRWORK_COM<n>, then serves
// until it is stopped (Ctrl+C or SIGTERM).
//   vyr-sim [--four-byte] [--no-carrier-gas] [--silent] [--conc POSITION=A[,B[,C[,D]]]]...
// -v logs every frame heard with its time in ms since the clock origin that
// it prints first (the steady clock, in ns). Without --conc, tray position p
// holds p units on every channel; with it, only the positions given hold
// solution.
#include <QByteArray>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "MeasurementStream.h"
#include "SimHarness.h"
#include "SimOptions.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    vyrsim::Family family = vyrsim::Family::ThreeByte;
    bool noGas = false, silent = false, verbose = false;
    QStringList concs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--four-byte")) family = vyrsim::Family::FourByte;
        else if (!std::strcmp(argv[i], "--no-carrier-gas")) noGas = true;
        else if (!std::strcmp(argv[i], "--silent")) silent = true;
        else if (!std::strcmp(argv[i], "-v")) verbose = true;
        else if (!std::strcmp(argv[i], "--conc") && i + 1 < argc) concs << QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "usage: vyr-sim [--four-byte] [--no-carrier-gas] [--silent] [-v]"
                                 " [--conc POSITION=A[,B[,C[,D]]]]...\n");
            return 2;
        }
    }
    vyrsim::SimHarness sim(family);
    if (!sim.Ok()) {
        std::fprintf(stderr, "vyr-sim: no pseudo-terminal available\n");
        return 1;
    }
    for (const QString& c : concs) {
        if (!vyrsim::ApplyConcentrationOption(c, sim.engine().Stream())) {
            std::fprintf(stderr, "vyr-sim: bad --conc value \"%s\"\n", c.toLocal8Bit().constData());
            return 2;
        }
    }
    sim.engine().SetCarrierGas(!noGas);
    sim.engine().SetSilent(silent);
    // Lamps that move a little, so the signal monitor shows live traces.
    sim.engine().Diagnostics().SetMovingLamps({2400, 1800, 2100, 1500});
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (verbose) std::fprintf(stderr, "clock origin %lld ns\n", static_cast<long long>(sim.StartNs()));
    std::printf("%s\n", sim.DevicePath().toLocal8Bit().constData());
    std::fflush(stdout);
    size_t shown = 0;
    while (!g_stop) {
        usleep(100 * 1000);
        if (!verbose) continue;
        const auto log = sim.engine().Log();
        for (; shown < log.size(); ++shown) {
            std::fprintf(stderr, "%8lld ms  <-", static_cast<long long>(log[shown].atMs));
            for (char c : log[shown].bytes) std::fprintf(stderr, " %u", static_cast<unsigned>(static_cast<uint8_t>(c)));
            std::fprintf(stderr, "\n");
        }
    }
    return 0;
}
