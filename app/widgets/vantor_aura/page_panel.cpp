/*
 * Turns a PagePanelStyle into SlicedCornerContainer parameters. pagePanel places such a container
 * in a page, where the page's layout keeps the style's margin and the panel itself gets none.
 */
#include "widgets/vantor_aura/page_panel.h"

#include <QVBoxLayout>

namespace kestrova {

SlicedCornerContainer::Params pagePanelParams(const QString& title, QWidget* content, const PagePanelStyle& style) {
    SlicedCornerContainer::Params params;
    params.title = title;
    params.child = content;
    params.width = style.width;
    params.margin = style.margin;
    params.padding = style.padding;
    params.backgroundColor = style.fill;
    return params;
}

SlicedCornerContainer* pagePanel(QWidget* page, const QString& title, QWidget* content, const PagePanelStyle& style) {
    SlicedCornerContainer::Params params = pagePanelParams(title, content, style);
    // Cleared so the margin is not applied twice, once by the panel and once by the column layout.
    params.margin = {};
    auto* panel = new SlicedCornerContainer(params);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(style.margin);
    column->addWidget(panel, 1);
    return panel;
}

}  // namespace kestrova
