/*
 * Builds the account page's linked-accounts column from a ProfileState. fillLinkedAccounts appends
 * the games section, a gap, the social section and a trailing stretch to the given column, without
 * clearing it. Each game or network becomes an ExternalAccountTile framing its picture, its name
 * and a content widget. That content is either the linked name, with edit or remove controls, or a
 * "VINCULAR" button. Buttons call the LinkedAccountActions callbacks, some bound to the network's
 * key, and object names are that key plus a suffix such as "Link", "Name" or "Remove".
 */
#include "ui/profile/profile_linked_accounts.h"

#include "theme/vantor_aura_icons.h"
#include "ui/profile/profile_parts.h"
#include "ui/profile/profile_state.h"
#include "ui/profile/profile_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/clickable_label.h"
#include "widgets/glyph_view.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <optional>

namespace kestrova {

namespace {

namespace style = profile_style;
using profile_parts::coloredButton;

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
        // A resource path that loads no image gives a null pixmap. A loaded image is scaled into a
        // kTileImage square, keeping its aspect ratio.
        if (!pixmap.isNull()) {
            auto* picture = new QLabel;
            picture->setFixedSize(style::kTileImage, style::kTileImage);
            picture->setPixmap(pixmap.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            column->addWidget(picture, 0, Qt::AlignHCenter);
        } else {
            // Networks without a picture of their own show their glyph, or keep the room empty.
            auto* mark = glyph ? static_cast<QWidget*>(new GlyphView(*glyph, style::kTileImage * 0.6, style::text))
                               : new QWidget;
            // The glyph or the empty placeholder takes the same square as a picture would, so
            // tiles without one line up with the rest.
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
        // The rectangle is inset by half a pixel so the 1-pixel outline falls on pixel centres
        // inside the widget rather than being cut at its edge.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), style::kTileRadius, style::kTileRadius);
        painter.fillPath(path, style::tileFill());
        // The gradient spans the widget's height, from tileSideTop at y=0 to tileSideBottom at the
        // bottom edge.
        QLinearGradient side(0, 0, 0, height());
        side.setColorAt(0, style::tileSideTop());
        side.setColorAt(1, style::tileSideBottom());
        painter.setPen(QPen(QBrush(side), 1));
        painter.drawPath(path);
    }
};

VantorAuraElevatedButton* linkButton(const QString& name, std::function<void()> action) {
    VantorAuraElevatedButton* button =
        coloredButton(QStringLiteral("VINCULAR"), style::accent, style::onAccent, style::kTileButton, std::move(action));
    // For example, "lol" gives the object name "lolLink"; linkedName likewise gives "lolName".
    button->setObjectName(name + QStringLiteral("Link"));
    return button;
}

QLabel* linkedName(const QString& name, const QString& text) {
    QLabel* label = textLabel(text, style::linkedName());
    label->setObjectName(name + QStringLiteral("Name"));
    return label;
}

void addGames(QVBoxLayout* column, const ProfileState& state, const LinkedAccountActions& actions) {
    column->addWidget(textLabel(QStringLiteral("Jogos vinculados"), style::heading()));
    const std::optional<Account>& account = state.account().value();
    // No account and no gamer name both lead to the link button.
    const std::optional<QString> lolName = account ? account->gamerName() : std::nullopt;
    QWidget* lolContent = lolName ? static_cast<QWidget*>(linkedName(QStringLiteral("lol"), *lolName))
                                  : linkButton(QStringLiteral("lol"), actions.linkLol);
    column->addWidget(new ExternalAccountTile(QStringLiteral(":/assets/images/lol_60.png"),
                                              QStringLiteral("League of Legends"), lolContent));

    // Linked by the same rule as the lobby's battle button.
    QWidget* csContent = nullptr;
    const std::optional<SteamGamerName>& steam = state.steamGamerName();
    // CS counts as linked only when a Steam name is known and isCounterStrikeLinked confirms it.
    // The name then shows with an edit label that runs openSteam, the same action the link button
    // uses.
    if (steam && steam->isCounterStrikeLinked()) {
        csContent = new QWidget;
        auto* line = new QHBoxLayout(csContent);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(linkedName(QStringLiteral("cs"), *steam->gamerName()));
        auto* editButton = new ClickableLabel({.what = QStringLiteral("profile link"), .onClick = actions.openSteam});
        editButton->setText(QStringLiteral("\u270E"));
        applyTextStyle(editButton, style::linkedName());
        editButton->setObjectName(QStringLiteral("csEdit"));
        line->addWidget(editButton);
    } else {
        csContent = linkButton(QStringLiteral("cs"), actions.openSteam);
    }
    column->addWidget(new ExternalAccountTile(QStringLiteral(":/assets/images/counterstrike_60.png"),
                                              QStringLiteral("Counter Strike 2"), csContent));
}

// A linked social account: its name, and "REMOVER" or the removal's spinner.
QWidget* linkedSocial(const QString& network, const QString& username, bool removing,
                      const LinkedAccountActions& actions) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(linkedName(network, username), 0, Qt::AlignHCenter);
    if (removing) {
        // The button's place, holding a spinner, with no action, while the removal runs.
        auto* busy = new QWidget;
        busy->setObjectName(network + QStringLiteral("Removing"));
        // The holder is fixed to the button's size, so swapping the button for the spinner does
        // not resize the tile.
        busy->setFixedSize(style::kTileButton);
        auto* centre = new QHBoxLayout(busy);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(new CircularProgressIndicator(style::kSpinner, 2, style::text), 0, Qt::AlignCenter);
        column->addWidget(busy, 0, Qt::AlignHCenter);
    } else {
        VantorAuraElevatedButton* remove =
            coloredButton(QStringLiteral("REMOVER"), style::danger, style::onDanger, style::kTileButton,
                          [unlink = actions.unlinkSocial, network] { unlink(network); });
        remove->setObjectName(network + QStringLiteral("Remove"));
        column->addWidget(remove, 0, Qt::AlignHCenter);
    }
    return content;
}

void addSocials(QVBoxLayout* column, const ProfileState& state, const LinkedAccountActions& actions) {
    column->addWidget(textLabel(QStringLiteral("Contas vinculadas"), style::heading()));
    const std::optional<Account>& account = state.account().value();
    struct Social {
        const char* network;
        const char* name;
        const char* image;
        std::optional<QString> username;
        std::optional<char32_t> glyph;
    };
    // Discord and X fall back to a glyph when their picture does not load; Twitch has no glyph and
    // keeps an empty square.
    const Social socials[] = {
        {"discord", "Discord", ":/assets/images/discord_60.png", account ? account->discordUsername() : std::nullopt,
         VantorAuraIcons::supportServer},
        {"twitch", "Twitch", ":/assets/images/twitch_60.png", account ? account->twitchUsername() : std::nullopt,
         std::nullopt},
        {"x", "X", ":/assets/images/x_60.png", account ? account->xUsername() : std::nullopt,
         VantorAuraIcons::xSocial},
    };
    for (const Social& social : socials) {
        const QString network = QString::fromLatin1(social.network);
        QWidget* content =
            social.username
                ? linkedSocial(network, *social.username, state.isSocialRemoving(network), actions)
                : linkButton(network, [link = actions.linkSocial, network] { link(network); });
        column->addWidget(new ExternalAccountTile(QString::fromLatin1(social.image), QString::fromLatin1(social.name),
                                                  content, social.glyph));
    }
}

}  // namespace

void fillLinkedAccounts(QVBoxLayout* column, const ProfileState& state, const LinkedAccountActions& actions) {
    addGames(column, state, actions);
    // A fixed 8-pixel gap separates the games section from the social section.
    column->addSpacing(8);
    addSocials(column, state, actions);
    column->addStretch(1);
}

}  // namespace kestrova
