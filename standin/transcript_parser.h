#pragma once
// Reads the transcript back: the one parser of what transcriptLine writes, for every reader (the
// end-to-end tests, the Windows tests, the benchmark). It accepts exactly that format, so a writer
// that drifts from it (a missing key, a kind nobody knows) fails its readers instead of passing.

#include <stdexcept>
#include <string>
#include <vector>

#include "transcript.h"

namespace pakto::standin {

struct TranscriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One line, without its newline; throws TranscriptError saying what is wrong with it.
TranscriptEntry parseTranscriptLine(const std::string& line);

// Every complete line of `text`; a last line without its newline is still being written and left
// out. Throws TranscriptError naming the first line that does not parse.
std::vector<TranscriptEntry> parseTranscript(const std::string& text);

// The same for the file at `utf8Path` (no file: no entries yet).
std::vector<TranscriptEntry> readTranscriptFile(const std::string& utf8Path);

}  // namespace pakto::standin
