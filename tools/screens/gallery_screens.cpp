// The design system's gallery: tokens, text styles, gradients, shapes, icons, every button in
// each state, and the snack bar and toast.
#include "canvas.h"
#include "catalog.h"

#include "theme/borders/avatar_border.h"
#include "theme/borders/battle_button_shape.h"
#include "theme/borders/button_border.h"
#include "theme/borders/currency_border.h"
#include "theme/borders/custom_border.h"
#include "theme/borders/dialog_border.h"
#include "theme/borders/flat_icon_button_border.h"
#include "theme/borders/glow_border.h"
#include "theme/borders/header_shape_border.h"
#include "theme/borders/icon_button_border.h"
#include "theme/borders/input_border.h"
#include "theme/borders/sliced_border.h"
#include "theme/borders/tooltip_border.h"
#include "theme/buttons.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/gradients.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"
#include "theme/vantor_aura_icons.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/feedback/toast.h"
#include "widgets/vantor_aura/buttons/alt_elevated_button.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/flat_icon_button.h"
#include "widgets/vantor_aura/buttons/icon_button.h"
#include "widgets/vantor_aura/buttons/nav_icon_button.h"
#include "widgets/vantor_aura/buttons/shelf_button.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <qcoro6/qcoro/qcorosignal.h>

#include <QFontInfo>
#include <QLabel>
#include <QPainter>

namespace kestrova::screens {

namespace {

QString hex(const QColor& color) {
    return QStringLiteral("0x%1")
        .arg(color.rgba(), 8, 16, QLatin1Char('0'))
        .toUpper()
        .replace(QLatin1String("0X"), QLatin1String("0x"));
}

void colorsPage(Renderer& r) {
    struct Named {
        const char* name;
        QColor color;
    };
    const QList<Named> colours{{"background", palette::background},
                               {"headerBar", palette::headerBar},
                               {"dialogFill", palette::dialogFill},
                               {"containerFill", palette::containerFill},
                               {"accentGreen", palette::accentGreen},
                               {"onAccent", palette::onAccent},
                               {"deepPurple", palette::deepPurple},
                               {"mint", palette::mint},
                               {"paleMint", palette::paleMint},
                               {"inputText", palette::inputText},
                               {"lightIcon", palette::lightIcon},
                               {"goldYellow", palette::goldYellow},
                               {"bronze", palette::bronze},
                               {"placeBlue", palette::placeBlue},
                               {"gemPink", palette::gemPink},
                               {"opponentPurple", palette::opponentPurple},
                               {"opponentName", palette::opponentName},
                               {"mutedLabel", palette::mutedLabel},
                               {"mutedIcon", palette::mutedIcon},
                               {"tableHead", palette::tableHead},
                               {"errorRed", palette::errorRed},
                               {"errorText", palette::errorText},
                               {"shiningGlow", palette::shiningGlow},
                               {"activeTabMarker", palette::activeTabMarker},
                               {"error", feedback_colors::error},
                               {"formError", feedback_colors::formError},
                               {"softError", feedback_colors::softError},
                               {"deepError", feedback_colors::deepError},
                               {"success", feedback_colors::success},
                               {"toastSuccess", feedback_colors::toastSuccess},
                               {"accentSuccess", feedback_colors::accentSuccess},
                               {"warning", feedback_colors::warning},
                               {"information", feedback_colors::information},
                               {"neutral", feedback_colors::neutral}};
    auto* page = new Canvas([colours](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("Paleta VantorAura"), palette::white, 22);
        for (int i = 0; i < colours.size(); ++i) {
            const QRectF box(24 + (i % 6) * 206, 60 + (i / 6) * 110, 190, 60);
            p.fillRect(box, colours[i].color);
            p.setPen(QPen(withAlpha(palette::white, 60), 1));
            p.drawRect(box);
            caption(p, box.bottomLeft() + QPointF(0, 18), QString::fromLatin1(colours[i].name), palette::white);
            caption(p, box.bottomLeft() + QPointF(0, 36), hex(colours[i].color));
        }
    });
    r.save(QStringLiteral("gallery/colors"), page, QSize(1280, 740));
}

void textStylesPage(Renderer& r) {
    struct Named {
        QString name;
        TextStyle style;
    };
    const VantorAuraTheme& theme = vantorAura();
    const QList<Named> styles{
        {QStringLiteral("tekoTextStyle"), tekoTextStyle()},
        {QStringLiteral("buttonTextStyle"), buttonTextStyle()},
        {QStringLiteral("inputTextStyle"), inputTextStyle()},
        {QStringLiteral("onContainer"), onContainer()},
        {QStringLiteral("shadowedOnContainer"), shadowedOnContainer()},
        {QStringLiteral("tableHistoryTitle"), tableHistoryTitle()},
        {QStringLiteral("headline4"), headline4()},
        {QStringLiteral("base"), base()},
        {QStringLiteral("textButtonStyle"), textButtonStyle()},
        {QStringLiteral("condensedButtonTextStyle"), condensedButtonTextStyle()},
        {QStringLiteral("displayMedium (tema)"), theme.displayMedium},
        {QStringLiteral("tabBarLabel (tema)"), theme.tabBarLabel},
        {QStringLiteral("hint (tema)"), theme.inputDecorationTheme.hintStyle},
        {QStringLiteral("error (tema)"), theme.inputDecorationTheme.errorStyle},
    };
    auto* page = new Canvas([styles](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("Estilos de texto"), palette::white, 22);
        qreal y = 76;
        for (const Named& named : styles) {
            const TextStyle& s = named.style;
            const QFontInfo info(s.font());
            caption(p, QPointF(24, y + 4),
                    QStringLiteral("%1 · %2 %3px w%4").arg(named.name, info.family()).arg(s.size).arg(s.weight));
            const QString sample = QStringLiteral("Ação rápida: BATALHA 1v1 · R$ 617,25 · Olá, João!");
            if (s.shadow) {
                // A lighter strip, so the black shadow shows.
                p.fillRect(QRectF(410, y - 14, 400, 28), palette::mutedLabel);
                p.setFont(s.font());
                p.setPen(s.shadow->color);
                p.drawText(QPointF(420, y + 6) + s.shadow->offset, sample);
            }
            p.setFont(s.font());
            p.setPen(s.resolvedColor(palette::white));
            p.drawText(QPointF(420, y + 6), sample);
            y += qMax<qreal>(34, s.size * 1.6);
        }
        qreal x = 24;
        caption(p, QPointF(24, y + 20), QStringLiteral("Pesos carregados"), palette::white, 16);
        y += 52;
        const QList<std::pair<QString, QList<int>>> weights{{font_families::proximaNova, {300, 400, 600, 700, 900}},
                                                            {font_families::teko, {400, 500, 600, 700}},
                                                            {font_families::satoshi, {500, 700}},
                                                            {font_families::poppins, {400, 700}}};
        for (const auto& [family, list] : weights) {
            x = 24;
            for (int w : list) {
                p.setFont(appFont(family, 20, w));
                p.setPen(palette::white);
                const QString text = QStringLiteral("%1 %2").arg(family).arg(w);
                p.drawText(QPointF(x, y), text);
                x += QFontMetricsF(p.font()).horizontalAdvance(text) + 28;
            }
            y += 34;
        }
    });
    r.save(QStringLiteral("gallery/text_styles"), page, QSize(1280, 860));
}

void gradientsPage(Renderer& r) {
    using Getter = const LinearGradient& (*)();
    const QList<std::pair<QString, Getter>> gradients{
        {QStringLiteral("goldGradient"), &goldGradient},
        {QStringLiteral("silverGradient"), &silverGradient},
        {QStringLiteral("copperGradient"), &copperGradient},
        {QStringLiteral("battleRankGradient"), &battleRankGradient},
        {QStringLiteral("vsGradient"), &vsGradient},
        {QStringLiteral("playerScoreGradient"), &playerScoreGradient},
        {QStringLiteral("playerScoreBackgroundGradient"), &playerScoreBackgroundGradient},
        {QStringLiteral("opponentScoreGradient"), &opponentScoreGradient},
        {QStringLiteral("opponentScoreBackgroundGradient"), &opponentScoreBackgroundGradient},
        {QStringLiteral("premiumAcquiredGradient"), &premiumAcquiredGradient},
        {QStringLiteral("referralBoxGradient"), &referralBoxGradient},
        {QStringLiteral("commonGradient"), &commonGradient},
        {QStringLiteral("selectedGradient"), &selectedGradient},
        {QStringLiteral("obtainedGradient"), &obtainedGradient},
        {QStringLiteral("legendaryGradient"), &legendaryGradient},
    };
    auto* page = new Canvas([gradients](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("Gradientes"), palette::white, 22);
        for (int i = 0; i < gradients.size(); ++i) {
            const QRectF box(24 + (i % 5) * 250, 64 + (i / 5) * 200, 230, 140);
            p.fillRect(box, QBrush(gradients[i].second().shaderFor(box)));
            p.setPen(QPen(withAlpha(palette::white, 40), 1));
            p.drawRect(box);
            caption(p, box.bottomLeft() + QPointF(0, 20), gradients[i].first, palette::white);
        }
    });
    r.save(QStringLiteral("gallery/gradients"), page, QSize(1280, 680));
}

void shapesPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("Formas"), palette::white, 22);
        const auto label = [&](const QRectF& box, const QString& text) {
            caption(p, box.bottomLeft() + QPointF(0, 20), text, palette::white);
        };
        const auto filled = [&](const ShapeBorder& shape, const QRectF& box, const QColor& background) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            if (background.alpha() > 0)
                p.fillPath(shape.outerPath(box), background);
            shape.paint(p, box);
            p.restore();
        };
        // Row 1: button shapes.
        QRectF box(24, 70, 180, 40);
        filled(VantorAuraButtonBorder(palette::accentGreen, BorderSide::solid(palette::onAccent, 2)), box,
               Qt::transparent);
        label(box, QStringLiteral("VantorAuraButtonBorder 180x40"));
        box = QRectF(250, 70, 54, 40);
        filled(VantorAuraIconButtonBorder(palette::lightIcon, BorderSide::solid(palette::background, 1)), box,
               Qt::transparent);
        box = QRectF(320, 70, 54, 40);
        filled(VantorAuraIconButtonBorder(palette::background, BorderSide::solid(palette::lightIcon, 2)), box,
               Qt::transparent);
        label(QRectF(250, 70, 54, 40), QStringLiteral("VantorAuraIconButtonBorder"));
        box = QRectF(470, 64, 88, 64);
        filled(FlatIconButtonBorder(BorderSide::solid(palette::goldYellow, 2)), box, palette::background.lighter(250));
        label(box, QStringLiteral("FlatIconButtonBorder"));
        box = QRectF(640, 62, 64, 64);
        filled(
            GlowBorder(RadialGradient({palette::shiningGlow.lighter(200), withAlpha(palette::shiningGlow, 0)}, {0, 1})),
            box, Qt::transparent);
        box = QRectF(720, 78, 96, 48);
        filled(GlowBorder(RadialGradient({palette::accentGreen, withAlpha(palette::accentGreen, 0)}, {0.4, 1})), box,
               Qt::transparent);
        label(QRectF(640, 62, 64, 64), QStringLiteral("GlowBorder (círculo, pílula)"));
        box = QRectF(880, 66, 120, 32);
        filled(CurrencyBorder({LinearGradient({argb(0x64FE74F5), argb(0x00FE74F5)}),
                               LinearGradient({argb(0x00F9D51F), argb(0x64F9D51F)})}),
               box, Qt::transparent);
        label(box, QStringLiteral("CurrencyBorder"));
        box = QRectF(1060, 58, 84, 84);
        filled(VantorAuraAvatarBorder(copperGradient(), BorderSide::solid(palette::white, 4)), box, Qt::transparent);
        label(QRectF(1060, 62, 84, 84), QStringLiteral("VantorAuraAvatarBorder"));

        // Row 2: battle button shape configurations.
        box = QRectF(24, 190, 340, 80);
        filled(BattleButtonShape(), box, palette::accentGreen);
        label(box, QStringLiteral("BattleButtonShape 340x80"));
        box = QRectF(400, 210, 240, 40);
        filled(BattleButtonShape(BorderSide::solid(palette::white, 2), 0, 0, true), box, palette::background);
        label(box, QStringLiteral("invertida, lado branco 2"));
        box = QRectF(680, 200, 260, 60);
        filled(BattleButtonShape(BorderSide::solid(palette::errorRed, 2), 8, 4), box, palette::deepPurple);
        label(box, QStringLiteral("recuo 8 e 4, lado 0xFFFF5757"));

        // Row 3: dialog, sliced, custom borders.
        box = QRectF(24, 320, 380, 200);
        filled(DialogBorder(palette::dialogFill, BorderSide::solid(palette::accentGreen, 1)), box, Qt::transparent);
        label(box, QStringLiteral("DialogBorder"));
        box = QRectF(450, 330, 300, 180);
        filled(VantorAuraSlicedBorder(BorderSide::solid(palette::white, 2), 42, 42,
                                      LinearGradient({palette::accentGreen, palette::opponentPurple})),
               box, palette::containerFill);
        label(box, QStringLiteral("VantorAuraSlicedBorder 42x42"));
        box = QRectF(800, 330, 200, 180);
        filled(VantorAuraCustomBorder({{0.15, 0}, {1, 0}, {1, 0.85}, {0.85, 1}, {0, 1}, {0, 0.15}},
                                      BorderSide::solid(palette::white, 2), palette::containerFill,
                                      LinearGradient({palette::paleMint, palette::gemPink}), 4),
               box, Qt::transparent);
        label(box, QStringLiteral("VantorAuraCustomBorder r=4"));
        box = QRectF(1040, 330, 200, 180);
        filled(VantorAuraCustomBorder({{0, 0}, {0.6, 0}, {0.6, 0.4}, {1, 0.4}, {1, 1}, {0, 1}},
                                      BorderSide::solid(palette::goldYellow, 2), palette::headerBar, std::nullopt, 12),
               box, Qt::transparent);
        label(box, QStringLiteral("r=12, canto reflexo"));

        // Row 4: header and tooltip.
        box = QRectF(24, 570, 1232, 85);
        filled(HeaderShapeBorder(LinearGradient({withAlpha(palette::paleMint, 0), palette::paleMint,
                                                 withAlpha(palette::paleMint, 0)}),
                                 BorderSide::solid(palette::white, 2)),
               box, Qt::transparent);
        label(box, QStringLiteral("HeaderShapeBorder"));
        box = QRectF(24, 700, 160, 30);
        TooltipBorder(
            LinearGradient({withAlpha(palette::white, 0), withAlpha(palette::white, 50), withAlpha(palette::white, 0)}),
            LinearGradient({withAlpha(palette::paleMint, 0), palette::paleMint, withAlpha(palette::paleMint, 0)}),
            BorderSide::solid(palette::white, 2), BorderSide::solid(palette::white, 2))
            .paint(p, box);
        label(box, QStringLiteral("TooltipBorder"));

        // Row 5: the text field's six borders.
        caption(p, QPointF(24, 770), QStringLiteral("VantorAuraInputBorder (tema)"), palette::white, 15);
        const VantorAuraTheme& theme = vantorAura();
        const InputDecorationTheme& input = theme.inputDecorationTheme;
        const QList<std::pair<QString, ShapeBorderPtr>> borderSlots{
            {QStringLiteral("enabled"), input.enabledBorder},
            {QStringLiteral("disabled"), input.disabledBorder},
            {QStringLiteral("focused"), input.focusedBorder},
            {QStringLiteral("error"), input.errorBorder},
            {QStringLiteral("focused error"), input.focusedErrorBorder},
            {QStringLiteral("fallback"), input.border}};
        for (int i = 0; i < borderSlots.size(); ++i) {
            box = QRectF(24 + i * 205, 784, 190, 48);
            borderSlots[i].second->paint(p, box);
            p.setFont(input.hintStyle.font());
            p.setPen(*input.hintStyle.color);
            p.drawText(box.adjusted(20, 0, -20, 0), Qt::AlignVCenter, QStringLiteral("E-mail"));
            label(box, borderSlots[i].first);
        }
    });
    r.save(QStringLiteral("gallery/shapes"), page, QSize(1280, 860));
}

void iconsPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("VantorAuraIcons"), palette::white, 22);
        const QList<char32_t> codes = VantorAuraIcons::all();
        for (int i = 0; i < codes.size(); ++i) {
            const QPointF at(24 + (i % 12) * 104, 64 + (i / 12) * 96);
            VantorAuraIcons::paint(p, QRectF(at + QPointF(28, 0), QSizeF(40, 40)), codes[i],
                                   i % 2 ? palette::mint : palette::white);
            caption(p, at + QPointF(14, 62),
                    QStringLiteral("0x%1")
                        .arg(quint32(codes[i]), 0, 16)
                        .toUpper()
                        .replace(QLatin1String("0X"), QLatin1String("0x")));
            caption(p, at + QPointF(22, 80), QString::number(quint32(codes[i])));
        }
        // Sizes: the same glyph sharp from 8 to 64.
        qreal x = 24;
        for (int size : {8, 12, 16, 20, 24, 32, 42, 64}) {
            VantorAuraIcons::paint(p, QRectF(x, 580, size, size), VantorAuraIcons::leaguesFilled, palette::goldYellow);
            x += size + 24;
        }
    });
    r.save(QStringLiteral("gallery/icons"), page, QSize(1280, 680));
}

// A callback that stays pending until the gate opens.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { emit opened(); }
signals:
    void opened();
};

void buttonsPage(Renderer& r) {
    auto* page = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 36), QStringLiteral("Botões"), palette::white, 22);
        const QStringList heads{QStringLiteral("repouso"), QStringLiteral("hover"), QStringLiteral("pressionado"),
                                QStringLiteral("desativado"), QStringLiteral("extra")};
        for (int i = 0; i < heads.size(); ++i)
            caption(p, QPointF(300 + i * 200, 64), heads[i], palette::white, 15);
        const QStringList rows{
            QStringLiteral("VantorAuraElevatedButton"),    QStringLiteral("  com ícone"),
            QStringLiteral("VantorAuraAltElevatedButton"), QStringLiteral("VantorAuraShelfButton"),
            QStringLiteral("VantorAuraShiningIconButton"), QStringLiteral("VantorAuraSquaredIconButton"),
            QStringLiteral("VantorAuraIconButton"),        QStringLiteral("VantorAuraFlatIconButton"),
            QStringLiteral("VantorAuraNavIconButton")};
        for (int i = 0; i < rows.size(); ++i)
            caption(p, QPointF(24, 118 + i * 96), rows[i], palette::white, 14);
    });
    page->resize(1280, 990);  // tooltips are placed within the window's final size
    const auto rowY = [](int row) { return 112 + row * 96; };
    const auto place = [page](QWidget* w, int column, int y) {
        w->setParent(page);
        w->resize(w->sizeHint());
        w->move(300 + column * 200 + 80 - w->width() / 2, y - w->height() / 2);
    };
    enum State { rest, hovered, pressed, disabled };
    const auto apply = [](VantorAuraButtonBase* b, State s) {
        if (s == hovered || s == pressed)
            b->setHovered(true);
        if (s == pressed)
            b->setDown(true);
    };
    const std::function<void()> noop = [] {};
    for (int c = 0; c < 4; ++c) {
        const State s = State(c);
        VantorAuraElevatedButton::Params e;
        e.onPressed = s == disabled ? nullptr : noop;
        e.color = palette::accentGreen;
        e.contrastColor = palette::onAccent;
        e.child = s == disabled ? QStringLiteral("CARREGANDO") : QStringLiteral("SALVAR");
        auto* elevated = new VantorAuraElevatedButton(e);
        apply(elevated, s);
        elevated->finishAnimations();
        place(elevated, c, rowY(0));

        e.child = QStringLiteral("ENTRAR");
        e.icon = ButtonIcon::of(VantorAuraIcons::proceed, 20);
        auto* withIcon = new VantorAuraElevatedButton(e);
        apply(withIcon, s);
        withIcon->finishAnimations();
        place(withIcon, c, rowY(1));

        auto* alt = new VantorAuraAltElevatedButton(
            {s == disabled ? nullptr : noop, QSize(150, 44), QStringLiteral("ACEITAR")});
        apply(alt, s);
        alt->finishAnimations();
        place(alt, c, rowY(2));

        auto* shelf =
            new VantorAuraShelfButton({noop, ButtonIcon::of(VantorAuraIcons::info, 18), QStringLiteral("Métricas")});
        apply(shelf, s);
        place(shelf, c, rowY(3));

        auto* shiny =
            new VantorAuraShiningIconButton({24, ButtonIcon::of(VantorAuraIcons::social), palette::white,
                                             s == disabled ? nullptr : noop, palette::shiningGlow.lighter(220)});
        apply(shiny, s);
        place(shiny, c, rowY(4));

        auto* squared = new VantorAuraSquaredIconButton(
            {ButtonIcon::of(VantorAuraIcons::copy), std::nullopt, std::nullopt, s == disabled ? nullptr : noop});
        apply(squared, s);
        place(squared, c, rowY(5));

        auto* icon = new VantorAuraIconButton(
            {ButtonIcon::of(VantorAuraIcons::close), palette::mutedIcon, s == disabled ? nullptr : noop});
        apply(icon, s);
        place(icon, c, rowY(6));

        auto* flat = new VantorAuraFlatIconButton(
            {ButtonIcon::of(VantorAuraIcons::plus), palette::background,
             s == disabled ? std::function<QCoro::Task<>()>() : []() -> QCoro::Task<> { co_return; },
             palette::goldYellow});
        apply(flat, s);
        place(flat, c, rowY(7));

        auto* nav = new VantorAuraNavIconButton({s == disabled ? nullptr : noop, QStringLiteral("LOBBY"), false,
                                                 ButtonIcon{VantorAuraIcons::lobbyFilled, {}, 24, palette::mint},
                                                 ButtonIcon{VantorAuraIcons::lobby, {}, 24, palette::mutedIcon}});
        place(nav, c, rowY(8) + 4);
        apply(nav, s);
        nav->finishAnimations();
    }
    // Extra column: the open shelf, the alt button with a picture child, the busy flat button,
    // the selected tab.
    auto* openShelf =
        new VantorAuraShelfButton({noop, ButtonIcon::of(VantorAuraIcons::info, 18), QStringLiteral("Métricas"), true});
    place(openShelf, 4, rowY(3));
    auto picture = std::make_shared<QLabel>();
    picture->setPixmap(VantorAuraIcons::pixmap(VantorAuraIcons::leaguesFilled, 28, palette::accentGreen));
    picture->setAttribute(Qt::WA_TranslucentBackground);
    auto* altChild = new VantorAuraAltElevatedButton({noop, QSize(150, 44), QString(), std::nullopt, picture});
    altChild->setHovered(true);
    altChild->finishAnimations();
    place(altChild, 4, rowY(2));
    auto gate = std::make_shared<Gate>();
    auto* busy = new VantorAuraFlatIconButton({ButtonIcon::of(VantorAuraIcons::plus), palette::background,
                                               [gate]() -> QCoro::Task<> { co_await qCoro(gate.get(), &Gate::opened); },
                                               palette::goldYellow});
    place(busy, 4, rowY(7));
    busy->setHovered(true);
    busy->click();
    auto* selected = new VantorAuraNavIconButton({noop, QStringLiteral("LOJA"), true,
                                                  ButtonIcon{VantorAuraIcons::storeFilled, {}, 24, palette::mint},
                                                  ButtonIcon{VantorAuraIcons::store, {}, 24, palette::mutedIcon}});
    place(selected, 4, rowY(8) + 4);
    r.save(QStringLiteral("gallery/buttons"), page, QSize(1280, 990));
    gate->open();  // let the busy callback end now that its button is gone
}

void feedbackPage(Renderer& r) {
    auto* window = new Canvas([](QPainter& p) {
        caption(p, QPointF(24, 40), QStringLiteral("Snack bar e notificação"), palette::white, 22);
    });
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(1280, 768);
    window->show();
    SnackBarMessenger::setSlideMs(0);
    throwSnackBar(window,
                  QStringLiteral("Sua solicitação não pôde ser processada. Por favor, entre em contato com o suporte."),
                  feedback_colors::error);
    auto* description = new QLabel(QStringLiteral("Fulano desafiou você para uma batalha de 50 moedas."));
    description->setWordWrap(true);
    description->setFont(appFont(font_families::proximaNova, 14));
    description->setStyleSheet(QStringLiteral("color: #D4FFC7"));
    ToastItem* toast = throwNotification(window, QStringLiteral("Novo desafio"), {.description = description});
    throwNotification(window, QStringLiteral("Pagamento confirmado"),
                      {.backgroundColor = feedback_colors::toastSuccess});
    Q_UNUSED(toast);
    r.save(QStringLiteral("gallery/feedback"), window, QSize(1280, 768), 400);
}

}  // namespace

std::vector<Screen> galleryScreens() {
    return {
        {QStringLiteral("gallery/colors"), colorsPage},       {QStringLiteral("gallery/text_styles"), textStylesPage},
        {QStringLiteral("gallery/gradients"), gradientsPage}, {QStringLiteral("gallery/shapes"), shapesPage},
        {QStringLiteral("gallery/icons"), iconsPage},         {QStringLiteral("gallery/buttons"), buttonsPage},
        {QStringLiteral("gallery/feedback"), feedbackPage},
    };
}

}  // namespace kestrova::screens

#include "gallery_screens.moc"
