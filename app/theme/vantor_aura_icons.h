#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace kestrova {

// The app's own icon set, addressed by code point like an icon font. Each glyph is a vector
// drawing painted in one colour at any size.
class VantorAuraIcons {
public:
    // Navigation tabs: the outline glyph for the idle tab, the filled one for the active tab.
    static constexpr char32_t lobby = 0xE85B;
    static constexpr char32_t lobbyFilled = 0xE85C;
    static constexpr char32_t store = 0xE87F;
    static constexpr char32_t storeFilled = 0xE880;
    static constexpr char32_t battlePass = 0xE80F;
    static constexpr char32_t battlePassFilled = 0xE810;
    static constexpr char32_t inventory = 0xE87D;
    static constexpr char32_t inventoryFilled = 0xE87E;
    static constexpr char32_t leagues = 0xE88F;
    static constexpr char32_t leaguesFilled = 0xE890;  // also the trophy before a ranking position
    static constexpr char32_t ranking = 0xE877;
    static constexpr char32_t rankingFilled = 0xE878;
    static constexpr char32_t bank = 0xE80D;
    static constexpr char32_t bankFilled = 0xE80E;
    static constexpr char32_t trustedUser = 0xE8A5;
    static constexpr char32_t accountMenu = 0xE82F;
    static constexpr char32_t plus = 0xE86F;
    static constexpr char32_t minus = 0xE865;
    static constexpr char32_t stakeUp = 0xE801;
    static constexpr char32_t stakeDown = 0xE879;
    static constexpr char32_t leave = 0xE843;
    static constexpr char32_t close = 0xE82D;
    static constexpr char32_t confirm = 0xE819;
    static constexpr char32_t proceed = 0xE827;
    static constexpr char32_t back = 0xE825;
    static constexpr char32_t signInBack = 0xE805;
    static constexpr char32_t copy = 0xE833;
    static constexpr char32_t remove = 0xE88D;
    static constexpr char32_t battleChallenge = 0xE887;
    static constexpr char32_t filter = 0xE845;
    static constexpr char32_t dragHandle = 0xE83B;
    static constexpr char32_t missionsClosed = 0xE85F;
    static constexpr char32_t missionsOpen = 0xE863;
    static constexpr char32_t email = 0xE83F;
    static constexpr char32_t password = 0xE86D;
    static constexpr char32_t cpf = 0xE839;
    static constexpr char32_t birthDate = 0xE815;
    static constexpr char32_t search = 0xE87B;
    static constexpr char32_t dropDown = 0xE823;
    static constexpr char32_t info = 0xE851;
    static constexpr char32_t help = 0xE871;
    static constexpr char32_t liveStatus = 0xE82B;
    static constexpr char32_t games = 0xE846;
    static constexpr char32_t social = 0xE89B;
    static constexpr char32_t createdBy = 0xE84D;
    static constexpr char32_t prize = 0xE88B;
    static constexpr char32_t stakeCoin = 0xE831;
    static constexpr char32_t entryFeeCoin = 0xE832;
    static constexpr char32_t gem = 0xE84A;
    static constexpr char32_t metricVictory = 0xE8A6;
    static constexpr char32_t metricKills = 0xE8A7;
    static constexpr char32_t metricScore = 0xE8A8;
    static constexpr char32_t metricOther = 0xE886;
    static constexpr char32_t supportServer = 0xE881;
    static constexpr char32_t instagram = 0xE853;
    static constexpr char32_t xSocial = 0xE8A1;
    static constexpr char32_t supportInvite = 0xE837;
    static constexpr char32_t versusMark = 0xE800;
    static constexpr char32_t diamond = 0xE8A3;

    // Every code point of the set, ascending.
    static QList<char32_t> all();
    static bool has(char32_t code);
    static QString resourcePath(char32_t code);

    // Paints glyph `code` in `color` into `rect` (kept square and centred). An unknown code
    // paints nothing and gives false.
    static bool paint(QPainter& painter, const QRectF& rect, char32_t code, const QColor& color);
    static QPixmap pixmap(char32_t code, int size, const QColor& color, qreal devicePixelRatio = 1.0);
    // An icon that draws the glyph crisply at whatever size it is asked for.
    static QIcon icon(char32_t code, const QColor& color);
};

}  // namespace kestrova
