/*
 * Turns the bytes of a heroes' file, a JSON document, into an immutable RiveFile and draws what it
 * holds. decode checks every field and bounds every size before building artwork. It reads PNG
 * pictures only after the sizes summed from their headers pass, so a failing file builds no
 * pictures. A RiveController pins one artboard and state machine of a shared file and emits
 * changed when what it shows changes. RiveAnimationView listens, measures once per artboard which
 * part of it holds ink, and repaints only that part through its kept picture.
 */
#include "widgets/rive/rive_runtime.h"

#include "core/json.h"
#include "core/picture_reader.h"

#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <QXmlStreamReader>

#include <cmath>
#include <set>

namespace kestrova {

namespace {

// Both must match exactly: a document with other format text, or a version that is not the integer
// 1 (1.0 included), is refused before any artboard is read.
constexpr const char* kFormat = "kestrova-heroes";
constexpr int kVersion = 1;
// Limit on names, counted in UTF-16 code units since it is compared with QString::size.
constexpr int kMaxNameLength = 200;

// Every check of decode ends here, so any failure unwinds out of decode as RiveDecodeError and the
// partly built file is dropped.
[[noreturn]] void fail(const QString& reason) {
    throw RiveDecodeError(reason.toStdString());
}

// Gives a string field that is present, non-empty and at most kMaxNameLength long; `where` only
// prefixes the error text.
QString textField(const Json& object, const char* key, const QString& where) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        fail(QStringLiteral("%1: \"%2\" is missing or not text").arg(where, QString::fromLatin1(key)));
    const QString text = jsonText(*found);
    if (text.isEmpty() || text.size() > kMaxNameLength)
        fail(QStringLiteral("%1: \"%2\" is empty or too long").arg(where, QString::fromLatin1(key)));
    return text;
}

// Accepts a side in (0, kMaxArtboardSide]; NaN and infinities are refused by isfinite before the
// comparisons, so 4096 passes while 4096.5 and 0 fail.
qreal sideField(const Json& object, const char* key, const QString& where) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        fail(QStringLiteral("%1: \"%2\" is missing or not a number").arg(where, QString::fromLatin1(key)));
    const double value = found->get<double>();
    if (!std::isfinite(value) || value <= 0 || value > RiveFile::kMaxArtboardSide)
        fail(QStringLiteral("%1: \"%2\" is out of range").arg(where, QString::fromLatin1(key)));
    return value;
}

// SVG artwork (the shipped file's only) is drawn only when it can read nothing but itself: no
// document type (entities) and no reference beyond the drawing except embedded pictures.
void checkSvg(const QByteArray& svg, const QString& where) {
    QXmlStreamReader reader(svg);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A DTD is refused outright rather than inspected, so no declared entity is ever read.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            fail(QStringLiteral("%1: artwork declares a document type").arg(where));
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Only the first start element is tested, and it must be svg; nested elements are not
        // restricted by name.
        if (!sawRoot && reader.name() != QLatin1String("svg"))
            fail(QStringLiteral("%1: artwork is not SVG").arg(where));
        sawRoot = true;
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
            // name() is the local name, so prefixed and plain href attributes are both checked.
            if (attribute.name() != QLatin1String("href"))
                continue;
            const QStringView target = attribute.value();
            // Allowed targets are fragments within the document and base64 PNG or JPEG data URIs;
            // any other href fails.
            if (!target.startsWith(u'#') && !target.startsWith(QLatin1String("data:image/png;base64,")) &&
                !target.startsWith(QLatin1String("data:image/jpeg;base64,")))
                fail(QStringLiteral("%1: artwork refers to something outside it").arg(where));
        }
    }
    // An empty document never sets sawRoot, and a truncated one leaves hasError set, so both are
    // refused here.
    if (reader.hasError() || !sawRoot)
        fail(QStringLiteral("%1: artwork is not well-formed SVG").arg(where));
}

// An absent or null viewModel gives no instance. So does a view model whose defaultInstance is
// absent or null, but its name is still checked first.
std::optional<RiveViewModelInstance> readViewModel(const Json& artboard, const QString& where) {
    const auto found = artboard.find("viewModel");
    if (found == artboard.end() || found->is_null())
        return std::nullopt;
    if (!found->is_object())
        fail(QStringLiteral("%1: \"viewModel\" is not an object").arg(where));
    const QString viewModel = textField(*found, "name", where + QStringLiteral(" view model"));
    const auto instance = found->find("defaultInstance");
    if (instance == found->end() || instance->is_null())
        return std::nullopt;
    if (!instance->is_object())
        fail(QStringLiteral("%1: \"defaultInstance\" is not an object").arg(where));
    const QString name = textField(*instance, "name", where + QStringLiteral(" view-model instance"));
    QVariantMap values;
    if (const auto given = instance->find("values"); given != instance->end()) {
        if (!given->is_object())
            fail(QStringLiteral("%1: view-model values are not an object").arg(where));
        // Numbers are kept as double whatever their JSON form, so a later setValue with an int
        // QVariant on that property is refused by its type check.
        for (auto it = given->begin(); it != given->end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            if (it->is_boolean())
                values.insert(key, it->get<bool>());
            else if (it->is_number())
                values.insert(key, it->get<double>());
            else if (it->is_string())
                values.insert(key, jsonText(*it));
            else
                fail(QStringLiteral("%1: view-model value \"%2\" has no known kind").arg(where, key));
        }
    }
    return RiveViewModelInstance(viewModel, name, values);
}

// What `artboard`'s artwork covers, as shares of the artboard, found in a drawing kInkSide pixels
// on its longer side and widened by one of its pixels each way (edges drawn at another scale blur
// a little further); empty when it covers nothing.
constexpr int kInkSide = 256;

QRectF inkShare(const RiveArtboard& artboard) {
    const QSizeF size = artboard.size();
    // The longer side is scaled to kInkSide: a 400 by 200 artboard gives scale 0.64 and a 256 by
    // 128 drawing.
    const qreal scale = kInkSide / qMax(size.width(), size.height());
    QImage drawing(QSize(qCeil(size.width() * scale), qCeil(size.height() * scale)),
                   QImage::Format_ARGB32_Premultiplied);
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    artboard.paint(painter, QRectF(QPointF(0, 0), size * scale));
    painter.end();
    // left and top start past the far edges and right and bottom at -1, so the first pixel with
    // any alpha sets all four.
    int left = drawing.width(), right = -1, top = drawing.height(), bottom = -1;
    for (int y = 0; y < drawing.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
        for (int x = 0; x < drawing.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    // right still at -1 means every pixel was fully transparent; the empty rectangle makes the
    // view keep and draw nothing.
    if (right < 0)
        return {};
    // right and bottom are inclusive pixel indices, so the first +1 reaches the pixel's far edge
    // and the second is the widening. Clipping to the drawing keeps the shares within 0..1. For
    // ink at x 10..20 of 256, covered runs 9..22, shares 0.035 and 0.051 wide.
    const QRectF covered = QRectF(QPointF(left - 1, top - 1), QPointF(right + 2, bottom + 2)) &
                           QRectF(QPointF(0, 0), QSizeF(drawing.size()));
    return QRectF(covered.x() / drawing.width(), covered.y() / drawing.height(), covered.width() / drawing.width(),
                  covered.height() / drawing.height());
}

}  // namespace

// A copy of the stored value; none for a property the instance does not have.
std::optional<QVariant> RiveViewModelInstance::value(const QString& property) const {
    const auto found = _values.constFind(property);
    if (found == _values.constEnd())
        return std::nullopt;
    return *found;
}

bool RiveViewModelInstance::setValue(const QString& property, const QVariant& value) {
    const auto found = _values.find(property);
    // No property is ever added. An unknown name, or a value whose metatype differs from the
    // stored one (a bool for a stored double, say), leaves the map as it was.
    if (found == _values.end() || found->metaType() != value.metaType())
        return false;
    *found = value;
    return true;
}

QRectF RiveArtboard::containRect(const QRectF& bounds) const {
    if (_size.isEmpty() || bounds.isEmpty())
        return QRectF(bounds.center(), QSizeF(0, 0));
    // The smaller ratio makes both sides fit: a 100 by 200 artboard in 300 by 300 bounds gets 1.5,
    // is drawn 150 by 300, and starts at x 75, y 0.
    const qreal scale = qMin(bounds.width() / _size.width(), bounds.height() / _size.height());
    const QSizeF drawn = _size * scale;
    return QRectF(bounds.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn);
}

void RiveArtboard::paint(QPainter& painter, const QRectF& target) const {
    if (target.isEmpty())
        return;
    // save and restore keep the render hints set here from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // decode sets exactly one of the renderer and the picture for each artboard.
    if (_svg)
        _svg->render(&painter, target);
    else if (!_image.isNull())
        painter.drawImage(target, _image);
    painter.restore();
}

std::shared_ptr<const RiveFile> RiveFile::decode(const QByteArray& bytes, RiveOrigin origin) {
    // Size is checked on the raw bytes before parsing, so an oversized body costs no JSON work.
    if (bytes.isEmpty())
        fail(QStringLiteral("empty file"));
    if (bytes.size() > kMaxFileBytes)
        fail(QStringLiteral("file larger than %1 bytes").arg(kMaxFileBytes));
    const std::optional<Json> document = parseJson(bytes);
    if (!document || !document->is_object())
        fail(QStringLiteral("not a heroes file"));
    const auto format = document->find("format");
    if (format == document->end() || !format->is_string() || format->get<std::string>() != kFormat)
        fail(QStringLiteral("not a heroes file"));
    const auto version = document->find("version");
    if (version == document->end() || !version->is_number_integer() || version->get<std::int64_t>() != kVersion)
        fail(QStringLiteral("unsupported heroes file version"));
    const auto artboards = document->find("artboards");
    if (artboards == document->end() || !artboards->is_array())
        fail(QStringLiteral("\"artboards\" is missing"));
    // The count is bounded before the loop, so at most kMaxArtboards entries are examined.
    if (artboards->size() > std::size_t(kMaxArtboards))
        fail(QStringLiteral("too many artboards"));

    // Built with new because the constructor is private, which make_shared could not reach.
    auto file = std::shared_ptr<RiveFile>(new RiveFile());
    // The pictures are read once the whole file has been checked and their headers summed.
    struct Picture {
        // The artboard object is owned by a unique_ptr that moves into the file without moving the
        // object, so this pointer stays valid for the reads after the loop.
        RiveArtboard* artboard;
        QString where;
        QByteArray bytes;
        QSize size;
    };
    std::vector<Picture> pictures;
    // Running total of decoded pixel bytes announced by the PNG headers, checked against
    // kMaxPictureBytes after each picture.
    qint64 pictureBytes = 0;
    // insert fails on a repeat, so names in a file are unique and artboard() finds at most one.
    std::set<QString> names;
    int index = 0;
    for (const Json& entry : *artboards) {
        const QString where = QStringLiteral("artboard %1").arg(index++);
        if (!entry.is_object())
            fail(where + QStringLiteral(": not an object"));
        auto artboard = std::make_unique<RiveArtboard>();
        artboard->_name = textField(entry, "name", where);
        if (!names.insert(artboard->_name).second)
            fail(QStringLiteral("%1: the name \"%2\" is taken").arg(where, artboard->_name));
        // From here on, errors name the artboard instead of giving its index.
        const QString named = QStringLiteral("artboard \"%1\"").arg(artboard->_name);
        artboard->_size = QSizeF(sideField(entry, "width", named), sideField(entry, "height", named));

        if (const auto machines = entry.find("stateMachines"); machines != entry.end()) {
            if (!machines->is_array())
                fail(named + QStringLiteral(": \"stateMachines\" is not a list"));
            for (const Json& machine : *machines) {
                // Each entry must be non-empty text. The list keeps file order, which makes the
                // first entry the controller's default.
                if (!machine.is_string() || machine.get<std::string>().empty())
                    fail(named + QStringLiteral(": a state machine has no name"));
                artboard->_stateMachines.append(jsonText(machine));
            }
        }
        artboard->_defaultInstance = readViewModel(entry, named);

        const auto artwork = entry.find("artwork");
        if (artwork == entry.end() || !artwork->is_object())
            fail(named + QStringLiteral(": \"artwork\" is missing"));
        const auto type = artwork->find("type");
        const auto data = artwork->find("data");
        if (type == artwork->end() || !type->is_string() || data == artwork->end() || !data->is_string())
            fail(named + QStringLiteral(": artwork has no type or data"));
        const std::string& payload = data->get_ref<const std::string&>();
        // Bound on the text before decoding: four base64 characters per three bytes, plus slack
        // for padding. With 4 MiB the limit is 5592405 + 4 = 5592409 characters. SVG text meets
        // the same bound and is then held to kMaxArtworkBytes itself.
        if (qint64(payload.size()) > kMaxArtworkBytes * 4 / 3 + 4)
            fail(named + QStringLiteral(": artwork too large"));
        if (type->get<std::string>() == "image/svg+xml") {
            // A file from outside is refused at its first SVG artboard, whatever else it holds.
            if (origin == RiveOrigin::outside)
                fail(named + QStringLiteral(": SVG artwork is read only from the shipped file"));
            const QByteArray svg = QByteArray::fromStdString(payload);
            if (svg.size() > kMaxArtworkBytes)
                fail(named + QStringLiteral(": artwork too large"));
            // The XML is checked before QSvgRenderer sees it, so refused SVG is never handed to
            // the renderer.
            checkSvg(svg, named);
            auto renderer = std::make_shared<QSvgRenderer>(svg);
            if (!renderer->isValid())
                fail(named + QStringLiteral(": artwork does not draw"));
            // KeepAspectRatio makes the renderer fit rather than stretch into the target that
            // paint passes.
            renderer->setAspectRatioMode(Qt::KeepAspectRatio);
            artboard->_svg = std::move(renderer);
        } else if (type->get<std::string>() == "image/png") {
            const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(payload),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            // AbortOnBase64DecodingErrors turns any invalid character into a failed result, caught
            // here together with an oversized decoded picture.
            if (!decoded || decoded.decoded.size() > kMaxArtworkBytes)
                fail(named + QStringLiteral(": artwork is not a picture"));
            const std::optional<picture::Header> header = picture::readHeader(decoded.decoded);
            if (!header || header->format != picture::Format::png || header->size.width() > kMaxArtboardSide ||
                header->size.height() > kMaxArtboardSide)
                fail(named + QStringLiteral(": artwork picture has no usable size"));
            // Width times height times 4 bytes per ARGB pixel, in 64 bits, so 4096 by 4096
            // (67108864) cannot overflow.
            const qint64 pixelBytes = qint64(header->size.width()) * header->size.height() * 4;
            if (pixelBytes > picture::kMaxImageBytes)
                fail(named + QStringLiteral(": artwork picture too large"));
            pictureBytes += pixelBytes;
            // The sum over all artboards: two 3000 by 3000 pictures give 72000000 bytes, above the
            // 67108864 limit.
            if (pictureBytes > kMaxPictureBytes)
                fail(QStringLiteral("pictures larger than %1 bytes in all").arg(kMaxPictureBytes));
            pictures.push_back(Picture{artboard.get(), named, decoded.decoded, header->size});
        } else {
            fail(named + QStringLiteral(": artwork of an unknown type"));
        }
        file->_artboards.push_back(std::move(artboard));
    }
    for (Picture& waiting : pictures) {
        // Read only now, at the size the header gave, after every artboard has been checked.
        waiting.artboard->_image = picture::read(waiting.bytes, waiting.size);
        if (waiting.artboard->_image.isNull())
            fail(waiting.where + QStringLiteral(": artwork is not a picture"));
        // Dropping the encoded bytes frees them while later pictures are read.
        waiting.bytes = QByteArray();
    }
    return file;
}

QStringList RiveFile::artboardNames() const {
    QStringList names;
    for (const auto& artboard : _artboards)
        names.append(artboard->name());
    return names;
}

// Linear search in file order; names are unique, so the first match is the only one.
const RiveArtboard* RiveFile::artboard(const QString& name) const {
    for (const auto& artboard : _artboards)
        if (artboard->name() == name)
            return artboard.get();
    return nullptr;
}

RiveController::RiveController(std::shared_ptr<const RiveFile> file, const QString& artboardName,
                               const std::optional<QString>& stateMachineName, QObject* parent)
    : QObject(parent), _file(std::move(file)), _artboard(_file ? _file->artboard(artboardName) : nullptr) {
    if (_artboard == nullptr)
        throw RiveArtboardNotFoundError(QStringLiteral("Artboard \"%1\" not found").arg(artboardName).toStdString());
    // A named state machine must be listed by the artboard. With no name the first listed is
    // taken, and an artboard with none cannot get a controller at all.
    if (stateMachineName) {
        if (!_artboard->stateMachines().contains(*stateMachineName))
            throw RiveStateMachineNotFoundError(QStringLiteral("State machine \"%1\" not found in \"%2\"")
                                                    .arg(*stateMachineName, artboardName)
                                                    .toStdString());
        _stateMachine = *stateMachineName;
    } else {
        if (_artboard->stateMachines().isEmpty())
            throw RiveStateMachineNotFoundError(
                QStringLiteral("Artboard \"%1\" has no state machine").arg(artboardName).toStdString());
        _stateMachine = _artboard->stateMachines().first();
    }
}

RiveController::~RiveController() = default;

void RiveController::setActive(bool active) {
    // changed is emitted only on a real change, so views do not redraw for a repeated value.
    if (_active == active)
        return;
    _active = active;
    Q_EMIT changed();
}

std::shared_ptr<RiveViewModelInstance> RiveController::bindDefaultViewModelInstance() {
    std::optional<RiveViewModelInstance> instance = _artboard->defaultViewModelInstance();
    if (!instance)
        throw RiveViewModelError(
            QStringLiteral("Artboard \"%1\" has no default view-model instance").arg(_artboard->name()).toStdString());
    // Each call binds a fresh copy of the default instance and replaces the previous one. A
    // pointer handed out earlier stays alive but is no longer the bound instance, and values set
    // on it are not carried over.
    _instance = std::make_shared<RiveViewModelInstance>(std::move(*instance));
    Q_EMIT changed();
    return _instance;
}

void RiveController::paint(QPainter& painter, const QRectF& bounds) const {
    _artboard->paint(painter, _artboard->containRect(bounds));
}

RiveAnimationView::RiveAnimationView(RiveController* controller, QWidget* parent) : QWidget(parent) {
    setController(controller);
}

void RiveAnimationView::setController(RiveController* controller) {
    if (_controller == controller)
        return;
    // Disconnecting first stops the old controller from still scheduling redraws; clearing _inkOf
    // makes inkArea measure the new artboard.
    disconnect(_changed);
    _controller = controller;
    _inkOf = nullptr;
    if (_controller)
        _changed = connect(_controller, &RiveController::changed, this, &RiveAnimationView::redrawLater);
    redrawLater();
}

void RiveAnimationView::setMirrored(bool mirrored) {
    if (_mirrored == mirrored)
        return;
    _mirrored = mirrored;
    redrawLater();
}

void RiveAnimationView::setOpacityMask(std::optional<QLinearGradient> mask) {
    if (_mask == mask)
        return;
    _mask = std::move(mask);
    redrawLater();
}

void RiveAnimationView::redrawLater() {
    // Every change of what is shown goes through here: it counts the change, marks the kept
    // picture stale and asks Qt for a repaint.
    ++_changes;
    _picture.markStale();
    update();
}

QRect RiveAnimationView::inkArea() {
    // Needs a controller; paintEvent calls this only after checking that one is set.
    const RiveArtboard& artboard = _controller->artboard();
    // Ink is measured once per artboard pointer, then scaled into the containRect of the current
    // view size, so a resize costs no new measuring.
    if (_inkOf != &artboard) {
        _ink = inkShare(artboard);
        _inkOf = &artboard;
    }
    if (_ink.isEmpty())
        return {};
    const QRectF target = artboard.containRect(QRectF(rect()));
    QRectF area(target.x() + _ink.x() * target.width(), target.y() + _ink.y() * target.height(),
                _ink.width() * target.width(), _ink.height() * target.height());
    // Mirroring reflects x across the middle: in a 200 wide view, an area at 20..80 moves to
    // 120..180.
    if (_mirrored)
        area.moveLeft(width() - area.right());
    // A pixel more each way for the smoothing of edges between the two drawings' scales.
    return area.toAlignedRect().adjusted(-1, -1, 1, 1) & rect();
}

void RiveAnimationView::paintEvent(QPaintEvent* event) {
    if (!_controller) {
        _picture.clear();
        return;
    }
    const QRect ink = inkArea();
    if (ink.isEmpty()) {
        _picture.clear();
        return;
    }
    // A repaint beside the artwork (a glow in the header over the view's empty top) draws nothing.
    if (!event->region().intersects(ink))
        return;
    QPainter painter(this);
    _picture.paint(*this, painter, [this](QPainter& into) {
        into.save();
        if (_mirrored) {
            // Translating and then flipping maps x to width - x, matching the reflection applied
            // in inkArea.
            into.translate(width(), 0);
            into.scale(-1, 1);
        }
        _controller->paint(into, QRectF(rect()));
        into.restore();
        // The mask comes after restore, so its gradient lies in unmirrored view coordinates.
        // DestinationIn keeps the artwork only as far as the gradient is opaque.
        if (_mask) {
            into.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            into.fillRect(rect(), *_mask);
        }
    }, ink);
}

}  // namespace kestrova
