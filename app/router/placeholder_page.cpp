/*
 * Builds a page that holds one centred label naming the route for players, and marks the page so
 * that pages beneath it do not show.
 */
#include "router/placeholder_page.h"

#include "router/router_view.h"
#include "theme/colors.h"
#include "theme/vantor_aura/theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrova {

PlaceholderPage::PlaceholderPage(const QString& routeName, const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(routeName);
    // RouterView stops showing the pages below a page marked this way in the same stack.
    RouterView::setCoversPagesBeneath(this);
    auto* layout = new QVBoxLayout(this);
    _label = new QLabel(textFor(title), this);
    _label->setObjectName(QStringLiteral("placeholderText"));
    // Plain text, so a title that contains markup characters is shown literally.
    _label->setTextFormat(Qt::PlainText);
    _label->setAlignment(Qt::AlignCenter);
    _label->setFont(vantorAura().displayMedium.withSize(40).font());
    // On a plate of the app's background, so that it reads over any picture behind the page.
    _label->setAutoFillBackground(true);
    _label->setContentsMargins(32, 8, 32, 4);
    // Window is the colour the auto-filled plate uses, and WindowText colours the words.
    QPalette colours = _label->palette();
    colours.setColor(QPalette::Window, palette::background);
    colours.setColor(QPalette::WindowText, palette::white);
    _label->setPalette(colours);
    layout->addWidget(_label, 0, Qt::AlignCenter);
}

QString PlaceholderPage::text() const {
    return _label->text();
}

// An empty title gives "Em breve"; "Loja" gives "Loja — em breve".
QString PlaceholderPage::textFor(const QString& title) {
    if (title.isEmpty())
        return QStringLiteral("Em breve");
    return title + QStringLiteral(" — em breve");
}

}  // namespace kestrova
