#pragma once

#include <QColor>
#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QRadioButton;

namespace kestrova {

class VantorAuraElevatedButton;

// The pieces the league form is built of.
namespace league_form {

QLabel* fieldLabel(const QString& text, bool required);
void styleInput(QWidget* input);
QRadioButton* radio(const QString& text);
QLabel* fixedValue(const QString& text);
// One row of the form: the label, the control and the text under it.
QWidget* row(QLabel* label, QWidget* control, QLabel* error = nullptr);
QLabel* errorLabel(const QString& field);
// The start picker: a day from `first` to `last`, then the time from 12:00; none when either is
// cancelled.
std::optional<QDateTime> askStart(QWidget* parent, QDate first, QDate last);
VantorAuraElevatedButton* actionButton(const QString& label, const QColor& color, const QColor& contrast,
                                       std::function<void()> onPressed, const QString& name);

}  // namespace league_form

// The picture box of the league form: a dashed box that shows the picked image. The image is
// only shown; no request carries it.
class DragDropImage : public QWidget {
    Q_OBJECT
public:
    // Asks the player for an image file; an empty path when cancelled.
    using Picker = std::function<QString()>;
    explicit DragDropImage(Picker picker = {}, QWidget* parent = nullptr);
    const QString& pickedFile() const { return _pickedFile; }
    void pickImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Picker _picker;
    QString _pickedFile;
    QPixmap _picture;
    QWidget* _prompt;
};

// The confirmation before publishing: "Não" or the close mark cancel, "Sim" publishes once.
class PublishLeagueListDialog : public QWidget {
    Q_OBJECT
public:
    PublishLeagueListDialog(QString title, std::function<void()> onCancel, std::function<void()> onConfirm,
                            QWidget* parent = nullptr);
    VantorAuraElevatedButton* yesButton() const { return _yes; }
    VantorAuraElevatedButton* noButton() const { return _no; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* _box;
    VantorAuraElevatedButton* _yes;
    VantorAuraElevatedButton* _no;
    std::function<void()> _onCancel;
};

}  // namespace kestrova
