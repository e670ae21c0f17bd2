// The video module: the app's videos through GStreamer's own pipeline. Built as a library of its
// own that the player loads on first use (widgets/video_player.cpp).

#include "widgets/video_decoder.h"

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video-info.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace kestrova {

namespace {

// Demuxing and decoding only what the app's videos are, into pictures laid out as QImage's RGB32.
constexpr const char* kVideoPipeline =
    "appsrc name=source ! qtdemux ! vp8dec ! videoconvert ! appsink name=sink caps=video/x-raw,format=BGRx";
// Bytes handed out per request when the source asks for no particular length.
constexpr guint kVideoChunkBytes = 64 * 1024;

// Starts GStreamer once per process: the function-local static runs the check a single time, also
// across threads, and keeps its result, so a failed start is never retried.
bool mediaLibraryReady() {
    static const bool ready = [] {
        GError* error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        if (error != nullptr)
            g_error_free(error);
        return ok;
    }();
    return ready;
}

// Everything the media library's threads touch: the bytes (read only) and where they read next.
class GstreamerDecoder : public VideoDecoder {
public:
    // The decoder keeps its own QByteArray, and every buffer handed to the pipeline points into
    // it, so these bytes must outlive the pipeline.
    GstreamerDecoder(const QByteArray& bytes, Listener heard) : data(bytes), listener(std::move(heard)) {}

    ~GstreamerDecoder() override {
        // Null only when build failed to parse; then there is nothing to stop or release.
        if (pipeline == nullptr)
            return;
        // Waits for the decoding threads, so no callback outlives the decoder.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline);
        // The handler holds a pointer to this decoder, so it is cleared before the pipeline is
        // released.
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }

    bool build();

    bool play() override {
        return gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    }

    void pause() override { gst_element_set_state(pipeline, GST_STATE_PAUSED); }

    qint64 duration() const override {
        gint64 length = 0;
        // GStreamer reports nanoseconds, and dividing by GST_MSECOND gives milliseconds, e.g.
        // 90,000,000,000 ns becomes 90000; an unknown or negative length reads as 0.
        if (!gst_element_query_duration(pipeline, GST_FORMAT_TIME, &length) || length < 0)
            return 0;
        return length / qint64(GST_MSECOND);
    }

    void seek(qint64 ms, bool accurate) override {
        // Flushing drops what is queued, so pictures from the old position stop; accurate seeks
        // land on the exact time, the others on the nearest key frame.
        const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | (accurate ? GST_SEEK_FLAG_ACCURATE : GST_SEEK_FLAG_KEY_UNIT));
        // Negative times clamp to 0; 1500 ms becomes 1,500,000,000 ns.
        gst_element_seek_simple(pipeline, GST_FORMAT_TIME, flags, gint64(std::max<qint64>(ms, 0)) * gint64(GST_MSECOND));
    }

private:
    // These run on GStreamer's own threads, not the GUI thread, so the listener is called from
    // there and offset needs the mutex.
    static void needData(GstAppSrc* source, guint length, gpointer self);
    static gboolean seekData(GstAppSrc*, guint64 offset, gpointer self);
    static GstFlowReturn newSample(GstAppSink* sink, gpointer self);
    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer self);

    const QByteArray data;
    const Listener listener;
    GstElement* pipeline = nullptr;
    // Guards offset, which needData and seekData change from the pipeline's threads.
    std::mutex mutex;
    qsizetype offset = 0;
};

void GstreamerDecoder::needData(GstAppSrc* source, guint length, gpointer self) {
    auto* d = static_cast<GstreamerDecoder*>(self);
    qsizetype at = 0, size = 0;
    {
        const std::lock_guard lock(d->mutex);
        at = d->offset;
        // Example: 100,000 bytes, offset 65,536, length 0: the 64 KiB chunk is capped to the
        // 34,464 bytes left and offset becomes 100,000; the next request gets size 0 and ends the
        // stream.
        size = std::min<qsizetype>(d->data.size() - at, length > 0 ? length : kVideoChunkBytes);
        if (size > 0)
            d->offset += size;
    }
    if (size <= 0) {
        gst_app_src_end_of_stream(source);
        return;
    }
    // The bytes stay put while the pipeline lives: the buffer points at them.
    GstBuffer* buffer = gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY,
                                                    const_cast<char*>(d->data.constData()) + at, size_t(size), 0,
                                                    size_t(size), nullptr, nullptr);
    // Tells the demuxer where this chunk sits in the file, which matters after a seek.
    GST_BUFFER_OFFSET(buffer) = guint64(at);
    gst_app_src_push_buffer(source, buffer);
}

gboolean GstreamerDecoder::seekData(GstAppSrc*, guint64 offset, gpointer self) {
    auto* d = static_cast<GstreamerDecoder*>(self);
    // An offset past the end is refused; one equal to the size is accepted and makes the next read
    // end the stream.
    if (offset > guint64(d->data.size()))
        return FALSE;
    const std::lock_guard lock(d->mutex);
    d->offset = qsizetype(offset);
    return TRUE;
}

GstFlowReturn GstreamerDecoder::newSample(GstAppSink* sink, gpointer self) {
    auto* d = static_cast<GstreamerDecoder*>(self);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (sample == nullptr)
        return GST_FLOW_OK;
    GstVideoInfo info;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer != nullptr && gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
        gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const int stride = GST_VIDEO_INFO_PLANE_STRIDE(&info, 0);
        const int width = GST_VIDEO_INFO_WIDTH(&info), height = GST_VIDEO_INFO_HEIGHT(&info);
        QImage picture;
        // The mapped size must hold every row at the stride: 1280×720 BGRx with stride 5120 needs
        // 3,686,400 bytes; otherwise no picture is sent.
        if (width > 0 && height > 0 && map.size >= gsize(stride) * gsize(height))
            picture = QImage(map.data, width, height, stride, QImage::Format_RGB32).copy();
        gst_buffer_unmap(buffer, &map);
        qint64 ms = 0;
        const GstSegment* segment = gst_sample_get_segment(sample);
        const GstClockTime at = GST_BUFFER_PTS(buffer);
        if (segment != nullptr && GST_CLOCK_TIME_IS_VALID(at)) {
            // The buffer's timestamp becomes a position in the stream, so after a seek it reads as
            // the video's time; 2,500,000,000 ns gives 2500 ms.
            const guint64 streamTime = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, at);
            if (GST_CLOCK_TIME_IS_VALID(streamTime))
                ms = qint64(streamTime / GST_MSECOND);
        }
        if (!picture.isNull())
            d->listener.picture(picture, ms);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

// As a sync handler it runs on whichever thread posts, so ended and failed reach the listener
// without any main loop.
GstBusSyncReply GstreamerDecoder::onMessage(GstBus*, GstMessage* message, gpointer self) {
    auto* d = static_cast<GstreamerDecoder*>(self);
    switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_EOS:
            d->listener.ended();
            break;
        case GST_MESSAGE_ERROR:
            d->listener.failed();
            break;
        default:
            break;
    }
    gst_message_unref(message);
    // A dropped message goes no further, and releasing it is this handler's job, hence the unref
    // just above.
    return GST_BUS_DROP;
}

bool GstreamerDecoder::build() {
    GError* error = nullptr;
    // With fatal errors, a missing element makes parsing return no pipeline rather than a partial
    // one.
    pipeline = gst_parse_launch_full(kVideoPipeline, nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &error);
    if (error != nullptr)
        g_error_free(error);
    if (pipeline == nullptr)
        return false;
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    // Lookups by name return owned references, so each one found is released on every path.
    if (source == nullptr || sink == nullptr) {
        if (source != nullptr)
            gst_object_unref(source);
        if (sink != nullptr)
            gst_object_unref(sink);
        return false;
    }
    // A seekable source with a known size lets the demuxer jump through the file by byte offset,
    // which seekData serves.
    gst_app_src_set_stream_type(GST_APP_SRC(source), GST_APP_STREAM_TYPE_SEEKABLE);
    gst_app_src_set_size(GST_APP_SRC(source), gint64(data.size()));
    GstAppSrcCallbacks sourceCallbacks{};
    sourceCallbacks.need_data = &needData;
    sourceCallbacks.seek_data = &seekData;
    // The decoder is the user data, with no destroy callback; the destructor stops the pipeline
    // before the decoder goes.
    gst_app_src_set_callbacks(GST_APP_SRC(source), &sourceCallbacks, this, nullptr);
    // Pictures at the video's own pace; one waiting at most.
    gst_app_sink_set_max_buffers(GST_APP_SINK(sink), 1);
    GstAppSinkCallbacks sinkCallbacks{};
    sinkCallbacks.new_sample = &newSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &sinkCallbacks, this, nullptr);
    gst_object_unref(source);
    gst_object_unref(sink);

    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &onMessage, this, nullptr);
    gst_object_unref(bus);
    return true;
}

}  // namespace

}  // namespace kestrova

// A missing plug-in fails here, and the player stays without pictures.
extern "C" Q_DECL_EXPORT kestrova::VideoDecoder* kestrova_make_video_decoder(const QByteArray& data,
                                                                             kestrova::VideoDecoder::Listener listener) {
    using namespace kestrova;
    // Empty data returns null before GStreamer is started at all.
    if (data.isEmpty() || !mediaLibraryReady())
        return nullptr;
    auto decoder = std::make_unique<GstreamerDecoder>(data, std::move(listener));
    // On failure the unique_ptr deletes the half-built decoder; on success the caller owns it.
    return decoder->build() ? decoder.release() : nullptr;
}

// Breaks the build if the exported function's type drifts from the type the player looks it up as.
static_assert(std::is_same_v<decltype(&kestrova_make_video_decoder), kestrova::MakeVideoDecoder>,
              "the player calls the module's entry point through MakeVideoDecoder");
