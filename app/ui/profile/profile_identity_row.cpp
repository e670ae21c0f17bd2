/*
 * Rebuilds the account page's identity-verification row from an IdentityRowState each time it is
 * called. fillIdentityRow empties the given layout, then adds one status part and one refresh
 * part. The status part is the verified mark when approved, the refusal texts when the status is
 * exactly "DECLINED", and otherwise the verify button wired to the caller's callback; approved
 * takes precedence over any status. The refresh part is a spinner while refreshing, else a button
 * that runs the refresh callback.
 */
#include "ui/profile/profile_identity_row.h"

#include "theme/vantor_aura_icons.h"
#include "ui/profile/profile_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/glyph_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/buttons/main_button.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = profile_style;

// The two refusal lines are stacked in a zero-margin column, both in the refused colour, under one
// object name.
QWidget* declinedTexts() {
    auto* texts = new QWidget;
    texts->setObjectName(QStringLiteral("kycDeclined"));
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(textLabel(QStringLiteral("A verificação da sua conta foi recusada"),
                                style::body().withColor(style::refused)));
    column->addWidget(textLabel(QStringLiteral("Entre em contato com o suporte pelo discord"),
                                style::body().withColor(style::refused)));
    return texts;
}

}  // namespace

void fillIdentityRow(QHBoxLayout* line, const IdentityRowState& row, std::function<void()> verify,
                     std::function<void()> refresh) {
    // The layout is emptied first, so each call replaces the row instead of appending to it.
    clearLayout(line);
    line->setSpacing(12);
    if (row.approved) {
        line->addWidget(new GlyphView(VantorAuraIcons::confirm, style::kRowIcon, style::linked));
        QLabel* text =
            textLabel(QStringLiteral("Sua conta já está verificada"), style::body().withColor(style::linked));
        text->setObjectName(QStringLiteral("kycVerified"));
        line->addWidget(text);
    } else if (row.status == QLatin1String("DECLINED")) {
        line->addWidget(new GlyphView(VantorAuraIcons::close, style::kRowIcon, style::refused));
        line->addWidget(declinedTexts());
    } else {
        VantorAuraElevatedButton* button =
            mainButton(QStringLiteral("Verificar sua identidade"), style::kVerifyButton, std::move(verify));
        button->setObjectName(QStringLiteral("kycVerify"));
        line->addWidget(button);
    }
    if (row.refreshing) {
        auto* spinner = new CircularProgressIndicator(style::kSpinner, 2, style::text);
        spinner->setObjectName(QStringLiteral("kycSpinner"));
        line->addWidget(spinner);
    } else {
        VantorAuraSquaredIconButton::Params params;
        params.icon = ButtonIcon::of(StandardIcon::refresh, 18);
        params.onPressed = std::move(refresh);
        auto* button = new VantorAuraSquaredIconButton(params);
        button->setObjectName(QStringLiteral("kycRefresh"));
        line->addWidget(button);
    }
    // The trailing stretch keeps the parts packed to the left.
    line->addStretch(1);
}

}  // namespace kestrova
