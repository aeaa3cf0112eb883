#pragma once
// The batch run in this test process through the real X11 backend, against the stand-in in another
// process: the same code path as the tool's Send handler, without its window in the way.

#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation_context.h"
#include "automation_error.h"
#include "e2e_fixture.h"
#include "send_batch.h"
#include "x11_desktop.h"

namespace pakto::test {

class StandinBatchTest : public E2eTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the batch to its end or its stop; the kind of the stop, nothing when it went through.
    std::optional<FailureKind> runBatchUntilStopped(const Batch& batch);

    // The success log as UTF-8, for readable failures.
    std::vector<std::string> successLines() const;

    QStringList successLog;

private:
    std::unique_ptr<X11Desktop> desktop_;
    std::unique_ptr<AutomationContext> automation_;
};

}  // namespace pakto::test
