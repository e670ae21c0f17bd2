/*
 * Lays out a currency picture scaled to 24 px high, then an AnimatedFlipCounter styled at 24 px
 * white, with a stretch pushing both to the left.
 */
#include "widgets/battle_pass/currency_row.h"

#include "theme/vantor_aura/theme.h"
#include "widgets/animated_flip_counter.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kestrova {

CurrencyRow::CurrencyRow(const QString& asset, qint64 amount, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* icon = new QLabel;
    icon->setPixmap(QPixmap(QStringLiteral(":/") + asset).scaledToHeight(24, Qt::SmoothTransformation));
    row->addWidget(icon);
    TextStyle style = vantorAura().displayMedium;
    style.size = 24;
    style.color = palette::white;
    _counter = new AnimatedFlipCounter(style, kRollMs);
    // The first amount is set and finishRoll is called on the counter before the row is shown.
    // setAmount later only calls setValue.
    _counter->setValue(amount);
    _counter->finishRoll();
    row->addWidget(_counter);
    row->addStretch(1);
}

void CurrencyRow::setAmount(qint64 amount) {
    _counter->setValue(amount);
}

}  // namespace kestrova
