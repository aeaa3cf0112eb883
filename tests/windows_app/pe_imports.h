#pragma once
// Which DLLs a Windows program or library loads at start, read from its import table with the
// cross toolchain's objdump. Names are lower-cased: Windows looks DLLs up without regard to case.

#include <set>
#include <string>

namespace pakto::test {

// Throws std::runtime_error when objdump cannot read the file.
std::set<std::string> importedDlls(const std::string& peFile);

std::string lowerCase(std::string text);

}  // namespace pakto::test
