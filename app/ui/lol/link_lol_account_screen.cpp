#include "ui/lol/link_lol_account_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "models/api/account.h"
#include "core/decode_error.h"
#include "models/lol_game_data.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/lol/link_lol_account_style.h"
#include "widgets/glyph_view.h"
#include "widgets/sliding_piece.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kestrova {

namespace {

enum PieceIndex { kPanel1, kPanel2, kPanel3, kWarning, kClose };

// The box of a step's text, its bottom-right corner cut.
class CutCornerBox : public QWidget {
public:
    using QWidget::QWidget;

protected:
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

QString fallbackMessage(const QString& name) {
    return QStringLiteral("Tivemos um problema ao salvar o nome ") + name + QStringLiteral(". Tente novamente.");
}

}  // namespace

LinkLolAccountScreen::LinkLolAccountScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : LinkLolAccountScreen(services, router, Timings(), parent) {}

LinkLolAccountScreen::LinkLolAccountScreen(AppServices& services, StackRouter& router, Timings timings, QWidget* parent)
    : QWidget(parent),
      _session(services.session),
      _router(router),
      _timings(timings),
      _repository(services.api, this),
      // No snack bar here: a failed save shows its own dialog.
      _accountRepository(services.api, this, false),
      _stage(new QWidget) {
    using namespace link_lol_account_style;
    setObjectName(LinkLolAccountRoute::kName);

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
    close.onPressed = [this] {
        // The name read so far, even while its save still runs or after it failed.
        _router.pop(_gamerName ? QVariant(*_gamerName) : QVariant());
    };
    close.color = closeColor;
    close.contrastColor = onClose;
    close.icon = ButtonIcon::of(VantorAuraIcons::leave, kCloseIcon);
    close.child = QStringLiteral("FECHAR");
    _close = new VantorAuraElevatedButton(close);
    _close->setObjectName(QStringLiteral("close"));
    widgets[kClose] = _close;

    for (QWidget* widget : widgets) {
        widget->setParent(_stage);
        _pieces.push_back(new SlidingPiece(
            widget, _timings.animation, [this] { place(); }, this));
    }
    // Reading starts once the first panel has slid in.
    connect(_pieces[kPanel1], &SlidingPiece::settled, this, [this] {
        guarded(QStringLiteral("LinkLolAccountScreen"), [this] {
            if (_pieces[kPanel1]->progress() >= 1)
                startToReadLolAccount();
        });
    });

    auto* container =
        new SlicedCornerContainer(pagePanelParams(QStringLiteral("Vincular Conta"), _stage, kFrame), this);
    container->setObjectName(QStringLiteral("frame"));
    _stage->installEventFilter(this);
    _stage->setMinimumSize(1, 1);

    QTimer::singleShot(_timings.firstStep, this,
                       [this] { guarded(QStringLiteral("link step"), [this] { setStep(0); }); });
    QTimer::singleShot(_timings.secondStep, this,
                       [this] { guarded(QStringLiteral("link step"), [this] { setStep(1); }); });
}

LinkLolAccountScreen::~LinkLolAccountScreen() = default;

bool LinkLolAccountScreen::isShown() const {
    for (const auto& entry : _router.stack()) {
        if (entry->page == this)
            return true;
    }
    return false;
}

bool LinkLolAccountScreen::isReading() const {
    return _readTimer && _readTimer->isActive();
}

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

void LinkLolAccountScreen::setStep(int step) {
    _step = step;
    showPieces();
    Q_EMIT stepChanged(_step);
}

void LinkLolAccountScreen::showPieces() {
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

void LinkLolAccountScreen::updateCloseLabel() {
    VantorAuraElevatedButton::Params params = _close->params();
    const QString label = _gamerName ? QStringLiteral("SAIR") : QStringLiteral("FECHAR");
    if (params.child == label)
        return;
    params.child = label;
    _close->setParams(params);
    place();
}

void LinkLolAccountScreen::place() {
    using namespace link_lol_account_style;
    const QRect stage = _stage->rect();
    const auto slide = [](qreal hidden, qreal shown, qreal progress) {
        return int(hidden + (shown - hidden) * progress);
    };
    const int panelLefts[] = {kPanelSideInset, (stage.width() - kPanelWidth) / 2,
                              stage.width() - kPanelSideInset - kPanelWidth};
    // One height for the three, the tallest one's: their tops and text boxes line up.
    int panelHeight = 0;
    for (int i = kPanel1; i <= kPanel3; ++i) {
        QWidget* panel = _pieces[i]->widget();
        panelHeight = qMax(
            panelHeight, panel->hasHeightForWidth() ? panel->heightForWidth(kPanelWidth) : panel->sizeHint().height());
    }
    for (int i = kPanel1; i <= kPanel3; ++i) {
        const int bottom = slide(stage.height(), stage.height() - kPanelLift, _pieces[i]->progress());
        _pieces[i]->widget()->setGeometry(panelLefts[i], bottom - panelHeight, kPanelWidth, panelHeight);
    }
    QWidget* warningRow = _pieces[kWarning]->widget();
    const QSize warningSize = warningRow->sizeHint();
    const int warningLeft = slide(stage.width() + kWarningHidden, stage.width() - kWarningInset - warningSize.width(),
                                  _pieces[kWarning]->progress());
    warningRow->setGeometry(warningLeft, stage.height() - kWarningInset - warningSize.height(), warningSize.width(),
                            warningSize.height());
    const QSize closeSize = _close->sizeHint();
    const int closeBottom = slide(stage.height(), stage.height() - kCloseLift, _pieces[kClose]->progress());
    _close->setGeometry((stage.width() - closeSize.width()) / 2, closeBottom - closeSize.height(), closeSize.width(),
                        closeSize.height());
}

void LinkLolAccountScreen::startToReadLolAccount() {
    if (!_readTimer) {
        _readTimer = new QTimer(this);
        _readTimer->setInterval(_timings.readInterval);
        connect(_readTimer, &QTimer::timeout, this,
                [this] { guarded(QStringLiteral("LinkLolAccountScreen"), [this] { tick(); }); });
    }
    _readTimer->start();
    setStep(1);
}

void LinkLolAccountScreen::tick() {
    if (!isShown()) {
        _readTimer->stop();
        return;
    }
    // One read at a time: a slow game client never gets a second one, so one link saves once.
    if (_read.isLoading())
        return;
    runDetached(this, getAccount(), QStringLiteral("LinkLolAccountScreen"));
}

QCoro::Task<> LinkLolAccountScreen::getAccount() {
    const bool taken = co_await _read.load(_repository.getAccount());
    if (!taken)
        co_return;
    std::optional<QString> name;
    if (const std::optional<Failure>& failure = _read.failure()) {
        if (failure->kind == Failure::Kind::unreadable)
            logLine(QStringLiteral("Documento do jogo ilegível: ") + failure->text);
        else
            logLine(QStringLiteral("Cliente do jogo indisponível: ") + QString::fromUtf8(failure->error->what()));
    } else {
        name = _read.value()->activePlayer().summonerName().trimmed();
        if (name->isEmpty())
            name.reset();
    }
    if (!isShown())
        co_return;
    _gamerName = name;
    if (!name) {
        updateCloseLabel();
        co_return;
    }
    _readTimer->stop();
    runDetached(this, saveGamerTag(name), QStringLiteral("LinkLolAccountScreen"));
    addStep();
}

QCoro::Task<> LinkLolAccountScreen::saveGamerTag(std::optional<QString> name) {
    const Liveness alive = _lifeline.liveness();
    const UserSession* user = _session.user();
    const std::optional<Account> stored = user != nullptr ? std::optional<Account>(user->account()) : std::nullopt;
    if (!stored) {
        addStep();
        co_return;
    }
    const Account changed = stored->copyWith({.gamerName = name});
    std::optional<Failure> failure;
    try {
        co_await _accountRepository.updateGamerName(changed);
    } catch (...) {
        failure = Failure::of(std::current_exception());
        if (!failure)
            throw;
    }
    if (!alive)
        co_return;
    if (!failure) {
        addStep();
        co_return;
    }
    logLine(QStringLiteral("Nome de jogador não salvo: ") + failure->text);
    QString message = fallbackMessage(name.value_or(QString()));
    if (const std::optional<CustomApiError>& error = failure->error) {
        if (error->detail)
            message = *error->detail;
        else if (const std::optional<QString> field = error->fieldError(QStringLiteral("gamer_name")))
            message = *field;
    }
    showErrorDialog(message);
}

void LinkLolAccountScreen::showErrorDialog(const QString& text) {
    using namespace link_lol_account_style;
    auto holder = std::make_shared<QPointer<QWidget>>();
    StackRouter& root = _router.root();
    DefaultAlertDialog::Params params;
    params.size = QSizeF(250, 250);
    params.showCloseButton = true;
    params.onClose = [&root, holder] {
        if (*holder)
            root.popPage(*holder);
    };
    params.padding = QMargins(24, 24, 24, 40);
    // The back end's text: shown as it is, never read as markup.
    const LabelOptions plain{.wordWrap = true, .format = Qt::PlainText};
    // The close mark sits in the title's row, beside it.
    QLabel* title = textLabel(QStringLiteral("ERRO"), dialogTitle(), {.alignment = Qt::AlignCenter});
    title->setMinimumHeight(kDialogTitleHeight);
    params.title = title;
    params.content = textLabel(text, dialogText(), plain);
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("errorDialog"));
    *holder = dialog;
    runDetached(
        this, root.pushDialog(dialog), [](std::optional<QVariant>) {}, QStringLiteral("error dialog"));
}

void LinkLolAccountScreen::resizeEvent(QResizeEvent*) {
    if (auto* frame = findChild<SlicedCornerContainer*>(QStringLiteral("frame"), Qt::FindDirectChildrenOnly))
        frame->setGeometry(rect());
}

bool LinkLolAccountScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _stage && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kestrova
