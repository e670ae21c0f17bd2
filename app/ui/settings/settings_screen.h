#pragma once

#include "core/package_info.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kestrova {

class AppSwitch;
class DownloadLatestVersionButton;
class StackRouter;
class VantorAuraElevatedButton;

// The "Configurações" page of the dashboard: four switches over the user's settings, each saved at
// once; the app's version, whose label turns the hidden developer mode on or off when tapped often
// enough; the update button; and, in developer mode, "LOL CALC", the live-data test page.
class SettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SettingsScreen(StackRouter& router, QWidget* parent = nullptr);
    ~SettingsScreen() override;

    // The switch of a field of GlobalSettings, by the field's name ("isStreamerModeActive", ...).
    AppSwitch* switchFor(const QString& field) const { return _switches.value(field); }
    QLabel* versionLabel() const;
    VantorAuraElevatedButton* lolCalcButton() const { return _lolCalc; }
    DownloadLatestVersionButton* downloadButton() const { return _download; }
    int tapCount() const { return _tapCount; }

    // As a tap on the version label: every tenth tap after the first flips developer mode.
    void onVersionTapped();
    void toggleDevMode();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void initPackageInfo();
    void rebuild();
    // Saves the settings; when they cannot be written, a red snack bar says so.
    void save();

    StackRouter& _router;
    int _tapCount = 0;
    PackageInfo _packageInfo{QStringLiteral("Unknown"), QStringLiteral("Unknown"), QStringLiteral("Unknown")};
    QWidget* _panel;
    QVBoxLayout* _column;
    QHash<QString, AppSwitch*> _switches;
    VantorAuraElevatedButton* _lolCalc;
    QLabel* _version;
    DownloadLatestVersionButton* _download;
};

}  // namespace kestrova
