/*
 * Shows the FAQ in two panes: a scrolling column of question rows on the left and the chosen
 * question's answer as Markdown on the right, with a spinner page swapped in while FaqState loads.
 * questionsChanged rebuilds every row from the loaded list, while currentChanged only refades the
 * existing rows and rewrites the answer, so rows are matched to the list by position. A click on a
 * row goes through setCurrentQuestion to the state, which answers with currentChanged. A support
 * button floats over the panel's lower right corner and is placed again on each resize.
 */
#include "ui/help/faq_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/async.h"
#include "core/discord.h"
#include "core/log.h"
#include "theme/vantor_aura_icons.h"
#include "ui/help/faq_state.h"
#include "ui/help/help_style.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/glyph_view.h"
#include "widgets/markdown_view.h"
#include "widgets/scroll_list.h"
#include "widgets/text_label.h"
#include "widgets/vantor_aura/buttons/squared_icon_button.h"
#include "widgets/vantor_aura/page_panel.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kestrova {

namespace {

namespace style = help_style;

const QString kNoAnswer = QStringLiteral("Selecione uma pergunta à esquerda.");

// A view whose opacity fades to a new value; one already there, or on its way, does not move.
void fadeTo(QWidget* view, qreal opacity, bool animate) {
    // One opacity effect per view, made at its first fade and owned by the view.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    // The effect's only direct child animation is a fade; DeleteWhenStopped removes it as it ends,
    // so one found here is still running.
    auto* running = effect->findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    // A fade already heading to this value is left alone, so a repeated setCurrent does not
    // restart it.
    if (running != nullptr && running->endValue().toReal() == opacity)
        return;
    // Deleting a fade headed elsewhere stops it where it is; the new fade starts from that
    // opacity. Deleting a null pointer does nothing.
    delete running;
    if (!animate || effect->opacity() == opacity) {
        effect->setOpacity(opacity);
        return;
    }
    // Parented to the effect, so it goes with the effect.
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(style::kFadeMs);
    fade->setEndValue(opacity);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// One question: the marker and full text when it is the current one, faded text otherwise.
class QuestionRow : public QWidget {
public:
    QuestionRow(const Faq& faq, std::function<void()> onClick) : _onClick(std::move(onClick)) {
        setObjectName(QStringLiteral("question"));
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        // Half the spacing above and half below, so two neighbouring rows are kRowSpacing apart (3
        // + 3 = 6).
        line->setContentsMargins(0, style::kRowSpacing / 2, 0, style::kRowSpacing / 2);
        line->setSpacing(8);
        _marker = new GlyphView(VantorAuraIcons::diamond, style::kMarker, style::marker);
        line->addWidget(_marker, 0, Qt::AlignTop);
        // A missing question shows as empty text; plain text keeps the back end's wording from
        // being read as rich text.
        _text = textLabel(faq.question().value_or(QString()), style::question(),
                          {.wordWrap = true, .format = Qt::PlainText});
        line->addWidget(_text, 1);
    }

    void setCurrent(bool current, bool animate) {
        // The marker vanishes entirely when not current, while the text only dims to kIdleOpacity.
        fadeTo(_marker, current ? 1 : 0, animate);
        fadeTo(_text, current ? 1 : style::kIdleOpacity, animate);
        setProperty("current", current);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click counts only for the left button released inside the row, so pressing and
        // dragging off the row does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(QStringLiteral("faq row"), _onClick);
    }

private:
    std::function<void()> _onClick;
    GlyphView* _marker;
    QLabel* _text;
};

}  // namespace

FaqScreen::FaqScreen(AppServices& services, QWidget* parent) : QWidget(parent), _state(new FaqState(services.api, this)) {
    setObjectName(FaqRoute::kName);

    auto* content = new QWidget;
    _body = new QStackedLayout(content);
    _body->addWidget(new CircularProgressIndicator(40, 4, palette::accentGreen));

    auto* panes = new QWidget;
    auto* row = new QHBoxLayout(panes);
    row->setContentsMargins(0, style::kBelowTitle, 0, 0);
    row->setSpacing(style::kPaneGap);
    auto* scroll = transparentScrollArea();
    scroll->setObjectName(QStringLiteral("questions"));
    auto* rowsView = new QWidget;
    rowsView->setAutoFillBackground(false);
    _rows = new QVBoxLayout(rowsView);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    // The stretch stays last so the rows pack at the top; rows are inserted before it.
    _rows->addStretch(1);
    setTransparentWidget(scroll, rowsView);
    row->addWidget(scroll, style::kQuestionsStretch);
    _answer = new MarkdownView(style::paragraph(), palette::linkBlue);
    _answer->setObjectName(QStringLiteral("answer"));
    row->addWidget(_answer, style::kAnswerStretch);
    _body->addWidget(panes);
    _body->setCurrentIndex(1);

    pagePanel(this, QStringLiteral("FAQ"), content);

    // A child of the screen outside any layout, placed by hand in resizeEvent; raise keeps it
    // above the panel.
    auto* support = new VantorAuraSquaredIconButton(
        {.icon = ButtonIcon::of(VantorAuraIcons::supportServer), .onPressed = [] { openDiscord(); }}, this);
    support->setObjectName(QStringLiteral("supportButton"));
    support->raise();
    _support = support;

    // Before any question is chosen the answer pane shows kNoAnswer.
    showAnswer();
    connect(_state, &FaqState::questionsChanged, this, &FaqScreen::showQuestions);
    connect(_state, &FaqState::currentChanged, this, &FaqScreen::showCurrent);
    runDetached(this, _state->load(), QStringLiteral("faq"));
}

FaqScreen::~FaqScreen() = default;

void FaqScreen::resizeEvent(QResizeEvent*) {
    // Inside the panel's lower right corner, over the page.
    const QSize size = _support->sizeHint();
    // For example, an 800 by 600 screen and a 48 by 48 hint put the button at (800 - 52 - 48, 600
    // - 52 - 48) = (700, 500).
    _support->setGeometry(QRect(
        QPoint(width() - style::kSupportInset - size.width(), height() - style::kSupportInset - size.height()), size));
}

const std::vector<Faq>& FaqScreen::questions() const {
    // A static empty list, so the returned reference stays valid when nothing was read.
    static const std::vector<Faq> none;
    return _state->questions().value() ? *_state->questions().value() : none;
}

const std::optional<Faq>& FaqScreen::currentQuestion() const {
    return _state->currentQuestion();
}

bool FaqScreen::isLoading() const {
    return _state->questions().isLoading();
}

void FaqScreen::showQuestions() {
    const bool loading = isLoading();
    _body->setCurrentIndex(loading ? 0 : 1);
    if (!loading)
        rebuildList();
}

void FaqScreen::rebuildList() {
    clearLayout(_rows, 1);  // the closing stretch stays
    const std::vector<Faq>& shown = questions();
    const std::optional<Faq>& current = currentQuestion();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Copied and captured by value, so the click handler does not point into a list that a
        // reload replaces.
        const Faq faq = shown[i];
        auto* row = new QuestionRow(faq, [this, faq] { setCurrentQuestion(faq); });
        // Built at its final opacity; FaqState emits questionsChanged before choosing the first
        // question, so that one then fades in through showCurrent.
        row->setCurrent(current && *current == faq, false);
        // Inserting at i keeps the rows in list order ahead of the closing stretch.
        _rows->insertWidget(int(i), row);
    }
}

void FaqScreen::setCurrentQuestion(const Faq& faq) {
    _state->setCurrentQuestion(faq);
}

void FaqScreen::showCurrent() {
    const std::vector<Faq>& shown = questions();
    const std::optional<Faq>& current = currentQuestion();
    // Layout items 0 to n-1 are the rows built from this same list, with the stretch at n; every
    // row equal to the current question is marked.
    for (int i = 0; i < int(shown.size()); ++i)
        static_cast<QuestionRow*>(_rows->itemAt(i)->widget())
            ->setCurrent(current && shown[std::size_t(i)] == *current, true);
    showAnswer();
}

void FaqScreen::showAnswer() {
    const std::optional<Faq>& current = currentQuestion();
    // A question without an answer falls back to kNoAnswer as well.
    if (current && current->answer())
        _answer->setMarkdownText(*current->answer());
    else
        _answer->setMarkdownText(kNoAnswer);
}

QString FaqScreen::answerText() const {
    return _answer->toPlainText();
}

}  // namespace kestrova
