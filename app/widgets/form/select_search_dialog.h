#pragma once

#include "core/clock.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kestrova {

// The searchable list of a selection field, shown as a dialog over the window: a search box
// that filters the list one second after the last change of its text, and the rows. Choosing a
// row closes it with that row's value; a tap outside closes it with none. It fades in and out.
class SelectSearchDialog : public QWidget {
    Q_OBJECT
public:
    SelectSearchDialog(QWidget* window, QStringList values, Clock& clock,
                       std::function<void(std::optional<QString>)> onClosed);
    ~SelectSearchDialog() override;

    static constexpr int kWidth = 500;
    static constexpr int kMaxHeight = 600;
    static constexpr int kTopInset = 138;
    static constexpr int kBottomInset = 32;
    static constexpr int kContentTop = 24;
    static constexpr int kFadeMs = 200;
    static constexpr std::chrono::milliseconds kSearchDelay{1000};

    QLineEdit* searchBox() const { return _search; }
    QWidget* box() const { return _box; }
    // The values the list shows now, in order; empty when it shows the no-item text.
    QStringList shownValues() const;
    bool showsNoItems() const;
    QWidget* rowFor(const QString& value) const;

    // Closes with `value` chosen (none: dismissed).
    void close(std::optional<QString> value);
    bool isClosing() const { return _closing; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFilter();
    void rebuildRows();
    void arrange();
    void setOpacity(qreal opacity);

    QPointer<QWidget> _window;
    QStringList _values;
    QStringList _shown;
    Clock& _clock;
    std::function<void(std::optional<QString>)> _onClosed;
    std::unique_ptr<ClockTimer> _searchTimer;
    QWidget* _box;
    QLineEdit* _search;
    QScrollArea* _scroll;
    QWidget* _list;
    QVBoxLayout* _listLayout;
    QVariantAnimation _fade;
    qreal _opacity = 0;
    bool _closing = false;
};

}  // namespace kestrova
