#include "ui/help/faq_screen.h"

#include "app_router.h"
#include "app_services.h"
#include "core/api/custom_api_error.h"
#include "core/async.h"
#include "core/discord.h"
#include "core/log.h"
#include "theme/vantor_aura_icons.h"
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
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    auto* running = effect->findChild<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    if (running != nullptr && running->endValue().toReal() == opacity)
        return;
    delete running;
    if (!animate || effect->opacity() == opacity) {
        effect->setOpacity(opacity);
        return;
    }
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
        line->setContentsMargins(0, style::kRowSpacing / 2, 0, style::kRowSpacing / 2);
        line->setSpacing(8);
        _marker = new GlyphView(VantorAuraIcons::diamond, style::kMarker, style::marker);
        line->addWidget(_marker, 0, Qt::AlignTop);
        _text = textLabel(faq.question().value_or(QString()), style::question(),
                          {.wordWrap = true, .format = Qt::PlainText});
        line->addWidget(_text, 1);
    }

    void setCurrent(bool current, bool animate) {
        fadeTo(_marker, current ? 1 : 0, animate);
        fadeTo(_text, current ? 1 : style::kIdleOpacity, animate);
        setProperty("current", current);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded(QStringLiteral("faq row"), _onClick);
    }

private:
    std::function<void()> _onClick;
    GlyphView* _marker;
    QLabel* _text;
};

}  // namespace

FaqScreen::FaqScreen(AppServices& services, QWidget* parent)
    : QWidget(parent), _faqRepository(services.api, QPointer<QObject>(this)) {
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
    _rows->addStretch(1);
    setTransparentWidget(scroll, rowsView);
    row->addWidget(scroll, style::kQuestionsStretch);
    _answer = new MarkdownView(style::paragraph(), palette::linkBlue);
    _answer->setObjectName(QStringLiteral("answer"));
    row->addWidget(_answer, style::kAnswerStretch);
    _body->addWidget(panes);
    _body->setCurrentIndex(1);

    pagePanel(this, QStringLiteral("FAQ"), content);

    auto* support = new VantorAuraSquaredIconButton(
        {.icon = ButtonIcon::of(VantorAuraIcons::supportServer), .onPressed = [] { openDiscord(); }}, this);
    support->setObjectName(QStringLiteral("supportButton"));
    support->raise();
    _support = support;

    showAnswer();
    runDetached(this, fetchFaq(), QStringLiteral("faq"));
}

FaqScreen::~FaqScreen() = default;

void FaqScreen::resizeEvent(QResizeEvent*) {
    // Inside the panel's lower right corner, over the page.
    const QSize size = _support->sizeHint();
    _support->setGeometry(QRect(
        QPoint(width() - style::kSupportInset - size.width(), height() - style::kSupportInset - size.height()), size));
}

QCoro::Task<> FaqScreen::fetchFaq() {
    const Liveness alive = _life.liveness();
    _loading = true;
    _body->setCurrentIndex(0);
    std::exception_ptr failure;
    try {
        std::vector<Faq> questions = co_await _faqRepository.listFaq();
        if (alive) {
            _questions = std::move(questions);
            rebuildList();
            if (!_questions.empty())
                setCurrentQuestion(_questions.front());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        _loading = false;
        _body->setCurrentIndex(1);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void FaqScreen::rebuildList() {
    clearLayout(_rows, 1);  // the closing stretch stays
    for (std::size_t i = 0; i < _questions.size(); ++i) {
        const Faq faq = _questions[i];
        auto* row = new QuestionRow(faq, [this, faq] { setCurrentQuestion(faq); });
        row->setCurrent(_current && *_current == faq, false);
        _rows->insertWidget(int(i), row);
    }
}

void FaqScreen::setCurrentQuestion(const Faq& faq) {
    _current = faq;
    for (int i = 0; i < int(_questions.size()); ++i)
        static_cast<QuestionRow*>(_rows->itemAt(i)->widget())->setCurrent(_questions[std::size_t(i)] == faq, true);
    showAnswer();
}

void FaqScreen::showAnswer() {
    if (_current && _current->answer())
        _answer->setMarkdownText(*_current->answer());
    else
        _answer->setMarkdownText(kNoAnswer);
}

QString FaqScreen::answerText() const {
    return _answer->toPlainText();
}

}  // namespace kestrova
