#pragma once

#include "widgets/video_asset.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;

class QPainter;

namespace kestrova {

class CircularProgressIndicator;
class VantorAuraElevatedButton;

// The first-run tutorial over the blurred window: a welcome page, then three short videos. It has
// no close control and a click beside it does nothing: only "Finalizar" on the last step closes
// it, and `close` runs once then (the opener pops it). A video that cannot play leaves its spinner
// and the buttons keep working.
class GuidedTourDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLastStep = 3;

    // `page` is what shows blurred beneath the dialog.
    GuidedTourDialog(QWidget* page, std::function<void()> close, QWidget* parent = nullptr);
    ~GuidedTourDialog() override;

    // The asset path of a step's video; empty on the welcome page.
    static QString videoFor(int step);

    int currentStep() const { return _currentStep; }
    // The current step's video, none on the welcome page.
    VideoAsset* videoController() const { return _videoController; }
    bool isClosed() const { return _closed; }
    QRect panelRect() const;

    void onNext();
    void onPrevious();

Q_SIGNALS:
    void stepChanged(int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* buildWelcome();
    QWidget* buildVideoPage();
    void updateVideo();
    void placeViews();
    void later(std::function<void()> action);

    std::function<void()> _close;
    int _currentStep = 0;
    bool _closed = false;
    QImage _backdrop;
    QWidget* _welcome = nullptr;
    QWidget* _videoPage = nullptr;
    CircularProgressIndicator* _spinner = nullptr;
    VantorAuraElevatedButton* _previous = nullptr;
    VantorAuraElevatedButton* _next = nullptr;
    QPointer<VideoAsset> _videoController;
};

// `page` grabbed and blurred by `sigma`, for a dialog to draw beneath itself; empty without a page.
QImage blurredBackdrop(QWidget* page, qreal sigma);
// Paints that backdrop over `rect` and darkens it with the dialogs' veil.
void paintBackdrop(QPainter& painter, const QRect& rect, const QImage& backdrop);

}  // namespace kestrova
