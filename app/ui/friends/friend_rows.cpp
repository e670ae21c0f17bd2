#include "ui/friends/friend_rows.h"

#include "models/api/friendship.h"
#include "models/api/friendship_request.h"
#include "theme/vantor_aura_icons.h"
#include "ui/friends/friend_list_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/list_delegate.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace kestrova {

namespace {

using namespace friend_list_style;
using namespace friend_rows;

// The calendar day of the time as the back end wrote it: the UTC day when it carries a zone,
// never the machine's.
QString dayOf(const std::optional<DateTime>& date) {
    if (!date)
        return QString();
    const DateParts parts = date->parts();
    return QStringLiteral("%1/%2/%3")
        .arg(parts.day, 2, 10, QLatin1Char('0'))
        .arg(parts.month, 2, 10, QLatin1Char('0'))
        .arg(parts.year, 4, 10, QLatin1Char('0'));
}

// The kinds of rows as the model names them, in the order of FriendsRow::Kind.
const std::array<QString, 4>& kindNames() {
    static const std::array<QString, 4> names{QStringLiteral("heading"), QStringLiteral("received"),
                                              QStringLiteral("sent"), QStringLiteral("friend")};
    return names;
}

// A heading with its count, or a request's or a friend's row on its plate with its buttons (a
// spinner while the row's action runs).
class FriendRowDelegate : public ListDelegate {
public:
    using ListDelegate::ListDelegate;

    int rowHeight(const QModelIndex& index) const override {
        if (kindOf(index) == FriendsRow::Kind::heading)
            return std::max(list_paint::lineHeight(heading()), kBadgeHeight);
        return kRowHeight;
    }
    int gapAfter(const QModelIndex& index) const override {
        const QModelIndex next = index.siblingAtRow(index.row() + 1);
        if (!next.isValid())
            return kPadding.bottom();
        // The online and offline sections stand apart from what comes before them.
        if (next.isValid() && kindOf(next) == FriendsRow::Kind::heading)
            return kRowSpacing + kSectionGap;
        return kRowSpacing;
    }
    bool animates(const QModelIndex& index) const override { return index.data(FriendRows::busy).toBool(); }

    std::vector<ListZone> zones(const QRect& row, const QModelIndex& index) const override {
        const FriendsRow::Kind kind = kindOf(index);
        if (kind == FriendsRow::Kind::heading || index.data(FriendRows::busy).toBool())
            return {};
        std::vector<ListZone> buttons;
        const auto add = [&](const QString& name, const QString& tip, bool enabled = true) {
            buttons.push_back({.name = name, .rect = {}, .enabled = enabled, .toolTip = tip, .focusable = true});
        };
        if (kind == FriendsRow::Kind::received) {
            add(kAccept, QStringLiteral("Aceitar"));
            add(kRefuse, QStringLiteral("Recusar"));
        } else if (kind == FriendsRow::Kind::sent) {
            add(kCancel, QStringLiteral("Cancelar solicitação"));
        } else {
            const auto status = FriendStatus(index.data(FriendRows::status).toInt());
            add(kBattle, statusTexts(status).second, status == FriendStatus::online);
            add(kRemove, QStringLiteral("Remover amizade"));
        }
        // Right-aligned, one after the other, centred on the row.
        const QRect inner = row.marginsRemoved(kRowPadding);
        int right = inner.right() + 1;
        for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
            button->rect =
                QRect(right - kIconButton, inner.top() + (inner.height() - kIconButton) / 2, kIconButton, kIconButton);
            right -= kIconButton + kButtonSpacing;
        }
        return buttons;
    }

protected:
    void paintRow(QPainter& painter, const ListRow& row, const QModelIndex& index) const override {
        if (kindOf(index) == FriendsRow::Kind::heading) {
            paintHeading(painter, row.rect, index);
            return;
        }
        list_paint::roundedFill(painter, row.rect, 8, rowFill);
        const QRect inner = row.rect.marginsRemoved(kRowPadding);
        int textsRight = inner.right();
        if (index.data(FriendRows::busy).toBool()) {
            const QRect spinnerBox(inner.right() + 1 - kBusySpinner, inner.top() + (inner.height() - kBusySpinner) / 2,
                                   kBusySpinner, kBusySpinner);
            const qreal phase = row.view != nullptr ? row.view->phase(kProgressRingCycleMs) : 0;
            paintProgressRing(painter, QRectF(spinnerBox).center(), kBusyRing, 2, spinner, phase);
            textsRight = spinnerBox.left() - kButtonSpacing - 1;
        }
        for (const ListZone& button : zones(row.rect, index)) {
            const QString& name = button.name;
            const char32_t glyph = name == kAccept   ? VantorAuraIcons::confirm
                                   : name == kBattle ? VantorAuraIcons::battleChallenge
                                                     : VantorAuraIcons::close;
            QColor color = button.enabled ? QColor(palette::white) : battleIdle;
            if (name == kBattle && button.enabled)
                color = battleReady;
            const QRectF icon(QRectF(button.rect).center() - QPointF(kIconSize / 2.0, kIconSize / 2.0),
                              QSizeF(kIconSize, kIconSize));
            VantorAuraIcons::paint(painter, icon, glyph, color);
            textsRight = std::min(textsRight, button.rect.left() - kButtonSpacing - 1);
        }
        // The title over the subtitle, sharing the plate's height half and half when both fit.
        const int titleHeight = list_paint::lineHeight(friend_list_style::rowTitle());
        const int subtitleHeight = list_paint::lineHeight(rowSubtitleStyle());
        const int space = inner.height() - kTextSpacing;
        int titleSpace = std::max((space + 1) / 2, titleHeight);
        if (space - titleSpace < subtitleHeight)
            titleSpace = std::max(titleHeight, space - subtitleHeight);
        const QRect title(inner.left(), inner.top(), textsRight - inner.left() + 1, titleSpace);
        const QRect subtitle(inner.left(), title.bottom() + 1 + kTextSpacing, title.width(),
                             std::max(subtitleHeight, space - titleSpace));
        list_paint::text(painter, title, index.data(FriendRows::title).toString(), friend_list_style::rowTitle());
        list_paint::text(painter, subtitle, index.data(FriendRows::subtitle).toString(), rowSubtitleStyle());
    }

private:
    static FriendsRow::Kind kindOf(const QModelIndex& index) {
        const QString name = index.data(FriendRows::kind).toString();
        const auto& names = kindNames();
        return FriendsRow::Kind(std::find(names.begin(), names.end(), name) - names.begin());
    }
    static TextStyle rowSubtitleStyle() { return friend_list_style::rowSubtitle(); }

    static void paintHeading(QPainter& painter, const QRect& rect, const QModelIndex& index) {
        const QString title = index.data(FriendRows::title).toString();
        const int width = list_paint::text(painter, rect, title, heading());
        // The count in a small pill after it.
        const QString count = index.data(FriendRows::count).toString();
        const QSize pill(std::max(kBadgeHeight + 8, list_paint::textWidth(count, badge()) + 12), kBadgeHeight);
        const QRect box =
            list_paint::placed(rect.adjusted(width + kHeadingSpacing, 0, 0, 0), pill, Qt::AlignLeft | Qt::AlignVCenter);
        list_paint::roundedFill(painter, box, kBadgeHeight / 2.0, badgeFill);
        list_paint::text(painter, box, count, badge(), Qt::AlignCenter);
    }
};

}  // namespace

std::pair<QString, QString> friend_rows::statusTexts(FriendStatus status) {
    switch (status) {
        case FriendStatus::online:
            return {QStringLiteral("Disponível"), QStringLiteral("Batalhar")};
        case FriendStatus::inBattle:
            return {QStringLiteral("Em batalha"), QStringLiteral("Amigo já está em batalha")};
        case FriendStatus::offline:
            break;
    }
    return {QStringLiteral("Ausente"), QStringLiteral("Amigo offline")};
}

ListDelegate* friend_rows::delegate(QObject* parent) {
    return new FriendRowDelegate(parent);
}

QVariant FriendRows::cell(const FriendsRow& row, int, int role) const {
    switch (role) {
        case Qt::DisplayRole:
        case title:
            return row.title;
        case kind:
            return kindNames()[std::size_t(row.kind)];
        case subtitle:
            return row.subtitle;
        case count:
            return QString::number(row.count);
        case busy:
            return row.busy;
        case status:
            return int(row.status);
        default:
            return {};
    }
}

std::vector<FriendsRow> friend_rows::rowsOf(const std::vector<FriendshipRequest>& received,
                                            const std::vector<FriendshipRequest>& sent,
                                            const std::vector<Friendship>& friends, const QSet<qint64>& busyIds) {
    std::vector<FriendsRow> rows;
    const auto headingRow = [&](const QString& title, int count) {
        rows.push_back({.kind = FriendsRow::Kind::heading, .title = title, .count = count});
    };
    const auto busy = [&busyIds](const std::optional<qint64>& id) { return id && busyIds.contains(*id); };
    headingRow(QStringLiteral("Pedidos de Amizade"), int(received.size() + sent.size()));
    for (const bool isReceived : {true, false}) {
        for (const FriendshipRequest& request : isReceived ? received : sent)
            rows.push_back(
                {.kind = isReceived ? FriendsRow::Kind::received : FriendsRow::Kind::sent,
                 .title = (isReceived ? request.fromUser() : request.toUser()).value_or(QStringLiteral("Erro")),
                 .subtitle = (isReceived ? QStringLiteral("Recebida em ") : QStringLiteral("Enviada em ")) +
                             dayOf(request.createdAt()),
                 .id = request.id(),
                 .busy = busy(request.id())});
    }
    const auto statusOf = [](const Friendship& f) { return f.status().value_or(FriendStatus::offline); };
    const auto isOffline = [&](const Friendship& f) { return statusOf(f) == FriendStatus::offline; };
    const int offline = int(std::count_if(friends.begin(), friends.end(), isOffline));
    for (const bool online : {true, false}) {
        headingRow(online ? QStringLiteral("Amigos Online") : QStringLiteral("Amigos Offline"),
                   online ? int(friends.size()) - offline : offline);
        for (const Friendship& friendship : friends)
            if (isOffline(friendship) != online)
                rows.push_back({.kind = FriendsRow::Kind::friendship,
                                .title = friendship.friend_().value_or(QStringLiteral("Erro")),
                                .subtitle = statusTexts(statusOf(friendship)).first,
                                .id = friendship.id(),
                                .status = statusOf(friendship),
                                .busy = busy(friendship.id())});
    }
    return rows;
}

}  // namespace kestrova
