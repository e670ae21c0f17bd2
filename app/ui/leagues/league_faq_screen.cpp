/*
 * Runs the league FAQ page: the constructor builds a stacked body whose first page is a spinner
 * and whose second is the question list beside a read-only answer pane, then starts fetchFaq
 * detached. fetchFaq fills _faqs, selects the first question and switches to the panes. A click on
 * a row goes through setCurrentQuestion, which rebuilds every row so only the matching one is
 * marked, then redraws the answer. showAnswer is the single path into the answer pane, through the
 * Markdown reader or its plain placeholder, and shownAnswer reads back what it left.
 */
#include "ui/leagues/league_faq_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/loadable.h"
#include "core/async.h"
#include "core/discord.h"
#include "core/error_sink.h"
#include "core/log.h"
#include "theme/fonts.h"
#include "theme/league_colors.h"
#include "theme/vantor_aura_icons.h"
#include "ui/leagues/league_list_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/glyph_view.h"
#include "widgets/markdown_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/page_panel.h"
#include "widgets/vantor_aura/sliced_corner_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kestrova {

namespace {

// Shown when no question is chosen and when the chosen question's answer is missing or empty, so
// it also covers a failed or empty load.
const QString kPlaceholder = QStringLiteral("Selecione uma pergunta à esquerda.");

// Only the alpha changes with selection: a selected question gets 255, an idle one int(255 * 0.6)
// = 153, so the two differ by brightness alone.
TextStyle questionStyle(bool selected) {
    return TextStyle{font_families::proximaNova, 16, 600,
                     withAlpha(palette::white, selected ? 255 : int(255 * LeagueFaqScreen::kIdleOpacity))};
}

// An answer comes from the back end: it is shown as text only, so nothing in it can reach the
// network or the disk (pictures, style sheets) or lay out markup.
class AnswerDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // Every resource the document asks for (an image, a style sheet) resolves to an empty value,
    // so answer markup cannot pull anything in.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// One question; a click selects it.
class QuestionRow : public QWidget {
public:
    // Builds a fixed row, so a new selection is shown by rebuilding the rows rather than by
    // restyling this one.
    QuestionRow(const Faq& faq, bool selected, std::function<void()> onClick) : _onClick(std::move(onClick)) {
        setObjectName(QStringLiteral("questionRow"));
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 6, 8, 6);
        line->setSpacing(8);
        auto* marker = new GlyphView(VantorAuraIcons::diamond, 12, league_colors::ticked);
        marker->setObjectName(QStringLiteral("marker"));
        // Hidden but keeping its place, so the questions do not shift.
        QSizePolicy keep = marker->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        marker->setSizePolicy(keep);
        marker->setVisible(selected);
        line->addWidget(marker, 0, Qt::AlignTop);
        // Plain text, so a question cannot inject markup into its label; a missing question shows
        // as an empty line.
        auto* question = textLabel(faq.question().value_or(QString()), questionStyle(selected),
                                   {.wordWrap = true, .format = Qt::PlainText});
        question->setObjectName(QStringLiteral("question"));
        line->addWidget(question, 1);
        // Exposed as a property so style sheets or lookups can tell the selected row apart.
        setProperty("selected", selected);
    }

protected:
    // A click only counts when the button is released inside the row, so a press dragged out of it
    // selects nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(QStringLiteral("league FAQ question"), _onClick);
    }

private:
    std::function<void()> _onClick;
};

}  // namespace

// The repository gets this widget as its context.
LeagueFaqScreen::LeagueFaqScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), _faqRepository(services.api, QPointer<QObject>(this)) {
    setObjectName(LeagueFaqRoute::kName);

    auto* body = new QWidget;
    // Index 0 is the loading spinner and index 1 the two panes; fetchFaq switches between them.
    _states = new QStackedLayout(body);
    auto* loading = new QWidget;
    auto* loadingBox = new QVBoxLayout(loading);
    loadingBox->addWidget(new CircularProgressIndicator(40, 4, palette::accentGreen), 0, Qt::AlignCenter);
    _states->addWidget(loading);

    auto* panes = new QWidget;
    auto* line = new QHBoxLayout(panes);
    // Clear of the panel's title.
    line->setContentsMargins(0, 48, 0, 0);
    line->setSpacing(32);
    // The list scrolls on its own, so a long list never pushes the answer pane.
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("questionList"));
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* list = new QWidget;
    _questions = new QVBoxLayout(list);
    _questions->setContentsMargins(0, 0, 0, 0);
    _questions->setSpacing(4);
    setTransparentWidget(scroll, list);
    // Questions take one share of the width, the answer (at 175) two, so roughly a third and two
    // thirds.
    line->addWidget(scroll, 1);

    _answer = new QTextEdit;
    _answer->setObjectName(QStringLiteral("answer"));
    // Its starting document already refuses resources, and the reader's factory at 165 builds the
    // same kind, so each document the reader creates keeps that rule.
    _answer->setDocument(new AnswerDocument(_answer));
    _answerReader = new MarkdownReader(*_answer, [] { return new AnswerDocument; });
    _answer->setReadOnly(true);
    _answer->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    _answer->setFrameShape(QFrame::NoFrame);
    _answer->setFont(TextStyle{font_families::proximaNova, 16, 500, palette::white}.font());
    // The pane is drawn without its own background so the panel behind it shows through; the
    // palette then sets the text colour explicitly.
    _answer->setAttribute(Qt::WA_TranslucentBackground);
    _answer->viewport()->setAutoFillBackground(false);
    QPalette colours = _answer->palette();
    colours.setColor(QPalette::Text, palette::white);
    _answer->setPalette(colours);
    line->addWidget(_answer, 2);
    _states->addWidget(panes);

    auto* frame =
        new SlicedCornerContainer(pagePanelParams(QStringLiteral("League FAQ"), body, league_list_style::kFaqPanel));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 16);
    page->addWidget(frame, 1);
    auto* support = new VantorAuraSquaredIconButton({.icon = ButtonIcon::of(VantorAuraIcons::supportServer),
                                                     .hoverColor = std::nullopt,
                                                     .color = std::nullopt,
                                                     .onPressed = [] { openDiscord(); }});
    support->setObjectName(QStringLiteral("supportButton"));
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 40, 0);
    bottom->addStretch(1);
    bottom->addWidget(support);
    page->addLayout(bottom);

    // Fills the answer pane with the placeholder before any question exists.
    showAnswer();
    // Tied to this widget, so the fetch runs without blocking the constructor.
    runDetached(this, fetchFaq(), QStringLiteral("league FAQ"));
}

LeagueFaqScreen::~LeagueFaqScreen() = default;

QCoro::Task<> LeagueFaqScreen::fetchFaq() {
    // Taken before the await, so the code after it can tell whether the screen still exists.
    const Liveness alive = _life.liveness();
    _isLoading = true;
    _states->setCurrentIndex(0);
    // Without the questions the page shows its placeholder; the client's snack bar has told why.
    QCoro::Task<std::optional<std::vector<Faq>>> reading =
        valueOrNone(_faqRepository.listFaq(), QStringLiteral("League FAQ not read"));
    std::optional<std::vector<Faq>> faqs = co_await std::move(reading);
    // The screen may have been destroyed while the request ran; then no member is touched.
    if (!alive)
        co_return;
    // On a failed read _faqs stays as it was and nothing is selected, so the panes still open on
    // an empty list and the placeholder.
    if (faqs) {
        _faqs = std::move(*faqs);
        if (!_faqs.empty())
            _currentQuestion = _faqs.front();
    }
    _isLoading = false;
    rebuildQuestions();
    showAnswer();
    _states->setCurrentIndex(1);
    // Emitted on success and on failure alike, once the panes are shown.
    Q_EMIT loaded();
}

void LeagueFaqScreen::setCurrentQuestion(const Faq& faq) {
    _currentQuestion = faq;
    rebuildQuestions();
    showAnswer();
}

void LeagueFaqScreen::rebuildQuestions() {
    clearLayout(_questions);
    for (const Faq& faq : _faqs) {
        // Selection is by equality, so any question equal to the current one is marked.
        const bool selected = _currentQuestion && *_currentQuestion == faq;
        // The lambda keeps its own copy of the question, which it hands to setCurrentQuestion.
        _questions->addWidget(new QuestionRow(faq, selected, [this, faq] { setCurrentQuestion(faq); }));
    }
    // The stretch keeps the rows packed at the top when they are fewer than the space.
    _questions->addStretch(1);
}

void LeagueFaqScreen::showAnswer() {
    const std::optional<QString> answer = _currentQuestion ? _currentQuestion->answer() : std::nullopt;
    if (!answer || answer->isEmpty()) {
        _answerReader->showPlain(kPlaceholder);
        return;
    }
    _answerReader->show(*answer);
}

// Reads whatever document the pane currently holds, so it returns the placeholder text when that
// is what is shown.
QString LeagueFaqScreen::shownAnswer() const {
    return _answer->document()->toPlainText();
}

}  // namespace kestrova
