#include "core/services/client_frames.h"

#include "core/json.h"

namespace kestrova::clientFrames {

namespace {
QString frameText(const Json& frame) {
    return QString::fromStdString(frame.dump());
}

Json action(const char* name) {
    Json frame = Json::object();
    frame["action"] = name;
    return frame;
}
}  // namespace

QString matchmake(const QString& game) {
    Json frame = action("matchmake");
    frame["game"] = game.toStdString();
    return frameText(frame);
}

QString matchmakeMatch(const QString& matchId) {
    Json frame = action("matchmake");
    frame["match_id"] = matchId.toStdString();
    return frameText(frame);
}

QString getActiveMatches() {
    return frameText(action("getActiveMatches"));
}

QString confirmMatch(const QString& matchId) {
    Json frame = action("confirmMatch");
    frame["match_id"] = matchId.toStdString();
    return frameText(frame);
}

QString declineInvite() {
    return frameText(action("declineInvite"));
}

QString exitQueue() {
    return frameText(action("exitQueue"));
}

QString endMatch() {
    return frameText(action("endMatch"));
}

QString setVantorStake(qint64 coins, const QString& matchId) {
    Json frame = action("setVantorStake");
    frame["value"] = coins;
    frame["match_id"] = matchId.toStdString();
    return frameText(frame);
}

QString surrender(const QString& matchId) {
    Json frame = action("surrender");
    frame["match_id"] = matchId.toStdString();
    return frameText(frame);
}

QString checkGameStatus() {
    return frameText(action("checkGameStatus"));
}

QString sendScore(qint64 score, const QString& matchId) {
    Json frame = action("sendScore");
    frame["score"] = score;
    frame["match_id"] = matchId.toStdString();
    return frameText(frame);
}

QString sendScore(const QString& scoreText, const QString& matchId) {
    Json frame = action("sendScore");
    frame["score"] = scoreText.toStdString();
    frame["match_id"] = matchId.toStdString();
    return frameText(frame);
}

QString verifyUsers(const QStringList& usernames) {
    Json frame = action("verifyUsers");
    Json names = Json::array();
    for (const QString& name : usernames)
        names.push_back(name.toStdString());
    frame["usernames"] = std::move(names);
    return frameText(frame);
}

QString invite(const QString& username, const QString& game) {
    Json frame = action("invite");
    frame["username"] = username.toStdString();
    frame["game"] = game.toStdString();
    return frameText(frame);
}

}  // namespace kestrova::clientFrames
