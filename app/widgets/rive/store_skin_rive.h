#pragma once

#include "widgets/rive/rive_runtime.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kestrova {

class CircularProgressIndicator;
class RiveAssetCache;

// One hero artboard, by name, from the shared heroes' file: animated with its default view-model
// instance bound, or still. While it has nothing to draw it shows a small white spinner. A hero
// missing from the file makes the view ask the cache once for a newer file; any later new file
// makes a view without a hero try again.
class StoreSkinRive : public QWidget {
    Q_OBJECT
public:
    using OnInit = std::function<void(RiveController* controller, RiveViewModelInstance* instance)>;

    struct Params {
        QString artboardName;
        bool active = false;
        std::optional<QString> stateMachineName;  // the artboard's default state machine when none
        OnInit onInit;                            // after each controller is made; the instance is none when not active
    };

    // `cache` is the window's heroes' file; the view follows its new versions.
    StoreSkinRive(RiveAssetCache& cache, Params params, QWidget* parent = nullptr);
    ~StoreSkinRive() override;

    // The parent builds the view again with new parameters: a new artboard or state machine makes
    // a new controller; a change of `active` alone switches the controller that runs.
    void setParams(Params params);
    const Params& params() const { return _params; }

    RiveController* controller() const { return _controller; }
    bool isLoading() const { return _loading; }
    bool hasRetried() const { return _retried; }
    // The spinner shows while loading or without a controller.
    bool showsSpinner() const;
    RiveAnimationView* animationView() const { return _view; }
    // The hero fades where the gradient (in this view's coordinates) is transparent.
    void setOpacityMask(std::optional<QLinearGradient> mask);
    CircularProgressIndicator* spinner() const { return _spinner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _initController();
    void _handleMissingArtboard();
    void _onCacheUpdated();
    void _disposeLater(RiveController* controller);
    void _refresh();

    Params _params;
    QPointer<RiveAssetCache> _cache;
    QPointer<RiveController> _controller;
    std::shared_ptr<RiveViewModelInstance> _instance;
    bool _loading = false;
    bool _retried = false;
    RiveAnimationView* _view;
    CircularProgressIndicator* _spinner;
};

}  // namespace kestrova
