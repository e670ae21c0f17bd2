#include "widgets/vantor_aura/page_panel.h"

#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QVBoxLayout>

namespace kestrova {

namespace {
constexpr QMargins kMargin(40, 128, 40, 40);
}  // namespace

SlicedCornerContainer* pagePanel(QWidget* page, const QString& title, QWidget* content) {
    SlicedCornerContainer::Params params;
    params.title = title;
    params.child = content;
    params.width = SlicedCornerContainer::infinity;
    params.padding = QMargins(32, 32, 32, 32);
    params.backgroundColor = palette::pagePanel;
    auto* panel = new SlicedCornerContainer(params);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kMargin);
    column->addWidget(panel, 1);
    return panel;
}

}  // namespace kestrova
