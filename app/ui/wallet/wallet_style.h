/*
 * Holds the wallet pages' sizes, colours and text styles in one place, grouped by page: the
 * statement, the withdrawal, the gem converter and the gem transfer page. Values are inline
 * constexpr and helpers are inline functions, so every file that includes the header shares one
 * definition. Colours are role names laid over shared palette and feedback entries, so changing
 * one palette entry moves every role mapped to it. Text styles come from functions that build a
 * new TextStyle on each call.
 */
#pragma once

#include "theme/buttons.h"
#include "theme/colors.h"
#include "theme/page_panel_style.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/text_style.h"
#include "theme/vantor_aura/theme.h"

#include <QList>
#include <QMargins>
#include <QPointF>
#include <QSize>

// The look of the wallet: the statement, the withdrawal and the gem converter.
namespace kestrova::wallet_style {

// The standard page panel, with less room above and below its content.
inline constexpr PagePanelStyle kPanel{.padding = {32, 24, 32, 24}};
// The list is built once, on the first call, and returned by reference, so every caller shares it.
// Its coordinates run from 0 to 1 on both axes, so the shape does not depend on the size it is
// drawn at. Going round the corners, top right is cut from (0.9806, 0) to (1, 0.0564) and bottom
// left from (0.0181, 1) to (0, 0.9309). The other two corners stay square.
inline const QList<QPointF>& balanceOutline() {
    static const QList<QPointF> points{{0, 0}, {0.9806, 0}, {1, 0.0564}, {1, 1}, {0.0181, 1}, {0, 0.9309}};
    return points;
}

// The statement.
inline constexpr int kChestHeight = 260;
inline constexpr int kBalancePicture = 50;
inline constexpr int kCounterRollMs = 1200;
inline constexpr int kIdColumn = 64;
inline constexpr int kDateColumn = 200;
inline constexpr int kBelowTitle = 8;  // between the title's band and the balance box, as on other pages
// Read as weights, 5, 2 and 3 add up to ten shares. Description takes half, value a fifth and
// status three tenths, so changing one weight resizes all three.
inline constexpr int kDescriptionStretch = 5;
inline constexpr int kValueStretch = 2;
inline constexpr int kStatusStretch = 3;
inline constexpr int kCurrencyPicture = 24;
inline constexpr int kRowHeight = 44;
inline constexpr int kHeadHeight = 32;
inline constexpr int kValueSpacing = 6;
inline constexpr int kStatusSpacing = 8;
inline constexpr QSize kBalanceButton(180, 44);

// These are aliases, not new colours. placeholder uses the same mutedLabel as stageIdle,
// onActionDisabled, outline and the colour set in reviewLabel().
inline constexpr QColor balanceButton = palette::accentGreen;
inline constexpr QColor onBalanceButton = palette::deepPurple;
inline constexpr QColor rowLine = palette::badgeStroke;
inline constexpr QColor placeholder = palette::mutedLabel;

// Styles written as TextStyle{...} set every field here. Styles derived from vantorAura() or
// condensedButtonTextStyle() keep their base and change only the size or colour they name.
inline TextStyle columnTitle() {
    return TextStyle{QString(), 16, 500, palette::tableHead};
}
inline TextStyle sectionTitle() {
    return vantorAura().displayMedium.withSize(24).withColor(palette::white);
}
inline TextStyle counter() {
    return TextStyle{QString(), 48, 700, palette::white};
}
inline TextStyle balanceLabel() {
    return TextStyle{QString(), 14, 300, palette::tableHead};
}
inline TextStyle cell() {
    return TextStyle{QString(), 14, 500, palette::white};
}
inline TextStyle greyCell() {
    return TextStyle{QString(), 14, 500, palette::tableHead};
}
inline TextStyle payLink() {
    return condensedButtonTextStyle().withColor(palette::payLink);
}

// The withdrawal.
inline constexpr int kContentTop = 40;  // clear of the panel's title
inline constexpr int kAmountField = 120;
inline constexpr int kFormColumn = 500;
inline constexpr int kFormGap = 64;
inline constexpr int kKeyTypeWidth = 110;
inline constexpr QSize kConfirmButton(200, 48);
inline constexpr QSize kDialogSize(320, 300);
inline constexpr QSize kDialogButton(160, 40);
// Three distinct feedback entries are in play: a refused withdrawal uses error, the below-minimum
// warning uses softError, and the converter uses formError.
inline constexpr QColor failure = feedback_colors::error;
inline constexpr QColor minimumFailure = feedback_colors::softError;
inline constexpr QColor success = feedback_colors::success;

inline TextStyle pageTitle() {
    return vantorAura().displayMedium.withSize(32).withColor(palette::white);
}
inline TextStyle fieldLabel() {
    return TextStyle{QString(), 16, 500, palette::white};
}
inline TextStyle quote() {
    return vantorAura().displayMedium.withSize(28).withColor(palette::white);
}
inline TextStyle note() {
    return TextStyle{QString(), 14, 400, palette::tableHead};
}
inline TextStyle loading() {
    return TextStyle{QString(), 18, 500, palette::white};
}
inline TextStyle dialogTitle() {
    return TextStyle{QString(), 20, 600, palette::white};
}
inline TextStyle dialogText() {
    return TextStyle{QString(), 14, 400, palette::white};
}
inline TextStyle keyType() {
    return TextStyle{QString(), 16, 400, palette::white};
}

// The gem converter.
inline constexpr int kConverterSideMargin = 51;
inline constexpr int kConverterPanelWidth = 769;
inline constexpr int kConverterPanelRadius = 50;
inline constexpr int kConverterPanelMargin = 52;
inline constexpr int kStageGap = 269;
inline constexpr int kCardRadius = 20;
inline constexpr int kCardPadding = 24;
inline constexpr int kStageIcon = 24;
inline constexpr QSize kConverterButton(160, 48);
// card and actionDisabled share palette::fieldFill. actionEnabled shares palette::payLink with the
// payLink() text, so a disabled action matches the cards and an enabled one matches the pay link.
inline constexpr QColor card = palette::fieldFill;
inline constexpr QColor converterPage = palette::background;
inline constexpr QColor converterPanel = palette::containerFill;
inline constexpr QColor stageActive = palette::currentStage;
inline constexpr QColor stageIdle = palette::mutedLabel;
inline constexpr QColor actionEnabled = palette::payLink;
inline constexpr QColor actionDisabled = palette::fieldFill;
inline constexpr QColor onActionEnabled = palette::white;
inline constexpr QColor onActionDisabled = palette::mutedLabel;
inline constexpr QColor conversionFailure = feedback_colors::formError;

// The gem transfer page.
inline constexpr int kTransferPicture = 160;
inline constexpr int kOutlineRadius = 8;
inline constexpr QColor outline = palette::mutedLabel;

// Only the size changes here; colour and every other part come from shadowedOnContainer().
inline TextStyle balanceValue() {
    return shadowedOnContainer().withSize(56);
}
inline TextStyle stage() {
    return TextStyle{QString(), 16, 600, palette::white};
}
inline TextStyle reviewTitle() {
    return TextStyle{QString(), 20, 700, palette::white};
}
inline TextStyle reviewLabel() {
    return TextStyle{QString(), 18, 500, palette::mutedLabel};
}
inline TextStyle reviewValue() {
    return TextStyle{QString(), 18, 600, palette::white};
}
inline TextStyle outlinedLabel() {
    return TextStyle{QString(), 18, 600, palette::white};
}
inline TextStyle preview() {
    return TextStyle{QString(), 32, 700, palette::white};
}

}  // namespace kestrova::wallet_style
