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
    std::vector<unsigned char> buf(size_t(chunk) * 5 / 4 + 7200);
    for (size_t i = 0; i < pcm.samples.size(); i += chunk) {
        int n = int(std::min<size_t>(chunk, pcm.samples.size() - i));
        int w = lame_encode_buffer_ieee_float(gf, pcm.samples.data() + i, pcm.samples.data() + i, n,
                                              buf.data(), int(buf.size()));
        if (w < 0) {
            lame_close(gf);
            throw std::runtime_error("mp3 encoding failed");
        }
        out.insert(out.end(), buf.begin(), buf.begin() + w);
    }
    int w = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (w > 0)
        out.insert(out.end(), buf.begin(), buf.begin() + w);
    lame_close(gf);
    return out;
}

}  // namespace assetc
