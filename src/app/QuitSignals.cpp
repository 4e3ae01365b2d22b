#include "app/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace manna {

namespace {

volatile std::sig_atomic_t received = 0;

void OnQuitSignal(int signal) {
    received = signal;
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Blocking calls carry on after the handler; the next signal of the kind gets its default.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : {SIGTERM, SIGINT}) {
        sigaction(signal, &action, nullptr);
    }
}

int QuitSignals::Received() {
    return received;
}

int QuitSignals::ExitStatus() {
    return received != 0 ? 128 + received : 0;
}

void QuitSignals::Reset() {
    received = 0;
}

}  // namespace manna
