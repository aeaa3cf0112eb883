#pragma once
// The batch a request asks for, made in one place for Send and for the status bar's preview, so that
// both count the same messages: its contact lines, and its messages cut as the fifth box says, one a
// line or separated by blank lines.

#include "request_checks.h"
#include "send_batch.h"

namespace pakto {

Batch batchOf(const SendRequest& request);

}  // namespace pakto
