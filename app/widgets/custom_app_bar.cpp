#include "widgets/custom_app_bar.h"

#include "router/stack_router.h"
#include "theme/colors.h"
#include "theme/text_style.h"
#include "widgets/standard_icon_button.h"
#include "widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace kestrova {

CustomAppBar::CustomAppBar(QString title, StackRouter* router, QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QPointer<StackRouter> target(router);
    _back = new StandardIconButton(StandardIcon::arrowBack, palette::white, [target] {
        if (target)
            target->pop();  // nothing beneath: nothing happens
    });
    _back->setObjectName(QStringLiteral("appBarBack"));
    auto* leading = new QWidget;
    leading->setFixedWidth(kLeadingWidth);
    auto* leadingLayout = new QHBoxLayout(leading);
    leadingLayout->setContentsMargins(0, 0, 0, 0);
    leadingLayout->addWidget(_back, 0, Qt::AlignCenter);

    TextStyle style = headline4();
    style.letterSpacing = 2;
    QLabel* label = textLabel(title, style);
    label->setObjectName(QStringLiteral("appBarTitle"));
    _title = label;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(leading);
    row->addWidget(label, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

QSize CustomAppBar::sizeHint() const {
    return QSize(kLeadingWidth + _title->sizeHint().width(), kHeight);
}

}  // namespace kestrova
