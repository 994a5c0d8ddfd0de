#include "platform/audio/VorbisDecoder.h"

#include <limits>

// libstb ships stb_vorbis compiled on the desktop (the browser build compiles it in StbVorbis_web.cpp):
// only its declarations here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {

VorbisDecoder::VorbisDecoder(Bytes bytes) : bytes_(std::move(bytes)) {
    if (!bytes_ || bytes_->empty()) {
        fault_ = "no data";
        return;
    }
    if (bytes_->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        fault_ = "too large";
        return;
    }
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(bytes_->data(), static_cast<int>(bytes_->size()), &error, nullptr);
    if (!vorbis_) {
        fault_ = "not an Ogg Vorbis stream, or cut short";
        return;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    channels_ = info.channels;
    frequency_ = static_cast<int>(info.sample_rate);
    frames_ = stb_vorbis_stream_length_in_samples(vorbis_);
    if (channels_ != 1 && channels_ != 2)
        fault_ = "only mono and stereo are supported";
    else if (frequency_ <= 0 || frequency_ > 384000)
        fault_ = "sample rate out of range";
    else if (frames_ <= 0)
        fault_ = "no samples";
    if (fault_) {
        stb_vorbis_close(vorbis_);
        vorbis_ = nullptr;
    }
}

VorbisDecoder::~VorbisDecoder() {
    if (vorbis_) stb_vorbis_close(vorbis_);
}

int VorbisDecoder::Read(std::int16_t* out, int count, bool wrap) {
    if (!vorbis_) return 0;
    int done = 0;
    bool rewound = false;
    while (done < count) {
        int got = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, out + done * channels_,
                                                           (count - done) * channels_);
        if (got > 0) {
            done += got;
            rewound = false;
            continue;
        }
        // The end, or a stream that breaks here. One rewind that yields nothing means nothing more
        // will come, so a broken loop ends instead of spinning.
        if (!wrap || rewound) break;
        Rewind();
        rewound = true;
    }
    return done;
}

void VorbisDecoder::Rewind() {
    if (vorbis_) stb_vorbis_seek_start(vorbis_);
}

}  // namespace platform
