#pragma once
// JSON text for the transcript, written by nlohmann::json in the form transcript.h documents. Tests
// parse the transcript line by line, so every control character is escaped (a raw newline inside a
// sent message would split its line), and each one is written the same way, as \u00XX.

#include <nlohmann/json.hpp>

#include <string>

namespace pakto::standin {

// `value` as compact JSON, the keys of an object in the order they were put in: quote and backslash
// escaped, characters below U+0020 as \u00XX, everything else (including non-ASCII UTF-8) passed
// through unchanged. A byte that is not part of valid UTF-8 comes out as U+FFFD instead of failing.
std::string jsonText(const nlohmann::ordered_json& value);

// `utf8` as a quoted JSON string, escaped as above.
std::string jsonQuoted(const std::string& utf8);

}  // namespace pakto::standin
