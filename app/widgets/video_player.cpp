#include "widgets/video_player.h"

#include "core/error_sink.h"
#include "core/log.h"
#include "widgets/video_decoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace kestrova {

namespace {

#ifdef Q_OS_WIN
constexpr auto kModuleFile = "kestrova_video.dll";
#else
constexpr auto kModuleFile = "kestrova_video.so";
#endif

struct VideoModule {
    QStringList folders;
    bool looked = false;
    MakeVideoDecoder make = nullptr;
};

VideoModule& videoModule() {
    static VideoModule module;
    return module;
}

// Installed, the module lies next to the program; in a build tree, next to this library.
QStringList defaultModuleFolders() {
    QStringList folders{QCoreApplication::applicationDirPath()};
#ifndef Q_OS_WIN
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&defaultModuleFolders), &self) != 0 && self.dli_fname != nullptr)
        folders << QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath();
#endif
    folders.removeDuplicates();
    return folders;
}

// Loaded once, with the first video that plays; a module that is not there is told once.
MakeVideoDecoder videoDecoderMaker() {
    VideoModule& module = videoModule();
    if (module.looked)
        return module.make;
    module.looked = true;
    QStringList problems;
    for (const QString& folder : module.folders.isEmpty() ? defaultModuleFolders() : module.folders) {
        const QString path = QDir(folder).filePath(QLatin1String(kModuleFile));
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // The module stays loaded for the rest of the program.
        module.make = reinterpret_cast<MakeVideoDecoder>(library.resolve(kMakeVideoDecoderSymbol));
        if (module.make != nullptr)
            return module.make;
        problems << library.errorString();
    }
    logLine(QStringLiteral("Videos cannot play: no video module (%1)")
                .arg(problems.isEmpty() ? QLatin1String(kModuleFile) : problems.join(QStringLiteral("; "))));
    return nullptr;
}

}  // namespace

VideoPlayer::VideoPlayer(QObject* parent) : QObject(parent) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setModuleFolders(const QStringList& folders) {
    VideoModule& module = videoModule();
    module.folders = folders;
    if (module.make == nullptr)
        module.looked = false;
}

void VideoPlayer::setSource(const QString& fileName) {
    _decoder.reset();
    _failed = false;
    _played = 0;
    _position = 0;
    _state = StoppedState;
    QFile file(fileName);
    _data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool VideoPlayer::build() {
    // An unreadable file, a missing module or plug-in fails here, and the player stays without pictures.
    if (_data.isEmpty())
        return false;
    const MakeVideoDecoder make = videoDecoderMaker();
    if (make == nullptr)
        return false;
    // The decoder's calls come on its own threads; the player hears them on its own.
    VideoPlayer* owner = this;
    VideoDecoder::Listener listener;
    listener.picture = [owner](const QImage& picture, qint64 ms) {
        QMetaObject::invokeMethod(
            owner, [owner, picture, ms] { guarded(QStringLiteral("video"), [&] { owner->onPicture(picture, ms); }); },
            Qt::QueuedConnection);
    };
    listener.ended = [owner] {
        QMetaObject::invokeMethod(
            owner, [owner] { guarded(QStringLiteral("video"), [owner] { owner->onEnd(); }); }, Qt::QueuedConnection);
    };
    listener.failed = [owner] {
        QMetaObject::invokeMethod(
            owner, [owner] { guarded(QStringLiteral("video"), [owner] { owner->onError(); }); }, Qt::QueuedConnection);
    };
    _decoder.reset(make(_data, std::move(listener)));
    return _decoder != nullptr;
}

void VideoPlayer::play() {
    if (_failed)
        return;
    if (_decoder == nullptr && !build()) {
        fail();
        return;
    }
    if (!_decoder->play()) {
        fail();
        return;
    }
    _state = PlayingState;
}

void VideoPlayer::pause() {
    if (_decoder == nullptr || _state != PlayingState)
        return;
    _decoder->pause();
    _state = PausedState;
}

qint64 VideoPlayer::duration() const {
    return _decoder != nullptr ? _decoder->duration() : 0;
}

void VideoPlayer::setPosition(qint64 ms) {
    if (_decoder != nullptr)
        _decoder->seek(ms, true);
}

void VideoPlayer::onPicture(const QImage& picture, qint64 ms) {
    if (_decoder == nullptr)
        return;
    _position = ms;
    Q_EMIT frameReady(picture);
    Q_EMIT positionChanged(ms);
}

void VideoPlayer::onEnd() {
    if (_decoder == nullptr)
        return;
    ++_played;
    if (_loops == Infinite || _played < _loops) {
        _decoder->seek(0, false);
        return;
    }
    // Played out: the last picture stays.
    _decoder->pause();
    _state = StoppedState;
    Q_EMIT endOfMedia();
}

void VideoPlayer::onError() {
    // One failure often comes as several messages: the first one ends the decoder.
    if (_decoder != nullptr)
        fail();
}

void VideoPlayer::fail() {
    _decoder.reset();
    _failed = true;
    _state = StoppedState;
    Q_EMIT errorOccurred();
}

}  // namespace kestrova
