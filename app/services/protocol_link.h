#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrova {

// A URL reported while the app runs: the first "kestrova://" anywhere in it becomes "/"
// ("kestrova://dashboard/profile" gives "/dashboard/profile"); none without the scheme.
std::optional<QString> linkPathFromUrl(const QString& url);

// The arguments a second instance forwarded: the first text that starts with "kestrova://", with
// that prefix replaced by "/"; the texts after it do not count. None when no text is a link.
std::optional<QString> linkPathFromArguments(const QStringList& arguments);

}  // namespace kestrova
