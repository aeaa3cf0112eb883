#include "x11_selection_offer.h"

#include <cwchar>
#include <locale>
#include <utility>

namespace pakto {

namespace {

// The text as ISO 8859-1 (what the STRING target means), or null when it holds a character beyond
// U+00FF or is not valid UTF-8. Decoded by the standard library's own UTF-8 facet.
std::shared_ptr<const std::string> latin1Of(const std::string& utf8) {
    using Utf8Facet = std::codecvt<char32_t, char, std::mbstate_t>;
    const auto& facet = std::use_facet<Utf8Facet>(std::locale::classic());
    std::u32string decoded(utf8.size(), U'\0');
    std::mbstate_t state{};
    const char* readTo = nullptr;
    char32_t* writtenTo = nullptr;
    const auto result = facet.in(state, utf8.data(), utf8.data() + utf8.size(), readTo, decoded.data(),
                                 decoded.data() + decoded.size(), writtenTo);
    if (result != Utf8Facet::ok && !utf8.empty()) return nullptr;
    decoded.resize(static_cast<std::size_t>(writtenTo - decoded.data()));
    std::string out;
    out.reserve(decoded.size());
    for (char32_t c : decoded) {
        if (c > 0xFF) return nullptr;
        out.push_back(static_cast<char>(c));
    }
    return std::make_shared<const std::string>(std::move(out));
}

bool keptInUri(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

std::shared_ptr<const std::string> shared(std::string bytes) {
    return std::make_shared<const std::string>(std::move(bytes));
}

}  // namespace

SelectionOffer textOffer(const std::string& utf8) {
    auto text = shared(utf8);
    SelectionOffer offer = {{"UTF8_STRING", "UTF8_STRING", text},
                            {"text/plain;charset=utf-8", "text/plain;charset=utf-8", text},
                            {"TEXT", "UTF8_STRING", text}};
    if (auto latin1 = latin1Of(utf8)) offer.push_back({"STRING", "STRING", std::move(latin1)});
    return offer;
}

SelectionOffer fileOffer(const std::string& absolutePath) {
    const std::string uri = fileUri(absolutePath);
    return {{"text/uri-list", "text/uri-list", shared(uri + "\r\n")},
            {"x-special/gnome-copied-files", "x-special/gnome-copied-files", shared("copy\n" + uri)}};
}

std::string fileUri(const std::string& absolutePath) {
    static const char digits[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : absolutePath) {
        if (keptInUri(c)) {
            uri.push_back(static_cast<char>(c));
            continue;
        }
        uri.push_back('%');
        uri.push_back(digits[c >> 4]);
        uri.push_back(digits[c & 15]);
    }
    return uri;
}

}  // namespace pakto
