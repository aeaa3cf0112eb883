#pragma once
// What one paste puts into the client: a text, or a file, which the clipboard offers as the platform's
// file manager offers a file it copied. A message of a contact's turn is one of them, and the steps
// that write, watch and paste it carry which, so that the guard and every stop's box tell a file from
// a text whose characters happen to spell a path.

#include <string>
#include <utility>

namespace pakto {

class Pasted {
public:
    enum class Kind { Text, File };

    // A text, UTF-8; a text is what most pastes are, so it needs no name.
    Pasted(std::string text) : utf8_(std::move(text)) {}
    Pasted(const char* text) : utf8_(text) {}
    // The file at `utf8Path`, which is absolute.
    static Pasted file(std::string utf8Path) { return Pasted(Kind::File, std::move(utf8Path)); }

    Kind kind() const { return kind_; }
    bool isFile() const { return kind_ == Kind::File; }
    // The text, or the file's path.
    const std::string& utf8() const { return utf8_; }

    bool operator==(const Pasted& o) const { return kind_ == o.kind_ && utf8_ == o.utf8_; }
    bool operator!=(const Pasted& o) const { return !(*this == o); }

private:
    Pasted(Kind kind, std::string utf8) : kind_(kind), utf8_(std::move(utf8)) {}

    Kind kind_ = Kind::Text;
    std::string utf8_;
};

}  // namespace pakto
