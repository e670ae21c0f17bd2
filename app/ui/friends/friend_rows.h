#pragma once

#include "enums/friend_status.h"
#include "widgets/list_model.h"

#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QObject;

namespace kestrova {

class Friendship;
class FriendshipRequest;
class ListDelegate;

// The drawer's lists as rows: each section's heading, then its rows.
struct FriendsRow {
    enum class Kind { heading, received, sent, friendship };
    Kind kind = Kind::heading;
    QString title;  // the heading, or the other player's name
    QString subtitle;
    int count = 0;  // a heading's badge
    std::optional<qint64> id;
    FriendStatus status = FriendStatus::offline;
    bool busy = false;
};

class FriendRows : public RecordListModel<FriendsRow> {
public:
    enum Role { kind = Qt::UserRole, title, subtitle, count, busy, status };

    explicit FriendRows(QObject* parent)
        : RecordListModel({"kind", "title", "subtitle", "count", "busy", "status"}, parent) {}

protected:
    QVariant cell(const FriendsRow& row, int, int role) const override;
};

namespace friend_rows {

// The row buttons as the list names the zone clicked.
inline const QString kAccept = QStringLiteral("acceptButton");
inline const QString kRefuse = QStringLiteral("refuseButton");
inline const QString kCancel = QStringLiteral("cancelButton");
inline const QString kBattle = QStringLiteral("battleButton");
inline const QString kRemove = QStringLiteral("removeButton");

// The panel's rows: the requests under their heading, received first, then the friends online and
// offline under theirs; a row whose id is in `busy` shows its spinner.
std::vector<FriendsRow> rowsOf(const std::vector<FriendshipRequest>& received,
                               const std::vector<FriendshipRequest>& sent, const std::vector<Friendship>& friends,
                               const QSet<qint64>& busy);

// A friend's line under the name and the battle button's tip.
std::pair<QString, QString> statusTexts(FriendStatus status);

// Paints a heading with its count, or a request's or a friend's row on its plate with its
// buttons (a spinner while the row's action runs).
ListDelegate* delegate(QObject* parent);

}  // namespace friend_rows

}  // namespace kestrova
