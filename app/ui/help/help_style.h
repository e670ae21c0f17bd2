/*
 * Spacing, sizes, colours and text styles shared by the help pages, the FAQ and legal documents
 * first and the inbox second. The numbers are compile-time constants; the text styles are
 * functions that build a style from the theme on each call.
 */
#pragma once

#include "theme/colors.h"
#include "theme/fonts.h"
#include "theme/help_colors.h"
#include "theme/text_style.h"
#include "theme/vantor_aura/theme.h"

namespace kestrova::help_style {

// The FAQ and the legal documents.
inline constexpr int kBelowTitle = 80;
inline constexpr int kPaneGap = 32;
// With kAnswerStretch, a 4 to 8 split: the questions take a third of the width left after the gap,
// the answer two thirds.
inline constexpr int kQuestionsStretch = 4;
inline constexpr int kAnswerStretch = 8;
inline constexpr int kMarker = 12;
// Split in halves above and below each question row.
inline constexpr int kRowSpacing = 6;
inline constexpr qreal kIdleOpacity = 0.6;
// The fade time for a question row's marker and text.
inline constexpr int kFadeMs = 300;
inline constexpr int kSupportInset = 52;
inline constexpr int kDocumentRightSpace = 30;
inline constexpr QColor marker = palette::accentGreen;
inline constexpr QColor document = palette::tableHead;

inline TextStyle question() {
    return vantorAura().displayMedium.withSize(16).withWeight(600).withColor(palette::white);
}
inline TextStyle paragraph() {
    return {.family = font_families::proximaNova, .size = 14, .weight = 400, .color = document};
}

// The inbox.
inline constexpr int kListStretch = 3;
// With kListStretch, a 3 to 8 split between the message list and the reader.
inline constexpr int kReaderStretch = 8;
inline constexpr int kReaderHeight = 590;
inline constexpr int kReaderMargin = 24;
inline constexpr int kReaderRadius = 16;
// QMargins order is left, top, right, bottom: 16 at the sides, 24 above and below.
inline constexpr QMargins kReaderPadding(16, 24, 16, 24);
// 32 at the sides, 12 above and below each message row.
inline constexpr QMargins kRowPadding(32, 12, 32, 12);
inline constexpr int kMessageIcon = 32;
inline constexpr int kIconSpacing = 12;  // between a message's icon and its texts
inline constexpr int kRowLines = 2;      // between the title and the expiry
inline constexpr QColor unread = feedback_colors::warning;
inline constexpr QColor selectedRow = palette::fieldFill;
inline constexpr QColor readerBox = help_colors::readerBox;
inline constexpr QColor messageLink = help_colors::messageLink;
inline constexpr QColor seenFailureFill = feedback_colors::formError;
inline constexpr QColor seenFailureText = palette::mutedLabel;

inline TextStyle messageParagraph() {
    return base().withSize(18).withWeight(400).withColor(palette::white);
}

}  // namespace kestrova::help_style
