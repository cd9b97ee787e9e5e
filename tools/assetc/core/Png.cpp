/*
 * Turns RGBA pictures into PNG bytes and back, and reads and writes whole files. Encoding filters
 * each row, compresses the rows as one zlib stream and wraps the result in length-prefixed,
 * checksummed chunks. writeFile compares new content with what readFile finds on disk, which pays
 * off because equal pixels encode to equal bytes.
 */
#include "core/Png.h"

#include <stb/stb_image.h>
#include <zlib.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace assetc {

namespace {
void put32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0})
        out.push_back((v >> shift) & 0xFF);
}

// The length field counts the data alone while the CRC covers type and data, so start is taken
// after the length is written. An n of 0 gives a 12-byte chunk, as for IEND.
void chunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t n) {
    put32(out, uint32_t(n));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + n);
    uLong crc = crc32(0, out.data() + start, uInt(n + 4));
    put32(out, uint32_t(crc));
}

// Picks whichever neighbour, left (a), upper (b) or upper-left (c), is nearest to a + b - c. Ties
// must go to a, then b, or decoders rebuild other pixels. For 10, 20, 15 the estimate is 15, so c
// wins.
uint8_t paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}
}  // namespace

// Written with zlib rather than stb_image_write: the same bytes every time (no time or text
// chunks, fixed filter and level), and the system's zlib keeps the sanitized build quick.
std::vector<unsigned char> encodePng(const eng::PixelImage& image) {
    const int w = image.width(), h = image.height();
    const size_t stride = size_t(w) * 4;
    std::vector<unsigned char> raw((stride + 1) * size_t(h));
    const uint8_t* px = image.data();
    for (int y = 0; y < h; ++y) {
        unsigned char* row = raw.data() + (stride + 1) * size_t(y);
        row[0] = 4;  // Paeth for every row
        const uint8_t* cur = px + stride * size_t(y);
        const uint8_t* up = y > 0 ? cur - stride : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= 4 ? cur[i - 4] : 0, b = up ? up[i] : 0, c = (up && i >= 4) ? up[i - 4] : 0;
            // The difference wraps modulo 256 and the decoder's addition wraps back: 5 predicted
            // as 10 is stored as 251.
            row[i + 1] = uint8_t(cur[i] - paeth(a, b, c));
        }
    }
    // This is the worst-case size; compress2 lowers zlen to the bytes used, so IDAT takes zlen,
    // not z.size().
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<unsigned char> z(zlen);
    compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 6);
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char ihdr[13];
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = (uint32_t(w) >> (24 - 8 * i)) & 0xFF;
        ihdr[4 + i] = (uint32_t(h) >> (24 - 8 * i)) & 0xFF;
    }
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    ihdr[10] = ihdr[11] = ihdr[12] = 0;
    chunk(out, "IHDR", ihdr, sizeof ihdr);
    chunk(out, "IDAT", z.data(), zlen);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

eng::PixelImage decodePng(const std::vector<unsigned char>& bytes) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!px)
        return {};
    std::vector<uint8_t> rgba(px, px + size_t(w) * h * 4);
    stbi_image_free(px);
    return eng::PixelImage(w, h, std::move(rgba));
}

// The existence test matters because readFile gives an empty result for a missing file too;
// without it, empty content for a new path would never create the file.
bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    // Unchanged files are left alone so their times do not trigger rebuilds downstream.
    if (std::filesystem::exists(p) && readFile(path) == bytes)
        return true;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace assetc
