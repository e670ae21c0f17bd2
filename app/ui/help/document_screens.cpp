/*
 * Builds the page for one legal text: a stacked body with a spinner at index 0 and the Markdown
 * page at index 1, placed in the standard page panel. The screen starts its DocumentState's load
 * as soon as it is built, and every documentChanged goes to showState, which shows the spinner
 * while the read runs and then fills the view and shows the page. The two subclasses differ only
 * in route name, title and which ConfigRepository fetch they hand down.
 */
#include "ui/help/document_screens.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "ui/help/help_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/markdown_view.h"
#include "widgets/vantor_aura/page_panel.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace kestrova {

namespace style = help_style;

DocumentScreen::DocumentScreen(AppServices& services, const QString& routeName, const QString& title,
                               DocumentState::Fetch fetch, QWidget* parent)
    : QWidget(parent), _state(new DocumentState(services.api, fetch, this)) {
    setObjectName(routeName);
    auto* content = new QWidget;
    _body = new QStackedLayout(content);
    _body->addWidget(new CircularProgressIndicator(40, 4, palette::accentGreen));
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, style::kBelowTitle, style::kDocumentRightSpace, 0);
    _view = new MarkdownView(style::paragraph(), palette::linkBlue);
    _view->setObjectName(QStringLiteral("document"));
    column->addWidget(_view);
    _body->addWidget(page);
    // The page shows first; the load's own signal switches to the spinner.
    _body->setCurrentIndex(1);
    pagePanel(this, title, content);
    connect(_state, &DocumentState::documentChanged, this, &DocumentScreen::showState);
    // Started only after the connect, so none of the load's signals come before showState listens.
    runDetached(this, _state->load(), routeName);
}

void DocumentScreen::showState() {
    const bool loading = isLoading();
    // While loading, the view keeps its old text behind the spinner; only a finished read replaces
    // it.
    if (!loading)
        _view->setMarkdownText(_state->document());
    _body->setCurrentIndex(loading ? 0 : 1);
}

QString DocumentScreen::shownText() const {
    return _view->toPlainText();
}

UseTermsScreen::UseTermsScreen(AppServices& services, QWidget* parent)
    : DocumentScreen(services, UseTermsRoute::kName, QStringLiteral("Termos de Uso"), &ConfigRepository::getUseTerms,
                     parent) {}

PrivacyPolicyScreen::PrivacyPolicyScreen(AppServices& services, QWidget* parent)
    : DocumentScreen(services, PrivacyPolicyRoute::kName, QStringLiteral("Políticas de Privacidade"),
                     &ConfigRepository::getPrivacyPolicy, parent) {}

}  // namespace kestrova
