#pragma once
// Whether the stand-in client received what the batch meant to send: every contact's chat exactly its
// messages, in order, and nothing else sent. A run that sent the wrong thing has no speed worth
// reporting.

#include <optional>
#include <string>
#include <vector>

#include "transcript.h"

namespace pakto::bench {

// The first difference between the sends in the transcript and those expected from the contacts and
// messages (UTF-8), as a sentence; nothing when they agree.
std::optional<std::string> transcriptMismatch(const std::vector<standin::TranscriptEntry>& transcript,
                                              const std::vector<std::string>& contacts,
                                              const std::vector<std::string>& messages);

}  // namespace pakto::bench
