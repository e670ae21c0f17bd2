#pragma once

#include <QString>
#include <QStringList>

namespace kestrova {

// Every frame the client writes on the real-time link, each built here and nowhere else: compact
// JSON, "action" first, then the fields in the order the back end documents them. Hand the result
// to WebSocketManager::sendMessage.
namespace clientFrames {

// The heartbeat is bare text, not JSON.
inline constexpr QStringView kPing = u"ping";

// `game` is the current game's wire text ("COUNTER_STRIKE", "LEAGUE_OF_LEGENDS"), empty when none.
QString matchmake(const QString& game);
QString matchmakeMatch(const QString& matchId);
QString getActiveMatches();
QString confirmMatch(const QString& matchId);
QString declineInvite();
QString exitQueue();
QString endMatch();
QString setVantorStake(qint64 coins, const QString& matchId);
QString surrender(const QString& matchId);
QString checkGameStatus();
// Counter-Strike 2 sends its score as a JSON number, League of Legends as text with three
// decimals; the back end takes both.
QString sendScore(qint64 score, const QString& matchId);
QString sendScore(const QString& scoreText, const QString& matchId);
QString verifyUsers(const QStringList& usernames);
QString invite(const QString& username, const QString& game);

}  // namespace clientFrames

}  // namespace kestrova
