#pragma once
// Where the diagnostic lines go. A Windows GUI program starts with no console: when it was started
// from one, its lines should still appear there, as UTF-8; elsewhere standard output is already right.

namespace pakto {

void attachStandardOutputToParentConsole();

}  // namespace pakto
