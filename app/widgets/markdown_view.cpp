#include "widgets/markdown_view.h"

#include "core/async.h"
#include "core/markdown_caps.h"
#include "core/url_launcher.h"
#include "core/worker.h"
#include "theme/colors.h"
#include "widgets/thin_scroll_bar.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>
#include <QThread>

namespace kestrova {

namespace {

constexpr auto kFeatures =
    QTextDocument::MarkdownFeatures(int(QTextDocument::MarkdownDialectGitHub) | int(QTextDocument::MarkdownNoHTML));

// The document keeps its first kMaxBlocks blocks; a table reached by the cut keeps its rows before
// it. True when something went; the document then ends with an empty plain block.
bool cutToBlocks(QTextDocument& document) {
    if (document.blockCount() <= markdown::kMaxBlocks)
        return false;
    QTextCursor cursor(document.findBlockByNumber(markdown::kMaxBlocks));
    QTextTable* table = cursor.currentTable();
    const int row = table != nullptr ? table->cellAt(cursor).row() : 0;
    // Everything from the cut on, or from the end of the table it falls in.
    if (table != nullptr)
        cursor.setPosition(table->lastPosition() + 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Then the table's rows from the cut's on; all of them take the table away.
    if (table != nullptr)
        table->removeRows(row, table->rows() - row);
    // What stays of the block the cut began in is empty: no list item, no heading.
    cursor.movePosition(QTextCursor::End);
    if (QTextList* list = cursor.currentList())
        list->remove(cursor.block());
    cursor.setBlockFormat(QTextBlockFormat());
    return true;
}

}  // namespace

void readCappedMarkdown(QTextDocument& document, const QString& markdown) {
    const markdown::Capped capped = markdown::cap(markdown);
    document.setMarkdown(capped.text, kFeatures);
    const bool cutBlocks = cutToBlocks(document);
    if (!capped.cutShort && !cutBlocks)
        return;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // The block the cut left empty takes the note.
    if (!cutBlocks)
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat note;
    note.setFontItalic(true);
    cursor.insertText(markdown::kCutNote.toString(), note);
}

MarkdownReader::MarkdownReader(QTextEdit& view, MakeDocument makeDocument)
    : QObject(&view), _view(view), _makeDocument(std::move(makeDocument)) {}

void MarkdownReader::show(const QString& markdown) {
    const int number = ++_asked;
    QCoro::Task<std::unique_ptr<QTextDocument>> reading =
        read(_makeDocument, markdown, _view.font(), _view.document()->defaultStyleSheet());
    runDetached(
        this, std::move(reading),
        [this, number](std::unique_ptr<QTextDocument> fresh) {
            // A later text overtook this one.
            if (number != _asked)
                return;
            replaceDocument(fresh.release());
            Q_EMIT shown();
        },
        QStringLiteral("markdown"));
}

void MarkdownReader::showPlain(const QString& text) {
    ++_asked;
    _view.document()->setPlainText(text);
}

QCoro::Task<std::unique_ptr<QTextDocument>> MarkdownReader::read(MakeDocument makeDocument, QString markdown,
                                                                 QFont font, QString styleSheet) {
    QThread* home = QThread::currentThread();
    auto work = [makeDocument = std::move(makeDocument), markdown = std::move(markdown), font = std::move(font),
                 styleSheet = std::move(styleSheet), home] {
        std::unique_ptr<QTextDocument> document(makeDocument ? makeDocument() : new QTextDocument);
        document->setDefaultFont(font);
        document->setDefaultStyleSheet(styleSheet);
        readCappedMarkdown(*document, markdown);
        // Handed over whole: from here on only the caller's thread touches it.
        document->moveToThread(home);
        return document;
    };
    co_return co_await onWorker(std::move(work));
}

void MarkdownReader::replaceDocument(QTextDocument* fresh) {
    fresh->setParent(&_view);
    // The view's own first document goes with the view's setting; one of ours goes here.
    QTextDocument* old = _view.document();
    const bool ours = old->parent() == &_view;
    _view.setDocument(fresh);
    if (ours)
        delete old;
}

MarkdownView::MarkdownView(const TextStyle& paragraph, const QColor& link, QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(this);
    setFont(paragraph.font());
    QPalette colours = palette();
    colours.setColor(QPalette::Text, paragraph.resolvedColor(palette::white));
    colours.setColor(QPalette::Base, palette::transparent);
    colours.setColor(QPalette::Link, link);
    setPalette(colours);
    viewport()->setAutoFillBackground(false);
    // The document draws links in its own colour unless told.
    document()->setDefaultStyleSheet(QStringLiteral("a { color: %1; }").arg(link.name()));
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { url_launcher::launch(url); });
    _reader = new MarkdownReader(*this);
    connect(_reader, &MarkdownReader::shown, this, &MarkdownView::shown);
}

void MarkdownView::setMarkdownText(const QString& markdown) {
    _reader->show(markdown);
}

QVariant MarkdownView::loadResource(int, const QUrl&) {
    return {};
}

}  // namespace kestrova
