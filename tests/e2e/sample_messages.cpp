#include "sample_messages.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace pakto::test {

namespace {

void writeBytes(const std::string& utf8Path, const std::string& bytes) {
    std::ofstream file(std::filesystem::u8path(utf8Path), std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file.flush()) throw std::runtime_error("cannot write " + utf8Path);
}

}  // namespace

// Signature, IHDR (1 x 1, 8-bit RGBA), one zlib-compressed scanline and IEND, each chunk with its CRC.
void writeSamplePng(const std::string& utf8Path) {
    static const char kPng[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06"
        "\x00\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0d\x49\x44\x41\x54\x78\xda\x63\xf8\xcf\xc0\xf0\x1f\x00\x05\x00"
        "\x01\xff\x56\xc7\x2f\x0d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    writeBytes(utf8Path, std::string(kPng, sizeof kPng - 1));
}

// Catalog, page tree and one page, with the cross-reference table's offsets counted to the byte.
void writeSamplePdf(const std::string& utf8Path) {
    writeBytes(utf8Path,
               "%PDF-1.4\n"
               "1 0 obj\n<</Type/Catalog/Pages 2 0 R>>\nendobj\n"
               "2 0 obj\n<</Type/Pages/Kids[3 0 R]/Count 1>>\nendobj\n"
               "3 0 obj\n<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 100]>>\nendobj\n"
               "xref\n0 4\n"
               "0000000000 65535 f \n"
               "0000000009 00000 n \n"
               "0000000054 00000 n \n"
               "0000000105 00000 n \n"
               "trailer\n<</Size 4/Root 1 0 R>>\nstartxref\n170\n%%EOF\n");
}

}  // namespace pakto::test
