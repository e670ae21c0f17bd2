#pragma once

#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace kestrova {

// The frame the cart and the checkout share: a "Carrinho" panel centred near the top of `page`,
// and inside it a back button beside the page's heading. Gives the column to fill below it.
QVBoxLayout* cartFrame(QWidget* page, const QString& heading, std::function<void()> onBack);

}  // namespace kestrova
