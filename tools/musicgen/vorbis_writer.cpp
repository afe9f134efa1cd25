/*
 * Encodes a mono sample buffer as an Ogg Vorbis file in one pass. The analysis state cuts samples
 * into blocks, the bitrate stage turns blocks into packets, and the Ogg stream gathers packets
 * into pages for write_page to put on disk. Finished output is drained after every chunk of input,
 * and the page marked as the stream's last ends the main loop.
 */
#include "vorbis_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace musicgen {

namespace {

bool write_page(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f) ==
               static_cast<std::size_t>(page.body_len);
}

}  // namespace

bool write_ogg(const std::string& path, const Buffer& buf, float quality, std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
        error = "vorbis encoder refused the settings";
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial keeps the output byte-identical from run to run.
    ogg_stream_init(&os, 0x5A0E);

    bool ok = true;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing closes the header pages even when they are not full, because Vorbis requires audio
    // to begin on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) ok &= write_page(f.get(), page);

    const std::size_t chunk = 4096;
    std::size_t pos = 0;
    bool eos = false;
    // A buffer of 10000 samples goes in as 4096, 4096 and 1808; the fourth pass finds n at 0 and
    // signals the end. An empty buffer signals it on the first pass.
    while (!eos) {
        std::size_t n = std::min(chunk, buf.size() - pos);
        if (n > 0) {
            float** in = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) in[0][i] = buf[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    ok &= write_page(f.get(), page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Writes out whatever is still held and ends the loop even if no page carried the end
        // mark.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) ok &= write_page(f.get(), page);
            eos = true;
        }
    }
    // The block and DSP state are cleared before vi, which the DSP state points to.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace musicgen
