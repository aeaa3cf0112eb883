#pragma once
// What the tool's CLIPBOARD offers: the targets a pasting application may ask for, each with the type
// its property is written with and its bytes. Made on the thread that sets the clipboard, which may not
// touch the serving thread's connection, so targets go by name and the serving thread interns them.
//
// A text goes as UTF8_STRING, text/plain;charset=utf-8 and TEXT (all three UTF-8; for TEXT the owner
// picks the encoding and says which by the property's type), and as STRING only when it fits Latin-1:
// anything else would hand the requestor wrong characters.
// A file goes as the desktop's file managers copy one: text/uri-list, its file:// URI ended by CR LF
// (RFC 2483), and x-special/gnome-copied-files, "copy" and the URI on a line each (GNOME's Files, and
// KDE's Dolphin beside its own). No target of a file is plain text: a client that found one would
// paste the path as a message.

#include <memory>
#include <string>
#include <vector>

namespace pakto {

struct OfferedTarget {
    std::string name;
    std::string type;
    std::shared_ptr<const std::string> bytes;
};

using SelectionOffer = std::vector<OfferedTarget>;

SelectionOffer textOffer(const std::string& utf8);
// `absolutePath` as the file system names it (UTF-8 on every desktop of today).
SelectionOffer fileOffer(const std::string& absolutePath);

// The file:// URI of an absolute path, with an empty host: every byte but the slash and RFC 3986's
// unreserved characters percent-encoded, so a space or a Chinese name survives every reader.
std::string fileUri(const std::string& absolutePath);

}  // namespace pakto
