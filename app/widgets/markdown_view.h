#pragma once

#include "theme/text_style.h"

#include <QFont>
#include <QTextBrowser>

#include <qcoro6/qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QTextDocument;
class QTextEdit;

namespace kestrova {

// Shows Markdown from outside in a text view, within its caps: read off the GUI thread into a
// document of its own (see readCappedMarkdown), which then replaces the view's document. A shown
// document lays itself out again at every block read into it, many times the cost of reading it
// whole and laying it out once; the GUI thread lays out only a document already capped. When texts
// follow one another, the last one asked is the one shown.
class MarkdownReader : public QObject {
    Q_OBJECT
public:
    // Makes an empty document without a parent, on a worker thread; a plain QTextDocument when
    // none is given.
    using MakeDocument = std::function<QTextDocument*()>;

    // A child of `view`, so that it goes with it.
    explicit MarkdownReader(QTextEdit& view, MakeDocument makeDocument = {});

    void show(const QString& markdown);
    // Plain text of our own, at once, in place of whatever a read under way would show.
    void showPlain(const QString& text);

Q_SIGNALS:
    // A text asked with show() is in the view.
    void shown();

private:
    static QCoro::Task<std::unique_ptr<QTextDocument>> read(MakeDocument makeDocument, QString markdown, QFont font,
                                                            QString styleSheet);
    void replaceDocument(QTextDocument* fresh);

    QTextEdit& _view;
    MakeDocument _makeDocument;
    int _asked = 0;  // reads started; only the last one's document is shown
};

// Markdown from the back end, shown as formatted text only: HTML in it is not rendered, nothing it
// names (pictures, style sheets) is fetched, and a link opens in the system browser only when it is
// an absolute http or https address with a host. It is read and cut to its caps off the GUI thread
// (MarkdownReader).
class MarkdownView : public QTextBrowser {
    Q_OBJECT
public:
    MarkdownView(const TextStyle& paragraph, const QColor& link, QWidget* parent = nullptr);

    void setMarkdownText(const QString& markdown);

Q_SIGNALS:
    // The text last set is in the view.
    void shown();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    MarkdownReader* _reader;
};

// Reads `markdown` into `document` (empty, not shown) within the caps of core/markdown_caps.h: the
// text is cut first, then the document it makes to kMaxBlocks blocks. A document cut short ends with
// a plain note that says so. Runs on any thread that owns `document`.
void readCappedMarkdown(QTextDocument& document, const QString& markdown);

}  // namespace kestrova
