#include "ui/profile/profile_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/api_outcome.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/clock.h"
#include "core/error_sink.h"
#include "core/formatters.h"
#include "core/log.h"
#include "core/mask_text_input_formatter.h"
#include "router/stack_router.h"
#include "theme/vantor_aura_icons.h"
#include "ui/profile/account_dialogs.h"
#include "ui/profile/profile_style.h"
#include "ui/sign_in/registration_form.h"
#include "widgets/app_switch.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/flag_text.h"
#include "widgets/form/form_field.h"
#include "widgets/form/input_decorator.h"
#include "widgets/form/text_editing_controller.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/glyph_view.h"
#include "widgets/screen_action.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrova {

namespace {

namespace style = profile_style;

const QString kCpfMask = QStringLiteral("###.###.###-##");
const QString kPhoneMask = QStringLiteral("(##) # ####-####");
const QString kBirthDateMask = QStringLiteral("##/##/####");
constexpr char kUsernameNeeded[] = "Escolha seu nome de usuário e clique em SALVAR para continuar.";

// The country codes the phone number may start with: shown text, value.
const QList<QPair<QString, QString>>& countryCodes() {
    static const QList<QPair<QString, QString>> codes = {
        {QStringLiteral("🇦🇷 +54"), QStringLiteral("+54")},
        {QStringLiteral("🇧🇷 +55"), QStringLiteral("+55")},
        {QStringLiteral("🇨🇳 +86"), QStringLiteral("+86")},
    };
    return codes;
}

// The frame of a linked game or social account: a faint fill and an outline whose white grows
// from the top down.
class ExternalAccountTile : public QWidget {
public:
    ExternalAccountTile(const QString& image, const QString& name, QWidget* content,
                        std::optional<char32_t> glyph = std::nullopt) {
        setObjectName(name);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(6);
        const QPixmap pixmap(image);
        if (!pixmap.isNull()) {
            auto* picture = new QLabel;
            picture->setFixedSize(style::kTileImage, style::kTileImage);
            picture->setPixmap(pixmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            column->addWidget(picture, 0, Qt::AlignHCenter);
        } else {
            // Networks without a picture of their own show their glyph, or keep the room empty.
            auto* mark = glyph ? static_cast<QWidget*>(new GlyphView(*glyph, style::kTileImage * 0.6, style::text))
                               : new QWidget;
            mark->setFixedSize(style::kTileImage, style::kTileImage);
            column->addWidget(mark, 0, Qt::AlignHCenter);
        }
        column->addWidget(textLabel(name, style::tileName()), 0, Qt::AlignHCenter);
        column->addWidget(content, 0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), style::kTileRadius, style::kTileRadius);
        painter.fillPath(path, style::tileFill());
        QLinearGradient side(0, 0, 0, height());
        side.setColorAt(0, style::tileSideTop());
        side.setColorAt(1, style::tileSideBottom());
        painter.setPen(QPen(QBrush(side), 1));
        painter.drawPath(path);
    }
};

// The country-code drop-down as a field of the account form: its check shows under it.
class CountryCodeField : public FormField {
public:
    CountryCodeField(QComboBox* box, std::function<std::optional<QString>()> check) : _check(std::move(check)) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        column->addWidget(box);
        _error = textLabel(QString(), vantorAura().inputDecorationTheme.errorStyle, {.wordWrap = true});
        _error->setObjectName(QStringLiteral("countryCodeError"));
        _error->hide();
        column->addWidget(_error);
    }
    bool validate() override {
        _errorText = _check();
        _error->setText(_errorText.value_or(QString()));
        _error->setVisible(_errorText.has_value());
        return !_errorText;
    }
    void resetValidation() override {
        _errorText.reset();
        _error->hide();
    }
    std::optional<QString> errorText() const override { return _errorText; }

private:
    std::function<std::optional<QString>()> _check;
    QLabel* _error;
    std::optional<QString> _errorText;
};

// A small text that acts when clicked.
class ClickableLabel : public QLabel {
public:
    ClickableLabel(const QString& text, std::function<void()> onClick) : QLabel(text), _onClick(std::move(onClick)) {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onClick)
            guarded(QStringLiteral("profile link"), [&] { _onClick(); });
    }

private:
    std::function<void()> _onClick;
};

QWidget* row(std::initializer_list<QWidget*> children, int gap = style::kFieldGap) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* child : children)
        layout->addWidget(child, 1, Qt::AlignTop);
    return box;
}

VantorAuraElevatedButton* coloredButton(const QString& label, QColor color, QColor contrast, QSize size,
                                        std::function<void()> onPressed, std::optional<char32_t> glyph = {}) {
    VantorAuraElevatedButton::Params params;
    params.child = label;
    params.color = color;
    params.contrastColor = contrast;
    params.size = size;
    params.fontSize = 16;
    params.onPressed = std::move(onPressed);
    if (glyph)
        params.icon = ButtonIcon::of(*glyph, style::kButtonIcon);
    return new VantorAuraElevatedButton(params);
}

std::optional<QString> required(const QString& text, const QString& message) {
    if (text.isEmpty())
        return message;
    return std::nullopt;
}

}  // namespace

ProfileScreen::ProfileScreen(AppServices& services, StackRouter& router, ProfileSeams seams, Options options,
                             QWidget* parent)
    : QWidget(parent),
      _services(services),
      _router(router),
      _seams(std::move(seams)),
      _options(options),
      _clock(options.clock != nullptr ? *options.clock : Clock::system()),
      _accountRepository(services.api, this, true),
      _cpfMask(std::make_shared<MaskTextInputFormatter>(kCpfMask)),
      _phoneMask(std::make_shared<MaskTextInputFormatter>(kPhoneMask)) {
    setObjectName(ProfileRoute::kName);
    _saveAction = new ScreenAction(this);
    _countryCode = new TextEditingController(QStringLiteral("+55"), this);

    auto* columns = new QWidget;
    auto* split = new QHBoxLayout(columns);
    split->setContentsMargins(style::kPanelPadding);
    split->setSpacing(0);
    const auto scrolled = [](QWidget* content) {
        QScrollArea* area = transparentScrollArea();
        setTransparentWidget(area, content);
        return area;
    };
    QScrollArea* left = scrolled(buildLeftColumn());
    left->setFixedWidth(style::kLeftColumnWidth);
    split->addWidget(left);
    auto* line = new QFrame;
    line->setFixedWidth(1);
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, style::divider());
    line->setPalette(linePalette);
    split->addWidget(line);
    split->addWidget(scrolled(buildRightColumn()), 1);

    SlicedCornerContainer::Params frame;
    frame.title = QStringLiteral("Gerenciar conta");
    frame.child = columns;
    frame.width = SlicedCornerContainer::infinity;
    frame.margin = style::kPanelMargin;
    frame.backgroundColor = style::panel;
    auto* container = new SlicedCornerContainer(frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(container);

    applyStreamerMode();
    refreshView();
    runDetached(this, initialize(), QStringLiteral("profile"));
}

ProfileScreen::~ProfileScreen() = default;

bool ProfileScreen::isSaving() const {
    return _saveAction->isBusy();
}

VantorAuraTextField* ProfileScreen::field(const QString& wireName) const {
    return _fields.value(wireName);
}

std::optional<QString> ProfileScreen::countryCodeError() const {
    return _countryCodeField->errorText();
}

QString ProfileScreen::countryCode() const {
    return _countryCode->text();
}

QString ProfileScreen::fromDateTime(const DateTime& date) {
    const DateParts day = date.parts();
    return QStringLiteral("%1/%2/%3")
        .arg(day.day, 2, 10, QLatin1Char('0'))
        .arg(day.month, 2, 10, QLatin1Char('0'))
        .arg(day.year);
}

std::optional<QString> ProfileScreen::serverError(const QString& key) const {
    const auto found = _fieldErrors.constFind(key);
    if (found == _fieldErrors.constEnd())
        return std::nullopt;
    return *found;
}

// --- building -------------------------------------------------------------------------------------

QWidget* ProfileScreen::labelled(const QString& label, QWidget* field) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(textLabel(label, style::fieldLabel()));
    column->addWidget(field);
    return box;
}

VantorAuraTextField* ProfileScreen::makeField(const char* wireName, const QString& hint,
                                              std::function<std::optional<QString>(const QString&)> validator,
                                              std::shared_ptr<MaskTextInputFormatter> mask) {
    VantorAuraTextField::Params params;
    if (mask)
        params.inputFormatters = {mask};
    params.hintText = hint;
    params.controller = new TextEditingController(QString(), this);
    params.validator = std::move(validator);
    auto* view = new VantorAuraTextField(std::move(params));
    view->setObjectName(QString::fromLatin1(wireName));
    view->lineEdit()->installEventFilter(this);
    _fields.insert(QString::fromLatin1(wireName), view);
    return view;
}

QWidget* ProfileScreen::buildLeftColumn() {
    auto* column = new QWidget;
    _leftLayout = new QVBoxLayout(column);
    _leftLayout->setContentsMargins(style::kColumnPadding);
    _leftLayout->setSpacing(style::kRowGap);
    rebuildLeftColumn();
    return column;
}

void ProfileScreen::rebuildLeftColumn() {
    clearLayout(_leftLayout);
    const auto linkButton = [](const QString& name, std::function<void()> action) {
        VantorAuraElevatedButton* button =
            coloredButton(QStringLiteral("VINCULAR"), style::accent, style::onAccent, style::kTileButton, action);
        button->setObjectName(name + QStringLiteral("Link"));
        return button;
    };
    const auto linkedName = [](const QString& name, const QString& text) {
        QLabel* label = textLabel(text, style::linkedName());
        label->setObjectName(name + QStringLiteral("Name"));
        return label;
    };
    const auto runLater = [this](QCoro::Task<> (ProfileScreen::*step)(), const QString& where) {
        return [this, step, where] { runDetached(this, (this->*step)(), where); };
    };

    _leftLayout->addWidget(textLabel(QStringLiteral("Jogos vinculados"), style::heading()));
    const std::optional<QString> lolName = _account ? _account->gamerName() : std::nullopt;
    QWidget* lolContent = lolName ? static_cast<QWidget*>(linkedName(QStringLiteral("lol"), *lolName))
                                  : linkButton(QStringLiteral("lol"), runLater(&ProfileScreen::goToAccountConnection,
                                                                               QStringLiteral("lol link")));
    _leftLayout->addWidget(new ExternalAccountTile(QStringLiteral(":/assets/images/lol_60.png"),
                                                   QStringLiteral("League of Legends"), lolContent));

    // Linked by the same rule as the lobby's battle button.
    QWidget* csContent = nullptr;
    const auto openSteam = runLater(&ProfileScreen::openSteamConnectionModal, QStringLiteral("steam link"));
    if (_steamGamerName && _steamGamerName->isCounterStrikeLinked()) {
        csContent = new QWidget;
        auto* line = new QHBoxLayout(csContent);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(linkedName(QStringLiteral("cs"), *_steamGamerName->gamerName()));
        auto* editButton = new ClickableLabel(QStringLiteral("\u270E"), openSteam);
        applyTextStyle(editButton, style::linkedName());
        editButton->setObjectName(QStringLiteral("csEdit"));
        line->addWidget(editButton);
    } else {
        csContent = linkButton(QStringLiteral("cs"), openSteam);
    }
    _leftLayout->addWidget(new ExternalAccountTile(QStringLiteral(":/assets/images/counterstrike_60.png"),
                                                   QStringLiteral("Counter Strike 2"), csContent));

    _leftLayout->addSpacing(8);
    _leftLayout->addWidget(textLabel(QStringLiteral("Contas vinculadas"), style::heading()));
    struct Social {
        const char* network;
        const char* name;
        const char* image;
        std::optional<QString> username;
        std::optional<char32_t> glyph;
    };
    const Social socials[] = {
        {"discord", "Discord", ":/assets/images/discord_60.png", _account ? _account->discordUsername() : std::nullopt,
         VantorAuraIcons::supportServer},
        {"twitch", "Twitch", ":/assets/images/twitch_60.png", _account ? _account->twitchUsername() : std::nullopt,
         std::nullopt},
        {"x", "X", ":/assets/images/x_60.png", _account ? _account->xUsername() : std::nullopt,
         VantorAuraIcons::xSocial},
    };
    for (const Social& social : socials) {
        const QString network = QString::fromLatin1(social.network);
        const auto act = [this, network](const std::function<QCoro::Task<>(QWidget*, QString)>& seam) {
            return [this, network, seam] {
                if (!seam)
                    return;
                // The flow reloads the account itself once it has changed it.
                runDetached(this, seam(this, network), QStringLiteral("social link"));
            };
        };
        QWidget* content = nullptr;
        if (!social.username) {
            content = linkButton(network, act(_seams.linkSocial));
        } else {
            content = new QWidget;
            auto* column = new QVBoxLayout(content);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(4);
            column->addWidget(linkedName(network, *social.username), 0, Qt::AlignHCenter);
            if (_removingSocial.contains(network)) {
                // The button's place, holding a spinner, with no action, while the removal runs.
                auto* busy = new QWidget;
                busy->setObjectName(network + QStringLiteral("Removing"));
                busy->setFixedSize(style::kTileButton);
                auto* centre = new QHBoxLayout(busy);
                centre->setContentsMargins(0, 0, 0, 0);
                centre->addWidget(new CircularProgressIndicator(style::kSpinner, 2, style::text), 0, Qt::AlignCenter);
                column->addWidget(busy, 0, Qt::AlignHCenter);
            } else {
                VantorAuraElevatedButton* remove =
                    coloredButton(QStringLiteral("REMOVER"), style::danger, style::onDanger, style::kTileButton,
                                  act(_seams.unlinkSocial));
                remove->setObjectName(network + QStringLiteral("Remove"));
                column->addWidget(remove, 0, Qt::AlignHCenter);
            }
        }
        _leftLayout->addWidget(new ExternalAccountTile(QString::fromLatin1(social.image),
                                                       QString::fromLatin1(social.name), content, social.glyph));
    }
    _leftLayout->addStretch(1);
}

QWidget* ProfileScreen::buildRightColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(style::kColumnPadding);
    layout->setSpacing(style::kRowGap);

    // Heading and streamer-mode switch.
    auto* headingRow = new QWidget;
    auto* headingLine = new QHBoxLayout(headingRow);
    headingLine->setContentsMargins(0, 0, 0, 0);
    headingLine->addWidget(textLabel(QStringLiteral("Informações da conta"), style::heading()));
    headingLine->addStretch(1);
    headingLine->addWidget(textLabel(QStringLiteral("Modo Streamer"), style::body()));
    auto* streamer = new AppSwitch(style::accent);
    streamer->setObjectName(QStringLiteral("streamerMode"));
    streamer->setChecked(_services.settings.isStreamerModeActive);
    connect(streamer, &AppSwitch::toggled, this, [this](bool on) {
        guarded(QStringLiteral("streamer mode"), [&] {
            if (on == _services.settings.isStreamerModeActive)
                return;
            setStreamerMode(on);
        });
    });
    _streamerSwitch = streamer;
    headingLine->addWidget(streamer);
    layout->addWidget(headingRow);

    _idLine = textLabel(QString(), style::body());
    _idLine->setObjectName(QStringLiteral("idLine"));
    layout->addWidget(_idLine);

    // Username (its own form) and e-mail.
    VantorAuraTextField* username =
        makeField("username", QStringLiteral("Nome de Usuário"), [this](const QString& text) {
            if (auto error = registration::required(text))
                return error;
            return serverError(QStringLiteral("username"));
        });
    connect(username->controller(), &TextEditingController::textChanged, this,
            [this](const QString& text) { guarded(QStringLiteral("username"), [&] { onUsernameTextChanged(text); }); });
    connect(username->lineEdit(), &QLineEdit::textEdited, this,
            [this] { guarded(QStringLiteral("username"), [&] { onUsernameEdited(); }); });
    auto* usernameBox = new QWidget;
    auto* usernameColumn = new QVBoxLayout(usernameBox);
    usernameColumn->setContentsMargins(0, 0, 0, 0);
    usernameColumn->setSpacing(4);
    usernameColumn->addWidget(labelled(QStringLiteral("Nome de Usuário"), username));
    _availability = textLabel(QString(), style::small());
    _availability->setObjectName(QStringLiteral("usernameAvailability"));
    usernameColumn->addWidget(_availability);
    // An account without a name (a new one, straight from the hero choice) is told what comes next.
    _usernameNeeded =
        textLabel(QString::fromUtf8(kUsernameNeeded), style::small().withColor(style::available), {.wordWrap = true});
    _usernameNeeded->setObjectName(QStringLiteral("usernameNeeded"));
    _usernameNeeded->hide();
    usernameColumn->addWidget(_usernameNeeded);

    VantorAuraTextField* email = makeField("email", QStringLiteral("E-mail"), [this](const QString& text) {
        if (auto error = registration::required(text))
            return error;
        if (auto error = emailIsValid(text))
            return error;
        return serverError(QStringLiteral("email"));
    });
    layout->addWidget(row({usernameBox, labelled(QStringLiteral("E-mail"), email)}));

    VantorAuraElevatedButton* password = coloredButton(
        QStringLiteral("ALTERAR SENHA"), style::accent, style::onAccent, style::kFormButton,
        [this] { guarded(QStringLiteral("password"), [&] { goToChangePassword(); }); }, VantorAuraIcons::password);
    password->setObjectName(QStringLiteral("changePassword"));
    layout->addWidget(password, 0, Qt::AlignLeft);

    layout->addWidget(textLabel(QStringLiteral("Dados pessoais"), style::heading()));
    const auto requiredThenServer = [this](const char* key) {
        return [this, key](const QString& text) {
            if (auto error = registration::required(text))
                return error;
            return serverError(QString::fromLatin1(key));
        };
    };
    VantorAuraTextField* firstName = makeField("first_name", QStringLiteral("Nome"), requiredThenServer("first_name"));
    VantorAuraTextField* lastName =
        makeField("last_name", QStringLiteral("Sobrenome"), requiredThenServer("last_name"));
    layout->addWidget(
        row({labelled(QStringLiteral("Nome"), firstName), labelled(QStringLiteral("Sobrenome"), lastName)}));

    VantorAuraTextField* birthDate = makeField(
        "birthdate", QStringLiteral("dd/mm/aaaa"),
        [this](const QString& text) {
            if (auto error = registration::required(text))
                return error;
            if (auto error = serverError(QStringLiteral("birthdate")))
                return error;
            if (text.size() < 10)
                return std::optional<QString>(QStringLiteral("O formato deve ser dd/mm/aaaa"));
            try {
                toDateTime(text);
            } catch (const std::invalid_argument&) {
                return std::optional<QString>(QStringLiteral("Data inválida"));
            }
            return std::optional<QString>();
        },
        std::make_shared<MaskTextInputFormatter>(kBirthDateMask));
    VantorAuraTextField* cpf = makeField(
        "document_number", QStringLiteral("CPF"),
        [this](const QString& text) {
            if (auto error = registration::required(text))
                return error;
            if (text.size() < 14)
                return std::optional<QString>(QStringLiteral("CPF inválido"));
            return serverError(QStringLiteral("document_number"));
        },
        _cpfMask);
    // The identity document the account was made with is never edited here; an account that has
    // none may type it once (else it could never be saved).
    cpf->lineEdit()->setReadOnly(true);
    layout->addWidget(
        row({labelled(QStringLiteral("Data de Nascimento"), birthDate), labelled(QStringLiteral("CPF"), cpf)}));

    _countryCodeBox = new FlagComboBox;
    _countryCodeBox->setObjectName(QStringLiteral("countryCode"));
    _countryCodeBox->setFixedSize(style::kCountryCodeWidth, style::kCountryCodeHeight);
    QPalette boxPalette = _countryCodeBox->palette();
    boxPalette.setColor(QPalette::Button, style::fieldFill);
    boxPalette.setColor(QPalette::Base, style::fieldFill);
    boxPalette.setColor(QPalette::ButtonText, style::text);
    boxPalette.setColor(QPalette::Text, style::text);
    _countryCodeBox->setPalette(boxPalette);
    for (const auto& [shown, value] : countryCodes())
        _countryCodeBox->addItem(shown, value);
    connect(_countryCodeBox, &QComboBox::activated, this, [this](int index) {
        guarded(QStringLiteral("country code"),
                [&] { _countryCode->setText(_countryCodeBox->itemData(index).toString()); });
    });
    _countryCodeField = new CountryCodeField(_countryCodeBox, [this]() -> std::optional<QString> {
        if (auto error = required(_countryCode->text(), QStringLiteral("Campo obrigatório")))
            return error;
        return serverError(QStringLiteral("country_code"));
    });
    VantorAuraTextField* phone = makeField(
        "phone_number", QStringLiteral("(00) 0 0000-0000"),
        [this](const QString& text) {
            if (auto error = required(text, QStringLiteral("Campo obrigatório")))
                return error;
            return serverError(QStringLiteral("phone_number"));
        },
        _phoneMask);
    auto* phoneRow = row({_countryCodeField, phone}, 8);
    static_cast<QHBoxLayout*>(phoneRow->layout())->setStretch(0, 0);
    layout->addWidget(row({labelled(QStringLiteral("Telefone"), phoneRow), new QWidget}));

    _accountForm = {email, firstName, lastName, birthDate, cpf, _countryCodeField, phone};

    _kycRow = new QWidget;
    _kycRow->setObjectName(QStringLiteral("kycRow"));
    new QHBoxLayout(_kycRow);
    _kycRow->layout()->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(_kycRow);

    layout->addWidget(textLabel(QStringLiteral("Excluir sua Conta"), style::heading()));
    auto* deleteRow = new QWidget;
    auto* deleteLine = new QHBoxLayout(deleteRow);
    deleteLine->setContentsMargins(0, 0, 0, 0);
    deleteLine->setSpacing(12);
    VantorAuraElevatedButton* remove = coloredButton(
        QStringLiteral("EXCLUIR CONTA"), style::danger, style::onDanger, style::kFormButton,
        [this] { guarded(QStringLiteral("delete account"), [&] { goToDeleteAccount(); }); }, VantorAuraIcons::remove);
    remove->setObjectName(QStringLiteral("deleteAccount"));
    deleteLine->addWidget(remove);
    deleteLine->addWidget(new GlyphView(VantorAuraIcons::info, style::kRowIcon, style::text));
    deleteLine->addWidget(textLabel(QStringLiteral("Essa ação não pode ser desfeita"), style::body()));
    deleteLine->addStretch(1);
    layout->addWidget(deleteRow);

    _saveButton = mainButton(
        QStringLiteral("SALVAR"), style::kFormButton,
        [this] { runDetached(this, submit(), QStringLiteral("profile save")); },
        ButtonIcon::of(VantorAuraIcons::confirm, style::kButtonIcon));
    _saveButton->setObjectName(QStringLiteral("save"));
    _saveAction->bindButton(_saveButton, QStringLiteral("SALVAR"));
    layout->addWidget(_saveButton, 0, Qt::AlignRight);
    layout->addStretch(1);
    return column;
}

void ProfileScreen::rebuildKycRow() {
    auto* line = static_cast<QHBoxLayout*>(_kycRow->layout());
    clearLayout(line);
    line->setSpacing(12);
    const bool approved = _account && _account->isKycApproved().value_or(false);
    if (approved) {
        line->addWidget(new GlyphView(VantorAuraIcons::confirm, style::kRowIcon, style::linked));
        QLabel* text =
            textLabel(QStringLiteral("Sua conta já está verificada"), style::body().withColor(style::linked));
        text->setObjectName(QStringLiteral("kycVerified"));
        line->addWidget(text);
    } else if (_kycStatus == QLatin1String("DECLINED")) {
        line->addWidget(new GlyphView(VantorAuraIcons::close, style::kRowIcon, style::refused));
        auto* texts = new QWidget;
        texts->setObjectName(QStringLiteral("kycDeclined"));
        auto* column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(textLabel(QStringLiteral("A verificação da sua conta foi recusada"),
                                    style::body().withColor(style::refused)));
        column->addWidget(textLabel(QStringLiteral("Entre em contato com o suporte pelo discord"),
                                    style::body().withColor(style::refused)));
        line->addWidget(texts);
    } else {
        VantorAuraElevatedButton* verify =
            mainButton(QStringLiteral("Verificar sua identidade"), style::kVerifyButton,
                       [this] { runDetached(this, verifyIdentity(), QStringLiteral("identity verification")); });
        verify->setObjectName(QStringLiteral("kycVerify"));
        line->addWidget(verify);
    }
    if (_isRefreshingKyc) {
        auto* spinner = new CircularProgressIndicator(style::kSpinner, 2, style::text);
        spinner->setObjectName(QStringLiteral("kycSpinner"));
        line->addWidget(spinner);
    } else {
        VantorAuraSquaredIconButton::Params refresh;
        refresh.icon = ButtonIcon::of(StandardIcon::refresh, 18);
        refresh.onPressed = [this] { runDetached(this, refreshKyc(), QStringLiteral("identity status")); };
        auto* button = new VantorAuraSquaredIconButton(refresh);
        button->setObjectName(QStringLiteral("kycRefresh"));
        line->addWidget(button);
    }
    line->addStretch(1);
}

void ProfileScreen::setSocialRemoving(const QString& network, bool removing) {
    if (_removingSocial.contains(network) == removing)
        return;
    if (removing)
        _removingSocial.insert(network);
    else
        _removingSocial.remove(network);
    rebuildLeftColumn();
}

void ProfileScreen::refreshView() {
    _idLine->setText(QStringLiteral("ID: #") +
                     (_account && _account->id() ? QString::number(*_account->id()) : QString()) +
                     QStringLiteral(" - esse é seu ID na plataforma"));
    rebuildLeftColumn();
    rebuildKycRow();
    refreshAvailability();
}

void ProfileScreen::refreshAvailability() {
    const bool shown = _usernameChanged && !_fields.value(QStringLiteral("username"))->controller()->text().isEmpty();
    _availability->setVisible(shown);
    if (_usernameNeeded)
        _usernameNeeded->setVisible(_account && _account->username().value_or(QString()).trimmed().isEmpty());
    if (!_isUsernameAvailable) {
        _availability->setText(QStringLiteral("verificando nome de usuário"));
        _availability->setStyleSheet(QString());
        _availability->setPalette(QPalette());
        applyTextStyle(_availability, style::small());
    } else if (*_isUsernameAvailable) {
        _availability->setText(QStringLiteral("usuário disponível"));
        applyTextStyle(_availability, style::small().withColor(style::available));
    } else {
        _availability->setText(QStringLiteral("usuário indisponível"));
        applyTextStyle(_availability, style::small().withColor(style::unavailable));
    }
}

// --- streamer mode -------------------------------------------------------------------------------

void ProfileScreen::setStreamerMode(bool active) {
    _services.settings.isStreamerModeActive = active;
    applyStreamerMode();
    try {
        _services.settings.saveSettings();
    } catch (...) {
        reportException(std::current_exception(), QStringLiteral("streamer mode"));
    }
}

void ProfileScreen::applyStreamerMode() {
    const bool masked = _services.settings.isStreamerModeActive;
    for (auto it = _fields.cbegin(); it != _fields.cend(); ++it) {
        VantorAuraTextField* view = it.value();
        view->setObscureText(masked);
        view->lineEdit()->setReadOnly(masked || (it.key() == QLatin1String("document_number") && isCpfStored()));
    }
    if (auto* toggle = qobject_cast<AppSwitch*>(_streamerSwitch); toggle && toggle->isChecked() != masked) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(masked);
    }
}

bool ProfileScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && _services.settings.isStreamerModeActive) {
        for (VantorAuraTextField* view : std::as_const(_fields)) {
            if (view->lineEdit() == watched) {
                guarded(QStringLiteral("streamer mode"), [&] { showDialogToTurnOffStreamerMode(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProfileScreen::showDialogToTurnOffStreamerMode() {
    if (!_services.settings.isStreamerModeActive)
        return;
    auto dialogHolder = std::make_shared<QPointer<QWidget>>();
    const auto close = [this, dialogHolder] {
        // After the click: the router may delete the dialog at once.
        QTimer::singleShot(0, &_services.router, [this, dialogHolder] {
            if (*dialogHolder)
                _services.router.popPage(*dialogHolder);
        });
    };
    auto* actions = new QWidget;
    auto* line = new QHBoxLayout(actions);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(16);
    QPointer<ProfileScreen> self(this);
    VantorAuraElevatedButton* proceed = mainButton(QStringLiteral("CONTINUAR"), style::kDialogButton, [self, close] {
        // Held for this run only; the switch is what stores the setting.
        if (self) {
            self->_services.settings.isStreamerModeActive = false;
            self->applyStreamerMode();
        }
        close();
    });
    proceed->setObjectName(QStringLiteral("continue"));
    VantorAuraElevatedButton* cancel =
        coloredButton(QStringLiteral("CANCELAR"), style::danger, style::onDanger, style::kDialogButton, close);
    cancel->setObjectName(QStringLiteral("cancel"));
    line->addWidget(proceed);
    line->addWidget(cancel);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const LabelOptions wrap{.wordWrap = true, .alignment = Qt::AlignHCenter};
    column->addWidget(textLabel(QStringLiteral("O Modo Streamer será desativado."), style::body(), wrap));
    column->addWidget(
        textLabel(QStringLiteral("Se você clicar em Continuar, seus dados pessoais serão exibidos na tela."),
                  style::body(), wrap));

    DefaultAlertDialog::Params params;
    params.size = QSizeF(style::kDialogWidth + 80, 0);
    params.padding = style::kDialogPadding;
    params.showCloseButton = true;
    params.title = textLabel(QStringLiteral("ATENÇÃO!"), style::dialogTitle(), {.alignment = Qt::AlignHCenter});
    params.content = content;
    params.actions = {actions};
    params.onOutside = close;
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("streamerModeDialog"));
    *dialogHolder = dialog;
    openDialog(dialog);
}

void ProfileScreen::openDialog(QWidget* dialog) {
    runDetached(
        this, _services.router.pushDialog(dialog), [](const std::optional<QVariant>&) {},
        QStringLiteral("profile dialog"));
}

// --- loading -------------------------------------------------------------------------------------

QCoro::Task<> ProfileScreen::initialize() {
    const Liveness alive = _lifeline.liveness();
    std::optional<Account> stored = co_await _services.session.getCurrentUser();
    if (!alive)
        co_return;
    _account = std::move(stored);
    co_await fetchAccount();
    if (!alive)
        co_return;
    runDetached(this, refreshKyc(), QStringLiteral("identity status"));
    if (_options.redirectToSteam)
        runDetached(this, openSteamConnectionModal(), QStringLiteral("steam link"));
    fill();
    _loaded = true;
    Q_EMIT loaded();
}

void ProfileScreen::fill() {
    if (!_account)
        return;
    const Account& account = *_account;
    const auto set = [this](const char* key, const QString& text) {
        _fields.value(QString::fromLatin1(key))->controller()->setText(text);
    };
    _savedUsername = account.username().value_or(QString());
    set("username", _savedUsername);
    _usernameChanged = false;
    _isUsernameAvailable = true;
    set("first_name", account.firstName().value_or(QString()));
    set("last_name", account.lastName().value_or(QString()));
    if (account.birthdate())
        set("birthdate", fromDateTime(*account.birthdate()));
    set("document_number", _cpfMask->maskText(account.documentNumber().value_or(QString())));
    set("email", account.email().value_or(QString()));
    _countryCode->setText(account.countryCode().value_or(QStringLiteral("+55")));
    int index = -1;
    for (int i = 0; i < countryCodes().size(); ++i)
        if (countryCodes()[i].second == _countryCode->text())
            index = i;
    _countryCodeBox->setCurrentIndex(index);
    set("phone_number", _phoneMask->maskText(account.phoneNumber().value_or(QString())));
    refreshAvailability();
    applyStreamerMode();
}

bool ProfileScreen::isCpfStored() const {
    if (!_account || !_account->documentNumber())
        return false;
    const QString& stored = *_account->documentNumber();
    return std::count_if(stored.begin(), stored.end(), [](QChar c) { return c.isDigit(); }) == 11;
}

QCoro::Task<> ProfileScreen::fetchAccount() {
    const Liveness alive = _lifeline.liveness();
    if (!_account || !_account->id()) {
        throwSnackBar(this, QStringLiteral("Erro ao carregar dados"), feedback_colors::error, palette::white);
        co_return;
    }
    const qint64 id = *_account->id();
    bool failed = false;
    try {
        Account loaded = co_await _accountRepository.getAccount(id);
        if (!alive)
            co_return;
        std::optional<SteamGamerName> steam;
        try {
            steam = co_await _accountRepository.getSteamGamerName(id);
        } catch (...) {
            // Not linked, or not known: the tile offers the link.
        }
        if (!alive)
            co_return;
        _account = std::move(loaded);
        _steamGamerName = std::move(steam);
        refreshView();
        _services.header.setAccount(_account);
        Q_EMIT accountChanged();
    } catch (...) {
        failed = true;
    }
    if (failed && alive)
        throwSnackBar(this, QStringLiteral("Erro ao carregar dados"), feedback_colors::error, palette::white);
}

QCoro::Task<> ProfileScreen::refreshKyc() {
    const Liveness alive = _lifeline.liveness();
    if (!_account || !_account->id()) {
        throwSnackBar(this, QStringLiteral("Erro ao verificar"), feedback_colors::deepError, palette::white);
        co_return;
    }
    _isRefreshingKyc = true;
    rebuildKycRow();
    std::exception_ptr failure;
    try {
        const Json reply = co_await _accountRepository.getKycStatus(*_account->id());
        if (alive) {
            const auto status = reply.find("status");
            if (status != reply.end() && status->is_string())
                _kycStatus = jsonText(*status);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    _isRefreshingKyc = false;
    rebuildKycRow();
    Q_EMIT kycChanged();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ProfileScreen::verifyIdentity() {
    const Liveness alive = _lifeline.liveness();
    co_await fetchAccount();
    if (!alive || !_account || _account->isKycApproved().value_or(false) || !_seams.verifyIdentity)
        co_return;
    const bool approved = co_await _seams.verifyIdentity(
        this, *_account, QStringLiteral("VERIFICAÇÃO DE IDENTIDADE"),
        QStringLiteral("Aponte a câmera do seu celular para o QRCode para iniciar o processo de verificação de "
                       "identidade."));
    if (!alive || !approved)
        co_return;
    runDetached(this, fetchAccount(), QStringLiteral("profile reload"));
    throwSnackBar(this, QStringLiteral("Identidade verificada com sucesso!"), feedback_colors::success, palette::white);
}

QCoro::Task<> ProfileScreen::goToAccountConnection() {
    const Liveness alive = _lifeline.liveness();
    co_await _router.push(LinkLolAccountRoute());
    if (alive)
        co_await fetchAccount();
}

QCoro::Task<> ProfileScreen::openSteamConnectionModal() {
    const Liveness alive = _lifeline.liveness();
    if (!_account || !_account->id()) {
        NotificationOptions options;
        options.description =
            textLabel(QStringLiteral("Reicinie a Kestrova para vincular sua conta do Counter Strike 2"), style::small(),
                      {.wordWrap = true});
        throwNotification(this, QStringLiteral("Erro ao vincular"), options);
        co_return;
    }
    const std::optional<QVariant> result = co_await _router.push(LinkSteamAccountRoute(int(*_account->id())));
    if (!alive)
        co_return;
    if (!_options.redirectToSteam)
        logLine(QStringLiteral("Gamertag: ") + (result ? result->toString() : QString()));
    // Entered through the lobby's redirect as well, the page must show the link just made.
    co_await fetchAccount();
}

void ProfileScreen::goToChangePassword() {
    openDialog(new NewPasswordDialog(_services));
}

void ProfileScreen::goToDeleteAccount() {
    openDialog(new DeleteAccountDialog(_services));
}

// --- the username --------------------------------------------------------------------------------

void ProfileScreen::onUsernameTextChanged(const QString& text) {
    if (!_loaded)
        return;
    _usernameChanged = text != _savedUsername;
    if (_usernameChanged)
        _isUsernameAvailable.reset();
    refreshAvailability();
}

void ProfileScreen::onUsernameEdited() {
    if (_usernameTimer)
        _usernameTimer->cancel();
    _usernameTimer = _clock.singleShot(
        kUsernameCheckDelay, [this] { runDetached(this, validateUsername(), QStringLiteral("username check")); });
}

QCoro::Task<> ProfileScreen::validateUsername() {
    const Liveness alive = _lifeline.liveness();
    VantorAuraTextField* username = _fields.value(QStringLiteral("username"));
    if (!username->validate()) {
        _isUsernameAvailable = false;
        refreshAvailability();
        Q_EMIT usernameChecked();
        co_return;
    }
    const bool taken = co_await _accountRepository.validateUsername(username->controller()->text());
    if (!alive)
        co_return;
    _isUsernameAvailable = !taken;
    refreshAvailability();
    Q_EMIT usernameChecked();
}

// --- saving --------------------------------------------------------------------------------------

bool ProfileScreen::validateAccountForm() {
    bool valid = true;
    for (FormField* view : _accountForm)
        valid = view->validate() && valid;
    return valid;
}

QCoro::Task<bool> ProfileScreen::saveUsername() {
    if (_isUsernameAvailable != true) {
        throwSnackBar(this, QStringLiteral("Erro: valide o usuário antes de salvar."), feedback_colors::error,
                      palette::white);
        co_return false;
    }
    _account = _account->copyWith({.username = _fields.value(QStringLiteral("username"))->controller()->text()});
    const std::optional<ApiOutcome<Account>> outcome =
        co_await _saveAction->run(_accountRepository.selectAvatarAndSetUsername(*_account));
    if (!outcome || outcome->refused)
        co_return false;
    const Liveness alive = _lifeline.liveness();
    co_await _services.session.setUser(*outcome->value);
    if (!alive)
        co_return false;
    _account = *outcome->value;
    co_return true;
}

QCoro::Task<> ProfileScreen::submit() {
    if (_saveAction->isBusy() || !_account)
        co_return;
    const Liveness alive = _lifeline.liveness();
    _fieldErrors.clear();
    if (!validateAccountForm()) {
        NotificationOptions options;
        options.backgroundColor = feedback_colors::deepError;
        options.description = textLabel(QStringLiteral("Preencha os campos corretamente"), style::small());
        throwNotification(this, QStringLiteral("Erro"), options);
        co_return;
    }
    // Read before anything is sent, so that a date that is no date leaves the whole form unsaved.
    DateTime birthdate;
    try {
        birthdate = toDateTime(_fields.value(QStringLiteral("birthdate"))->controller()->text());
    } catch (const std::invalid_argument&) {
        throwSnackBar(this, QStringLiteral("Formato de data inválida"), feedback_colors::error, palette::white);
        co_return;
    }
    try {
        if (!co_await saveUsername()) {
            if (alive)
                _saveAction->setBusy(false);
            co_return;
        }
    } catch (...) {
        if (alive)
            _saveAction->setBusy(false);
        throw;
    }
    const auto text = [this](const char* key) { return _fields.value(QString::fromLatin1(key))->controller()->text(); };
    _account = _account->copyWith({
        .email = text("email"),
        .firstName = text("first_name"),
        .lastName = text("last_name"),
        .documentNumber = _cpfMask->unmaskText(text("document_number")),
        .countryCode = _countryCode->text(),
        .phoneNumber = _phoneMask->unmaskText(text("phone_number")),
        .birthdate = birthdate,
    });
    const std::optional<ApiOutcome<Account>> outcome =
        co_await _saveAction->run(_accountRepository.updateAccount(*_account));
    if (!outcome)
        co_return;
    if (outcome->refused) {
        if (outcome->refused->fieldErrors)
            for (const auto& [key, message] : *outcome->refused->fieldErrors)
                _fieldErrors.insert(key, message);
        validateAccountForm();
        Q_EMIT saveFinished();
        co_return;
    }
    try {
        co_await _services.session.setUser(*outcome->value);
    } catch (...) {
        if (alive)
            _saveAction->setBusy(false);
        throw;
    }
    if (!alive)
        co_return;
    _saveAction->setBusy(false);
    _services.header.setAccount(*outcome->value);
    NotificationOptions options;
    options.backgroundColor = feedback_colors::toastSuccess;
    options.description = textLabel(QStringLiteral("Seus dados foram alterados"), style::small());
    throwNotification(this, QStringLiteral("Sucesso!"), options);
    _savedUsername = _fields.value(QStringLiteral("username"))->controller()->text();
    _usernameChanged = false;
    _account = *outcome->value;
    refreshView();
    applyStreamerMode();
    Q_EMIT saveFinished();
}

}  // namespace kestrova
