#pragma once

#include <QObject>
#include <QString>

namespace kestrova {

// The platform's desktop notifications ("toasts"): one shown per call, and a signal when the user
// clicks any of them.
class ToastNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The name the toasts appear under.
    virtual void initialize(const QString& appName) = 0;
    // A toast with a plain title and body; a later toast with the same tag may replace it.
    virtual void show(const QString& tag, const QString& title, const QString& body) = 0;

Q_SIGNALS:
    void clicked();
};

}  // namespace kestrova
