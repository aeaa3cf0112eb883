#pragma once
// Where the diagnostic lines and the reports for the terminal go. A Windows GUI program starts with no
// console: when it was started from one, its standard output and standard error should still appear
// there, as UTF-8; elsewhere they are already right.

namespace pakto {

void attachStandardOutputToParentConsole();

}  // namespace pakto
