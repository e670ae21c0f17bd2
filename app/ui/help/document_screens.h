#pragma once

#include "core/lifeline.h"
#include "repo/config_repo.h"

#include <QWidget>

class QStackedLayout;

namespace kestrova {

class AppServices;
class MarkdownView;

// One legal text of the back end, as Markdown in the standard page panel. Loads once as it opens.
class DocumentScreen : public QWidget {
    Q_OBJECT
public:
    bool isLoading() const { return _loading; }
    const QString& document() const { return _document; }
    QString shownText() const;

protected:
    using Fetch = QCoro::Task<std::optional<QString>> (ConfigRepository::*)();
    DocumentScreen(AppServices& services, const QString& routeName, const QString& title, Fetch fetch, QWidget* parent);

private:
    QCoro::Task<> fetchDocument(Fetch fetch);
    void showState();

    Lifeline _life{this};
    ConfigRepository _configRepository;
    QString _document;
    bool _loading = false;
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
