#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QWidget;

namespace kestrova {

class VantorAuraElevatedButton;

// Small pieces the parts of the account page share.
namespace profile_parts {

// Children side by side, each taking an equal share, aligned at the top.
QWidget* row(std::initializer_list<QWidget*> children, int gap);
// A field under its label.
QWidget* labelled(const QString& label, QWidget* field);
VantorAuraElevatedButton* coloredButton(const QString& label, QColor color, QColor contrast, QSize size,
                                        std::function<void()> onPressed, std::optional<char32_t> glyph = {});

}  // namespace profile_parts

}  // namespace kestrova
