#include "one_per_desktop.h"

#include <thread>

namespace pakto {

namespace {

// Between two tries while the owner comes up: short beside the deadline, long beside a claim.
constexpr std::chrono::milliseconds kRetryPause{10};

}  // namespace

const QByteArray& OnePerDesktop::request() {
    static const QByteArray bytes = QByteArrayLiteral("pakto: come forward 1\n");
    return bytes;
}

const QByteArray& OnePerDesktop::reply() {
    static const QByteArray bytes = QByteArrayLiteral("pakto: here 1\n");
    return bytes;
}

// The claim is tried again after each miss: an owner that ended between the two steps leaves the name
// free, and one that is still coming up has not listened yet.
OnePerDesktop::Start OnePerDesktop::start(std::chrono::milliseconds answerLimit) {
    const auto deadline = std::chrono::steady_clock::now() + answerLimit;
    while (true) {
        switch (claim()) {
            case Claim::Won:
            case Claim::Unavailable: return Start::First;
            case Claim::Taken: break;
        }
        switch (ask(deadline)) {
            case Answer::Answered: return Start::HandedOver;
            case Answer::Silent: return Start::NoAnswer;
            case Answer::NotYet: break;
        }
        if (std::chrono::steady_clock::now() >= deadline) return Start::NoAnswer;
        std::this_thread::sleep_for(kRetryPause);
    }
}

}  // namespace pakto
