/*
 * Builds the parts of the league form: the label, input, radio, fixed value, row and error label
 * helpers, a two-step date-and-time picker, the picture box and the publish confirmation overlay.
 * The helpers only create and style widgets; callers put them into the layout and show or hide the
 * error labels. DragDropImage keeps the chosen file path and a pixmap it paints cropped inside a
 * dashed rounded box. PublishLeagueListDialog covers its parent with a barrier, centres a fixed
 * box on it, defers the cancel actions to a later event-loop turn and runs the confirm action at
 * most once.
 */
#include "ui/leagues/league_form_parts.h"

#include "core/error_sink.h"
#include "ui/leagues/create_league_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = create_league_style;

// Fixes the calendar and the time editor to Brazilian Portuguese, whatever the system locale.
QLocale brazil() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

}  // namespace

namespace league_form {

QLabel* fieldLabel(const QString& text, bool required) {
    // The star is styled with HTML, so the label is rich text and the field name is escaped to
    // stay literal.
    const QString star =
        required ? QStringLiteral("<span style=\"color:%1\">* </span>").arg(style::required.name()) : QString();
    auto* label = textLabel(star + text.toHtmlEscaped(), style::fieldLabel(), {.format = Qt::RichText});
    // A common minimum width keeps the labels of stacked rows lined up.
    label->setMinimumWidth(110);
    return label;
}

// Sets both the Base/Text and the Window/Button roles so every kind of input, edit fields and
// button-like controls alike, gets the same fill and text colour.
void styleInput(QWidget* input) {
    input->setFont(style::fieldValue().font());
    QPalette colours = input->palette();
    colours.setColor(QPalette::Base, style::fieldFill);
    colours.setColor(QPalette::Text, style::fieldText);
    colours.setColor(QPalette::PlaceholderText, palette::mutedLabel);
    colours.setColor(QPalette::Window, style::fieldFill);
    colours.setColor(QPalette::WindowText, style::fieldText);
    colours.setColor(QPalette::ButtonText, style::fieldText);
    colours.setColor(QPalette::Button, style::fieldFill);
    input->setPalette(colours);
    input->setAutoFillBackground(true);
}

// White caption and a field-coloured base; the Text role takes the accent green.
QRadioButton* radio(const QString& text) {
    auto* button = new QRadioButton(text);
    button->setFont(style::fieldValue().font());
    QPalette colours = button->palette();
    colours.setColor(QPalette::WindowText, palette::white);
    colours.setColor(QPalette::Base, style::fieldFill);
    colours.setColor(QPalette::Text, palette::accentGreen);
    button->setPalette(colours);
    return button;
}

// Given the field height so a read-only value lines up with the editable rows around it.
QLabel* fixedValue(const QString& text) {
    auto* value = textLabel(text, style::fieldValue(), {.format = Qt::PlainText});
    value->setMinimumHeight(style::kFieldHeight);
    return value;
}

QWidget* row(QLabel* label, QWidget* control, QLabel* error) {
    auto* block = new QWidget;
    auto* line = new QHBoxLayout(block);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    // Label and control column share the width 2:4, so the label takes about a third.
    line->addWidget(label, 2, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(control);
    // Rows without validation add no error label and keep no space for one.
    if (error != nullptr)
        column->addWidget(error);
    line->addLayout(column, 4);
    return block;
}

// Named from the field, so "name" gives "nameError"; it starts hidden and empty.
QLabel* errorLabel(const QString& field) {
    auto* label = textLabel(QString(), style::error(), {.wordWrap = true, .format = Qt::PlainText});
    label->setObjectName(field + QStringLiteral("Error"));
    label->hide();
    return label;
}

// Both dialogs are modal and live on the stack; their child widgets belong to them through the
// layouts and go with them.
std::optional<QDateTime> askStart(QWidget* parent, QDate first, QDate last) {
    QDialog dayDialog(parent);
    dayDialog.setWindowTitle(QStringLiteral("Selecione a data"));
    auto* dayColumn = new QVBoxLayout(&dayDialog);
    auto* calendar = new QCalendarWidget;
    calendar->setLocale(brazil());
    // The calendar allows only days from first to last and opens on first.
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setSelectedDate(first);
    dayColumn->addWidget(calendar);
    auto* dayButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    dayButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    dayButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(dayButtons, &QDialogButtonBox::accepted, &dayDialog, &QDialog::accept);
    QObject::connect(dayButtons, &QDialogButtonBox::rejected, &dayDialog, &QDialog::reject);
    dayColumn->addWidget(dayButtons);
    // Cancelling the day returns at once and the time dialog never opens.
    if (dayDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QDate day = calendar->selectedDate();

    QDialog timeDialog(parent);
    timeDialog.setWindowTitle(QStringLiteral("Selecione o horário"));
    auto* timeColumn = new QVBoxLayout(&timeDialog);
    // The time starts at 12:00 in 24-hour form.
    auto* time = new QTimeEdit(QTime(12, 0));
    time->setLocale(brazil());
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    timeColumn->addWidget(time);
    auto* timeButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    timeButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    timeButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(timeButtons, &QDialogButtonBox::accepted, &timeDialog, &QDialog::accept);
    QObject::connect(timeButtons, &QDialogButtonBox::rejected, &timeDialog, &QDialog::reject);
    timeColumn->addWidget(timeButtons);
    if (timeDialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The chosen day and time are joined with the default time spec, so the result is local time.
    return QDateTime(day, time->time());
}

VantorAuraElevatedButton* actionButton(const QString& label, const QColor& color, const QColor& contrast,
                                       std::function<void()> onPressed, const QString& name) {
    // Every action button gets the same 160×48 size; the name is its object name.
    auto* button = new VantorAuraElevatedButton({.onPressed = std::move(onPressed),
                                                 .color = color,
                                                 .contrastColor = contrast,
                                                 .size = QSize(160, 48),
                                                 .child = label});
    button->setObjectName(name);
    return button;
}

// The form's red bar: the back end's detail, else a plain word.
}  // namespace league_form

// --- the picture box ---

DragDropImage::DragDropImage(Picker picker, QWidget* parent) : QWidget(parent), _picker(std::move(picker)) {
    // Fixed size, so the prompt's geometry set once at 470 keeps covering the whole box.
    setObjectName(QStringLiteral("imageBox"));
    setFixedSize(style::kImageBox);
    setCursor(Qt::PointingHandCursor);
    _prompt = new QWidget(this);
    // The prompt lets mouse events through, so a click on its text reaches the box and opens the
    // picker.
    _prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    _prompt->setGeometry(rect());
    auto* column = new QVBoxLayout(_prompt);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(QPixmap::fromImage(
        QImage(QStringLiteral(":/assets/images/icons/upload-image.svg"))
            .scaled(style::kUploadIcon, style::kUploadIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addWidget(textLabel(QStringLiteral("Arraste uma imagem para fazer upload ou"), style::prompt(),
                                {.wordWrap = true, .alignment = Qt::AlignCenter}));
    column->addWidget(textLabel(QStringLiteral("Selecione"), style::promptLink(), {.alignment = Qt::AlignCenter}));
    column->addStretch(1);
}

// A picker passed to the constructor replaces the file dialog.
void DragDropImage::pickImage() {
    const QString path = _picker ? _picker()
                                 : QFileDialog::getOpenFileName(this, QStringLiteral("Selecione uma imagem"), QString(),
                                                                QStringLiteral("Imagens (*.png *.jpg *.jpeg *.webp)"));
    // A cancelled pick or a file that will not load as an image leaves the previous picture and
    // path as they were.
    if (path.isEmpty())
        return;
    QPixmap picture(path);
    if (picture.isNull())
        return;
    _pickedFile = path;
    _picture = picture;
    // Once a picture exists the prompt stays hidden; a later pick only replaces the picture.
    _prompt->hide();
    update();
}

void DragDropImage::mouseReleaseEvent(QMouseEvent* event) {
    // Like the question rows, only a release inside the box opens the picker.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        guarded(QStringLiteral("league picture"), [this] { pickImage(); });
}

void DragDropImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel dashed outline lands on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, style::kImageRadius, style::kImageRadius);
    painter.fillPath(outline, style::imageFill);
    if (!_picture.isNull()) {
        painter.save();
        painter.setClipPath(outline);
        // Scaled to cover the box and then centred: a 200×100 image in a 100×100 box becomes
        // 200×100 and is drawn at x = (100 − 200) / 2 = −50, and the clip trims both sides.
        const QPixmap scaled = _picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
        painter.restore();
    }
    QPen dashes(style::imageOutline, 1);
    // Dash and gap are the same length.
    dashes.setDashPattern({qreal(style::kDash), qreal(style::kDash)});
    painter.setPen(dashes);
    painter.drawPath(outline);
}

// --- the publish dialog ---

PublishLeagueListDialog::PublishLeagueListDialog(QString title, std::function<void()> onCancel,
                                                 std::function<void()> onConfirm, QWidget* parent)
    : QWidget(parent), _onCancel(std::move(onCancel)) {
    setObjectName(QStringLiteral("publishLeagueDialog"));
    // The overlay is the whole widget; _box is the fixed-size card centred on it.
    _box = new QWidget(this);
    _box->setFixedSize(style::kDialog);
    auto* column = new QVBoxLayout(_box);
    column->setContentsMargins(32, 20, 32, 32);
    column->setSpacing(16);
    auto* close = new QPushButton(QStringLiteral("✕"));
    close->setObjectName(QStringLiteral("closeDialog"));
    close->setFixedSize(32, 32);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid palette(window-text); border-radius: 16px; "
                       "color: palette(window-text); background: transparent; }"));
    QPalette colours = close->palette();
    colours.setColor(QPalette::WindowText, palette::white);
    close->setPalette(colours);
    // A control that closes the dialog acts after its click: the router may delete the view.
    const auto later = [this](std::function<void()> action) {
        return [self = QPointer<PublishLeagueListDialog>(this), action = std::move(action)] {
            // With the guarded pointer as the timer's context, a dialog deleted before the timer
            // fires drops the action.
            QTimer::singleShot(0, self, [action] { guarded(QStringLiteral("publish dialog"), action); });
        };
    };
    // The close mark and "Não" both run the same deferred cancel.
    connect(close, &QPushButton::clicked, this, later(_onCancel));
    column->addWidget(close, 0, Qt::AlignLeft);
    auto* heading = textLabel(title, style::dialogTitle(), {.wordWrap = true, .alignment = Qt::AlignCenter});
    heading->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(heading);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    _no = new VantorAuraElevatedButton({.onPressed = later(_onCancel),
                                        .color = style::dialogNo,
                                        .contrastColor = palette::white,
                                        .maximumSize = QSize(QWIDGETSIZE_MAX, 48),
                                        .child = QStringLiteral("Não")});
    _no->setObjectName(QStringLiteral("noButton"));
    _no->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // "Sim" publishes once: a second press while the first runs would publish again.
    _yes = new VantorAuraElevatedButton({.color = style::dialogYes,
                                         .contrastColor = palette::white,
                                         .maximumSize = QSize(QWIDGETSIZE_MAX, 48),
                                         .child = QStringLiteral("Sim")});
    _yes->setObjectName(QStringLiteral("yesButton"));
    _yes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // onPressed is set after construction because the handler needs _yes, which does not exist
    // until the button is built.
    auto params = _yes->params();
    params.onPressed = [this, onConfirm = std::move(onConfirm)] {
        // The button disables itself before calling onConfirm, so any press that arrives while it
        // is disabled returns here.
        if (!_yes->isEnabled())
            return;
        _yes->setEnabled(false);
        // Confirm is not deferred, unlike cancel.
        guarded(QStringLiteral("publish dialog"), onConfirm);
    };
    _yes->setParams(params);
    buttons->addWidget(_no, 1);
    buttons->addWidget(_yes, 1);
    column->addLayout(buttons);
}

void PublishLeagueListDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette::barrier);
    // The card is centred again at each paint, so it follows the overlay's size.
    _box->move((width() - _box->width()) / 2, (height() - _box->height()) / 2);
    QPainterPath box;
    box.addRoundedRect(QRectF(_box->geometry()), style::kDialogRadius, style::kDialogRadius);
    // The rounded card fill is painted behind the box's child widgets.
    painter.fillPath(box, style::dialogFill);
}

void PublishLeagueListDialog::mouseReleaseEvent(QMouseEvent* event) {
    // The barrier keeps clicks from the form below; only the dialog's controls act.
    event->accept();
}

}  // namespace kestrova
