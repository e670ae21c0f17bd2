#pragma once

#include <QString>

namespace kestrova {

// The built-in settings: build-time defaults (the local development back end) that the
// environment may override (KESTROVA_API_URL, KESTROVA_WS_URL, KESTROVA_PUSH_URL,
// KESTROVA_ASSETS_URL, KESTROVA_DSN, KESTROVA_DISCORD_URL, KESTROVA_INSTANCE_NAME,
// KESTROVA_INSTAGRAM_URL, KESTROVA_X_URL, KESTROVA_TIKTOK_URL, KESTROVA_WEBSITE_URL,
// KESTROVA_PUBLIC_API_URL, KESTROVA_STEAM_OPENID_URL, KESTROVA_STEAM_HELP_URL).
struct AppConfig {
    QString apiBaseUrl;        // the back end's host, before "/api/v1"
    QString webSocketUrl;      // the real-time endpoint
    QString pushUrl;           // the push-notification server
    QString assetsUrl;         // the public asset store
    QString dsn;               // where error reports go; empty: none are sent
    QString discordInviteUrl;  // the support chat server's invite link
    QString instanceName;      // the one-instance channel ("Kestrova"; tests run their own)
    // The signer an installer must carry to be started. Built in only: it is what makes a
    // downloaded program trustworthy, so nothing outside the build may change it.
    QString installerPublisher = QStringLiteral("Kestrova");
    QString instagramUrl;  // the product's pages on the social networks
    QString xUrl;
    QString tiktokUrl;
    QString websiteUrl;  // the public web site, before "terms-of-use.html" and "privacy-policy.html"
    // The public API address (scheme and host): the return address and realm of the Steam sign-in.
    QString publicApiUrl;
    QString steamOpenIdUrl;  // Steam's OpenID 2.0 login endpoint
    QString steamHelpUrl;    // Steam's help page for the match-history codes

    // The built-in settings with the environment's overrides, read now.
    static AppConfig fromEnvironment();
    static const AppConfig& current();
    // Replaces the settings for the rest of the run (tests point them at their fake back end).
    static void override(AppConfig config);
    // The back end's API root: apiBaseUrl followed by "/api/v1".
    QString apiUrl() const { return apiBaseUrl + QStringLiteral("/api/v1"); }
};

}  // namespace kestrova
