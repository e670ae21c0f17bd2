#pragma once

#include "ui/help/document_state.h"

#include <QWidget>

class QStackedLayout;

namespace kestrova {

class AppServices;
class MarkdownView;

// One legal text of the back end, as Markdown in the standard page panel. Loads once as it opens.
// A view over its DocumentState.
class DocumentScreen : public QWidget {
    Q_OBJECT
public:
    DocumentState& state() const { return *_state; }
    bool isLoading() const { return _state->read().isLoading(); }
    QString document() const { return _state->document(); }
    QString shownText() const;

protected:
    DocumentScreen(AppServices& services, const QString& routeName, const QString& title, DocumentState::Fetch fetch,
                   QWidget* parent);

private:
    void showState();

    DocumentState* _state;
    QStackedLayout* _body;
    MarkdownView* _view;
};

// "Termos de Uso".
class UseTermsScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit UseTermsScreen(AppServices& services, QWidget* parent = nullptr);
};

// "Políticas de Privacidade".
class PrivacyPolicyScreen : public DocumentScreen {
    Q_OBJECT
public:
    explicit PrivacyPolicyScreen(AppServices& services, QWidget* parent = nullptr);
};

}  // namespace kestrova
