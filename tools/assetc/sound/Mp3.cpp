/*
 * Converts between mono float sound and MP3 bytes through lame. Both directions feed the library
 * in small pieces and collect whatever it returns, because it buffers internally and output does
 * not line up with input. Encoding failures throw, while decoding keeps what it had before the
 * error.
 */
#include "sound/Mp3.h"

#include <lame/lame.h>
#include <stdexcept>

namespace assetc {

std::vector<unsigned char> encodeMp3(const Pcm& pcm, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf)
        throw std::runtime_error("lame_init failed");
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_in_samplerate(gf, pcm.rate);
    // Using the input rate for the output keeps lame from resampling.
    lame_set_out_samplerate(gf, pcm.rate);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_init_params failed");
    }
    std::vector<unsigned char> out;
    const int chunk = 8192;
    // Lame's worst case for one call is 1.25 times the samples plus 7200 bytes, here 17440.
    std::vector<unsigned char> buf(size_t(chunk) * 5 / 4 + 7200);
    for (size_t i = 0; i < pcm.samples.size(); i += chunk) {
        int n = int(std::min<size_t>(chunk, pcm.samples.size() - i));
        int w = lame_encode_buffer_ieee_float(gf, pcm.samples.data() + i, pcm.samples.data() + i, n,
                                              buf.data(), int(buf.size()));
        if (w < 0) {
            // The handle is a plain C pointer, so it has to be closed by hand before each throw.
            lame_close(gf);
            throw std::runtime_error("mp3 encoding failed");
        }
        out.insert(out.end(), buf.begin(), buf.begin() + w);
    }
    // Samples still held inside lame come out only here; without the flush the end of the sound
    // would be lost.
    int w = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (w > 0)
        out.insert(out.end(), buf.begin(), buf.begin() + w);
    lame_close(gf);
    return out;
}

}  // namespace assetc

namespace assetc {

Pcm decodeMp3(const std::vector<unsigned char>& bytes) {
    Pcm out;
    hip_t hip = hip_decode_init();
    if (!hip)
        return out;
    std::vector<short> left(4608), right(4608);
    mp3data_struct info{};
    const size_t chunk = 512;
    // The <= adds a final call with no new bytes when the size is a multiple of 512: 1024 bytes
    // give passes at 0, 512 and 1024.
    for (size_t i = 0; i <= bytes.size(); i += chunk) {
        size_t n = i < bytes.size() ? std::min(chunk, bytes.size() - i) : 0;
        unsigned char* p = const_cast<unsigned char*>(bytes.data() + i);
        // One frame per call; calls with no new bytes drain what is buffered.
        int got = hip_decode1_headers(hip, p, n, left.data(), right.data(), &info);
        while (got > 0) {
            // Stereo is averaged and scaled in one division: 16384 on both sides gives 32768 /
            // 65536 = 0.5.
            for (int k = 0; k < got; ++k)
                out.samples.push_back(info.stereo == 2
                                          ? (left[size_t(k)] + right[size_t(k)]) / 65536.0f
                                          : left[size_t(k)] / 32768.0f);
            got = hip_decode1_headers(hip, p, 0, left.data(), right.data(), &info);
        }
        if (got < 0)
            break;
    }
    // If no frame header was read, the default rate of Pcm stays.
    if (info.samplerate > 0)
        out.rate = info.samplerate;
    hip_decode_exit(hip);
    return out;
}

}  // namespace assetc
