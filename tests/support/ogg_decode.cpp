/*
 * Decodes a whole Ogg Vorbis file into mono float samples. The bytes go to libogg as one buffer,
 * which is cut into pages and then packets; the first three packets set up the Vorbis decoder and
 * the later ones yield PCM. The rate is filled in only at the end, once all three headers were
 * accepted, so an unreadable or non-Vorbis file comes back with rate 0.
 */
#include "support/ogg_decode.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zvtest {

DecodedSound decode_ogg(const std::filesystem::path& path) {
    DecodedSound out;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) return out;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buf);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    int headers = 0;
    bool started = false, failed = false;
    ogg_page page;
    while (!failed && ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            // The stream takes its serial number from the first page, so libogg turns away pages
            // that belong to another logical stream.
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        ogg_stream_pagein(&stream, &page);
        ogg_packet packet;
        while (!failed && ogg_stream_packetout(&stream, &packet) == 1) {
            // Vorbis opens with three header packets; the synthesis state can be built only from a
            // vorbis_info that all three have filled.
            if (headers < 3) {
                if (vorbis_synthesis_headerin(&info, &comment, &packet) != 0) {
                    failed = true;
                } else if (++headers == 3) {
                    vorbis_synthesis_init(&dsp, &info);
                    vorbis_block_init(&dsp, &block);
                }
                continue;
            }
            if (vorbis_synthesis(&block, &packet) == 0) vorbis_synthesis_blockin(&dsp, &block);
            float** pcm = nullptr;
            int n = 0;
            while ((n = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
                for (int i = 0; i < n; ++i) {
                    float s = 0;
                    for (int c = 0; c < info.channels; ++c) s += pcm[c][i];
                    out.samples.push_back(s / static_cast<float>(info.channels));
                }
                // Tells the decoder that these n frames are used up; without it pcmout would offer
                // them again and the loop would not end.
                vorbis_synthesis_read(&dsp, n);
            }
        }
    }
    if (headers == 3) {
        if (!failed) out.rate = info.rate;
        // The block and DSP state exist only after the third header, and they go before the
        // vorbis_info they were built from.
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    if (started) ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ogg_sync_clear(&sync);
    return out;
}

}  // namespace zvtest
