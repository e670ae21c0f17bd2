/*
 * Shows the trusted-user requirements screen: a header with lead text, headline, a benefits link
 * and a request button, and under it a scrollable list of four requirement cards, each with a
 * title, a description, a progress text and a bar. TrustedUserState holds the fetched data and the
 * enrolment, and each of its changed signals rebuilds both the button and the list from scratch.
 * Its dataRead and enrolmentEnded signals are forwarded, failures show a failure notice, and a
 * finished enrolment shows a snack bar. The constructor builds once, then starts the fetch. The
 * benefits dialog is pushed on the root router and closed by a deferred pop.
 */
#include "ui/identity/trusted_user_screen.h"

#include "app_services.h"
#include "core/async.h"
#include "router/stack_router.h"
#include "ui/identity/identity_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/feedback/failure_notice.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/painted_box.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/text_link_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = identity_style;

// A requirement's bar: the dark track and the green share of it.
class RequirementBar : public QWidget {
public:
    // The share is stored as given and also set as a dynamic property beside the object name. In
    // this file it only ever receives progressShare's result, which is already clamped to 0..1.
    explicit RequirementBar(qreal share) : _share(share) {
        setObjectName(QStringLiteral("bar"));
        setProperty("share", share);
        setFixedHeight(style::kBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), style::barTrack);
        // The green part is drawn over the track from the left edge and scaled by the width, so a
        // share of 0.5 on a 200 px bar fills 100 px.
        painter.fillRect(QRectF(0, 0, width() * _share, height()), style::accent);
    }

private:
    qreal _share;
};

// A requirement's box: the grey outline around its texts and bar.
PaintedBox* requirementBox() {
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        painter.setPen(QPen(style::cardOutline, 1));
        // The half-pixel inset centres the 1 px pen on whole pixels inside the box, so the outline
        // is not half clipped at the edges.
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

}  // namespace

TrustedUserScreen::TrustedUserScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent), _router(router), _state(new TrustedUserState(services.api, this, this)) {
    setObjectName(QStringLiteral("TrustedUserRoute"));
    // These connections are made before the first rebuild and the fetch, so no change from the
    // state can come before the screen listens.
    connect(_state, &TrustedUserState::changed, this, &TrustedUserScreen::rebuild);
    connect(_state, &TrustedUserState::dataRead, this, &TrustedUserScreen::dataRead);
    connect(_state, &TrustedUserState::enrolmentEnded, this, &TrustedUserScreen::enrolmentEnded);
    connect(_state, &TrustedUserState::failed, this,
            [this](const Failure& failure) { tellFailure(this, failure, {.background = style::formFailure}); });
    connect(_state, &TrustedUserState::enrolled, this, [this] {
        throwSnackBar(this, QStringLiteral("Solicitação de Trusted User enviada com sucesso."), style::success);
    });
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 16, 32, 24);
    column->setSpacing(16);

    auto* top = new QHBoxLayout;
    auto* words = new QVBoxLayout;
    words->setSpacing(0);
    words->setContentsMargins(0, 0, 0, 0);
    words->addWidget(textLabel(QStringLiteral("REQUISITOS PARA SE TORNAR"), style::pageLead()));
    words->addWidget(textLabel(QStringLiteral("TRUSTED USER"), style::pageHeadline()));
    top->addLayout(words);
    top->addStretch();
    TextLinkButton::Params benefits;
    benefits.text = QStringLiteral("Conheça os benefícios");
    benefits.style = style::link();
    benefits.underline = true;
    benefits.onPressed = [this] { showBenefits(); };
    auto* benefitsLink = new TextLinkButton(benefits);
    benefitsLink->setObjectName(QStringLiteral("benefits"));
    top->addWidget(benefitsLink, 0, Qt::AlignVCenter);
    top->addSpacing(24);
    // The button starts with no action; rebuild sets its label and its onPressed from the state.
    _requestButton = mainButton(QStringLiteral("SOLICITAR"), style::kRequestButton, nullptr);
    _requestButton->setObjectName(QStringLiteral("request"));
    top->addWidget(_requestButton, 0, Qt::AlignVCenter);
    column->addLayout(top);

    _requirements = new QWidget;
    _requirements->setObjectName(QStringLiteral("requirements"));
    _requirements->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(_requirements);
    list->setContentsMargins(0, 0, 8, 0);
    list->setSpacing(12);
    // The cards scroll when the window is too short for all four.
    auto* scroll = transparentScrollArea();
    scroll->setWidget(_requirements);
    column->addWidget(scroll, 1);

    pagePanel(this, QStringLiteral("TRUSTED USER"), body, style::kPanel);
    // Builds the button and the list once before any data arrives; the fetch then drives every
    // further rebuild through changed.
    rebuild();
    runDetached(this, fetchTrustedUserData(), QStringLiteral("trusted user data"));
}

QString TrustedUserScreen::formatCurrency(Money value) {
    return value.brl();
}

// With target 100, a value of 50 gives 0.5 and a value of 150 gives 1. A target of 0 or below
// gives 0 rather than dividing by zero.
qreal TrustedUserScreen::progressShare(qreal value, qreal target) {
    if (target <= 0)
        return 0;
    return std::clamp(value / target, 0.0, 1.0);
}

QCoro::Task<> TrustedUserScreen::fetchTrustedUserData() {
    return _state->fetch();
}

QCoro::Task<> TrustedUserScreen::enrollTrustedUser() {
    return _state->enroll();
}

void TrustedUserScreen::showBenefits() {
    // The close lambda is written before the dialog exists, so it reads the dialog through this
    // shared holder, which is filled in later. Because QPointer turns null once the dialog is
    // destroyed, the pop is then skipped.
    auto holder = std::make_shared<QPointer<QWidget>>();
    // The dialog goes on the root router, not on the router this screen was given.
    StackRouter* router = &_router.root();
    const QString green = style::accent.name();
    DefaultAlertDialog::Params params;
    params.size = QSizeF(420, 260);
    params.padding = QMargins(32, 32, 32, 32);
    // QString::arg fills every %1, so one call colours all the highlighted spans with the accent's
    // colour name.
    params.title = textLabel(QStringLiteral("BENEFÍCIOS <span style=\"color:%1\">TRUSTED USER</span>").arg(green),
                             style::benefitsTitle(), {.alignment = Qt::AlignCenter, .format = Qt::RichText});
    params.content = textLabel(QStringLiteral("Como <span style=\"color:%1\">TRUSTED USER</span>, você recebe "
                                              "<span style=\"color:%1\">saque instantâneo</span> e recebe um "
                                              "<span style=\"color:%1\">cupom de 10%</span> toda semana.")
                                   .arg(green),
                               style::body(), {.wordWrap = true, .alignment = Qt::AlignCenter, .format = Qt::RichText});
    const auto closeDialog = [router, holder] {
        // The pop is deferred to the event loop so that the dialog is not removed inside its own
        // button's or outside-tap handler. Using the router as context drops the call if the
        // router is gone.
        QTimer::singleShot(0, router, [router, holder] {
            if (*holder)
                router->popPage(*holder);
        });
    };
    VantorAuraElevatedButton* close = mainButton(QStringLiteral("FECHAR"), QSize(160, 44), closeDialog);
    close->setObjectName(QStringLiteral("closeBenefits"));
    auto* actions = new QWidget;
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(close);
    row->addStretch();
    params.actions = {actions};
    // A tap outside the frame closes it, like "FECHAR".
    params.onOutside = closeDialog;
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("benefitsDialog"));
    *holder = dialog;
    // The push runs as a detached coroutine tied to the router. Its result is ignored because
    // closing always goes through popPage.
    runDetached(
        router,
        [](StackRouter& on, QWidget* shown) -> QCoro::Task<> {
            std::optional<QVariant> ignored = co_await on.pushDialog(shown);
            Q_UNUSED(ignored);
        }(*router, dialog),
        QStringLiteral("benefits"));
}

QWidget* TrustedUserScreen::progress(const QString& value, const QString& target, bool reached) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("progress"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A met requirement shows only "Concluído", with no value or target. The "text" property
    // mirrors whatever text the box shows.
    if (reached) {
        box->setProperty("text", QStringLiteral("Concluído"));
        row->addWidget(textLabel(QStringLiteral("Concluído"), style::progressValue()));
        return box;
    }
    box->setProperty("text", value + QStringLiteral(" / ") + target);
    // Value and target sit in two labels so they can be styled differently, for example "5 " and
    // "/ 20".
    row->addWidget(textLabel(value + QLatin1Char(' '), style::progressValue()));
    row->addWidget(textLabel(QStringLiteral("/ ") + target, style::progressTarget()));
    return box;
}

QWidget* TrustedUserScreen::requirement(const QString& title, const QString& description, qreal value, qreal target,
                                        QWidget* progressView) {
    auto* box = requirementBox();
    box->setObjectName(QStringLiteral("requirement"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(20, 12, 20, 14);
    column->setSpacing(10);
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, style::requirementTitle()));
    texts->addWidget(textLabel(description, style::requirementText()));
    row->addLayout(texts, 1);
    row->addWidget(progressView, 0, Qt::AlignVCenter);
    column->addLayout(row);
    column->addWidget(new RequirementBar(progressShare(value, target)));
    return box;
}

void TrustedUserScreen::rebuild() {
    // The request button, by the first rule that holds.
    QString label = QStringLiteral("SOLICITAR");
    // The checks run in order, so an enrolment in flight wins over a pending request, and a
    // pending request wins over being trusted.
    if (isEnrolling())
        label = QStringLiteral("SOLICITANDO...");
    else if (data() && data()->hasPendingTrustedRequest())
        label = QStringLiteral("EM ANÁLISE");
    else if (data() && data()->isTrusted())
        label = QStringLiteral("TRUSTED");
    VantorAuraElevatedButton::Params button = _requestButton->params();
    button.child = label;
    // When the player is not eligible, the button gets an empty function. The enrolment is
    // deferred so it starts after the press handler returns; its rebuild then replaces this
    // button's params outside the button's own callback.
    button.onPressed = isEligible() ? std::function<void()>([this] {
        QTimer::singleShot(0, this,
                           [this] { runDetached(this, enrollTrustedUser(), QStringLiteral("trusted enrol")); });
    })
                                    : std::function<void()>();
    _requestButton->setParams(button);

    // The cast holds because the constructor installed a QVBoxLayout on _requirements.
    auto* list = static_cast<QVBoxLayout*>(_requirements->layout());
    clearLayout(list);
    // The spinner replaces the cards only while loading with no data. A reload that already has
    // data keeps showing the cards.
    if (isLoading() && !data()) {
        list->addWidget(new CircularProgressIndicator(32, 3, style::accent), 0, Qt::AlignCenter);
        return;
    }
    // Each count is 0 when there is no data, so a failed fetch shows "0 / 20" rather than nothing.
    const auto count = [this](auto read) -> std::int64_t { return data() ? read(*data()) : 0; };
    const std::int64_t kyc = count([](const TrustedUserData& d) { return std::int64_t(d.kycCompleted() ? 1 : 0); });
    const std::int64_t battles = count([](const TrustedUserData& d) { return d.battleCount(); });
    const std::int64_t cashOuts = count([](const TrustedUserData& d) { return d.cashoutCount(); });
    const Money value = _state->purchaseValue();
    const Money target = _state->purchaseTarget();
    // A requirement counts as met once current reaches the goal. For example, 25 battles against
    // 20 shows "Concluído" and a full bar.
    const auto integers = [this](std::int64_t current, std::int64_t goal) {
        return progress(QString::number(current), QString::number(goal), current >= goal);
    };
    list->addWidget(requirement(QStringLiteral("1. Verificar sua conta"),
                                QStringLiteral("Complete a verificação de identidade (KYC)."), qreal(kyc), 1,
                                integers(kyc, 1)));
    // The bar's share uses cents, so R$ 35,50 of R$ 100,00 gives 3550 / 10000 = 0.355. Whether the
    // requirement is met is decided by comparing the Money values.
    list->addWidget(requirement(QStringLiteral("2. Compre moedas"), QStringLiteral("Compre R$ 100,00 em moedas."),
                                qreal(value.cents()), qreal(target.cents()),
                                progress(formatCurrency(value), formatCurrency(target), value >= target)));
    list->addWidget(requirement(QStringLiteral("3. Jogar 20 partidas"),
                                QStringLiteral("Complete pelo menos 20 partidas na Kestrova."), qreal(battles),
                                kBattleTarget, integers(battles, kBattleTarget)));
    list->addWidget(requirement(QStringLiteral("4. Fazer 3 saques"),
                                QStringLiteral("Tenha 3 saques aprovados no valor mínimo de 100 gemas."),
                                qreal(cashOuts), kCashOutTarget, integers(cashOuts, kCashOutTarget)));
}

}  // namespace kestrova
