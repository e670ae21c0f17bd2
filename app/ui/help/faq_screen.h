#pragma once

#include "models/api/faq.h"

#include <QWidget>

#include <optional>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace kestrova {

class AppServices;
class FaqState;
class MarkdownView;

// "FAQ": the back end's questions on the left, the chosen one's answer on the right; opens on the
// first question. Loads once as it opens. A view over its FaqState.
class FaqScreen : public QWidget {
    Q_OBJECT
public:
    explicit FaqScreen(AppServices& services, QWidget* parent = nullptr);
    ~FaqScreen() override;

    FaqState& state() const { return *_state; }
    // Empty until a list came.
    const std::vector<Faq>& questions() const;
    const std::optional<Faq>& currentQuestion() const;
    bool isLoading() const;
    // The answer pane's text as shown.
    QString answerText() const;

    void setCurrentQuestion(const Faq& faq);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showQuestions();
    void rebuildList();
    void showCurrent();
    void showAnswer();

    FaqState* _state;
    QStackedLayout* _body;
    QVBoxLayout* _rows;
    MarkdownView* _answer;
    QWidget* _support;
};

}  // namespace kestrova
