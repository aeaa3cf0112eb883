#include "standin_batch_fixture.h"

#include "myfuction.h"

namespace pakto::test {

void StandinBatchTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(E2eTest::SetUp());
    desktop_ = std::make_unique<X11Desktop>();  // connects to DISPLAY, set above, on first use
    myfuction::setup(*desktop_);
    myfuction::check_ready();
}

void StandinBatchTest::TearDown() {
    desktop_.reset();  // before the server goes
    E2eTest::TearDown();
}

std::vector<std::string> StandinBatchTest::successLines() const {
    std::vector<std::string> lines;
    for (const QString& line : successLog) lines.push_back(line.toStdString());
    return lines;
}

std::optional<FailureKind> StandinBatchTest::runBatchUntilStopped(const Batch& batch) {
    try {
        runBatch(batch, successLog);
    } catch (const AutomationError& error) {
        return error.kind();
    }
    return std::nullopt;
}

}  // namespace pakto::test
