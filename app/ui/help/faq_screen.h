#pragma once

#include "core/lifeline.h"
#include "models/api/faq.h"
#include "repo/faq_repo.h"

#include <QWidget>

#include <optional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class MarkdownView;

// "FAQ": the back end's questions on the left, the chosen one's answer on the right; opens on the
// first question. Loads once as it opens.
class FaqScreen : public QWidget {
    Q_OBJECT
public:
    explicit FaqScreen(AppServices& services, QWidget* parent = nullptr);
    ~FaqScreen() override;

    const std::vector<Faq>& questions() const { return _questions; }
    const std::optional<Faq>& currentQuestion() const { return _current; }
    bool isLoading() const { return _loading; }
    // The answer pane's text as shown.
    QString answerText() const;

    void setCurrentQuestion(const Faq& faq);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> fetchFaq();
    void rebuildList();
    void showAnswer();

    Lifeline _life{this};
    FaqRepository _faqRepository;
    std::vector<Faq> _questions;
    std::optional<Faq> _current;
    bool _loading = false;

    QStackedLayout* _body;
    QVBoxLayout* _rows;
    MarkdownView* _answer;
    QWidget* _support;
};

}  // namespace kestrova
