#include "core/router/placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

PlaceholderPage::PlaceholderPage(const QString& routeName, QWidget* parent) : QWidget(parent) {
    setObjectName(routeName);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(routeName, this);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white; font-size: 28px;"));
    layout->addWidget(label);
}

}  // namespace kestrova
