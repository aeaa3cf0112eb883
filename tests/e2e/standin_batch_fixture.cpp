#include "standin_batch_fixture.h"

#include "myfuction.h"

namespace pakto::test {

void StandinBatchTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(E2eTest::SetUp());
    desktop_ = std::make_unique<X11Desktop>();  // connects to DISPLAY, set above, on first use
    automation_ = std::make_unique<AutomationContext>(*desktop_);
    myfuction::check_ready(*automation_);
}

void StandinBatchTest::TearDown() {
    // The automation before the desktop it works, and all of it before the server goes.
    automation_.reset();
    desktop_.reset();
    E2eTest::TearDown();
}

std::vector<std::string> StandinBatchTest::successLines() const {
    std::vector<std::string> lines;
    for (const QString& line : successLog) lines.push_back(line.toStdString());
    return lines;
}

std::optional<FailureKind> StandinBatchTest::runBatchUntilStopped(const Batch& batch) {
    try {
        runBatch(*automation_, batch, successLog);
    } catch (const AutomationError& error) {
        return error.kind();
    }
    return std::nullopt;
}

}  // namespace pakto::test
