/*
 * Builds the fixed-height app bar: a back button centred in a fixed-width leading slot, then a
 * headline title, laid out in one row with no margins or spacing. The size hint adds the slot to
 * the title's own width.
 */
#include "widgets/custom_app_bar.h"

#include "theme/colors.h"
#include "theme/text_style.h"
#include "widgets/standard_icon_button.h"
#include "widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kestrova {

CustomAppBar::CustomAppBar(QString title, std::function<void()> onBack, QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The callback is moved into the button's handler and checked there, so an empty onBack makes
    // the arrow do nothing.
    _back = new StandardIconButton(StandardIcon::arrowBack, palette::white, [onBack = std::move(onBack)] {
        if (onBack)
            onBack();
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
    // Stretch 1 gives the title all the remaining width while its text stays left-aligned and
    // vertically centred.
    row->addWidget(label, 1, Qt::AlignLeft | Qt::AlignVCenter);
}

QSize CustomAppBar::sizeHint() const {
    // With a title 120 px wide the hint is 220 × 102.
    return QSize(kLeadingWidth + _title->sizeHint().width(), kHeight);
}

}  // namespace kestrova
