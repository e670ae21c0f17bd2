#pragma once

#include "models/api/account.h"
#include "router/route.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace kestrova {

class AnimatedFlipCounter;
class AppServices;
class AvatarProfile;
class FadingText;
class StackRouter;
class VantorAuraFlatIconButton;
class VantorAuraNavIconButton;

// The bar across the top of every dashboard screen: logo, tabs, balances, ranking, name, hero and
// the account menu. It is also the window's drag area. It reads no storage and calls no back end:
// it only navigates, and its sign-out hands over to the one end of a session.
class DashboardHeader : public QWidget {
    Q_OBJECT
public:
    // `dashboard` is the dashboard's nested router; its root holds the dashboard itself.
    DashboardHeader(AppServices& services, StackRouter& dashboard, QWidget* parent = nullptr);
    ~DashboardHeader() override;

    void setAccount(std::optional<Account> account);
    const std::optional<Account>& account() const { return _account; }

    static QColor trophyColor(const std::optional<Account>& account);

    // Tab navigation: nothing when the page shown already is that route; the lobby alone for the
    // lobby; the lobby with the route on top for any other tab.
    QCoro::Task<> navigateHeader(PageRouteInfo route);
    // Goes to a path unless it is already active.
    QCoro::Task<> navigateTo(QString path);
    // Its "SAIR" signs out (signOut).
    void openMenu();

    // The trusted-user glow, 0 to 1 and back every 2 s, and the alpha of its middle colour.
    qreal pulseIntensity() const;
    static int pulseAlpha(qreal intensity);
    // Whether the glow is being drawn anew: only while its tab is there and can be seen.
    bool isPulsing() const;
    QWidget* trustedHalo() const { return _trustedHalo; }
    QList<VantorAuraNavIconButton*> tabs() const { return _tabs; }
    AnimatedFlipCounter* gemCounter() const { return _gems; }
    AnimatedFlipCounter* coinCounter() const { return _coins; }
    QWidget* trustedGlyph() const { return _trustedGlyph; }
    QLabel* rankingLabel() const { return _ranking; }
    FadingText* usernameView() const { return _username; }

    static constexpr int kBarHeight = 85;
    static constexpr int kTopMargin = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TabSpec;
    void rebuildTabs();
    void refreshSelection();
    QWidget* buildBalances();
    QWidget* buildIdentity();
    void placeUsername();
    StackRouter& root() const;
    void paintBar(QPainter& painter) const;

    AppServices& _services;
    StackRouter& _dashboard;
    std::optional<Account> _account;
    QHBoxLayout* _tabRow = nullptr;
    QList<VantorAuraNavIconButton*> _tabs;
    QList<QString> _tabPaths;
    QWidget* _trustedHalo = nullptr;
    AnimatedFlipCounter* _gems = nullptr;
    AnimatedFlipCounter* _coins = nullptr;
    VantorAuraFlatIconButton* _buyCoins = nullptr;
    QWidget* _trustedGlyph = nullptr;
    QWidget* _trophy = nullptr;
    QLabel* _ranking = nullptr;
    QWidget* _balances = nullptr;
    QWidget* _identity = nullptr;
    QWidget* _usernameSlot = nullptr;  // the name's place in the identity column
    FadingText* _username = nullptr;
    AvatarProfile* _avatar = nullptr;
    QPixmap _backdrop;
};

}  // namespace kestrova
