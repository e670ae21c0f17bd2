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
    explicit QrSquare(const QString& address) {
        setObjectName(QStringLiteral("qrCode"));
        setFixedSize(style::kQrSquare, style::kQrSquare);
        const QImage modules = qrCodeImage(address.toUtf8(), 1, 0);
        if (!modules.isNull()) {
            const int room = style::kQrSquare - 2 * style::kQrBorder;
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

bool endsPoll(const QString& status) {
    return status == QStringLiteral("DECLINED") || status == QStringLiteral("EXPIRED") ||
           status == QStringLiteral("ABANDONED");
}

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

KycVerificationDialog::KycVerificationDialog(AppServices& services, StackRouter& router, Account account, QString title,
                                             QString instruction, Clock* clock, QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _account(std::move(account)),
      _title(std::move(title)),
      _instruction(std::move(instruction)),
      _clock(clock != nullptr ? *clock : Clock::system()),
      _accountRepository(services.api, this, true) {
    setObjectName(QStringLiteral("KycVerificationDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    runDetached(this, startVerification(), QStringLiteral("kyc start"));
}

KycVerificationDialog::~KycVerificationDialog() = default;

bool KycVerificationDialog::isPolling() const {
    return _pollTimer && _pollTimer->isActive();
}

QImage KycVerificationDialog::qrImage() const {
    const auto* square = findChild<QrSquare*>(QStringLiteral("qrCode"));
    return square != nullptr ? square->code() : QImage();
}

QCoro::Task<> KycVerificationDialog::startVerification() {
    if (_closing)
        co_return;
    _pollTimer.reset();
    if (!_account.id()) {
        _start.reset();
        _status.clear();
        rebuild();
        co_return;
    }
    QCoro::Task<bool> pending = _start.load(_accountRepository.startKycVerification(*_account.id()));
    rebuild();
    bool taken = false;
    try {
        taken = co_await std::move(pending);
    } catch (...) {
        rebuild();
        throw;
    }
    if (!taken || _closing)
        co_return;
    if (const std::optional<Failure>& failure = _start.failure()) {
        // A reply that is not what was asked for says nothing of the player's verification.
        if (failure->kind == Failure::Kind::unreadable) {
            logLine(QStringLiteral("A resposta da verificação de identidade não pôde ser lida"));
            _status.clear();
        } else {
            _status = QStringLiteral("DECLINED");
        }
        rebuild();
        co_return;
    }
    const Json* reply = &*_start.value();
    // Absent counts as false; present, it must be a boolean. The status must be a text or none.
    const auto update = reply->find("requires_profile_update");
    const auto address = reply->find("verification_url");
    const auto status = reply->find("status");
    const bool badFlag = update != reply->end() && !update->is_boolean();
    const bool badStatus = status != reply->end() && !status->is_null() && !status->is_string();
    if (badFlag || badStatus) {
        logLine(QStringLiteral("A resposta da verificação de identidade não pôde ser lida"));
        _status.clear();
        rebuild();
        co_return;
    }
    if (update != reply->end() && update->get<bool>()) {
        _status = kLackInfo;
        rebuild();
        co_return;
    }
    _verificationUrl = address != reply->end() && address->is_string()
                           ? std::optional<QString>(QString::fromStdString(address->get<std::string>()))
                           : std::nullopt;
    _status = status != reply->end() && status->is_string() ? QString::fromStdString(status->get<std::string>())
                                                            : QStringLiteral("CREATED");
    rebuild();
    startPolling();
}

void KycVerificationDialog::startPolling() {
    _pollTimer = _clock.periodic(kPollInterval, [this] { poll(); });
}

void KycVerificationDialog::poll() {
    // A tick that falls due while a reply is awaited starts nothing: replies cannot overtake.
    if (_poll.isLoading() || _closing)
        return;
    runDetached(this, readStatus(), QStringLiteral("kyc status"));
}

QCoro::Task<> KycVerificationDialog::readStatus() {
    const bool taken = co_await _poll.load(_accountRepository.getKycStatus(*_account.id()));
    if (!taken)
        co_return;
    std::optional<QString> status;
    if (const std::optional<Failure>& failure = _poll.failure()) {
        logLine(QStringLiteral("Erro no polling: ") + failure->text);
    } else {
        const Json& reply = *_poll.value();
        const auto found = reply.find("status");
        if (found != reply.end() && found->is_string())
            status = QString::fromStdString(found->get<std::string>());
        else
            logLine(QStringLiteral("Erro no polling: The status is not a text"));
    }
    if (_closing || !isPolling()) {
        Q_EMIT polled();
        co_return;
    }
    if (status) {
        _status = *status;
        if (_status == QStringLiteral("APPROVED")) {
            _pollTimer.reset();
            Q_EMIT polled();
            close(true);
            co_return;
        }
        if (endsPoll(_status))
            _pollTimer.reset();
        rebuild();
    }
    Q_EMIT polled();
}

void KycVerificationDialog::close(bool approved) {
    if (_closing)
        return;
    _closing = true;
    _pollTimer.reset();
    // After the click that asked for it: the router may delete this view at once.
    QTimer::singleShot(0, this, [this, approved] {
        try {
            _router.popPage(this, QVariant(approved));
        } catch (...) {
            reportException(std::current_exception(), QStringLiteral("kyc close"));
        }
    });
}

void KycVerificationDialog::goToProfile() {
    // The dashboard's stack: the nested router of the topmost page that has one (this dialog has none).
    StackRouter* dashboard = nullptr;
    for (auto entry = _router.stack().rbegin(); entry != _router.stack().rend() && dashboard == nullptr; ++entry)
        dashboard = (*entry)->child.get();
    close(false);
    if (dashboard == nullptr || (dashboard->top() != nullptr && dashboard->top()->def != nullptr &&
                                 dashboard->top()->def->name == ProfileRoute::kName))
        return;
    QPointer<StackRouter> target(dashboard);
    QTimer::singleShot(0, dashboard, [target] {
        if (target)
            runDetached(
                target,
                [](StackRouter& router) -> QCoro::Task<> {
                    std::optional<QVariant> ignored = co_await router.push(ProfileRoute());
                    Q_UNUSED(ignored);
                }(*target),
                QStringLiteral("profile"));
    });
}

void KycVerificationDialog::rebuild() {
    const bool declined = !isLoading() && _status == QStringLiteral("DECLINED");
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

QWidget* KycVerificationDialog::buildBody() {
    if (isLoading()) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->addWidget(new CircularProgressIndicator(32, 3, style::accent), 0, Qt::AlignCenter);
        box->setMinimumHeight(200);
        return box;
    }
    if (_status == kLackInfo)
        return buildLackInfo();
    if (_status == QStringLiteral("DECLINED"))
        return buildDeclined();

    auto* body = new QWidget;
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(32);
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

QWidget* KycVerificationDialog::buildStatusBlock() {
    const bool showsCode = _status == QStringLiteral("CREATED") || _status == QStringLiteral("RESUBMISSION");
    if (showsCode && _verificationUrl && !_verificationUrl->isEmpty())
        return new QrSquare(*_verificationUrl);
    if (_status == QStringLiteral("EXPIRED") || _status == QStringLiteral("ABANDONED")) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(textLabel(QStringLiteral("O período de verificação expirou"), style::body(),
                                    {.alignment = Qt::AlignCenter}));
        // A new verification: a passing failure can be recovered without leaving the dialog.
        column->addWidget(button(QStringLiteral("TENTAR NOVAMENTE"), QStringLiteral("retry"),
                                 [this] {
                                     QTimer::singleShot(0, this, [this] {
                                         runDetached(this, startVerification(), QStringLiteral("kyc start"));
                                     });
                                 }),
                          0, Qt::AlignHCenter);
        return box;
    }
    auto* nothing = new QWidget;
    nothing->setFixedSize(0, 0);
    return nothing;
}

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
