#pragma once

#include "core/lifeline.h"
#include "models/api/faq.h"
#include "repo/league_faq_repo.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;
class QTextEdit;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class MarkdownReader;

// "League FAQ": the league questions on the left, the chosen one's answer on the right, written
// in Markdown and shown without markup or outside pictures; the support chat button below.
class LeagueFaqScreen : public QWidget {
    Q_OBJECT
public:
    explicit LeagueFaqScreen(AppServices& services, QWidget* parent = nullptr);
    ~LeagueFaqScreen() override;

    const std::vector<Faq>& faqs() const { return _faqs; }
    const std::optional<Faq>& currentQuestion() const { return _currentQuestion; }
    bool isLoading() const { return _isLoading; }
    void setCurrentQuestion(const Faq& faq);
    // The answer as the right pane shows it (its plain text).
    QString shownAnswer() const;

    static constexpr qreal kIdleOpacity = 0.6;

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> fetchFaq();
    void rebuildQuestions();
    void showAnswer();

    Lifeline _life{this};
    LeagueFaqRepository _faqRepository;
    std::vector<Faq> _faqs;
    std::optional<Faq> _currentQuestion;
    bool _isLoading = false;

    QStackedLayout* _states;
    QVBoxLayout* _questions;
    QTextEdit* _answer;
    MarkdownReader* _answerReader;
};

}  // namespace kestrova
