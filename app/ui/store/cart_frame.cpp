/*
 * Builds the frame the cart pages share: a sliced-corner "Carrinho" panel centred at the top of
 * the page. Its content column starts with a back button beside the page heading. The caller fills
 * the returned column below that row. The column's top margin is set from the panel's title band,
 * so the heading clears the band.
 */
#include "ui/store/cart_frame.h"

#include "theme/vantor_aura_icons.h"
#include "ui/store/store_style.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/shiny_button.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

QVBoxLayout* cartFrame(QWidget* page, const QString& heading, std::function<void()> onBack) {
    namespace style = store_style;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(16);

    auto* head = new QHBoxLayout;
    VantorAuraShiningIconButton::Params back;
    back.icon = ButtonIcon::of(VantorAuraIcons::back);
    back.glowColor = style::glow;
    back.onPressed = std::move(onBack);
    head->addWidget(new VantorAuraShiningIconButton(back));
    QLabel* title = textLabel(heading, style::pageTitle());
    title->setObjectName(QStringLiteral("cartHeading"));
    head->addWidget(title);
    // The stretch keeps the button and the heading packed at the left instead of spreading them
    // over the row.
    head->addStretch(1);
    column->addLayout(head);

    SlicedCornerContainer::Params panel;
    panel.title = QStringLiteral("Carrinho");
    panel.child = content;
    panel.outlinePoints = style::cartOutline();
    panel.width = style::kPanelWidth;
    panel.padding = QMargins(32, 32, 32, 32);
    panel.backgroundColor = style::panel;
    auto* frame = new SlicedCornerContainer(panel);
    // The panel's "Carrinho" band reaches into the content: the page's own heading starts below it,
    // however tall the band's font makes it.
    column->setContentsMargins(0, frame->titleReach() + style::kBelowCartBand, 0, 0);
    // Installing the outer layout on page puts the frame, and with it every widget added to the
    // column, under page.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(style::kPageMargin);
    outer->addWidget(frame, 0, Qt::AlignHCenter | Qt::AlignTop);
    // The trailing stretch takes the leftover height, so the frame keeps its natural height at the
    // top of the page.
    outer->addStretch(1);
    return column;
}

}  // namespace kestrova
