#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace soundgen {
namespace {

constexpr long kBlock = 4096;  // samples handed to the encoder at a time
// A sound that does not loop starts after this much silence (5.8 ms, one short Vorbis block): the
// codec spreads a little noise around a sharp attack, and in the silence it is no step at sample 0.
constexpr std::size_t kLeadIn = 256;

// The libvorbis state of one file, cleared in the reverse order of its making.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool ready = false;

    ~Encoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

void WritePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

// Pulls finished packets out of the encoder into pages.
void Drain(Encoder& e, std::ofstream& out) {
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            WritePages(e.stream, out, false);
        }
    }
}

}  // namespace

bool WriteOgg(const std::filesystem::path& file, const Track& track, float quality) {
    Encoder e;
    vorbis_info_init(&e.info);
    if (vorbis_encode_init_vbr(&e.info, 1, kRate, quality) != 0) return false;
    vorbis_comment_init(&e.comment);
    vorbis_comment_add_tag(&e.comment, "ENCODER", "boarding soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 1);  // a fixed serial number: repeatable files
    e.ready = true;

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    WritePages(e.stream, out, true);  // the audio starts on a page of its own, as decoders expect

    std::vector<float> samples(track.loops() ? 0 : kLeadIn, 0.0f);
    samples.insert(samples.end(), track.samples().begin(), track.samples().end());
    for (std::size_t at = 0; at < samples.size(); at += kBlock) {
        long count = static_cast<long>(std::min<std::size_t>(kBlock, samples.size() - at));
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), count, buffer[0]);
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
        Drain(e, out);
    }
    vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
    Drain(e, out);
    WritePages(e.stream, out, true);
    return static_cast<bool>(out);
}

}  // namespace soundgen
