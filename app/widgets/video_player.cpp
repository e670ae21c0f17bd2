#include "widgets/video_player.h"

#include "core/error_sink.h"

#include <QFile>

#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/video/video-info.h>

#include <algorithm>
#include <mutex>

namespace kestrova {

namespace {

// Demuxing and decoding only what the app's videos are, into pictures laid out as QImage's RGB32.
constexpr const char* kVideoPipeline =
    "appsrc name=source ! qtdemux ! vp8dec ! videoconvert ! appsink name=sink caps=video/x-raw,format=BGRx";
constexpr guint kVideoChunkBytes = 64 * 1024;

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

}  // namespace

// Everything the media library's threads touch: the bytes (read only) and where they read next.
struct VideoPlayer::Pipeline {
    VideoPlayer* owner = nullptr;
    QByteArray data;
    GstElement* pipeline = nullptr;
    std::mutex mutex;
    qsizetype offset = 0;

    ~Pipeline() {
        if (pipeline == nullptr)
            return;
        // Waits for the decoding threads, so no callback outlives the player.
        gst_element_set_state(pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }

    static void needData(GstAppSrc* source, guint length, gpointer self) {
        auto* p = static_cast<Pipeline*>(self);
        qsizetype at = 0, size = 0;
        {
            const std::lock_guard lock(p->mutex);
            at = p->offset;
            size = std::min<qsizetype>(p->data.size() - at, length > 0 ? length : kVideoChunkBytes);
            if (size > 0)
                p->offset += size;
        }
        if (size <= 0) {
            gst_app_src_end_of_stream(source);
            return;
        }
        // The bytes stay put while the pipeline lives: the buffer points at them.
        GstBuffer* buffer =
            gst_buffer_new_wrapped_full(GST_MEMORY_FLAG_READONLY, const_cast<char*>(p->data.constData()) + at,
                                        size_t(size), 0, size_t(size), nullptr, nullptr);
        GST_BUFFER_OFFSET(buffer) = guint64(at);
        gst_app_src_push_buffer(source, buffer);
    }

    static gboolean seekData(GstAppSrc*, guint64 offset, gpointer self) {
        auto* p = static_cast<Pipeline*>(self);
        if (offset > guint64(p->data.size()))
            return FALSE;
        const std::lock_guard lock(p->mutex);
        p->offset = qsizetype(offset);
        return TRUE;
    }

    static GstFlowReturn newSample(GstAppSink* sink, gpointer self) {
        auto* p = static_cast<Pipeline*>(self);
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
            if (width > 0 && height > 0 && map.size >= gsize(stride) * gsize(height))
                picture = QImage(map.data, width, height, stride, QImage::Format_RGB32).copy();
            gst_buffer_unmap(buffer, &map);
            qint64 ms = 0;
            const GstSegment* segment = gst_sample_get_segment(sample);
            const GstClockTime at = GST_BUFFER_PTS(buffer);
            if (segment != nullptr && GST_CLOCK_TIME_IS_VALID(at)) {
                const guint64 streamTime = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, at);
                if (GST_CLOCK_TIME_IS_VALID(streamTime))
                    ms = qint64(streamTime / GST_MSECOND);
            }
            if (!picture.isNull()) {
                VideoPlayer* owner = p->owner;
                QMetaObject::invokeMethod(
                    owner,
                    [owner, picture, ms] { guarded(QStringLiteral("video"), [&] { owner->onPicture(picture, ms); }); },
                    Qt::QueuedConnection);
            }
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer self) {
        auto* p = static_cast<Pipeline*>(self);
        VideoPlayer* owner = p->owner;
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_EOS:
                QMetaObject::invokeMethod(
                    owner, [owner] { guarded(QStringLiteral("video"), [owner] { owner->onEnd(); }); },
                    Qt::QueuedConnection);
                break;
            case GST_MESSAGE_ERROR:
                QMetaObject::invokeMethod(
                    owner, [owner] { guarded(QStringLiteral("video"), [owner] { owner->onError(); }); },
                    Qt::QueuedConnection);
                break;
            default:
                break;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
};

VideoPlayer::VideoPlayer(QObject* parent) : QObject(parent) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setSource(const QString& fileName) {
    _pipeline.reset();
    _failed = false;
    _played = 0;
    _position = 0;
    _state = StoppedState;
    QFile file(fileName);
    _data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool VideoPlayer::build() {
    // A missing plug-in or an unreadable file fails here, and the player stays without pictures.
    if (_data.isEmpty() || !mediaLibraryReady())
        return false;
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch_full(kVideoPipeline, nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &error);
    if (error != nullptr)
        g_error_free(error);
    if (pipeline == nullptr)
        return false;
    auto built = std::make_unique<Pipeline>();
    built->owner = this;
    built->data = _data;
    built->pipeline = pipeline;

    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    if (source == nullptr || sink == nullptr) {
        if (source != nullptr)
            gst_object_unref(source);
        if (sink != nullptr)
            gst_object_unref(sink);
        return false;
    }
    gst_app_src_set_stream_type(GST_APP_SRC(source), GST_APP_STREAM_TYPE_SEEKABLE);
    gst_app_src_set_size(GST_APP_SRC(source), gint64(_data.size()));
    GstAppSrcCallbacks sourceCallbacks{};
    sourceCallbacks.need_data = &Pipeline::needData;
    sourceCallbacks.seek_data = &Pipeline::seekData;
    gst_app_src_set_callbacks(GST_APP_SRC(source), &sourceCallbacks, built.get(), nullptr);
    // Pictures at the video's own pace; one waiting at most.
    gst_app_sink_set_max_buffers(GST_APP_SINK(sink), 1);
    GstAppSinkCallbacks sinkCallbacks{};
    sinkCallbacks.new_sample = &Pipeline::newSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &sinkCallbacks, built.get(), nullptr);
    gst_object_unref(source);
    gst_object_unref(sink);

    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &Pipeline::onMessage, built.get(), nullptr);
    gst_object_unref(bus);
    _pipeline = std::move(built);
    return true;
}

void VideoPlayer::play() {
    if (_failed)
        return;
    if (_pipeline == nullptr && !build()) {
        fail();
        return;
    }
    if (gst_element_set_state(_pipeline->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        fail();
        return;
    }
    _state = PlayingState;
}

void VideoPlayer::pause() {
    if (_pipeline == nullptr || _state != PlayingState)
        return;
    gst_element_set_state(_pipeline->pipeline, GST_STATE_PAUSED);
    _state = PausedState;
}

qint64 VideoPlayer::duration() const {
    gint64 length = 0;
    if (_pipeline == nullptr || !gst_element_query_duration(_pipeline->pipeline, GST_FORMAT_TIME, &length) ||
        length < 0)
        return 0;
    return length / qint64(GST_MSECOND);
}

void VideoPlayer::setPosition(qint64 ms) {
    if (_pipeline == nullptr)
        return;
    gst_element_seek_simple(_pipeline->pipeline, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            gint64(std::max<qint64>(ms, 0)) * gint64(GST_MSECOND));
}

void VideoPlayer::onPicture(const QImage& picture, qint64 ms) {
    if (_pipeline == nullptr)
        return;
    _position = ms;
    Q_EMIT frameReady(picture);
    Q_EMIT positionChanged(ms);
}

void VideoPlayer::onEnd() {
    if (_pipeline == nullptr)
        return;
    ++_played;
    if (_loops == Infinite || _played < _loops) {
        gst_element_seek_simple(_pipeline->pipeline, GST_FORMAT_TIME,
                                GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
        return;
    }
    // Played out: the last picture stays.
    gst_element_set_state(_pipeline->pipeline, GST_STATE_PAUSED);
    _state = StoppedState;
    Q_EMIT endOfMedia();
}

void VideoPlayer::onError() {
    // One failure often comes as several messages: the first one ends the pipeline.
    if (_pipeline != nullptr)
        fail();
}

void VideoPlayer::fail() {
    _pipeline.reset();
    _failed = true;
    _state = StoppedState;
    Q_EMIT errorOccurred();
}

}  // namespace kestrova
