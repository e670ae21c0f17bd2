/*
 * Builds the Rive controller behind one hero view and switches between the animation view and a
 * spinner. _initController makes a controller from the cache's current file, installs it and calls
 * onInit. A missing artboard leads to one server update through _handleMissingArtboard, and each
 * new cache version reaches _onCacheUpdated, which rebuilds only while no controller is installed.
 * Every replaced controller goes through _disposeLater, and _refresh works out what shows from
 * _loading and _controller, so the methods call it after changing either.
 */
#include "widgets/rive/store_skin_rive.h"

#include "core/async.h"
#include "theme/colors.h"
#include "widgets/circular_progress_indicator.h"
#include "widgets/rive/rive_asset_cache.h"

namespace kestrova {

namespace {
constexpr qreal kSkinSpinnerSize = 24;
constexpr qreal kSkinSpinnerStroke = 2;
}  // namespace

StoreSkinRive::StoreSkinRive(RiveAssetCache& cache, Params params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)), _cache(&cache) {
    // The view starts without a controller; _refresh gives it one once a controller is installed.
    _view = new RiveAnimationView(nullptr, this);
    _spinner = new CircularProgressIndicator(kSkinSpinnerSize, kSkinSpinnerStroke, palette::white, this);
    // The lambda's context is this, so Qt drops the connection when the view is destroyed.
    connect(_cache, &RiveAssetCache::versionChanged, this, [this] { _onCacheUpdated(); });
    _initController();
}

StoreSkinRive::~StoreSkinRive() {
    // The controller is a child of this and _controller is a QPointer, so one already deleted
    // reads null here, and deleting it first takes it out of the children that QWidget's
    // destructor would delete.
    delete _controller;
}

bool StoreSkinRive::showsSpinner() const {
    return _loading || !_controller;
}

void StoreSkinRive::_refresh() {
    const bool spinning = showsSpinner();
    // While the spinner shows, the view is given no controller, so nothing older stays bound to
    // it.
    _view->setController(spinning ? nullptr : _controller.data());
    _view->setVisible(!spinning);
    _spinner->setVisible(spinning);
}

void StoreSkinRive::setOpacityMask(std::optional<QLinearGradient> mask) {
    _view->setOpacityMask(std::move(mask));
}

void StoreSkinRive::resizeEvent(QResizeEvent*) {
    _view->setGeometry(rect());
    const QSize spinner = _spinner->sizeHint();
    _spinner->setGeometry(QRect(rect().center() - QPoint(spinner.width() / 2, spinner.height() / 2), spinner));
}

void StoreSkinRive::_disposeLater(RiveController* controller) {
    // What the view drew this frame may still use it: it goes after the frame.
    if (controller != nullptr)
        controller->deleteLater();
}

void StoreSkinRive::_initController() {
    RiveController* made = nullptr;
    try {
        if (!_cache)
            throw RiveAssetCacheError("O arquivo Rive não foi pré-carregado.");
        std::shared_ptr<const RiveFile> file = _cache->getFile();
        // Until release, the unique_ptr frees the controller if a later step throws.
        auto controller = std::make_unique<RiveController>(file, _params.artboardName, _params.stateMachineName);
        controller->setActive(_params.active);
        std::shared_ptr<RiveViewModelInstance> instance;
        if (_params.active)
            instance = controller->bindDefaultViewModelInstance();
        // From here on `made` is a raw pointer; the catch blocks use it to take the controller
        // back out only if it is still the installed one.
        made = controller.release();
        made->setParent(this);
        RiveController* replaced = _controller;
        _controller = made;
        _instance = instance;
        _loading = false;
        _retried = false;
        _disposeLater(replaced);
        _refresh();
        if (_params.onInit) {
            // A copy, because onInit may call setParams, which replaces _params and would destroy
            // the function while it runs.
            const OnInit onInit = _params.onInit;
            onInit(made, instance.get());
        }
    } catch (const RiveArtboardNotFoundError&) {
        // If the throw comes from constructing the controller, `made` is still null and there is
        // nothing to dispose of.
        if (made != nullptr && _controller == made) {
            _controller = nullptr;
            _disposeLater(made);
        }
        // One server update per miss: _retried goes back to false on success, on a new cache
        // version and in setParams.
        if (!_retried) {
            _retried = true;
            _handleMissingArtboard();
        } else {
            // A second miss stops loading; with no controller the spinner still shows.
            _loading = false;
        }
        _refresh();
    } catch (...) {
        // No file, no such state machine, no view-model instance, or onInit failed: the spinner
        // stays until something builds the view again.
        if (made != nullptr && _controller == made) {
            _controller = nullptr;
            _disposeLater(made);
        }
        _instance.reset();
        _loading = false;
        _refresh();
    }
}

void StoreSkinRive::_handleMissingArtboard() {
    // The spinner shows while the server update runs.
    _loading = true;
    _refresh();
    if (!_cache) {
        _loading = false;
        _refresh();
        return;
    }
    runDetached(
        this, _cache->updateAssetsFromServer(),
        [this](bool updated) {
            if (updated) {
                // _retried is still true, so a second missing artboard ends loading instead of
                // asking the server again.
                _initController();
            } else {
                _loading = false;
                _refresh();
            }
        },
        QStringLiteral("hero update"));
}

void StoreSkinRive::_onCacheUpdated() {
    // Views that already show a hero keep their controller; only views without one rebuild on a
    // new file.
    if (_controller)
        return;  // the hero shows already
    // The new file gets its own server retry.
    _retried = false;
    _initController();
}

void StoreSkinRive::setParams(Params params) {
    // With the same artboard and machine, a switch of `active` only calls setActive; _instance
    // stays as it was, bound only when the controller was made active.
    const bool sameArtboard = params.artboardName == _params.artboardName;
    const bool sameMachine = params.stateMachineName == _params.stateMachineName;
    const bool activeChanged = params.active != _params.active;
    _params = std::move(params);
    if (sameArtboard && sameMachine) {
        if (activeChanged && _controller)
            _controller->setActive(_params.active);
        return;
    }
    RiveController* old = _controller;
    _controller = nullptr;
    _instance.reset();
    // The old controller goes after the frame, since the view may still hold it until _refresh
    // runs.
    _disposeLater(old);
    _retried = false;
    _initController();
}

}  // namespace kestrova
