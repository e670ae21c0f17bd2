/*
 * Runs the account-link page from five widgets: three step panels, a warning row and a close
 * button. Each sits on a shared stage wrapped in a SlidingPiece, and place() positions all five
 * from each piece's progress whenever a piece moves or the stage resizes. Two single-shot timers
 * set step 0, then step 1. The first panel's settled signal starts reading through the
 * LolLinkState, and each nameFound or saved signal adds one step, sliding in the next panel. The
 * close button pops the page with the name read, and its label changes once a name exists; a
 * failed save opens an error dialog on the root router.
 */
#include "ui/lol/link_lol_account_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lol/link_lol_account_style.h"
#include "ui/lol/lol_link_state.h"
#include "widgets/glyph_view.h"
#include "widgets/sliding_piece.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

// Indices into both widgets and _pieces; their order must match shown[] in showPieces and the
// panel loops in place.
enum PieceIndex { kPanel1, kPanel2, kPanel3, kWarning, kClose };

// The box of a step's text, its bottom-right corner cut.
class CutCornerBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The half-pixel inset puts the 1-pixel side line on pixel centres so it is not clipped. The
    // path cuts only the bottom-right corner, by kTextCut along each edge. The fill comes first so
    // the side line stays on top.
    void paintEvent(QPaintEvent*) override {
        using namespace link_lol_account_style;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.moveTo(box.topLeft());
        path.lineTo(box.topRight());
        path.lineTo(box.right(), box.bottom() - kTextCut);
        path.lineTo(box.right() - kTextCut, box.bottom());
        path.lineTo(box.bottomLeft());
        path.closeSubpath();
        painter.fillPath(path, textBox);
        painter.setPen(QPen(textBoxSide, 1));
        painter.drawPath(path);
    }
};

}  // namespace

// Default Timings: steps at 100 and 600 ms, 300 ms slides, one read every 1000 ms.
LinkLolAccountScreen::LinkLolAccountScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : LinkLolAccountScreen(services, router, Timings(), parent) {}

LinkLolAccountScreen::LinkLolAccountScreen(AppServices& services, StackRouter& router, Timings timings, QWidget* parent)
    : QWidget(parent),
      _router(router),
      _timings(timings),
      _state(new LolLinkState(services.api, services.session, timings.readInterval, this)),
      _stage(new QWidget) {
    using namespace link_lol_account_style;
    setObjectName(LinkLolAccountRoute::kName);

    // All five slots, by PieceIndex, must be filled before the loop below reparents each one.
    std::vector<QWidget*> widgets(5);
    widgets[kPanel1] =
        buildStepContainer(QStringLiteral("Abra o League of Legends e inicie uma partida no modo treino."),
                           QStringLiteral(":/assets/images/link_lol/link_lol_1.png"), QStringLiteral("PASSO 1"));
    widgets[kPanel2] =
        buildStepContainer(QStringLiteral("Jogue por alguns instantes e aguarde até a confirmação do vínculo."),
                           QStringLiteral(":/assets/images/link_lol/link_lol_2.png"), QStringLiteral("PASSO 2"));
    widgets[kPanel3] =
        buildStepContainer(QStringLiteral("Pronto, sua conta já está vinculada, pronta para batalhar!"),
                           QStringLiteral(":/assets/images/link_lol/link_lol_3.png"), QStringLiteral("PASSO 3"));

    auto* warningRow = new QWidget;
    warningRow->setObjectName(QStringLiteral("warning"));
    auto* warningLayout = new QHBoxLayout(warningRow);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    warningLayout->setSpacing(8);
    warningLayout->addWidget(new GlyphView(VantorAuraIcons::info, kWarningIconSize, warningIcon));
    warningLayout->addWidget(
        textLabel(QStringLiteral("Não feche essa janela até o processo ser concluído"), warning()));
    widgets[kWarning] = warningRow;

    VantorAuraElevatedButton::Params close;
    // Pops with the name as a QVariant, or with an empty QVariant when no name was read.
    close.onPressed = [this] {
        // The name read so far, even while its save still runs or after it failed.
        const std::optional<QString>& name = _state->gamerName();
        _router.pop(name ? QVariant(*name) : QVariant());
    };
    close.color = closeColor;
    close.contrastColor = onClose;
    close.icon = ButtonIcon::of(VantorAuraIcons::leave, kCloseIcon);
    close.child = QStringLiteral("FECHAR");
    _close = new VantorAuraElevatedButton(close);
    _close->setObjectName(QStringLiteral("close"));
    widgets[kClose] = _close;

    // The widgets sit on the stage outside any layout. Each SlidingPiece calls place() as it
    // moves, so positions always follow progress.
    for (QWidget* widget : widgets) {
        widget->setParent(_stage);
        _pieces.push_back(new SlidingPiece(
            widget, _timings.animation, [this] { place(); }, this));
    }
    // Reading starts once the first panel has slid in.
    connect(_pieces[kPanel1], &SlidingPiece::settled, this, [this] {
        guarded(QStringLiteral("LinkLolAccountScreen"), [this] {
            // Only a full slide-in starts reading; a settle below full progress starts nothing.
            if (_pieces[kPanel1]->progress() >= 1)
                startToReadLolAccount();
        });
    });

    auto* container =
        new SlicedCornerContainer(pagePanelParams(QStringLiteral("Vincular Conta"), _stage, kFrame), this);
    container->setObjectName(QStringLiteral("frame"));
    // Stage resizes reach eventFilter, which calls place().
    _stage->installEventFilter(this);
    _stage->setMinimumSize(1, 1);

    // Reading goes on only while the page stands; a reply that comes later is not told.
    _state->reads().setWanted([this] { return isShown(); });
    // A name found adds step 2 (panel 2); a completed save adds step 3 (panel 3).
    connect(_state, &LolLinkState::gamerNameChanged, this, [this] { updateCloseLabel(); });
    connect(_state, &LolLinkState::nameFound, this, [this] { addStep(); });
    connect(_state, &LolLinkState::saved, this, [this] { addStep(); });
    connect(_state, &LolLinkState::saveFailed, this, [this](const Failure& failure, const QString& name) {
        showErrorDialog(LolLinkState::saveFailureText(failure, name));
    });

    // With this as context, neither timer fires once the page is destroyed. Step 0 shows the
    // warning row and the close button; step 1 slides in panel 1.
    QTimer::singleShot(_timings.firstStep, this,
                       [this] { guarded(QStringLiteral("link step"), [this] { setStep(0); }); });
    QTimer::singleShot(_timings.secondStep, this,
                       [this] { guarded(QStringLiteral("link step"), [this] { setStep(1); }); });
}

LinkLolAccountScreen::~LinkLolAccountScreen() = default;

// A linear scan of the router's stack, comparing page pointers.
bool LinkLolAccountScreen::isShown() const {
    for (const auto& entry : _router.stack()) {
        if (entry->page == this)
            return true;
    }
    return false;
}

bool LinkLolAccountScreen::isReading() const {
    return _state->isReading();
}

const std::optional<QString>& LinkLolAccountScreen::gamerName() const {
    return _state->gamerName();
}

QTimer* LinkLolAccountScreen::readTimer() const {
    return _state->reads().timer();
}

// The panel's object name is its title ("PASSO 1"), so panels can be found by title. The text box
// takes stretch 1 so it absorbs any height place() gives beyond the panel's own.
QWidget* LinkLolAccountScreen::buildStepContainer(const QString& text, const QString& picture, const QString& title) {
    using namespace link_lol_account_style;
    auto* panel = new QWidget;
    panel->setObjectName(title);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(textLabel(title, panelTitle()), 0, Qt::AlignHCenter);
    column->addSpacing(kTitleGap);
    auto* image = new QLabel;
    image->setFixedSize(kPicture);
    image->setPixmap(QPixmap(picture).scaled(kPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    column->addWidget(image);
    auto* box = new CutCornerBox;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(kTextPadding);
    boxLayout->addWidget(textLabel(text, panelText(), {.wordWrap = true}), 0, Qt::AlignTop);
    column->addWidget(box, 1);
    panel->adjustSize();
    return panel;
}

// stepChanged is emitted even for an unchanged step, as when startToReadLolAccount sets step 1
// again.
void LinkLolAccountScreen::setStep(int step) {
    _step = step;
    showPieces();
    Q_EMIT stepChanged(_step);
}

void LinkLolAccountScreen::showPieces() {
    // Step -1 hides everything; step 0 shows the warning row and the close button; steps 1, 2 and
    // 3 add panels 1, 2 and 3 in turn.
    const bool shown[] = {_step > 0, _step > 1, _step > 2, _step >= 0, _step >= 0};
    for (std::size_t i = 0; i < _pieces.size(); ++i)
        _pieces[i]->setShown(shown[i]);
    updateCloseLabel();
}

void LinkLolAccountScreen::finishAnimations() {
    for (SlidingPiece* piece : _pieces)
        piece->finish();
    place();
}

// Returns early on an unchanged label, so place() runs only after a real change, which may alter
// the button's size hint.
void LinkLolAccountScreen::updateCloseLabel() {
    VantorAuraElevatedButton::Params params = _close->params();
    const QString label = _state->gamerName() ? QStringLiteral("SAIR") : QStringLiteral("FECHAR");
    if (params.child == label)
        return;
    params.child = label;
    _close->setParams(params);
    place();
}

void LinkLolAccountScreen::place() {
    using namespace link_lol_account_style;
    const QRect stage = _stage->rect();
    // Linear and truncated: hidden 600, shown 520 and progress 0.5 give 560.
    const auto slide = [](qreal hidden, qreal shown, qreal progress) {
        return int(hidden + (shown - hidden) * progress);
    };
    // Left, centred and right columns, kPanelSideInset from the stage's sides.
    const int panelLefts[] = {kPanelSideInset, (stage.width() - kPanelWidth) / 2,
                              stage.width() - kPanelSideInset - kPanelWidth};
    // One height for the three, the tallest one's: their tops and text boxes line up.
    int panelHeight = 0;
    // heightForWidth is used when wrapped text makes the height depend on the fixed width.
    for (int i = kPanel1; i <= kPanel3; ++i) {
        QWidget* panel = _pieces[i]->widget();
        panelHeight = qMax(
            panelHeight, panel->hasHeightForWidth() ? panel->heightForWidth(kPanelWidth) : panel->sizeHint().height());
    }
    for (int i = kPanel1; i <= kPanel3; ++i) {
        // Each panel's bottom rises from the stage bottom, where it is out of view, to kPanelLift
        // above it.
        const int bottom = slide(stage.height(), stage.height() - kPanelLift, _pieces[i]->progress());
        _pieces[i]->widget()->setGeometry(panelLefts[i], bottom - panelHeight, kPanelWidth, panelHeight);
    }
    QWidget* warningRow = _pieces[kWarning]->widget();
    const QSize warningSize = warningRow->sizeHint();
    // The warning row slides in horizontally, from kWarningHidden past the right edge to
    // kWarningInset from it, at a fixed height.
    const int warningLeft = slide(stage.width() + kWarningHidden, stage.width() - kWarningInset - warningSize.width(),
                                  _pieces[kWarning]->progress());
    warningRow->setGeometry(warningLeft, stage.height() - kWarningInset - warningSize.height(), warningSize.width(),
                            warningSize.height());
    const QSize closeSize = _close->sizeHint();
    // The close button is centred horizontally and rises to kCloseLift above the bottom.
    const int closeBottom = slide(stage.height(), stage.height() - kCloseLift, _pieces[kClose]->progress());
    _close->setGeometry((stage.width() - closeSize.width()) / 2, closeBottom - closeSize.height(), closeSize.width(),
                        closeSize.height());
}

void LinkLolAccountScreen::startToReadLolAccount() {
    _state->startReading();
    setStep(1);
}

void LinkLolAccountScreen::showErrorDialog(const QString& text) {
    using namespace link_lol_account_style;
    // Built before the dialog exists, so onClose reaches the dialog through it; the QPointer turns
    // null if the dialog is deleted, and then nothing is popped.
    auto holder = std::make_shared<QPointer<QWidget>>();
    StackRouter& root = _router.root();
    DefaultAlertDialog::Params params;
    params.size = QSizeF(250, 250);
    params.showCloseButton = true;
    // root is captured by reference and must outlive the dialog.
    params.onClose = [&root, holder] {
        if (*holder)
            root.popPage(*holder);
    };
    params.padding = QMargins(24, 24, 24, 40);
    // The back end's text: shown as it is, never read as markup.
    const LabelOptions plain{.wordWrap = true, .format = Qt::PlainText};
    QLabel* title = textLabel(QStringLiteral("ERRO"), dialogTitle(), {.alignment = Qt::AlignCenter});
    title->setMinimumHeight(kDialogTitleHeight);
    params.title = title;
    params.content = textLabel(text, dialogText(), plain);
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("errorDialog"));
    *holder = dialog;
    // The dialog's result is ignored.
    runDetached(
        this, root.pushDialog(dialog), [](std::optional<QVariant>) {}, QStringLiteral("error dialog"));
}

void LinkLolAccountScreen::resizeEvent(QResizeEvent*) {
    // The frame is not kept in a member, so it is looked up by name among direct children.
    if (auto* frame = findChild<SlicedCornerContainer*>(QStringLiteral("frame"), Qt::FindDirectChildrenOnly))
        frame->setGeometry(rect());
}

// The event is always passed on after the stage's resize is handled.
bool LinkLolAccountScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _stage && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrova
