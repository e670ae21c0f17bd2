/*
 * Builds stateless widgets for the Steam link page. stepContainer makes a fixed-size panel with a
 * title, the content and a bordered description box. codeField adds a label and a masked text
 * field to a given column. helpDialog builds a scrollable three-step help dialog whose button and
 * close mark call the same callback. None of them touch the link state. Each returns a new widget
 * whose ownership passes to the caller.
 */
#include "ui/steam/steam_link_parts.h"

#include "core/app_config.h"
#include "core/mask_text_input_formatter.h"
#include "core/url_launcher.h"
#include "ui/steam/link_steam_account_style.h"
#include "widgets/form/vantor_aura_text_field.h"
#include "widgets/painted_box.h"
#include "widgets/text_input_formatting.h"
#include "widgets/text_label.h"
#include "widgets/thin_scroll_bar.h"
#include "widgets/vantor_aura/buttons/elevated_button.h"
#include "widgets/vantor_aura/default_alert_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace kestrova::steam_link_parts {

namespace {

namespace style = link_steam_account_style;

// The description box of a step: faint fill, thin light border.
PaintedBox* descriptionBox() {
    // The rect is drawn half a pixel inside the box, so the one-pixel border lands on pixel
    // centres and stays within the widget.
    return new PaintedBox([](QPainter& painter, const QRectF& box) {
        painter.fillRect(box, style::boxFill);
        painter.setPen(QPen(style::boxSide, 1));
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    });
}

}  // namespace

// The fixed size of width × kPanelHeight lets place() position panels from constants alone. The
// panel's object name is its title, such as "PASSO 1".
QWidget* stepContainer(QWidget* content, QWidget* description, QWidget* extraDescription, const QString& title,
                       int width) {
    auto* panel = new QWidget;
    panel->setObjectName(title);
    panel->setFixedSize(width, style::kPanelHeight);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(textLabel(title, style::panelTitle()), 0, Qt::AlignHCenter);
    // Stretch 1: the content takes the height left after the title and the description box.
    column->addWidget(content, 1);
    auto* box = descriptionBox();
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(style::kBoxPadding);
    boxColumn->setSpacing(6);
    boxColumn->addWidget(description);
    // Panel 3 passes no extra description, so the box then holds one widget.
    if (extraDescription != nullptr)
        boxColumn->addWidget(extraDescription);
    column->addWidget(box);
    return panel;
}

// Each field accepts only letters and digits through the mask slots. The caller reaches the
// wrapper widget via the returned line edit's parentWidget().
QLineEdit* codeField(QVBoxLayout* column, const QString& label, const QString& hint, const QString& mask,
                     const QString& name) {
    column->addWidget(textLabel(label, style::body(14)));
    VantorAuraTextField::Params params;
    params.hintText = hint;
    // Line breaks would never reach the mask: it takes letters and digits only.
    params.inputFormatters = {
        std::make_shared<MaskTextInputFormatter>(mask, MaskTextInputFormatter::Slot::letterOrDigit)};
    auto* field = new VantorAuraTextField(params);
    field->setObjectName(name);
    field->setMaximumWidth(style::kFieldMaxWidth);
    column->addWidget(field);
    return field->lineEdit();
}

DefaultAlertDialog* helpDialog(const std::function<void()>& close) {
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setSpacing(16);
    // Each row has a number label pinned to the top beside text that takes the rest of the width.
    // An optional picture is scaled to 300 px wide, keeping aspect, so 600×400 becomes 300×200.
    // With no picture path the row has no image.
    const auto paragraph = [&rows](const QString& number, QWidget* text, const QString& picture) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(textLabel(number, style::helpNumber()), 0, Qt::AlignTop);
        line->addWidget(text, 1);
        rows->addLayout(line);
        if (!picture.isEmpty()) {
            auto* image = new QLabel;
            image->setPixmap(QPixmap(picture).scaledToWidth(style::kHelpPicture, Qt::SmoothTransformation));
            rows->addWidget(image, 0, Qt::AlignHCenter);
        }
    };
    // One run of text with the link inside, so that it wraps as a paragraph.
    QLabel* first = textLabel(QStringLiteral(". Para conseguir os Códigos de Autenticação da Steam, "
                                             "<a href=\"help\" style=\"color: %1\">Clique Aqui.</a>")
                                  .arg(style::accent.name()),
                              style::body(18), {.wordWrap = true, .format = Qt::RichText});
    first->setObjectName(QStringLiteral("steamHelpLink"));
    // Mouse clicks on the link emit linkActivated. The href is ignored, and the configured help
    // address is opened instead.
    first->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(first, &QLabel::linkActivated, first, [](const QString&) {
        // Opens only an http or https address; nothing else happens.
        url_launcher::launch(QUrl(AppConfig::current().steamHelpUrl));
    });
    paragraph(QStringLiteral("01"), first, QString());
    paragraph(QStringLiteral("02"),
              textLabel(QStringLiteral(". Em \"Acesso ao seu histórico de partidas\" você encontrará ambos os códigos. "
                                       "Se eles não estiverem visíveis, é só clicar em \"Criar código de "
                                       "autenticação\"."),
                        style::body(18), {.wordWrap = true}),
              QStringLiteral(":/assets/images/link_cs/step_02.png"));
    paragraph(QStringLiteral("03"),
              textLabel(QStringLiteral(". Cole os dois códigos no nosso app."), style::body(18), {.wordWrap = true}),
              QStringLiteral(":/assets/images/link_cs/step_03.png"));
    // The column resizes with the viewport and the horizontal bar is off, so the text wraps to the
    // dialog width. The backgrounds are cleared so the dialog's own fill shows through.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(column);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    useThinScrollBar(scroll);
    scroll->setMinimumHeight(420);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);

    VantorAuraElevatedButton::Params done;
    done.color = style::closeColor;
    done.contrastColor = style::onClose;
    done.child = QStringLiteral("Fechar");
    // The same callback serves the button here and onClose below, so either path closes the dialog
    // the same way.
    done.onPressed = close;
    auto* doneButton = new VantorAuraElevatedButton(done);
    doneButton->setObjectName(QStringLiteral("helpClose"));

    DefaultAlertDialog::Params params;
    params.size = style::kHelpDialog;
    params.showCloseButton = true;
    params.onClose = close;
    params.title = textLabel(QStringLiteral("Encontre seus códigos de maneira fácil!"), style::strong(24),
                             {.wordWrap = true, .alignment = Qt::AlignCenter});
    params.content = scroll;
    params.actions = {doneButton};
    auto* dialog = new DefaultAlertDialog(params);
    dialog->setObjectName(QStringLiteral("steamHelp"));
    return dialog;
}

}  // namespace kestrova::steam_link_parts
