#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace kestrova {

// A colour written 0xAARRGGBB, as the design tokens give them.
constexpr QColor argb(quint32 value) {
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), int((value >> 24) & 0xFF));
}

// `color` with its alpha channel replaced by `alpha` (0 to 255).
inline QColor withAlpha(QColor color, int alpha) {
    color.setAlpha(qBound(0, alpha, 255));
    return color;
}

// Channel-by-channel interpolation of unpremultiplied ARGB, clamped to the valid range.
QColor lerpColor(const QColor& a, const QColor& b, qreal t);

// The colours that recur across the design system.
namespace palette {
inline constexpr QColor background = argb(0xFF09041B);       // app background, dark hover label, shadows
inline constexpr QColor headerBar = argb(0xFF0C0A0F);        // header bar and dialog background
inline constexpr QColor dialogFill = argb(0xFF0A0A1D);       // dialog fill
inline constexpr QColor containerFill = argb(0xFF161721);    // containerDecoration fill
inline constexpr QColor accentGreen = argb(0xFF55FB24);      // main action fill, the player's side, focus
inline constexpr QColor onAccent = argb(0xFF1A003D);         // label on the accent green
inline constexpr QColor deepPurple = argb(0xFF190738);       // hover fill of the secondary action, update label
inline constexpr QColor mint = argb(0xFFD4FFC7);             // active navigation icons, highlights
inline constexpr QColor paleMint = argb(0xFFDCFFEF);         // input focus fill, badge and tooltip lines
inline constexpr QColor inputText = argb(0xFFFFFFF0);        // input text and outlines
inline constexpr QColor lightIcon = argb(0xFFF5F0FF);        // light icon colour; place 2
inline constexpr QColor goldYellow = argb(0xFFF9D51F);       // coins, place 1, the buy-coins button
inline constexpr QColor bronze = argb(0xFFC8AA6E);           // place 3; "VS" marks
inline constexpr QColor placeBlue = argb(0xFFCDF4FF);        // places 4 to 10
inline constexpr QColor gemPink = argb(0xFFF76EE1);          // gems and gem rewards
inline constexpr QColor opponentPurple = argb(0xFF6200C3);   // the opponent's side
inline constexpr QColor opponentName = argb(0xFFE5BDFF);     // the opponent's name; trusted-user glow
inline constexpr QColor mutedLabel = argb(0xFF777E90);       // muted labels
inline constexpr QColor mutedIcon = argb(0xFF8D90A1);        // muted icons and idle menu entries
inline constexpr QColor tableHead = argb(0xFFB9B9B9);        // table heads, the update page's texts
inline constexpr QColor settingsText = argb(0xFFD7D7D7);     // labels of the settings page
inline constexpr QColor slate = argb(0xFF353945);            // tick-box outlines, the slanted button's face
inline constexpr QColor fieldFill = argb(0xFF23262F);        // fill of the labelled text fields
inline constexpr QColor searchBox = argb(0xFF6D6B71);        // the select dialog's search box
inline constexpr QColor badgeStroke = argb(0xFF3D3B49);      // the ranking badge's lower edge; metric rows
inline constexpr QColor defeatPurple = argb(0xFF663383);     // defeat; the opponent's side panel in a battle
inline constexpr QColor positionPill = argb(0xF21E2328);     // top of a battle player's position pill
inline constexpr QColor gemGlow = argb(0xFFFE74F5);          // the gem balance's glow
inline constexpr QColor headerGlowStart = argb(0x00100030);  // the header bar's outline, where it fades out
inline constexpr QColor linkBlue = argb(0xFF2196F3);         // links in running text
inline constexpr QColor tourLink = argb(0xFF38DBFF);         // the support link of the guided tour
inline constexpr QColor buyBlue = argb(0xFF1F8CF9);          // a pack for sale, the store banner's buy button
inline constexpr QColor closeRed = argb(0xFFF44336);         // hover of the window's close control
inline constexpr QColor disabledIcon = argb(0x61000000);     // icons of a disabled button
inline constexpr QColor barrier = argb(0x8A000000);          // the shade behind a dialog
inline constexpr QColor ongoingPanel = argb(0xAA0B0B1D);     // the lobby's ongoing-battle boxes
inline constexpr QColor errorRed = argb(0xFFFF5757);         // error outlines, destructive buttons
inline constexpr QColor errorText = argb(0xFFFFB3BD);        // error texts and marks
inline constexpr QColor shiningGlow = argb(0xFF2E2363);      // glow of the shining icon buttons
inline constexpr QColor activeTabMarker = argb(0xFF07F679);  // marker under the active navigation tab
inline constexpr QColor pagePanel = argb(0xFF060410);        // the standard page panel
inline constexpr QColor payLink = argb(0xFF4845E2);          // the statement's "Pagar", the converter's action
inline constexpr QColor currentStage = argb(0xFF5B58EE);     // the mark of the step being shown
inline constexpr QColor darkBox = argb(0xFF141416);          // toasts, the inbox's message box, yes/no dialogs
inline constexpr QColor declineFill = argb(0xFF292867);      // "Não" of a yes/no confirmation
inline constexpr QColor white = argb(0xFFFFFFFF);
inline constexpr QColor black = argb(0xFF000000);
inline constexpr QColor transparent = argb(0x00000000);
}  // namespace palette

// The colours that give a snack bar or toast its meaning.
namespace feedback_colors {
inline constexpr QColor error = argb(0xFFCA1B45);       // the usual error; also the back-end error colour
inline constexpr QColor formError = argb(0xFFFE1A59);   // forms, unexpected failures
inline constexpr QColor softError = palette::errorRed;  // missions, friends, banners, withdrawal minimum
inline constexpr QColor deepError = argb(0xFFAB3647);
inline constexpr QColor success = argb(0xFF0DA25B);            // snack bar
inline constexpr QColor toastSuccess = argb(0xFF36AB5F);       // toast
inline constexpr QColor accentSuccess = palette::accentGreen;  // with accentSuccessText
inline constexpr QColor accentSuccessText = palette::deepPurple;
inline constexpr QColor warning = argb(0xFFFFB800);  // with warningText
inline constexpr QColor warningText = palette::darkBox;
inline constexpr QColor information = palette::payLink;
inline constexpr QColor neutral = palette::darkBox;  // the toast's default
inline constexpr QColor plain = argb(0xFF323232);    // the theme's own snack bar, white text
}  // namespace feedback_colors

// `color` as a style-sheet colour, "rgba(r, g, b, a)" with the alpha from 0 to 255.
QString styleSheetColor(const QColor& color);

}  // namespace kestrova
