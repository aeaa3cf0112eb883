#include "expected_replies.h"

namespace pakto::test {

std::vector<std::string> repliesForContact(const std::optional<std::string>& chatBefore, const std::string& contact,
                                           const std::vector<std::string>& outgoing) {
    const std::string before = " @" + chatBefore.value_or("-");
    const std::string in = " @" + contact;
    std::vector<std::string> lines{
        "focus" + before,
        "search-focus" + before,
        "paste" + before + " search \"" + contact + "\"",
        "open" + in + " \"" + contact + "\"",
    };
    for (const std::string& text : outgoing) {
        lines.push_back("paste" + in + " message \"" + text + "\"");
        lines.push_back("send" + in + " \"" + text + "\"");
    }
    return lines;
}

std::vector<std::string> concatenated(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace pakto::test
