// The design system's frames, fields, painters, countdowns, video and heroes, each in the states
// that matter.
#include "canvas.h"
#include "catalog.h"

#include "app_services.h"
#include "core/app_config.h"
#include "core/clock.h"
#include "fake_backend.h"
#include "manual_clock.h"
#include "models/api/account_hero.h"
#include "shell/title_bar.h"
#include "shell/window_engine.h"
#include "shell/window_manager.h"
#include "theme/borders/dialog_border.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"
#include "wait.h"
#include "widgets/countdown_text.h"
#include "widgets/countdown_widget.h"
#include "widgets/custom_app_bar.h"
#include "widgets/custom_paints/arrow_container_painter.h"
#include "widgets/custom_paints/custom_paint.h"
#include "widgets/custom_paints/diamond_painter.h"
#include "widgets/custom_paints/gradient_border_painter.h"
#include "widgets/form/app_select_field.h"
#include "widgets/form/app_text_field.h"
#include "widgets/form/select_search_dialog.h"
#include "core/text_editing_controller.h"
#include "widgets/hover_builder.h"
#include "widgets/primary_button.h"
#include "widgets/rive/avatar_profile.h"
#include "widgets/rive/rive_asset_cache.h"
#include "widgets/rive/store_skin_rive.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"
#include "widgets/vantor_aura/divider.h"
#include "widgets/vantor_aura/sliced_corner_container.h"
#include "widgets/video_asset.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrova::screens {

namespace {

// Builds a word-wrapped, horizontally centred label in the style's font. Its text colour is
// whatever the style resolves from `color`, and it is set through the palette rather than a style
// sheet.
QLabel* text(const QString& value, const TextStyle& style, QColor color = palette::white) {
    auto* label = new QLabel(value);
    label->setFont(style.font());
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, style.resolvedColor(color));
    label->setPalette(colours);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// Places a widget by absolute geometry with no layout. show() is needed because a child added to a
// parent that is already visible stays hidden until it is shown explicitly.
void place(QWidget* parent, QWidget* child, const QRect& geometry) {
    child->setParent(parent);
    child->setGeometry(geometry);
    child->show();
}

void hover(QWidget* target) {
    // A synthetic enter event at (2, 2) in local, window and screen coordinates, so a hover-driven
    // widget reacts as if the pointer were over it, without a real cursor.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(target, &enter);
}

// Unlike Renderer::settle, this processes pending events in slices of up to 10 ms until `ms` has
// passed. Because it is a do-while loop, it runs at least once even for 0.
void settle(int ms) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < ms);
}

// A picture cut to the dialog outline, as the battle pass's purchase dialog passes.
class Picture : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        // Clips to the dialog's outline before filling, so the gradient takes the dialog's shape
        // rather than the whole rectangle.
        p.setClipPath(DialogBorder::outline(box));
        p.fillRect(box, QBrush(referralBoxGradient().shaderFor(box)));
    }
};

void titleBarPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        // A window body under each bar, so the bar's extent shows.
        p.fillRect(QRectF(0, 0, 1280, 400), palette::containerFill);
        // Bands 60 px high start at each bar's y, so a bar's own height shows against the band
        // beneath it.
        for (int y : {70, 160, 250, 340})
            p.fillRect(QRectF(0, y, 1280, 60), argb(0xFF1E1F2B));
        caption(p, QPointF(24, 60), QStringLiteral("VantorAuraTitleBar: repouso"), palette::white, 15);
        caption(p, QPointF(24, 150), QStringLiteral("hover em minimizar"), palette::white, 15);
        caption(p, QPointF(24, 240), QStringLiteral("hover em fechar"), palette::white, 15);
        caption(p, QPointF(24, 330), QStringLiteral("numa faixa de 32 px (entrada)"), palette::white, 15);
    });
    // Clears any style sheet on the page, so the bars paint with their own look.
    page->setStyleSheet(QString());
    const QList<int> rows{70, 160, 250};
    QList<VantorAuraTitleBar*> bars;
    // Three bars at full height at y 70, 160 and 250, matching the first three captions. The
    // fourth bar, at 340, is squeezed to 32 px.
    for (int y : rows) {
        auto* bar = new VantorAuraTitleBar;
        place(page, bar, QRect(0, y, 1280, VantorAuraTitleBar::kHeight));
        bars.append(bar);
    }
    auto* strip = new VantorAuraTitleBar;
    place(page, strip, QRect(0, 340, 1280, 32));
    // The hover goes to the HoverBuilder inside each button, the child that reacts to enter
    // events, not to the button itself. Bar 0 is left at rest.
    hover(bars[1]->minimizeButton()->findChild<HoverBuilder*>());
    hover(bars[2]->closeButton()->findChild<HoverBuilder*>());
    // save deletes the page, and with it every bar placed on it.
    r.save(QStringLiteral("design/title_bar"), page, QSize(1280, 400));
}

void panelsPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 30), QStringLiteral("VantorAuraDivider (infinito, 300)"), palette::white, 15);
    });
    // The divider given no width fills its 1232 px rect. The one given 300 sits at x 490, so its
    // centre is 490 + 300 / 2 = 640, half of the 1280 px page.
    place(page, new VantorAuraDivider(argb(0x3DFFFFFF)), QRect(24, 40, 1232, 16));
    place(page, new VantorAuraDivider(palette::mint, 300), QRect(490, 70, 300, 16));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(64);
    column->addWidget(text(QStringLiteral("Ajuste notificações, sobreposição do jogo e modo streamer."),
                           vantorAura().bodyMedium.withSize(18)));
    column->addStretch(1);
    SlicedCornerContainer::Params settings;
    settings.title = QStringLiteral("CONFIGURAÇÕES");
    settings.child = body;
    settings.width = 700;
    settings.padding = QMargins(40, 40, 40, 40);
    settings.backgroundColor = argb(0xFF09041B);
    auto* panel = new SlicedCornerContainer(settings);
    // The width comes from the panel's own sizeHint; the height is fixed at 380.
    place(page, panel, QRect(40, 130, panel->sizeHint().width(), 380));

    SlicedCornerContainer::Params faq;
    faq.title = QStringLiteral("FAQ");
    auto* faqBody = new QWidget;
    auto* faqColumn = new QVBoxLayout(faqBody);
    faqColumn->setContentsMargins(0, 0, 0, 0);
    faqColumn->addSpacing(56);  // the title covers the top of the content
    faqColumn->addWidget(text(QStringLiteral("Sem padding no topo: o título sobe 32 px acima do conteúdo."),
                              vantorAura().bodyMedium.withSize(16)));
    faqColumn->addStretch(1);
    faq.child = faqBody;
    faq.width = 440;
    // Zero top padding is the case the FAQ text describes. The 56 px of spacing above keeps the
    // text clear of the title.
    faq.padding = QMargins(24, 0, 24, 24);
    faq.backgroundColor = argb(0xFF060410);
    auto* second = new SlicedCornerContainer(faq);
    place(page, second, QRect(790, 130, second->sizeHint().width(), 260));
    r.save(QStringLiteral("design/panels"), page, QSize(1280, 560));
}

// Builds an elevated button with a no-op press handler and finishes its animations, so the picture
// shows the button at rest.
QWidget* elevated(const QString& label, QColor color, QColor contrast) {
    VantorAuraElevatedButton::Params p;
    p.onPressed = [] {};
    p.color = color;
    p.contrastColor = contrast;
    p.child = label;
    auto* button = new VantorAuraElevatedButton(p);
    button->finishAnimations();
    return button;
}

void dialogPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 40), QStringLiteral("Lobby (página atrás do diálogo)"), palette::white, 22);
        p.fillRect(QRectF(24, 80, 1232, 600), palette::containerFill);
    });
    DefaultAlertDialog::Params params;
    params.size = QSizeF(520, 0);
    params.onClose = [] {};
    params.showCloseButton = true;
    params.padding = QMargins(32, 40, 32, 32);
    params.title = text(QStringLiteral("ABANDONAR PARTIDA?"), vantorAura().displayMedium.withSize(36));
    params.content =
        text(QStringLiteral("Se você sair agora, perderá a taxa de entrada e a batalha conta como derrota."),
             vantorAura().bodyMedium.withSize(16), palette::mutedLabel);
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(16);
    // Two actions side by side with 16 px between them, one in each colour pair.
    actionRow->addWidget(elevated(QStringLiteral("CONFIRMAR"), palette::errorRed, palette::white));
    actionRow->addWidget(elevated(QStringLiteral("VOLTAR"), palette::accentGreen, palette::onAccent));
    params.actions = {actions};
    // The dialog covers the whole page, so the caption and container that the Canvas paints show
    // behind it.
    place(page, new DefaultAlertDialog(params), QRect(0, 0, 1280, 768));
    r.save(QStringLiteral("design/dialog"), page, QSize(1280, 768));

    // A second page, with an empty Canvas and a Picture as the dialog's own background.
    auto* second = new Canvas();
    auto* picture = new Picture;
    DefaultAlertDialog::Params withBackground;
    withBackground.size = QSizeF(600, 0);
    // The close button is still asked for, so the picture shows how it looks without a handler.
    withBackground.showCloseButton = true;  // without onClose: disabled
    withBackground.padding = QMargins(48, 48, 48, 48);
    withBackground.background = picture;
    withBackground.title = text(QStringLiteral("PASSE PREMIUM"), vantorAura().displayMedium.withSize(40));
    withBackground.content = text(QStringLiteral("Fundo próprio: o contorno continua menta e sem preenchimento."),
                                  vantorAura().bodyMedium.withSize(16));
    place(second, new DefaultAlertDialog(withBackground), QRect(0, 0, 1280, 768));
    // Saved under design/dialog_background, although the catalog lists only design/dialog; both
    // pictures come from that one entry.
    r.save(QStringLiteral("design/dialog_background"), second, QSize(1280, 768));
}

void formFieldsPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("AppTextField"), palette::white, 22);
        caption(p, QPointF(24, 70), QStringLiteral("repouso"), palette::white, 15);
        caption(p, QPointF(440, 70), QStringLiteral("foco"), palette::white, 15);
        caption(p, QPointF(856, 70), QStringLiteral("erro"), palette::white, 15);
    });
    // This page is shown on screen and activated, unlike save's off-screen path, so a field can
    // take keyboard focus. The 50 ms settle lets the window become active before any field asks
    // for focus.
    page->resize(1280, 380);
    page->show();
    page->activateWindow();
    settle(50);
    // Each field gets a controller owned by the page and a validator. A password passes at 12 or
    // more characters; any other text passes when it contains '@'. For example, "segredo123" has
    // 10 characters, so the password in the error column fails, and "joao.silva" has no '@', so
    // the e-mail there fails too.
    const auto field = [&](const QString& label, const QString& value, bool obscure, const QRect& at) {
        AppTextField::Params params;
        params.label = label;
        params.obscureText = obscure;
        params.controller = new TextEditingController(value, page);
        params.validator = [obscure](const QString& text) -> std::optional<QString> {
            if (obscure)
                return text.size() >= 12 ? std::nullopt : std::optional<QString>(QStringLiteral("Senha muito curta"));
            if (text.contains(QLatin1Char('@')))
                return std::nullopt;
            return QStringLiteral(
                "E-mail inválido. Use um endereço no formato nome@dominio.com, sem espaços e "
                "com um domínio que exista; confira também se não há acentos.");
        };
        auto* widget = new AppTextField(params);
        place(page, widget, at);
        return widget;
    };
    // Three columns 416 px apart, at x 24, 440 and 856, match the captions. Column 1 takes focus,
    // and column 2 holds the bad e-mail and runs both validators.
    for (int column = 0; column < 3; ++column) {
        const int x = 24 + column * 416;
        auto* email = field(QStringLiteral("E-mail"),
                            column == 2 ? QStringLiteral("joao.silva") : QStringLiteral("joao@kestrova.gg"), false,
                            QRect(x, 86, 380, 120));
        // An empty label, so the password field shows how it looks with no label text.
        auto* password = field(QString(), QStringLiteral("segredo123"), true, QRect(x, 230, 380, 120));
        if (column == 1)
            email->lineEdit()->setFocus();
        if (column == 2) {
            email->validate();
            password->validate();
        }
    }
    // saveWindow grabs the page without taking ownership, so the page is deleted here by hand, and
    // its fields and controllers with it.
    settle(100);
    r.saveWindow(QStringLiteral("design/form_fields"), page);
    delete page;

    // The selection field, in its own window so that its focus is the one shown.
    page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("AppSelectField"), palette::white, 22);
        caption(p, QPointF(24, 70), QStringLiteral("repouso"), palette::white, 15);
        caption(p, QPointF(440, 70), QStringLiteral("foco"), palette::white, 15);
        caption(p, QPointF(856, 70), QStringLiteral("erro"), palette::white, 15);
    });
    // A separate active window again, so the focus given to column 1 is the one the picture shows.
    page->resize(1280, 200);
    page->show();
    page->activateWindow();
    settle(50);
    const QList<SelectItem> banks{{QStringLiteral("001 - Banco do Brasil"), QStringLiteral("001 - Banco do Brasil")},
                                  {QStringLiteral("260 - Nu Pagamentos"), QStringLiteral("260 - Nu Pagamentos")}};
    for (int column = 0; column < 3; ++column) {
        AppSelectField::Params params;
        params.items = banks;
        params.controller = new TextEditingController(QString(), page);
        // Column 2 has no selection, so its validator returns the required-field message when
        // validate() runs below.
        params.selectedItem = column == 2 ? std::nullopt : std::optional<QString>(banks[0].value);
        params.validator = [](const std::optional<QString>& value) -> std::optional<QString> {
            if (!value || value->isEmpty())
                return QStringLiteral("Campo obrigatório");
            return std::nullopt;
        };
        auto* select = new AppSelectField(params);
        place(page, select, QRect(24 + column * 416, 86, 380, 100));
        if (column == 1)
            select->setFocus();
        if (column == 2)
            select->validate();
    }
    settle(100);
    r.saveWindow(QStringLiteral("design/select_fields"), page);
    delete page;

    // The list of a selection field, open, filtered by "banco" once the search has waited.
    auto* window = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 40), QStringLiteral("Saque (página atrás da lista)"), palette::white, 22);
    });
    // Off screen, unlike the two pages above, because nothing here needs focus. The window is
    // shown before the field opens, so the list opens over a visible window.
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(1280, 768);
    window->show();
    AppSelectField::Params params;
    params.items = {
        {QStringLiteral("001 - Banco do Brasil"), {}},         {QStringLiteral("033 - Banco Santander"), {}},
        {QStringLiteral("104 - Caixa Econômica Federal"), {}}, {QStringLiteral("237 - Banco Bradesco"), {}},
        {QStringLiteral("260 - Nu Pagamentos"), {}},           {QStringLiteral("341 - Itaú Unibanco"), {}}};
    auto* select = new AppSelectField(params);
    place(window, select, QRect(24, 80, 500, 80));
    select->open();
    select->dialog()->searchBox()->setText(QStringLiteral("banco"));
    // Waits for the search delay plus 200 ms, so the filter on "banco" has run before the picture
    // is taken.
    settle(int(SelectSearchDialog::kSearchDelay.count()) + 200);
    r.save(QStringLiteral("design/select_dialog"), window, QSize(1280, 768));

    auto* emptyWindow = new Canvas();
    emptyWindow->setAttribute(Qt::WA_DontShowOnScreen);
    emptyWindow->resize(1280, 768);
    emptyWindow->show();
    // Default parameters give a field with no items, so the open list shows its empty state.
    auto* empty = new AppSelectField(AppSelectField::Params{});
    place(emptyWindow, empty, QRect(24, 80, 500, 80));
    empty->open();
    // kFadeMs plus 100 ms, so the list's fade has finished before the picture.
    settle(SelectSearchDialog::kFadeMs + 100);
    r.save(QStringLiteral("design/select_dialog_empty"), emptyWindow, QSize(1280, 768));
}

void paintersPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("Pintores"), palette::white, 22);
        caption(p, QPointF(24, 190), QStringLiteral("GradientBorderPainter"), palette::white);
        caption(p, QPointF(460, 560), QStringLiteral("ArrowContainerPainter"), palette::white);
        caption(p, QPointF(820, 190), QStringLiteral("DiamondPainter"), palette::white);
        caption(p, QPointF(24, 410), QStringLiteral("PrimaryButton"), palette::white);
        caption(p, QPointF(24, 720), QStringLiteral("CustomAppBar"), palette::white);
    });
    // Each painter goes into a CustomPaint sized to the rect and placed at that rect.
    const auto paint = [&](std::shared_ptr<const CustomPainter> painter, const QRect& at) {
        place(page, new CustomPaint(std::move(painter), at.size()), at);
    };
    // Six gradient borders side by side, each with its own gradient. Only the fourth uses
    // BorderShape::circle.
    paint(std::make_shared<GradientBorderPainter>(goldGradient(), 2, BorderShape::roundedSquare, 100),
          QRect(24, 60, 100, 100));
    paint(std::make_shared<GradientBorderPainter>(silverGradient(), 1, BorderShape::roundedSquare, 100),
          QRect(150, 80, 60, 60));
    paint(std::make_shared<GradientBorderPainter>(legendaryGradient(), 4, BorderShape::roundedSquare, 4),
          QRect(240, 60, 100, 100));
    paint(std::make_shared<GradientBorderPainter>(obtainedGradient(), 4, BorderShape::circle, 4),
          QRect(370, 60, 100, 100));
    paint(std::make_shared<GradientBorderPainter>(commonGradient(), 4, BorderShape::roundedSquare, 4),
          QRect(500, 60, 100, 100));
    paint(std::make_shared<GradientBorderPainter>(selectedGradient(), 4, BorderShape::roundedSquare, 4),
          QRect(630, 60, 100, 100));
    paint(std::make_shared<DiamondPainter>(palette::accentGreen), QRect(820, 60, 40, 100));
    paint(std::make_shared<DiamondPainter>(palette::gemPink), QRect(890, 80, 60, 60));
    // The border gradient has five stops, at 0, 0.1, 0.2, 0.7 and 1, running from top centre to
    // bottom centre.
    paint(std::make_shared<ArrowContainerPainter>(
              argb(0xFA0A0A1D),
              LinearGradient({palette::white, argb(0xFFC8AA6E), argb(0x005C2900), argb(0x005C2900), palette::white},
                             {0.0, 0.1, 0.2, 0.7, 1.0}, Alignment::topCenter(), Alignment::bottomCenter()),
              2, 60),
          QRect(460, 200, 300, 340));
    // Three PrimaryButtons 62 px apart, starting at y 430, each at its own sizeHint, with labels
    // taken by index from the list.
    for (int i = 0; i < 3; ++i) {
        auto* label =
            text(QList<QString>{QStringLiteral("CONFIGURAÇÕES"), QStringLiteral("PERFIL"), QStringLiteral("FAQ")}[i],
                 onContainer());
        auto* button = new PrimaryButton({{label}, [] {}, QSizeF(261, 46), false, argb(0xFF353945)});
        place(page, button, QRect(QPoint(24, 430 + i * 62), button->sizeHint()));
    }
    auto* bar = new CustomAppBar(QStringLiteral("Mensagens"));
    // The bar spans the full width at its own fixed kHeight.
    place(page, bar, QRect(0, 730, 1280, CustomAppBar::kHeight));
    r.save(QStringLiteral("design/painters"), page, QSize(1280, 840));
}

void countdownsPage(Renderer& r) {
    auto* page =
        new Canvas([](QPainter& p) { caption(p, QPointF(24, 36), QStringLiteral("Contagens"), palette::white, 22); });
    // The real clock's time seeds both ManualClocks. Each end is that time plus its span plus 1.5
    // s: the 61 s span ends 62.5 s ahead, while the -5 s span ends 3.5 s in the past, so it is
    // already over.
    const DateTime now = Clock::system().now();
    const TextStyle style = vantorAura().displayMedium.withSize(28).withColor(palette::mint);
    const QList<std::int64_t> spans{2LL * 86'400 + 3'600, 5LL * 3'600 + 20, 61, 59, -5};
    // Left: as first shown; right: one second later, upper-cased from the first tick on.
    kestrova::testing::ManualClock first(now);
    kestrova::testing::ManualClock later(now);
    for (int i = 0; i < spans.size(); ++i) {
        const DateTime end = *DateTime::fromMicrosecondsSinceEpoch(
            now.microsecondsSinceEpoch() + spans[i] * 1'000'000 + 1'500'000, false);
        place(page, new CountdownText({end, style, QStringLiteral("Encerrado"), &first}),
              QRect(24, 60 + i * 50, 320, 40));
        place(page, new CountdownText({end, style, QStringLiteral("Encerrado"), &later}),
              QRect(360, 60 + i * 50, 320, 40));
    }
    // Advanced only after every CountdownText has been built on it, so the right-hand column reads
    // one second later than the left.
    later.advance(std::chrono::seconds(1));
    // Built with 30, a no-op callback and a builder that turns the remaining count into a label in
    // display type.
    auto* widget = new CountdownWidget({30, [] {},
                                        [](int remaining) {
                                            return text(QStringLiteral("%1 s").arg(remaining),
                                                        vantorAura().displayMedium.withSize(48));
                                        }});
    place(page, widget, QRect(760, 60, 200, 80));
    r.save(QStringLiteral("design/countdowns"), page, QSize(1280, 340));
}

void videoPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("VideoAsset: assets/videos/background.mov"), palette::white, 18);
        caption(p, QPointF(700, 36), QStringLiteral("vídeo ausente: vista vazia"), palette::white, 18);
    });
    auto* video = new VideoAsset(QStringLiteral("assets/videos/background.mov"));
    place(page, video, QRect(24, 60, 640, 360));
    auto* missing = new VideoAsset(QStringLiteral("assets/videos/none.mov"));
    place(page, missing, QRect(700, 60, 320, 180));
    // Settles for 1500 ms, longer than the other pages, to give the video time to load. The
    // missing path gives the empty view.
    r.save(QStringLiteral("design/video"), page, QSize(1280, 460), 1500);
}

void heroesPage(Renderer& r) {
    AppConfig config = AppConfig::current();
    // Asset URLs point at the fake back end before the prefetch, so the hero files come from its
    // fixtures.
    config.assetsUrl = r.backend().baseUrl() + QStringLiteral("/assets");
    AppConfig::override(config);
    RiveAssetCache& heroes = r.services().heroes;
    // Blocks until the prefetch has finished, so the views below find their hero files in the
    // cache.
    kestrova::testing::waitFor(heroes.prefetch());

    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("StoreSkinRive"), palette::white, 22);
        const QStringList names{QStringLiteral("Villager"), QStringLiteral("Placeholder"), QStringLiteral("Guardian"),
                                QStringLiteral("Ronin"), QStringLiteral("Inexistente")};
        for (int i = 0; i < names.size(); ++i)
            caption(p, QPointF(24 + i * 250, 300), names[i], palette::white, 15);
        caption(p, QPointF(24, 360), QStringLiteral("AvatarProfile"), palette::white, 22);
        caption(p, QPointF(24, 540), QStringLiteral("68 x 51, herói 96, espelhado"), palette::white);
        caption(p, QPointF(300, 540), QStringLiteral("58 x 44, herói 82, espelhado"), palette::white);
        caption(p, QPointF(560, 540), QStringLiteral("110 x 82,5, herói 145,92"), palette::white);
        caption(p, QPointF(860, 540), QStringLiteral("sem herói equipado"), palette::white);
    });
    // The same names are listed in the painter above for the captions, and the two lists must stay
    // in the same order for each caption to sit under its hero.
    const QStringList names{QStringLiteral("Villager"), QStringLiteral("Placeholder"), QStringLiteral("Guardian"),
                            QStringLiteral("Ronin"), QStringLiteral("Inexistente")};
    for (int i = 0; i < names.size(); ++i)
        place(page, new StoreSkinRive(heroes, {names[i], i == 0, QStringLiteral("State Machine 1"), {}}),
              QRect(24 + i * 250, 60, 220, 220));

    // Builds an owned hero whose name and artboard are both the given string.
    const auto hero = [](const QString& artboard) {
        HeroFields fields;
        fields.name = artboard;
        fields.artboardName = artboard;
        AccountHeroFields owned;
        owned.hero = Hero(fields);
        return AccountHero(owned);
    };
    const auto avatar = [&](AvatarProfile::Params params, QPoint at) {
        auto* view = new AvatarProfile(heroes, std::move(params));
        place(page, view, QRect(at, view->sizeHint()));
    };
    // The first three avatars carry the sizes and mirroring that their captions state.
    avatar({hero(QStringLiteral("Guardian")), QSizeF(68, 51), 96, true}, QPoint(60, 400));
    avatar({hero(QStringLiteral("Villager")), QSizeF(58, 44), 82, true}, QPoint(330, 410));
    avatar({hero(QStringLiteral("Ronin")), QSizeF(110, 82.5), 145.92, false}, QPoint(590, 380));
    // std::nullopt gives the avatar with no equipped hero, the last caption's case.
    avatar({std::nullopt, QSizeF(68, 51), 96, false}, QPoint(900, 400));
    r.save(QStringLiteral("design/heroes"), page, QSize(1280, 580), 600);
}

}  // namespace

// Some entries save more than one picture. design/dialog also writes design/dialog_background, and
// design/form_fields writes form_fields, select_fields, select_dialog and select_dialog_empty.
std::vector<Screen> designScreens() {
    return {
        {QStringLiteral("design/title_bar"), titleBarPage}, {QStringLiteral("design/panels"), panelsPage},
        {QStringLiteral("design/dialog"), dialogPage},      {QStringLiteral("design/form_fields"), formFieldsPage},
        {QStringLiteral("design/painters"), paintersPage},  {QStringLiteral("design/countdowns"), countdownsPage},
        {QStringLiteral("design/video"), videoPage},        {QStringLiteral("design/heroes"), heroesPage},
    };
}

}  // namespace kestrova::screens
