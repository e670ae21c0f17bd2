/*
 * Builds the application's VantorAura theme once and installs it into the application. vantorAura
 * fills in the text styles, the input borders and the elevated-button look on first call.
 * inputBorderFor picks among those borders by a field's state. installTheme copies the default
 * family and the background colour into the application's font and palette.
 */
#include "theme/vantor_aura/theme.h"

#include "theme/borders/button_border.h"
#include "theme/borders/input_border.h"
#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/vantor_aura/text_style.h"

#include <QApplication>
#include <QPalette>

namespace kestrova {

namespace {

ShapeBorderPtr inputBorder(QColor fill, QColor side, qreal width) {
    // Every themed input border is a VantorAura border with its own fill colour and a solid side
    // of the given colour and width.
    return std::make_shared<VantorAuraInputBorder>(fill, BorderSide::solid(side, width));
}

}  // namespace

const VantorAuraTheme& vantorAura() {
    static const VantorAuraTheme theme = [] {
        VantorAuraTheme t;
        t.scaffoldBackground = palette::background;
        t.defaultFontFamily = font_families::proximaNova;
        // withWeight returns a copy, so the shared Teko style stays regular while the display
        // style is bold.
        t.displayMedium = tekoTextStyle().withWeight(700);
        t.tabBarLabel = TextStyle{font_families::teko, 20, 600};
        t.bodyMedium = TextStyle{QString(), 14, 400};
        t.primary = palette::linkBlue;

        InputDecorationTheme& input = t.inputDecorationTheme;
        // The hint and error styles are copies of the field text style. Only the colour changes,
        // and for errors the size as well (12).
        input.hintStyle = inputTextStyle().withColor(withAlpha(palette::inputText, 64));
        input.errorStyle = inputTextStyle().withSize(12).withColor(palette::errorText);
        input.contentPadding = QMargins(20, 12, 20, 12);
        input.hoverColor = withAlpha(palette::paleMint, 50);
        input.enabledBorder = inputBorder(withAlpha(palette::inputText, 25), withAlpha(palette::inputText, 75), 1);
        input.disabledBorder = inputBorder(withAlpha(palette::inputText, 15), withAlpha(palette::inputText, 25), 1);
        input.focusedBorder = inputBorder(withAlpha(palette::paleMint, 100), palette::inputText, 2);
        input.errorBorder = inputBorder(withAlpha(palette::errorRed, 25), palette::errorRed, 2);
        input.focusedErrorBorder = inputBorder(withAlpha(palette::errorRed, 25), palette::errorRed, 2);
        input.border = inputBorder(palette::accentGreen, withAlpha(palette::paleMint, 75), 1);

        ElevatedButtonTheme& button = t.elevatedButtonTheme;
        button.shape = std::make_shared<VantorAuraButtonBorder>(palette::accentGreen, BorderSide::none());
        button.backgroundColor = palette::accentGreen;
        button.foregroundColor = palette::onAccent;
        button.textStyle = buttonTextStyle();
        button.maximumSize = QSize(180, 40);
        return t;
    }();
    return theme;
}

ShapeBorderPtr VantorAuraTheme::inputBorderFor(bool enabled, bool focused, bool hasError) const {
    const InputDecorationTheme& input = inputDecorationTheme;
    ShapeBorderPtr chosen;
    // A disabled field with an error takes the error border. Unlike InputDecoration::borderFor,
    // this reads only the theme's own slots.
    if (!enabled)
        chosen = hasError ? input.errorBorder : input.disabledBorder;
    else if (hasError)
        chosen = focused ? input.focusedErrorBorder : input.errorBorder;
    else
        chosen = focused ? input.focusedBorder : input.enabledBorder;
    // An empty state slot falls back to the general border. vantorAura sets every state slot, so
    // its own theme never reaches this fallback.
    return chosen ? chosen : input.border;
}

void installTheme(QApplication& application) {
    // The bundled fonts are registered at the first font asked for (appFont), after the window's
    // first frame, which has no text.
    const VantorAuraTheme& theme = vantorAura();
    // Only the family of the application's current font changes; its size and other attributes
    // stay as they are.
    QFont font = application.font();
    font.setFamily(theme.defaultFontFamily);
    application.setFont(font);
    QPalette colours = application.palette();
    // Only the Window role changes; every other palette colour keeps the application's value.
    colours.setColor(QPalette::Window, theme.scaffoldBackground);
    application.setPalette(colours);
}

}  // namespace kestrova
