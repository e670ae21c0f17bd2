#pragma once

#include <QByteArray>
#include "widgets/kept_picture.h"

#include <QImage>
#include <QLinearGradient>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QPainter;
class QSvgRenderer;

namespace kestrova {

// Our own small animation runtime for the heroes' file: a file holds artboards by name, each
// with its still artwork, its state machines and, optionally, a view model with a default
// instance. Controllers select an artboard and a state machine of a file; a view draws a
// controller. The artwork is drawn as it stands (no vector animation is played).
class RiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The bytes are not a heroes' file.
class RiveDecodeError : public RiveError {
public:
    using RiveError::RiveError;
};
class RiveArtboardNotFoundError : public RiveError {
public:
    using RiveError::RiveError;
};
class RiveStateMachineNotFoundError : public RiveError {
public:
    using RiveError::RiveError;
};
class RiveViewModelError : public RiveError {
public:
    using RiveError::RiveError;
};

// The values of one view-model instance, by property name. Each property keeps the kind it was
// declared with (text, number, boolean or colour).
class RiveViewModelInstance {
public:
    RiveViewModelInstance(QString viewModelName, QString name, QVariantMap values)
        : _viewModelName(std::move(viewModelName)), _name(std::move(name)), _values(std::move(values)) {}

    const QString& viewModelName() const { return _viewModelName; }
    const QString& name() const { return _name; }
    QStringList propertyNames() const { return _values.keys(); }
    std::optional<QVariant> value(const QString& property) const;
    // Sets a property the view model has, to a value of its kind; false for anything else.
    bool setValue(const QString& property, const QVariant& value);

private:
    QString _viewModelName;
    QString _name;
    QVariantMap _values;
};

// One artboard of a decoded file: its name, size, state machines, view model and artwork.
class RiveArtboard {
public:
    const QString& name() const { return _name; }
    QSizeF size() const { return _size; }
    const QStringList& stateMachines() const { return _stateMachines; }
    bool hasDefaultViewModelInstance() const { return _defaultInstance.has_value(); }
    // A fresh copy of the default view-model instance; none when the artboard has none.
    std::optional<RiveViewModelInstance> defaultViewModelInstance() const { return _defaultInstance; }

    // Draws the artwork into `target` as it stands (callers fit it first).
    void paint(QPainter& painter, const QRectF& target) const;
    // Where the artwork goes in `bounds`: as large as fits, centred, its proportions kept.
    QRectF containRect(const QRectF& bounds) const;

private:
    friend class RiveFile;
    QString _name;
    QSizeF _size;
    QStringList _stateMachines;
    std::optional<RiveViewModelInstance> _defaultInstance;
    std::shared_ptr<QSvgRenderer> _svg;
    QImage _image;
};

// Where a heroes' file came from. The shipped file is ours and may hold SVG artwork; a file from
// outside holds pictures only, since an SVG's drawing has no bound.
enum class RiveOrigin { bundled, outside };

// A decoded heroes' file. Immutable once decoded; shared by everything that draws from it.
class RiveFile {
public:
    // The largest file accepted, and the largest artwork in it.
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr qint64 kMaxArtworkBytes = 4 * 1024 * 1024;
    static constexpr int kMaxArtboards = 2000;
    static constexpr qreal kMaxArtboardSide = 4096;
    // Decoded pixels of all the file's pictures together, as their headers tell before any is read.
    static constexpr qint64 kMaxPictureBytes = qint64(64) * 1024 * 1024;

    // Decodes `bytes`; RiveDecodeError, with the reason, when they are not a heroes' file, any part
    // of it cannot be checked, or a file from outside holds SVG artwork. A file from outside holds
    // no QObject and may be decoded on any thread; the shipped one only on the GUI thread.
    static std::shared_ptr<const RiveFile> decode(const QByteArray& bytes, RiveOrigin origin);

    QStringList artboardNames() const;
    // None when the file has no artboard of that name.
    const RiveArtboard* artboard(const QString& name) const;

private:
    RiveFile() = default;
    std::vector<std::unique_ptr<RiveArtboard>> _artboards;
};

// An artboard of a file driven by one of its state machines. A still controller shows the
// artboard's first state and does not advance.
class RiveController : public QObject {
    Q_OBJECT
public:
    // The state machine by name, or the artboard's first when none is named. Fails with
    // RiveArtboardNotFoundError or RiveStateMachineNotFoundError.
    RiveController(std::shared_ptr<const RiveFile> file, const QString& artboardName,
                   const std::optional<QString>& stateMachineName, QObject* parent = nullptr);
    ~RiveController() override;

    const std::shared_ptr<const RiveFile>& file() const { return _file; }
    const RiveArtboard& artboard() const { return *_artboard; }
    const QString& stateMachineName() const { return _stateMachine; }

    bool isActive() const { return _active; }
    void setActive(bool active);

    // Binds the artboard's default view-model instance to the state machine and gives it;
    // RiveViewModelError when the artboard has none.
    std::shared_ptr<RiveViewModelInstance> bindDefaultViewModelInstance();
    const std::shared_ptr<RiveViewModelInstance>& boundInstance() const { return _instance; }

    // Draws the artboard into `bounds`: fit contain, centred.
    void paint(QPainter& painter, const QRectF& bounds) const;

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<const RiveFile> _file;
    const RiveArtboard* _artboard;
    QString _stateMachine;
    bool _active = true;
    std::shared_ptr<RiveViewModelInstance> _instance;
};

// Draws a controller, fit contain and centred, at layout scale 1. The artwork is drawn once per
// size into a picture of the view's own, so that a repaint of anything around the view (a glow
// pulsing above it, a page scrolling past) is a copy, not a new drawing of the artwork.
class RiveAnimationView : public QWidget {
    Q_OBJECT
public:
    explicit RiveAnimationView(RiveController* controller = nullptr, QWidget* parent = nullptr);

    RiveController* controller() const { return _controller; }
    void setController(RiveController* controller);
    // Mirrored across its vertical middle.
    void setMirrored(bool mirrored);
    bool isMirrored() const { return _mirrored; }
    // The artwork fades where the gradient (in the view's coordinates) is transparent.
    void setOpacityMask(std::optional<QLinearGradient> mask);
    // How many times the artwork has been drawn into the view's picture.
    int drawings() const { return _picture.drawings(); }
    // How many times what the view shows has changed (besides its size).
    int changes() const { return _changes; }
    // The size of the picture kept of the artwork: the part of the view the artwork covers.
    QSize keptSize() const { return _picture.keptSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void redrawLater();
    // The part of the view the artwork covers: only that is kept.
    QRect inkArea();

    QPointer<RiveController> _controller;
    const RiveArtboard* _inkOf = nullptr;
    QRectF _ink;  // what the artwork of `_inkOf` covers, as shares of its artboard
    bool _mirrored = false;
    std::optional<QLinearGradient> _mask;
    QMetaObject::Connection _changed;
    KeptPicture _picture;
    int _changes = 0;
};

}  // namespace kestrova
