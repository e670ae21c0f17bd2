/*
 * Shows one verification in a dialog frame driven by a KycState that the dialog creates and owns.
 * The state's changed signal rebuilds the whole frame, polled is passed on and approved closes the
 * dialog with true. The body depends on the status: a spinner while loading, a request to complete
 * the profile for LACK_INFO, a support message for DECLINED, and otherwise the explanation beside
 * a status block (QR code, retry or nothing). Closing stops the state first, then pops the page on
 * the next event-loop turn with the result that openKycVerification returns.
 */
#include "ui/identity/kyc_verification_dialog.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/discord.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/qr_code.h"
#include "router/stack_router.h"
#include "ui/identity/identity_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = identity_style;

// The verification address on a white square, each module a whole number of pixels.
class QrSquare : public QWidget {
public:
    // Only whole-number scaling keeps each module sharp: an image 29 pixels wide gets scale 184 /
    // 29 = 6, so 174 pixels centred in the 200 square.
    explicit QrSquare(const QString& address) {
        setObjectName(QStringLiteral("qrCode"));
        setFixedSize(style::kQrSquare, style::kQrSquare);
        const QImage modules = qrCodeImage(address.toUtf8(), 1, 0);
        // A failed image leaves _code null: the white square is drawn empty and qrImage returns a
        // null image.
        if (!modules.isNull()) {
            const int room = style::kQrSquare - 2 * style::kQrBorder;
            // The std::max keeps scale at 1 when the image is wider than the room, where the
            // integer division would give 0.
            const int scale = std::max(1, room / modules.width());
            _code = modules.scaled(modules.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation);
        }
    }
    const QImage& code() const { return _code; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath square;
        square.addRoundedRect(QRectF(rect()), style::kQrRadius, style::kQrRadius);
        painter.fillPath(square, style::qrSquare);
        if (!_code.isNull())
            painter.drawImage(QPoint((width() - _code.width()) / 2, (height() - _code.height()) / 2), _code);
    }

private:
    QImage _code;
};

// Equal stretches on both sides centre the buttons, with 16 pixels between them.
QWidget* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addStretch();
    for (QWidget* button : buttons)
        layout->addWidget(button);
    layout->addStretch();
    return row;
}

VantorAuraElevatedButton* button(const QString& label, const QString& name, std::function<void()> onPressed) {
    VantorAuraElevatedButton* made = mainButton(label, style::kKycButton, std::move(onPressed));
    made->setObjectName(name);
    return made;
}

}  // namespace

// With no clock given the system clock drives the poll; the state is both child and failure
// context of this view, so it goes with the dialog.
KycVerificationDialog::KycVerificationDialog(AppServices& services, StackRouter& router, Account account, QString title,
                                             QString instruction, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _title(std::move(title)),
      _instruction(std::move(instruction)),
      _state(new KycState(services.api, std::move(account), clock != nullptr ? *clock : Clock::system(), this, this)) {
    setObjectName(QStringLiteral("KycVerificationDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The signals are connected before start runs, so a change emitted by start reaches rebuild.
    connect(_state, &KycState::changed, this, &KycVerificationDialog::rebuild);
    connect(_state, &KycState::polled, this, &KycVerificationDialog::polled);
    connect(_state, &KycState::approved, this, [this] { close(true); });
    runDetached(_state, _state->start(), QStringLiteral("kyc start"));
}

KycVerificationDialog::~KycVerificationDialog() = default;

// Finds the QrSquare by the object name its constructor sets; a body that shows no code has none.
QImage KycVerificationDialog::qrImage() const {
    const auto* square = findChild<QrSquare*>(QStringLiteral("qrCode"));
    return square != nullptr ? square->code() : QImage();
}

// Both the approved signal and every button lead here; _closing lets only the first call pop, so
// the result is the first one given.
void KycVerificationDialog::close(bool approved) {
    if (_closing)
        return;
    _closing = true;
    // The poll stops at once, so no status read begins while the pop waits for its turn.
    _state->stop();
    // After the click that asked for it: the router may delete this view at once.
    QTimer::singleShot(0, this, [this, approved] {
        try {
            _router.popPage(this, QVariant(approved));
        } catch (...) {
            reportException(std::current_exception(), QStringLiteral("kyc close"));
        }
    });
}

// The dialog is closed first; the profile is pushed on the dashboard's router on a later turn, and
// not at all when no router is found or the profile already tops it.
void KycVerificationDialog::goToProfile() {
    // The dashboard's stack: the nested router of the topmost page that has one (this dialog has none).
    StackRouter* dashboard = nullptr;
    for (auto entry = _router.stack().rbegin(); entry != _router.stack().rend() && dashboard == nullptr; ++entry)
        dashboard = (*entry)->child.get();
    close(false);
    if (dashboard == nullptr || (dashboard->top() != nullptr && dashboard->top()->def != nullptr &&
                                 dashboard->top()->def->name == ProfileRoute::kName))
        return;
    // The dashboard router may be gone before the timer fires; the QPointer and the timer's
    // context both drop the push then.
    QPointer<StackRouter> target(dashboard);
    QTimer::singleShot(0, dashboard, [target] {
        if (target)
            runDetached(
                target,
                [](StackRouter& router) -> QCoro::Task<> {
                    // The pushed page's result is awaited and discarded; the coroutine only keeps
                    // the push running until the profile is popped.
                    QCoro::Task<std::optional<QVariant>> toProfile = router.push(ProfileRoute());
                    co_await std::move(toProfile);
                }(*target),
                QStringLiteral("profile"));
    });
}

// Each change builds a whole new frame; the old one is removed from the layout, hidden and deleted
// on a later turn, so it stays valid until control returns to the event loop.
void KycVerificationDialog::rebuild() {
    // While a start is loading, the body is the spinner, so the narrow declined width is used only
    // when the declined text really shows.
    const bool declined = !isLoading() && status() == QStringLiteral("DECLINED");
    DefaultAlertDialog::Params params;
    params.size = QSizeF(declined ? style::kKycDeclinedWidth : style::kKycWidth, style::kKycHeight);
    params.showCloseButton = true;
    // A close mark that shows closes, as "FECHAR" does; nothing else beside the buttons does.
    params.onClose = [this] { close(false); };
    params.padding = QMargins(32, 32, 32, 32);
    params.title = textLabel(_title, style::dialogTitle(), {.alignment = Qt::AlignCenter, .format = Qt::PlainText});
    // The body keeps its distance from the title whatever the state.
    auto* content = new QWidget;
    auto* spaced = new QVBoxLayout(content);
    spaced->setContentsMargins(0, 24, 0, 0);
    spaced->addWidget(buildBody());
    params.content = content;
    auto* frame = new DefaultAlertDialog(params);
    frame->setObjectName(QStringLiteral("kycFrame"));
    if (_frame != nullptr) {
        layout()->removeWidget(_frame);
        _frame->hide();
        _frame->deleteLater();
    }
    _frame = frame;
    layout()->addWidget(frame);
    Q_EMIT stateChanged();
}

// The order decides: loading wins over any status, then LACK_INFO, then DECLINED; every other
// status, an empty one included, gets the two-column layout.
QWidget* KycVerificationDialog::buildBody() {
    if (isLoading()) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->addWidget(new CircularProgressIndicator(32, 3, style::accent), 0, Qt::AlignCenter);
        box->setMinimumHeight(200);
        return box;
    }
    if (status() == kLackInfo)
        return buildLackInfo();
    if (status() == QStringLiteral("DECLINED"))
        return buildDeclined();

    auto* body = new QWidget;
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(32);
    // The label is rich text, so the fixed lines carry HTML tags while the caller's instruction is
    // escaped to show as written.
    const QString explanation = QStringLiteral(
                                    "Para a sua segurança, precisamos validar seu perfil antes de prosseguir.<br><br>"
                                    "É um processo <b>rápido</b> e totalmente <b>seguro.</b><br><br>") +
                                _instruction.toHtmlEscaped();
    QLabel* left = textLabel(explanation, style::body(), {.wordWrap = true, .format = Qt::RichText});
    left->setObjectName(QStringLiteral("explanation"));
    columns->addWidget(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(24);
    right->addStretch();
    right->addWidget(buildStatusBlock(), 0, Qt::AlignHCenter);
    right->addWidget(button(QStringLiteral("FECHAR"), QStringLiteral("close"), [this] { close(false); }), 0,
                     Qt::AlignHCenter);
    right->addStretch();
    columns->addLayout(right);
    return body;
}

// Two buttons: "DEPOIS" closes with false, "IR PARA PERFIL" closes and opens the profile.
QWidget* KycVerificationDialog::buildLackInfo() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    column->addWidget(
        textLabel(QStringLiteral("Perfil Incompleto"), style::highlight(), {.alignment = Qt::AlignCenter}));
    column->addWidget(textLabel(QStringLiteral("É necessário preencher seu nome e sobrenome nas configurações do "
                                               "perfil para iniciar a verificação."),
                                style::body(), {.wordWrap = true, .alignment = Qt::AlignCenter}));
    column->addWidget(
        buttonRow({button(QStringLiteral("DEPOIS"), QStringLiteral("later"), [this] { close(false); }),
                   button(QStringLiteral("IR PARA PERFIL"), QStringLiteral("toProfile"), [this] { goToProfile(); })}));
    return box;
}

// The declined frame is 400 wide with 32 padding on each side, leaving 336; two buttons narrowed
// to 150 plus the 16 gap take 316.
QWidget* KycVerificationDialog::buildDeclined() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);
    column->addWidget(textLabel(QStringLiteral("Erro ao verificar seus documentos.\nEntre em contato com o suporte "
                                               "para fazer uma nova verificação."),
                                style::body().withColor(style::declined),
                                {.wordWrap = true, .alignment = Qt::AlignCenter, .format = Qt::PlainText}));
    // The text asks for the support chat: the button opens its invite, then closes like "FECHAR".
    column->addWidget(buttonRow({button(QStringLiteral("FECHAR"), QStringLiteral("close"), [this] { close(false); }),
                                 button(QStringLiteral("ABRIR DISCORD"), QStringLiteral("openDiscord"), [this] {
                                     openDiscord();
                                     close(false);
                                 })}));
    for (auto* made : box->findChildren<VantorAuraElevatedButton*>())
        made->setFixedWidth(150);
    return box;
}

// A QR code shows only for CREATED or RESUBMISSION with a non-empty address; EXPIRED or ABANDONED
// offer a new start; any other status gets an empty 0 × 0 widget so the column keeps its shape.
QWidget* KycVerificationDialog::buildStatusBlock() {
    const QString& shown = status();
    const std::optional<QString>& address = verificationUrl();
    const bool showsCode = shown == QStringLiteral("CREATED") || shown == QStringLiteral("RESUBMISSION");
    if (showsCode && address && !address->isEmpty())
        return new QrSquare(*address);
    if (shown == QStringLiteral("EXPIRED") || shown == QStringLiteral("ABANDONED")) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(textLabel(QStringLiteral("O período de verificação expirou"), style::body(),
                                    {.alignment = Qt::AlignCenter}));
        // A new verification: a passing failure can be recovered without leaving the dialog.
        column->addWidget(button(QStringLiteral("TENTAR NOVAMENTE"), QStringLiteral("retry"),
                                 [this] {
                                     // start's change rebuilds the frame and discards the frame
                                     // that holds this button; the zero timer lets the click
                                     // finish first.
                                     QTimer::singleShot(0, this, [this] {
                                         runDetached(_state, _state->start(), QStringLiteral("kyc start"));
                                     });
                                 }),
                          0, Qt::AlignHCenter);
        return box;
    }
    auto* nothing = new QWidget;
    nothing->setFixedSize(0, 0);
    return nothing;
}

// An account without an id yields false and shows nothing; a pop with no value also counts as
// false.
QCoro::Task<bool> openKycVerification(AppServices& services, Account account, QString title, QString instruction,
                                      Clock* clock) {
    if (!account.id())
        co_return false;
    auto* dialog = new KycVerificationDialog(services, services.router, std::move(account), std::move(title),
                                             std::move(instruction), clock);
    const std::optional<QVariant> result = co_await services.router.pushDialog(dialog);
    co_return result && result->toBool();
}

}  // namespace kestrova
