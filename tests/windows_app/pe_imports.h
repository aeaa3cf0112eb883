#pragma once
// What a Windows program or library says of itself in its headers, read with the cross toolchain's
// objdump: which DLLs it loads at start, and whether Windows gives it a console window.

#include <set>
#include <string>

namespace pakto::test {

// Names are lower-cased: Windows looks DLLs up without regard to case. Throws std::runtime_error when
// objdump cannot read the file, as does the next one.
std::set<std::string> importedDlls(const std::string& peFile);
// A GUI program: started from Explorer, it opens no console window.
bool isGuiProgram(const std::string& peFile);

std::string lowerCase(std::string text);

}  // namespace pakto::test
