/*
 * Builds the settings page: a scrolling column of switches bound to GlobalSettings fields, a
 * developer-only LOL CALC button, and the version line with a download button, all inside a
 * sliced-corner page panel. Each switch writes its field straight into the shared settings and
 * saves them, and a failed save is told with a snack bar. rebuild brings the view back in line
 * with the settings: the version text, the dev-mode button and spacing, and the switch states.
 * Tapping the version line enough times flips dev mode, then rebuilds and saves.
 */
#include "ui/settings/settings_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "core/services/preferences_store.h"
#include "router/stack_router.h"
#include "settings/global_settings.h"
#include "theme/vantor_aura_icons.h"
#include "ui/settings/settings_style.h"
#include "widgets/app_switch.h"
#include "widgets/clickable_label.h"
#include "widgets/download_latest_version_button.h"
#include "widgets/feedback/snack_bar.h"
#include "widgets/glyph_view.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kestrova {

namespace {

// The field name is both the switch's object name and its key in the switch map; value is a
// pointer to a bool member, so one loop reads and writes every setting.
struct SwitchEntry {
    const char* field;
    QString label;
    QString hint;
    bool GlobalSettings::*value;
};

// Built once on first use; the constructor and rebuild walk the same list in the same order.
const std::vector<SwitchEntry>& switchEntries() {
    static const std::vector<SwitchEntry> entries{
        {"isStreamerModeActive", QStringLiteral("Modo Streamer"),
         QStringLiteral("Esconde informações da conta e banco durante transmissões."),
         &GlobalSettings::isStreamerModeActive},
        {"isGameOverlayActive", QStringLiteral("Overlay no jogo"),
         QStringLiteral("Mostra um overlay com informações da partida durante o jogo."),
         &GlobalSettings::isGameOverlayActive},
        {"isAnimationEnabled", QStringLiteral("Animações"), QString(), &GlobalSettings::isAnimationEnabled},
        {"isAudioNotificationActive", QStringLiteral("Sons de notificação"), QString(),
         &GlobalSettings::isAudioNotificationActive},
    };
    return entries;
}

// Saves the settings; false, logged, when the preferences cannot be written (a full disk, a
// read-only profile): the settings then hold for this run only.
bool trySave(const GlobalSettings& settings) {
    // Only StorageError is caught and turned into false; any other exception leaves trySave to its
    // caller.
    try {
        settings.saveSettings();
        return true;
    } catch (const StorageError& error) {
        logLine(QStringLiteral("Settings not saved: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace

SettingsScreen::SettingsScreen(AppServices& services, StackRouter& router, QWidget* parent)
    : QWidget(parent), _services(services), _router(router) {
    using namespace settings_style;
    setObjectName(SettingsRoute::kName);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settingsColumn"));
    auto* column = new QVBoxLayout(content);
    column->setSpacing(kItemGap);
    _column = column;

    for (const SwitchEntry& entry : switchEntries()) {
        auto* item = new QWidget;
        auto* itemColumn = new QVBoxLayout(item);
        itemColumn->setContentsMargins(0, 0, 0, 0);
        itemColumn->setSpacing(16);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(textLabel(entry.label, switchLabel()));
        row->addStretch(1);
        auto* toggle = new AppSwitch(accent);
        toggle->setObjectName(QString::fromLatin1(entry.field));
        toggle->setAccessibleName(entry.label);
        // Set before the toggled connection exists, so the initial state triggers no save.
        toggle->setChecked(_services.settings.*entry.value);
        const auto value = entry.value;
        connect(toggle, &AppSwitch::toggled, this, [this, value](bool on) {
            guarded(QStringLiteral("settings switch"), [&] {
                // Written into the shared settings first, so the change holds for this run even
                // when the save that follows fails.
                _services.settings.*value = on;
                save();
            });
        });
        _switches.insert(QString::fromLatin1(entry.field), toggle);
        row->addWidget(toggle);
        itemColumn->addLayout(row);
        // Entries built without a hint get no hint row.
        if (!entry.hint.isEmpty()) {
            auto* hintRow = new QHBoxLayout;
            hintRow->setContentsMargins(0, 0, 0, 0);
            hintRow->setSpacing(4);
            hintRow->addWidget(new GlyphView(VantorAuraIcons::info, kHintIconSize, hintIcon), 0, Qt::AlignTop);
            hintRow->addWidget(textLabel(entry.hint, hint(), {.wordWrap = true}), 1);
            itemColumn->addLayout(hintRow);
        }
        column->addWidget(item);
    }

    VantorAuraElevatedButton::Params lolCalc;
    // Navigates the root router, not the one holding this page, to the dashboard's in-game route;
    // rebuild hides the button outside dev mode.
    lolCalc.onPressed = [this] {
        runDetached(this, _router.root().navigate(AppRouter::dashboardPath(InGameRoute::kName)),
                    QStringLiteral("LOL CALC"));
    };
    lolCalc.color = accent;
    lolCalc.contrastColor = onAccent;
    lolCalc.fontSize = 20;
    lolCalc.padding = QMargins(16, 8, 16, 8);
    lolCalc.child = QStringLiteral("LOL CALC");
    _lolCalc = new VantorAuraElevatedButton(lolCalc);
    _lolCalc->setObjectName(QStringLiteral("lolCalc"));
    column->addWidget(_lolCalc, 0, Qt::AlignRight);

    auto* versionBox = new QWidget;
    auto* versionColumn = new QVBoxLayout(versionBox);
    versionColumn->setContentsMargins(0, 0, 0, 0);
    versionColumn->setSpacing(8);
    // The version line counts taps.
    _version = new ClickableLabel(
        {.what = QStringLiteral("version tap"), .onClick = [this] { onVersionTapped(); }, .pointingHand = false});
    _version->setObjectName(QStringLiteral("version"));
    applyTextStyle(_version, version());
    versionColumn->addWidget(_version, 0, Qt::AlignHCenter);
    _download = new DownloadLatestVersionButton(
        services.api,
        {.size = kUpdateButton, .labelSize = kUpdateLabelSize, .backgroundColor = accent, .textColor = updateText});
    versionColumn->addWidget(_download, 0, Qt::AlignHCenter);
    column->addWidget(versionBox, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the scroll area and its viewport transparent over the panel, and gives it a 4-wide bar
    // with no arrow buttons whose handle takes the scroll-handle colour.
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
                       "QScrollBar:vertical { background: transparent; width: 4px; margin: 8px 0 8px 0; }"
                       "QScrollBar::handle:vertical { background: %1; min-height: 24px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(styleSheetColor(scrollHandle())));
    scroll->setWidget(content);

    // The rows scroll out of sight under the title's lower edge, not behind the title.
    auto* below = new QWidget;
    auto* belowTitle = new QVBoxLayout(below);
    belowTitle->setSpacing(0);
    belowTitle->addWidget(scroll);

    const SlicedCornerContainer::Params panel = pagePanelParams(QStringLiteral("Configurações"), below, kPanel);
    auto* frame = new SlicedCornerContainer(panel, this);
    _panel = frame;
    // The first row stays 48 below the panel's top edge, as if the title lay over the column. The
    // panel's side padding lives inside the scrolling area, so its scroll bar runs along the
    // panel's edge rather than beside the switches.
    const int titleOverlap =
        qMax(0, frame->titleHeader()->sizeHint().height() - SlicedCornerContainer::kTitleRise - panel.padding.top());
    belowTitle->setContentsMargins(0, titleOverlap, 0, 0);
    column->setContentsMargins(kSidePadding, qMax(0, kTopPadding - titleOverlap), kSidePadding, 16);

    // Must come before rebuild, which writes the package version into the version line.
    initPackageInfo();
    rebuild();
}

// Saves once more on the way out; guarded keeps any exception out of the destructor, and a failure
// here shows no snack bar.
SettingsScreen::~SettingsScreen() {
    // Nothing may leave a destructor; a failing save was told to the user when it first failed.
    guarded(QStringLiteral("settings"), [this] { trySave(_services.settings); });
}

QLabel* SettingsScreen::versionLabel() const {
    return _version;
}

void SettingsScreen::initPackageInfo() {
    // Built into the program, so there is nothing to wait for.
    _packageInfo = PackageInfo::current();
}

void SettingsScreen::rebuild() {
    _version->setText(QStringLiteral("VERSÃO: ") + _packageInfo.version);
    _lolCalc->setVisible(_services.settings.isDevMode);
    _column->setSpacing(_services.settings.isDevMode ? settings_style::kDevModeItemGap : settings_style::kItemGap);
    for (const SwitchEntry& entry : switchEntries()) {
        AppSwitch* toggle = _switches.value(QString::fromLatin1(entry.field));
        // The signal blocker stops the toggled handler from writing the field back and saving
        // again; switches already in step are left alone.
        if (toggle->isChecked() != _services.settings.*entry.value) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(_services.settings.*entry.value);
        }
    }
}

// From a count of zero the eleventh tap flips dev mode and leaves the count at 1, so each later
// flip takes ten more taps.
void SettingsScreen::onVersionTapped() {
    if (_tapCount >= 10) {
        _tapCount = 0;
        toggleDevMode();
    }
    ++_tapCount;
}

// rebuild runs before save, so the view shows the new mode even when saving fails and the change
// holds only for this run.
void SettingsScreen::toggleDevMode() {
    GlobalSettings& settings = _services.settings;
    settings.isDevMode = !settings.isDevMode;
    rebuild();
    save();
}

// A failed save already logged its reason in trySave; the user gets the snack bar here.
void SettingsScreen::save() {
    if (!trySave(_services.settings))
        throwSnackBar(this,
                      QStringLiteral("Não foi possível salvar as configurações (disco cheio ou sem permissão de "
                                     "gravação). A mudança vale só até fechar o aplicativo."),
                      feedback_colors::error);
}

void SettingsScreen::resizeEvent(QResizeEvent*) {
    // The screen has no layout, so the panel is sized to the whole screen on every resize.
    _panel->setGeometry(rect());
}

}  // namespace kestrova
