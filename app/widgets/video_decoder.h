#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

namespace kestrova {

// What the video module gives the player: one video, held in memory, decoded by the media library.
// The module, and the media library with it, loads with the first video that plays; the player
// reaches it only through this interface, so nothing of the media library loads with the program.
class VideoDecoder {
public:
    // Called on the media library's own threads.
    struct Listener {
        std::function<void(const QImage& picture, qint64 ms)> picture;
        std::function<void()> ended;
        std::function<void()> failed;
    };

    // Waits for the decoding threads: no listener call comes after it.
    virtual ~VideoDecoder() = default;
    virtual bool play() = 0;
    virtual void pause() = 0;
    // Zero until the video's length is known.
    virtual qint64 duration() const = 0;
    // To the very picture, or to the key picture before it (quicker, for a loop's restart).
    virtual void seek(qint64 ms, bool accurate) = 0;
};

// The module's one entry point: a decoder of `data`, or none when the media library or its
// plug-ins cannot make one.
using MakeVideoDecoder = VideoDecoder* (*)(const QByteArray& data, VideoDecoder::Listener listener);
inline constexpr char kMakeVideoDecoderSymbol[] = "kestrova_make_video_decoder";

}  // namespace kestrova
