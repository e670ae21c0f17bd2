#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace kestrova {

class DefaultAlertDialog;

// The Steam link page's pieces that know nothing of its state.
namespace steam_link_parts {

// A step's panel: its title, `content`, and the description box under it (`extraDescription`
// may be none).
QWidget* stepContainer(QWidget* content, QWidget* description, QWidget* extraDescription, const QString& title,
                       int width);
// A labelled code field in `column`, typed through `mask`; its line edit.
QLineEdit* codeField(QVBoxLayout* column, const QString& label, const QString& hint, const QString& mask,
                     const QString& name);
// How to find the two codes; `close` runs from its button and its close mark.
DefaultAlertDialog* helpDialog(const std::function<void()>& close);

}  // namespace steam_link_parts

}  // namespace kestrova
