#pragma once

#include "theme/text_style.h"

#include <QTextBrowser>

namespace kestrova {

// Markdown from the back end, shown as formatted text only: HTML in it is not rendered, nothing it
// names (pictures, style sheets) is fetched, and a link opens in the system browser only when it is
// an absolute http or https address with a host. Long texts, words, lines and tables are cut first
// (core/markdown_caps.h).
class MarkdownView : public QTextBrowser {
    Q_OBJECT
public:
    MarkdownView(const TextStyle& paragraph, const QColor& link, QWidget* parent = nullptr);

    void setMarkdownText(const QString& markdown);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace kestrova
